#pragma once

#include <atomic>
#include <cstdint>

#include "board/PuzzleLevel.h"
#include "board/PuzzleOperations.h"

enum class SolveVerdict : std::int32_t {
    Solvable,    // a winning order was found
    Unsolvable,  // proven: no order of moves wins
    Unknown,     // the node budget ran out, the search was cancelled, or a tile lies over nothing
};

struct SolveLimits {
    // Search nodes (boards branched on) before the answer is Unknown. A generator's deal of the
    // 144-tile layout takes a few dozen; a hard board can take millions. The default keeps one
    // solve of a board of about 200 tiles within about 50 ms, a node there costing some 2 us.
    std::uint64_t maxNodes = 20'000;
    // Another thread may set it to stop the search (the board it looks at has changed); the
    // answer is then Unknown. Looked at every few hundred nodes.
    const std::atomic<bool>* cancel = nullptr;
};

struct SolveResult {
    SolveVerdict verdict = SolveVerdict::Unknown;
    // For Solvable: a winning removal order in the form of the generator's solution (copies of
    // the tiles with the type they have when taken, a FIND tile alone, every other removal two
    // consecutive entries). Empty otherwise, and when the board is already won.
    Solution order;
    std::uint64_t nodes = 0;
};

// Decides whether a board with its faces can be won, with the rules the game plays by: the
// free-tile rule, the pair rule of the move search (FormPair), LOCKED tiles that open when an
// UNLOCKING pair of their group is taken, IMMOBILE tiles that never move, FIND tiles taken
// alone. A FIND level is won when no FIND tile is left, any other level when every tile but the
// IMMOBILE ones is gone. Face-down (REVERSED) tiles count with the faces they carry: the answer
// is for a player who knows every face.
//
// The blocking relations are worked out once per call; the search then only flips bits and
// counters. It takes without branching every move that cannot hurt (a free FIND tile, every
// tile of a face group when all of them are free, a free tile's only possible partner when that
// one is free too), remembers boards it has proven lost, tries first the moves that free the most
// tiles and then those that open deep stacks and long rows, treats free tiles that hold nothing
// up as one, and refuses boards where a face group can
// no longer be paired off because one of its tiles has to go before another, or where even a
// game without the pairing limit could not clear what is left.
class ExactSolver {
  public:
    static SolveResult Solve(const PuzzleLevel& level, const SolveLimits& limits = {});
};
