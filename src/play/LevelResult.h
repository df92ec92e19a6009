#pragma once

#include <cstdint>

#include "data/OneSave.h"

class X;
struct PuzzleLevel;

// What a won level left in the save.
struct LevelResultOutcome {
    std::int32_t levelID = 0;
    int medal = 0;          // earned by this play: 0 none, 1 bronze, 2 silver, 3 gold
    OneSave saved;          // the level's entry as stored after this play
    bool unlocked = false;  // the next level was opened by this win
    std::int32_t lastUnlockedLevel = 0;
};

// The medal for an elapsed time against a level's (raised) times; each limit is strict.
int MedalForTime(const PuzzleLevel& level, float t);

// Writes the result of a won level through the app object: the best medal, the best score and
// the best time (whole seconds, a half to the even second), then the tool counts, then opens the
// next level where the rule allows. A level that ends a set of nine opens the next set only
// when every level up to it holds a medal; any other level opens the next one. In both cases
// only from the frontier (the level won is the last one opened): replaying an earlier level
// never opens a level the player has not reached.
LevelResultOutcome WriteLevelResult(X& x, std::int32_t levelID, const PuzzleLevel& level,
                                    float time, std::int32_t score, std::int32_t lastLevel);
