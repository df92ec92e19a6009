// Costs of the board algorithms that run inside a frame: the deal at level start and on every
// shuffle, the move search after every move, and the free-tile marking of the whole board.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "board/PuzzleOperations.h"
#include "engine/PlatformLog.h"
#include "engine/Random.h"

namespace {

// A classic 144-tile turtle on five layers (87, 36, 16, 4, 1), in half-tile cells, stored row by
// row as level files store it.
PuzzleLevel TurtleLevel() {
    PuzzleLevel level;
    for (int l = 1; l < 5; ++l)
        level.AddLayer();
    auto add = [&](int layer, int tileColumn2, int tileRow2) {
        level.GetLayer(layer)->addTile(PuzzleTile(tileColumn2, tileRow2, layer, 0));
    };
    // Layer 0: rows of 12, 8, 10, 12, 12, 10, 8, 12 tiles, plus one tile on the left and two
    // on the right halfway between the two middle rows.
    const int firstColumn[8] = {1, 3, 2, 1, 1, 2, 3, 1};
    const int count[8] = {12, 8, 10, 12, 12, 10, 8, 12};
    for (int r = 0; r < 8; ++r) {
        if (r == 3) add(0, 0, 7);
        for (int k = 0; k < count[r]; ++k)
            add(0, 2 * (firstColumn[r] + k), 2 * r);
        if (r == 4) {
            add(0, 26, 7);
            add(0, 28, 7);
        }
    }
    for (int r = 1; r <= 6; ++r) {
        for (int c = 4; c <= 9; ++c)
            add(1, 2 * c, 2 * r);
    }
    for (int r = 2; r <= 5; ++r) {
        for (int c = 5; c <= 8; ++c)
            add(2, 2 * c, 2 * r);
    }
    for (int r = 3; r <= 4; ++r) {
        for (int c = 6; c <= 7; ++c)
            add(3, 2 * c, 2 * r);
    }
    add(4, 13, 7);
    level.tileSets = {{TileSet::BAMBOO, 2}, {TileSet::COINS, 2},   {TileSet::CHARACTERS, 2},
                      {TileSet::WINDS, 2},  {TileSet::DRAGONS, 2}, {TileSet::SEASONS, 1},
                      {TileSet::FLOWERS, 1}};
    return level;
}

// The turtle dealt once, with a fixed seed so every run measures the same board.
PuzzleLevel DealtTurtle() {
    PuzzleOperations::SeedRandom(7);
    engine::Random::Seed(7);
    PuzzleLevel level = TurtleLevel();
    if (!PuzzleOperations::GenerateSolvablePuzzle(level, false)) std::abort();
    return level;
}

void BM_GenerateSolvablePuzzle(benchmark::State& state) {
    PuzzleLevel level = TurtleLevel();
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
