#pragma once

#include <cstdint>
#include <vector>

#include "board/PuzzleLayer.h"

// The layout of a level: its layers (index = layer number) and its extents.
struct PuzzlePattern {
    std::vector<PuzzleLayer> Layers;
    std::int32_t Rows = 0;
    std::int32_t Columns = 0;
    std::int32_t minRow = -1;
    std::int32_t minColumn = -1;

    PuzzlePattern() = default;
    PuzzlePattern(std::int32_t columns, std::int32_t rows) : Rows(rows), Columns(columns) {}

    // Lowers the recorded minimum row and column to include (row, column).
    void setMinPositions(std::int32_t row, std::int32_t column) {
        if (minColumn == -1 || minColumn > column) minColumn = column;
        if (minRow == -1 || minRow > row) minRow = row;
    }

    friend bool operator==(const PuzzlePattern&, const PuzzlePattern&) = default;
};
