#pragma once

#include <cstdint>
#include <string>

#include "board/TileType.h"

// One tile slot of a layout. Positions are in half-tile cells: a tile anchored at (row, column)
// covers rows row..row+1 and columns column..column+1. Every constructor takes the column first.
struct PuzzleTile {
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::int32_t layer = 0;
    std::int32_t lockGroup = 0;
    TileType type = TileType::STANDARD;
    std::string tileValue;

    PuzzleTile() = default;
    PuzzleTile(std::int32_t column_, std::int32_t row_, std::int32_t layer_, TileType type_,
               std::int32_t lockGroup_)
        : row(row_), column(column_), layer(layer_), lockGroup(lockGroup_), type(type_) {}
    PuzzleTile(std::int32_t column_, std::int32_t row_, std::int32_t layer_,
               std::int32_t lockGroup_)
        : PuzzleTile(column_, row_, layer_, TileType::STANDARD, lockGroup_) {}
    PuzzleTile(std::int32_t column_, std::int32_t row_, std::int32_t layer_, std::string value,
               TileType type_, std::int32_t lockGroup_)
        : row(row_),
          column(column_),
          layer(layer_),
          lockGroup(lockGroup_),
          type(type_),
          tileValue(std::move(value)) {}

    friend bool operator==(const PuzzleTile&, const PuzzleTile&) = default;
};
