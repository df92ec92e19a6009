#pragma once

#include <cstdint>

// Behaviour of one tile slot; the numbers are those the level files and saves rely on.
enum class TileType : std::int32_t {
    STANDARD = 0,
    REVERSED = 1,
    LOCKED = 2,
    UNLOCKING = 3,
    IMMOBILE = 4,
    FIND = 5,
};
