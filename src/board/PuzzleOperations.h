#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzleLevel.h"

// A removal order of tiles (copies of the board's records): a FIND tile is one entry, every
// other removal two consecutive entries.
using Solution = std::vector<PuzzleTile>;

// The static board algorithms: free-tile rule, counts, edits, value lists, deep copy, the
// solvable deal generator, the move search and the board extent.
class PuzzleOperations {
  public:
    // Free-tile rule and queries.
    static bool IsSelectable(const PuzzleLevel& level, const PuzzleTile& tile);
    static bool IsSelectable2(const PuzzleLevel& level, std::int32_t row, std::int32_t column,
                              std::int32_t layerID);
    // A tile of the next layer up that holds tiles overlaps the position (the layer directly
    // above, unless a burn has emptied it).
    static bool IsSomethingOver(const PuzzleLevel& level, std::int32_t row, std::int32_t column,
                                std::int32_t layerID);
    static bool IsSomethingUnder(const PuzzleLevel& level, std::int32_t row, std::int32_t column,
                                 std::int32_t& layerID);
    static std::int32_t CountTiles(const PuzzleLevel& level);
    static std::int32_t CountFindTiles(const PuzzleLevel& level);
    static bool CheckFindTiles(const PuzzleLevel& level);

    // Edits.
    static PuzzleTile* GetTileDataAtLocation(PuzzleLevel& level, std::int32_t row,
                                             std::int32_t column, std::int32_t layerID);
    static const PuzzleTile* GetTileDataAtLocation(const PuzzleLevel& level, std::int32_t row,
                                                   std::int32_t column, std::int32_t layerID);
    static void RemoveTileAtLocation(PuzzleLevel& level, std::int32_t row, std::int32_t column,
                                     std::int32_t layerID);
    static void AddTileAtLocation(PuzzleLevel& level, const PuzzleTile& pt);
    static void SetTileTypeAtLocation(PuzzleLevel& level, std::int32_t row, std::int32_t column,
                                      std::int32_t layerID, TileType type);
    static void SetTileTypeForGroup(PuzzleLevel& level, std::int32_t lockGroup, TileType type);

    // Values, copying and reordering.
    static std::vector<std::string> GenerateTileValues(const PuzzleLevel& level);
    static std::vector<std::string> GetCurrentValuesFromLevel(const PuzzleLevel& level);
    static PuzzleLevel CopyLevel(const PuzzleLevel& level);
    static std::int64_t CurrentTimeMillis();

    // Fisher-Yates forwards: for each i, swap with a uniform j in [i, n-1].
    template <class T>
    static std::vector<T>& Randomize(std::vector<T>& list) {
        const auto n = static_cast<std::int32_t>(list.size());
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t j = RandomInt(i, n - 1);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
        return list;
    }

    // Fisher-Yates backwards: k from n down to 2, swap a uniform m in [0, k-1] with k-1.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        auto k = static_cast<std::int32_t>(list.size());
        while (k > 1) {
            const std::int32_t m = RandomInt(0, k - 1);
            --k;
            std::swap(list[static_cast<std::size_t>(m)], list[static_cast<std::size_t>(k)]);
        }
        return list;
    }

    // Deal generator and move search.
    static std::optional<Solution> GenerateSolvablePuzzle(PuzzleLevel& level, bool useOldValues);
    static bool CheckIfSolvableSimple(const PuzzleLevel& level, std::optional<Solution>& solution);
    static bool CheckIfSolvable(const PuzzleLevel& level, std::optional<Solution>& solution);
    static std::pair<float, float> GetRealPuzzleDimensions(const PuzzleLevel& level);

    // The pair rule of the board checks (both tiles assumed free).
    static bool FormPair(const PuzzleTile& a, const PuzzleTile& b);

    // The board's random generator, seeded from the clock on first use. Tests and tools seed it
    // so that deals are reproducible.
    static std::mt19937& rnd();
    static void SeedRandom(std::uint32_t seed);
    // A uniform integer in [minInclusive, maxInclusive] drawn from rnd; the same seed gives the
    // same draws on every platform.
    static std::int32_t RandomInt(std::int32_t minInclusive, std::int32_t maxInclusive);
};
