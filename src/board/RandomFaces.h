#pragma once

#include <random>

#include "board/PuzzleLevel.h"

// Gives the tiles that take dealt faces (STANDARD, REVERSED and LOCKED ones) a uniformly random
// assignment of the faces of the level's tile sets, and FIND tiles "Z". Unlike the deal
// generator it promises nothing about clearing the board: it is the yardstick for how often a
// random board of the layout can be won. UNLOCKING and IMMOBILE tiles keep their values. The
// draw depends on rng alone. Returns false, leaving the level as it was, when the tile sets give
// fewer pairs than those tiles need (with an odd number of them, one keeps its value).
bool DealRandomFaces(PuzzleLevel& level, std::mt19937& rng);
