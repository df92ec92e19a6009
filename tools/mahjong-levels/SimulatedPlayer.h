#pragma once

#include <cstdint>
#include <random>

#include "board/PuzzleLevel.h"

namespace leveltool {

// How long the simulated player takes. A move costs skill x (pace + think): think is the time
// to spot the pair, exponential with mean thinkPerFreeTile x (free tiles on the board), since
// a wide-open board takes longer to read; skill is drawn once per run, log-normal around 1
// with spread skillSpread, because players differ in speed. A move that takes a face-down
// tile costs skill x reversedSeconds more per such tile (it has to be turned to be seen), a
// lock-opening pair unlockSeconds more (its removal runs longer), a shuffle shuffleSeconds.
// The fly-in of the board before the first move is counted too: the clock runs meanwhile.
struct PlayerModel {
    double pace = 2.5;
    double thinkPerFreeTile = 0.06;
    double skillSpread = 0.25;
    double reversedSeconds = 1.0;
    double unlockSeconds = 1.2;
    double shuffleSeconds = 5.0;
    std::int32_t maxShuffles = 50;
};

enum class PlayOutcome {
    Cleared,  // the level was finished
    DeadEnd,  // no move, and no deal exists for the tiles left (only an undo would help)
    NoDeal,   // the level's own deal failed: a fault of the level
};

struct PlayResult {
    PlayOutcome outcome = PlayOutcome::Cleared;
    double seconds = 0;  // clock time to finish
    std::int32_t moves = 0;
    std::int32_t shuffles = 0;
    bool dealStuck = false;  // a deal or re-deal left tiles the generator never reached
};

// Deals the level (GenerateSolvablePuzzle) and plays it once to the end: each move is chosen
// at random among the free pairs, except that a free FIND tile is always taken first (it is
// what a find level asks for). A FIND level ends when its last FIND tile is taken, any other
// when no tile is left. A board without a move is shuffled (GenerateSolvablePuzzle with the
// faces on the board); when that finds no deal, or maxShuffles did not help, the run ends in a
// dead end. The deal generator draws from the board's random source; the player's choices
// come from rng.
PlayResult PlayOnce(const PuzzleLevel& level, const PlayerModel& model, std::mt19937& rng);

// Seconds from the start of the clock until the last tile has landed (the slowest fly-in of
// the top layer).
double FlyInSeconds(const PuzzleLevel& level);

}  // namespace leveltool
