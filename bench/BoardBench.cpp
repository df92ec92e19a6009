// Costs of the board algorithms that run inside a frame: the deal at level start and on every
// shuffle, the move search after every move, and the free-tile marking of the whole board.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/PlatformLog.h"
#include "base/Random.h"
#include "board/BoardTestUtil.h"
#include "board/PuzzleOperations.h"

namespace {

// The turtle dealt once, with a fixed seed so every run measures the same board.
PuzzleLevel DealtTurtle() {
    PuzzleOperations::SeedRandom(7);
    engine::Random::Seed(7);
    PuzzleLevel level = boardtest::TurtleLevel();
    if (!PuzzleOperations::GenerateSolvablePuzzle(level, false)) std::abort();
    return level;
}

void BM_GenerateSolvablePuzzle(benchmark::State& state) {
    PuzzleLevel level = boardtest::TurtleLevel();
    PuzzleOperations::SeedRandom(1);
    engine::ScopedLogCapture quiet;
    for (auto _ : state) {
        auto solution = PuzzleOperations::GenerateSolvablePuzzle(level, false);
        benchmark::DoNotOptimize(solution);
    }
}
BENCHMARK(BM_GenerateSolvablePuzzle)->Unit(benchmark::kMicrosecond);

void BM_ReshuffleOldValues(benchmark::State& state) {
    PuzzleLevel level = DealtTurtle();
    engine::ScopedLogCapture quiet;
    for (auto _ : state) {
        auto solution = PuzzleOperations::GenerateSolvablePuzzle(level, true);
        benchmark::DoNotOptimize(solution);
    }
}
BENCHMARK(BM_ReshuffleOldValues)->Unit(benchmark::kMicrosecond);

void BM_CheckIfSolvableSimple(benchmark::State& state) {
    const PuzzleLevel level = DealtTurtle();
    std::optional<Solution> move;
    for (auto _ : state) {
        const bool found = PuzzleOperations::CheckIfSolvableSimple(level, move);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(move);
    }
}
BENCHMARK(BM_CheckIfSolvableSimple)->Unit(benchmark::kMicrosecond);

void BM_IsSelectableAllTiles(benchmark::State& state) {
    const PuzzleLevel level = DealtTurtle();
    for (auto _ : state) {
        int free = 0;
        for (const PuzzleLayer& layer : level.pattern.Layers) {
            for (const PuzzleTile& tile : layer.tiles) {
                free += PuzzleOperations::IsSelectable(level, tile) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(free);
    }
}
BENCHMARK(BM_IsSelectableAllTiles)->Unit(benchmark::kMicrosecond);

// The same test on tile records that do not live in the level (the game's tile views hold
// their own copies): the scan then starts at the front of the layer.
void BM_IsSelectableDetachedTiles(benchmark::State& state) {
    const PuzzleLevel level = DealtTurtle();
    std::vector<PuzzleTile> detached;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        detached.insert(detached.end(), layer.tiles.begin(), layer.tiles.end());
    }
    for (auto _ : state) {
        int free = 0;
        for (const PuzzleTile& tile : detached) {
            free += PuzzleOperations::IsSelectable(level, tile) ? 1 : 0;
        }
        benchmark::DoNotOptimize(free);
    }
}
BENCHMARK(BM_IsSelectableDetachedTiles)->Unit(benchmark::kMicrosecond);

void BM_CheckIfSolvable(benchmark::State& state) {
    const PuzzleLevel level = DealtTurtle();
    std::optional<Solution> removal;
    engine::ScopedLogCapture quiet;
    for (auto _ : state) {
        const bool cleared = PuzzleOperations::CheckIfSolvable(level, removal);
        benchmark::DoNotOptimize(cleared);
    }
}
BENCHMARK(BM_CheckIfSolvable)->Unit(benchmark::kMicrosecond);

}  // namespace
