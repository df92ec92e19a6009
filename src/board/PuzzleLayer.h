#pragma once

#include <vector>

#include "board/PuzzleTile.h"

// One layer of a layout; the tiles stay in file order, which every scan follows.
struct PuzzleLayer {
    std::vector<PuzzleTile> tiles;

    void addTile(PuzzleTile tile) { tiles.push_back(std::move(tile)); }

    friend bool operator==(const PuzzleLayer&, const PuzzleLayer&) = default;
};
