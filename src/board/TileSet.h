#pragma once

#include <cstdint>

// A suit of faces that a level deals a given number of times.
enum class TileSet : std::int32_t {
    BAMBOO = 0,
    COINS = 1,
    CHARACTERS = 2,
    WINDS = 3,
    SEASONS = 4,
    DRAGONS = 5,
    FLOWERS = 6,
};
