#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Random.h"
#include "board/PuzzleLevel.h"
#include "board/PuzzleLevelFileHandler.h"
#include "board/PuzzleOperations.h"

// Readable tiles in test failures.
inline void PrintTo(const PuzzleTile& t, std::ostream* os) {
    *os << "{layer " << t.layer << " row " << t.row << " column " << t.column << " \""
        << t.tileValue << "\" type " << static_cast<int>(t.type) << " group " << t.lockGroup << "}";
}

namespace boardtest {

// One tile of a test layout, written row first as one reads a board.
struct T {
    std::int32_t layer = 0;
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::string value;
    TileType type = TileType::STANDARD;
    std::int32_t group = 0;

    T(std::int32_t layer_, std::int32_t row_, std::int32_t column_, std::string value_ = {},
      TileType type_ = TileType::STANDARD, std::int32_t group_ = 0)
        : layer(layer_),
          row(row_),
          column(column_),
          value(std::move(value_)),
          type(type_),
          group(group_) {}
};

inline PuzzleLevel MakeLevel(const std::vector<T>& tiles, TileSetCounts sets = {}) {
    PuzzleLevel level;
    for (const T& t : tiles) {
        while (level.LayersCount() <= t.layer)
            level.AddLayer();
        level.GetLayer(t.layer)->addTile(
            PuzzleTile(t.column, t.row, t.layer, t.value, t.type, t.group));
    }
    level.tileSets = std::move(sets);
    return level;
}

// Seeds both random sources the board algorithms use.
inline void SeedAll(std::uint32_t seed) {
    PuzzleOperations::SeedRandom(seed);
    engine::Random::Seed(seed ^ 0x9e3779b9u);
}

inline std::vector<PuzzleTile> AllTiles(const PuzzleLevel& level) {
    std::vector<PuzzleTile> all;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        all.insert(all.end(), layer.tiles.begin(), layer.tiles.end());
    }
    return all;
}

inline std::vector<std::string> Values(const PuzzleLevel& level) {
    std::vector<std::string> values;
    for (const PuzzleTile& tile : AllTiles(level))
        values.push_back(tile.tileValue);
    return values;
}

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

inline TileSetCounts ClassicFullSet() {
    return {{TileSet::BAMBOO, 2}, {TileSet::COINS, 2},   {TileSet::CHARACTERS, 2},
            {TileSet::WINDS, 2},  {TileSet::DRAGONS, 2}, {TileSet::SEASONS, 1},
            {TileSet::FLOWERS, 1}};
}

// The classic 144-tile turtle on five layers (87, 36, 16, 4, 1), in half-tile cells, stored row
// by row as level files store it. The board benchmarks measure it too.
inline PuzzleLevel TurtleLevel() {
    PuzzleLevel level;
    for (int l = 1; l < 5; ++l)
        level.AddLayer();
    auto add = [&](int layer, int column, int row) {
        level.GetLayer(layer)->addTile(PuzzleTile(column, row, layer, 0));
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
    level.tileSets = ClassicFullSet();
    return level;
}

// Plays a removal order on the board with the game's rules: every step must take free tiles
// that form a pair (or a lone FIND tile); removing an UNLOCKING pair opens its LOCKED tiles.
// Returns an empty text when every step was legal, otherwise what went wrong.
inline std::string PlaySolution(PuzzleLevel& level, const std::vector<PuzzleTile>& solution) {
    auto find = [&](const PuzzleTile& entry) -> const PuzzleTile* {
        return PuzzleOperations::GetTileDataAtLocation(level, entry.row, entry.column, entry.layer);
    };
    for (std::size_t e = 0; e < solution.size();) {
        const PuzzleTile* a = find(solution[e]);
        if (a == nullptr) return "entry " + std::to_string(e) + " is not on the board";
        if (!PuzzleOperations::IsSelectable(level, *a)) {
            return "entry " + std::to_string(e) + " is not free";
        }
        if (a->type == TileType::FIND) {
            PuzzleOperations::RemoveTileAtLocation(level, a->row, a->column, a->layer);
            e += 1;
            continue;
        }
        if (e + 1 >= solution.size()) return "entry " + std::to_string(e) + " has no partner";
        const PuzzleTile* b = find(solution[e + 1]);
        if (b == nullptr || !PuzzleOperations::IsSelectable(level, *b)) {
            return "entry " + std::to_string(e + 1) + " is missing or not free";
        }
        if (!PuzzleOperations::FormPair(*a, *b)) {
            return "entries " + std::to_string(e) + " and " + std::to_string(e + 1) + " (" +
                   a->tileValue + ", " + b->tileValue + ") do not pair";
        }
        const PuzzleTile first = *a;
        const PuzzleTile second = *b;
        if (first.type == TileType::UNLOCKING) {
            PuzzleOperations::SetTileTypeForGroup(level, first.lockGroup, TileType::STANDARD);
        }
        PuzzleOperations::RemoveTileAtLocation(level, first.row, first.column, first.layer);
        PuzzleOperations::RemoveTileAtLocation(level, second.row, second.column, second.layer);
        e += 2;
    }
    return {};
}

#ifdef MAHJONG_CONTENT_DIR
// A level the game ships, as the game reads it; empty when it cannot be read or parsed.
inline std::optional<PuzzleLevel> ShippedLevel(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%03d.xml", id);
    const auto path = std::filesystem::path(MAHJONG_CONTENT_DIR) / "Puzzles" / name;
    std::string reason;
    const auto text = PuzzleLevelFileHandler::ReadLevelFile(path, reason);
    if (!text) return std::nullopt;
    return PuzzleLevelFileHandler::ParseXML(*text, path.string(), nullptr);
}
#endif

}  // namespace boardtest
