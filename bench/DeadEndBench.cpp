// The dead-end warning's latency on 144-tile boards: from the completion check that asks (a
// frame step) to the frame step that applies the answer, through the game's own worker. The
// worker's part (hand-over, copy, solve, hand-back) is measured; the frame loop at 60 fps then
// applies the answer at the first frame step after it is in, so the applied latency is the
// worker's rounded up to whole frames. Reported as median, 99th percentile and slowest over
// 1,000 positions per set, with the share of each answer.
//   played: the 144-tile classic layout's deals, played on by a player who takes the first
//           free pair each time for 1 to 60 pairs (many of them lost while moves remain);
//   random: level 50 (144 tiles with locks) with uniformly random faces, the whole board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "board/BoardTestUtil.h"
#include "board/PuzzleLevelFileHandler.h"
#include "board/PuzzleOperations.h"
#include "board/RandomFaces.h"
#include "play/DeadEndWatch.h"

namespace {

constexpr int kPositions = 1000;
constexpr double kFrameMs = 1000.0 / 60;

// Takes the first free pair the move search offers, `pairs` times or until none is left;
// an unlocking pair opens the locked tiles of its group, as in the game.
void PlayFirstPairs(PuzzleLevel& board, int pairs) {
    for (int k = 0; k < pairs; ++k) {
        std::optional<Solution> next;
        if (!PuzzleOperations::CheckIfSolvableSimple(board, next) || !next || next->size() < 2)
            return;
        const PuzzleTile a = (*next)[0], b = (*next)[1];
        for (const PuzzleTile& t : {a, b})
            PuzzleOperations::RemoveTileAtLocation(board, t.row, t.column, t.layer);
        if (a.type != TileType::UNLOCKING) continue;
        for (std::int32_t l = 0; l < board.LayersCount(); ++l) {
            for (PuzzleTile& t : board.GetLayer(l)->tiles) {
                if (t.type == TileType::LOCKED && t.lockGroup == a.lockGroup)
                    t.type = TileType::STANDARD;
            }
        }
    }
}

std::vector<PuzzleLevel> PlayedTurtles() {
    boardtest::SeedAll(31);
    engine::ScopedLogCapture quiet;
    std::mt19937 rng(5);
    std::vector<PuzzleLevel> boards;
    while (boards.size() < kPositions) {
        PuzzleLevel board = boardtest::TurtleLevel();
        if (!PuzzleOperations::GenerateSolvablePuzzle(board, false)) continue;
        PlayFirstPairs(board, std::uniform_int_distribution<int>(1, 60)(rng));
        boards.push_back(board);
    }
    return boards;
}

std::vector<PuzzleLevel> RandomLevel50() {
    const auto path = std::filesystem::path(MAHJONG_CONTENT_DIR) / "Puzzles" / "level_050.xml";
    std::string reason;
    const auto text = PuzzleLevelFileHandler::ReadLevelFile(path, reason);
    if (!text) std::abort();
    const auto layout = PuzzleLevelFileHandler::ParseXML(*text, path.string(), nullptr);
    if (!layout || PuzzleOperations::CountTiles(*layout) != 144) std::abort();
    std::mt19937 rng(17);
    std::vector<PuzzleLevel> boards;
    while (boards.size() < kPositions) {
        PuzzleLevel board = *layout;
        if (!DealRandomFaces(board, rng)) std::abort();
        boards.push_back(board);
    }
    return boards;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
    return values[std::min(rank, values.size() - 1)];
}

void AskAll(benchmark::State& state, const std::vector<PuzzleLevel>& boards) {
    DeadEndWatch watch;
    std::vector<double> worker, applied;
    int verdicts[3] = {};
    for (auto _ : state) {
        worker.clear();
        applied.clear();
        std::fill(std::begin(verdicts), std::end(verdicts), 0);
        for (const PuzzleLevel& board : boards) {
            watch.Ask(board);
            if (!watch.Wait(std::chrono::seconds(60))) std::abort();
            const auto answer = watch.Take();
            if (!answer) std::abort();
            const double ms =
                std::chrono::duration<double, std::milli>(answer->solved - answer->asked).count();
            worker.push_back(ms);
            // The first frame step after the answer is in; at least the next one.
            applied.push_back(std::max(1.0, std::ceil(ms / kFrameMs)) * kFrameMs);
            ++verdicts[static_cast<int>(answer->verdict)];
        }
    }
    const double n = static_cast<double>(boards.size());
    state.counters["worker_median_ms"] = Percentile(worker, 0.5);
    state.counters["worker_p99_ms"] = Percentile(worker, 0.99);
    state.counters["worker_max_ms"] = Percentile(worker, 1.0);
    state.counters["applied_p99_ms"] = Percentile(applied, 0.99);
    state.counters["applied_max_ms"] = Percentile(applied, 1.0);
    state.counters["within_100ms_%"] =
        100.0 *
        static_cast<double>(
            std::count_if(applied.begin(), applied.end(), [](double v) { return v <= 100; })) /
        n;
    state.counters["lost_%"] = 100.0 * verdicts[static_cast<int>(SolveVerdict::Unsolvable)] / n;
    state.counters["unknown_%"] = 100.0 * verdicts[static_cast<int>(SolveVerdict::Unknown)] / n;
}

void BM_DeadEndLatencyPlayedTurtle(benchmark::State& state) {
    static const auto boards = PlayedTurtles();
    AskAll(state, boards);
}

void BM_DeadEndLatencyRandomLevel50(benchmark::State& state) {
    static const auto boards = RandomLevel50();
    AskAll(state, boards);
}

BENCHMARK(BM_DeadEndLatencyPlayedTurtle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeadEndLatencyRandomLevel50)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
