// The exact solver on boards of the sizes the game plays: the 144-tile classic layout and the
// largest shipped levels, each on 1,000 boards. One run solves all of them and reports the
// spread of single solves (median, 99th percentile, slowest; in time and in search nodes) and
// the share of each answer, since a mean would hide the few hard boards that matter. "deals"
// are the game's own deals (always winnable); "random" boards get uniformly random faces, of
// which some cannot be won.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "board/BoardTestUtil.h"
#include "board/ExactSolver.h"
#include "board/PuzzleOperations.h"
#include "board/RandomFaces.h"

namespace {

constexpr int kBoards = 1000;

PuzzleLevel ShippedLevel(int id) {
    const auto level = boardtest::ShippedLevel(id);
    if (!level) std::abort();
    return *level;
}

std::vector<PuzzleLevel> Deals(const PuzzleLevel& layout) {
    boardtest::SeedAll(11);
    engine::ScopedLogCapture quiet;
    std::vector<PuzzleLevel> boards;
    while (boards.size() < kBoards) {
        PuzzleLevel board = layout;
        if (PuzzleOperations::GenerateSolvablePuzzle(board, false)) boards.push_back(board);
    }
    return boards;
}

std::vector<PuzzleLevel> RandomBoards(const PuzzleLevel& layout) {
    std::mt19937 rng(23);
    std::vector<PuzzleLevel> boards;
    for (int k = 0; k < kBoards; ++k) {
        PuzzleLevel board = layout;
        if (!DealRandomFaces(board, rng)) std::abort();
        boards.push_back(board);
    }
    return boards;
}

double Percentile(std::vector<double> sorted, double fraction) {
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size()));
    return sorted[std::min(rank, sorted.size() - 1)];
}

void SolveAll(benchmark::State& state, const std::vector<PuzzleLevel>& boards) {
    std::vector<double> ms, nodes;
    int verdicts[3] = {};
    for (auto _ : state) {
        ms.clear();
        nodes.clear();
        std::fill(std::begin(verdicts), std::end(verdicts), 0);
        for (const PuzzleLevel& board : boards) {
            const auto start = std::chrono::steady_clock::now();
            const SolveResult result = ExactSolver::Solve(board);
            const auto stop = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(result.order.data());
            ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
            nodes.push_back(static_cast<double>(result.nodes));
            ++verdicts[static_cast<int>(result.verdict)];
        }
    }
    const double n = static_cast<double>(boards.size());
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["max_ms"] = Percentile(ms, 1.0);
    // The search's own effort, the same on any machine and under any load.
    state.counters["median_nodes"] = Percentile(nodes, 0.5);
    state.counters["p99_nodes"] = Percentile(nodes, 0.99);
    // The cost of one node over all boards: a change that only makes nodes cheaper shows here
    // even when the answers and node counts stay the same.
    double totalMs = 0, totalNodes = 0;
    for (std::size_t k = 0; k < ms.size(); ++k) {
        totalMs += ms[k];
        totalNodes += nodes[k];
    }
    state.counters["us_per_node"] = totalNodes > 0 ? 1000.0 * totalMs / totalNodes : 0.0;
    state.counters["solvable_%"] = 100.0 * verdicts[0] / n;
    state.counters["unsolvable_%"] = 100.0 * verdicts[1] / n;
    state.counters["unknown_%"] = 100.0 * verdicts[2] / n;
}

void BM_SolveTurtleDeals(benchmark::State& state) {
    static const auto boards = Deals(boardtest::TurtleLevel());
    SolveAll(state, boards);
}

void BM_SolveTurtleRandom(benchmark::State& state) {
    static const auto boards = RandomBoards(boardtest::TurtleLevel());
    SolveAll(state, boards);
}

// The largest shipped levels, with lock groups and obstacles.
void BM_SolveLargestLevelDeals(benchmark::State& state) {
    SolveAll(state, Deals(ShippedLevel(static_cast<int>(state.range(0)))));
}

void BM_SolveLargestLevelRandom(benchmark::State& state) {
    SolveAll(state, RandomBoards(ShippedLevel(static_cast<int>(state.range(0)))));
}

BENCHMARK(BM_SolveTurtleDeals)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveTurtleRandom)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveLargestLevelDeals)
    ->Arg(63)
    ->Arg(62)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveLargestLevelRandom)
    ->Arg(63)
    ->Arg(62)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
