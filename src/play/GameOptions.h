#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class GameManager;

// What the program (or a script) tells the game scene from outside: kept by the program for the
// whole run and handed to each game scene it builds.
struct GameOptions {
    // The seed of the next deal; taken (and cleared) by the deal. Without one each deal draws a
    // seed of its own. Either way the deal's seed is written to the platform log, and a deal
    // made with that seed here or by the level tool is the same board.
    std::optional<std::uint32_t> nextSeed;
    // Set once a seed was given: later deals then draw their seeds from the seeded random
    // source, so a whole seeded run (menu, level, next level) plays the same boards again.
    bool seeded = false;
    // The frame waits for the dead-end solver's answer before it applies it, so a scripted run
    // sees the answer at the same frame every time (scripts set it; play never waits).
    bool awaitSolver = false;
    // Told before and after each write of the level's state to the store (scripts print what is
    // kept); may be empty. `written` is false before the write and true once it is durable.
    std::function<void(const GameManager&, bool written)> levelStateKept;
};
