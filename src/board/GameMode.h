#pragma once

#include <cstdint>

// Mode of a level. Only FIND changes how a level plays; the others play alike.
enum class GameMode : std::int32_t {
    CLASSIC = 0,
    REVERSED = 1,
    FIND = 2,
    BATTLE = 3,
};
