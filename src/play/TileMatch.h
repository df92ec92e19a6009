#pragma once

#include "board/PuzzleTile.h"

// Two faces that make a pair: equal faces (letter case aside), or any two seasons, or any two
// flowers.
bool SameFace(const PuzzleTile& a, const PuzzleTile& b);

// A tap on `second` with `first` selected would take both off the board: two unlocking tiles of
// one lock group, or two faces that pair. A find tile is taken alone, so it pairs with nothing.
bool TilesPair(const PuzzleTile& first, const PuzzleTile& second);
