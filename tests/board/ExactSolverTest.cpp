#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "board/BoardTestUtil.h"
#include "board/ExactSolver.h"
#include "board/RandomFaces.h"

namespace {

using boardtest::MakeLevel;
using boardtest::T;

constexpr auto S = TileType::STANDARD;
constexpr auto R = TileType::REVERSED;
constexpr auto L = TileType::LOCKED;
constexpr auto U = TileType::UNLOCKING;
constexpr auto I = TileType::IMMOBILE;
constexpr auto F = TileType::FIND;

bool Won(const PuzzleLevel& board) {
    if (board.gameModes == GameMode::FIND) return PuzzleOperations::CheckFindTiles(board);
    return PuzzleOperations::CountTiles(board) == 0;
}

// The plain exhaustive search the solver must agree with: every move the game allows, on copies
// of the level edited through the board operations, with no pruning beyond remembering the boards
// already seen lost.
class PlainSearch {
  public:
    bool Winnable(const PuzzleLevel& board) {
        if (Won(board)) return true;
        const std::string key = Key(board);
        if (lost_.count(key) != 0) return false;
        std::vector<PuzzleTile> free;
        for (const PuzzleLayer& layer : board.pattern.Layers) {
            for (const PuzzleTile& tile : layer.tiles) {
                if (PuzzleOperations::IsSelectable(board, tile)) free.push_back(tile);
            }
        }
        for (std::size_t i = 0; i < free.size(); ++i) {
            if (free[i].type == TileType::FIND) {
                PuzzleLevel next = board;
                PuzzleOperations::RemoveTileAtLocation(next, free[i].row, free[i].column,
                                                       free[i].layer);
                if (Winnable(next)) return true;
                continue;
            }
            for (std::size_t j = i + 1; j < free.size(); ++j) {
                if (!PuzzleOperations::FormPair(free[i], free[j])) continue;
                PuzzleLevel next = board;
                if (free[i].type == TileType::UNLOCKING) {
                    PuzzleOperations::SetTileTypeForGroup(next, free[i].lockGroup,
                                                          TileType::STANDARD);
                }
                PuzzleOperations::RemoveTileAtLocation(next, free[i].row, free[i].column,
                                                       free[i].layer);
                PuzzleOperations::RemoveTileAtLocation(next, free[j].row, free[j].column,
                                                       free[j].layer);
                if (Winnable(next)) return true;
            }
        }
        lost_.insert(key);
        return false;
    }

  private:
    static std::string Key(const PuzzleLevel& board) {
        std::string key;
        for (const PuzzleTile& t : boardtest::AllTiles(board)) {
            key += std::to_string(t.layer) + "," + std::to_string(t.row) + "," +
                   std::to_string(t.column) + "," + std::to_string(static_cast<int>(t.type)) + ";";
        }
        return key;
    }

    std::set<std::string> lost_;
};

// Plays the solver's order with the game's rules and checks that it wins.
void ExpectWinningOrder(const PuzzleLevel& board, const SolveResult& result) {
    PuzzleLevel played = board;
    EXPECT_EQ(boardtest::PlaySolution(played, result.order), "");
    EXPECT_TRUE(Won(played)) << PuzzleOperations::CountTiles(played) << " tiles left";
}

SolveResult SolveFully(const PuzzleLevel& board) {
    SolveLimits limits;
    limits.maxNodes = UINT64_MAX;
    return ExactSolver::Solve(board, limits);
}

// A random small layout: up to three layers of tiles on a small grid (half-tile offsets
// included, so that rows interlock and upper tiles straddle two below), faces from a small pool
// so that groups of two, four and six appear, and now and then the special tile types. A larger
// one (10 to 18 tiles) gives room to boards where a group has more free tiles than buried ones
// while other groups still have to be decided.
PuzzleLevel RandomSmallBoard(std::mt19937& rng, bool specials, bool larger = false) {
    std::vector<T> tiles;
    auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const int wanted = (larger ? 10 : 4) + roll(9);
    // Most boards stack as levels do, every upper tile over one below; some let tiles float.
    const bool floating = roll(8) == 0;
    for (int attempt = 0; attempt < 200 && static_cast<int>(tiles.size()) < wanted; ++attempt) {
        const int layer = roll(4) == 0 ? 2 : roll(3) == 0 ? 1 : 0;
        const int row = roll(5), column = roll(9);
        bool clash = false;
        bool rests = layer == 0 || floating;
        for (const T& t : tiles) {
            const bool near = std::abs(t.row - row) <= 1 && std::abs(t.column - column) <= 1;
            clash = clash || (t.layer == layer && near);
            rests = rests || (t.layer == layer - 1 && near);
        }
        if (!clash && rests) tiles.emplace_back(layer, row, column);
    }
    // Pairs of faces, so that most boards have even groups; sometimes one face is left odd.
    static const char* const kFaces[] = {"B1", "B2", "C3", "S1", "S3", "F2"};
    for (std::size_t k = 0; k < tiles.size(); k += 2) {
        const std::string face = kFaces[roll(6)];
        tiles[k].value = face;
        if (k + 1 < tiles.size()) tiles[k + 1].value = roll(8) == 0 ? kFaces[roll(6)] : face;
    }
    if (specials) {
        for (T& t : tiles) {
            switch (roll(12)) {
                case 0:
                    t.type = R;
                    break;
                case 1:
                    t.type = I;
                    break;
                case 2:
                    t.type = F;
                    break;
                case 3:
                    t.type = L;
                    t.group = 1;
                    break;
                default:
                    break;
            }
        }
        // An unlocking pair for group 1 on most boards.
        if (roll(4) != 0 && tiles.size() >= 6) {
            tiles[0].type = U;
            tiles[0].group = 1;
            tiles[1].type = U;
            tiles[1].group = 1;
        }
    }
    std::shuffle(tiles.begin(), tiles.end(), rng);
    PuzzleLevel level = MakeLevel(tiles);
    if (specials && roll(3) == 0) level.gameModes = GameMode::FIND;
    return level;
}

// Whether a tile lies over no tile of the next layer down that holds tiles, but over tiles
// further down.
bool AnyTileOverNothing(const PuzzleLevel& board) {
    auto near = [](const PuzzleTile& a, const PuzzleTile& b) {
        return std::abs(a.row - b.row) <= 1 && std::abs(a.column - b.column) <= 1;
    };
    std::vector<const std::vector<PuzzleTile>*> below;
    for (const PuzzleLayer& layer : board.pattern.Layers) {
        if (layer.tiles.empty()) continue;
        for (const PuzzleTile& t : layer.tiles) {
            if (below.empty()) break;
            auto overAny = [&](const std::vector<PuzzleTile>& tiles) {
                return std::any_of(tiles.begin(), tiles.end(),
                                   [&](const PuzzleTile& u) { return near(t, u); });
            };
            if (overAny(*below.back())) continue;
            for (std::size_t d = 0; d + 1 < below.size(); ++d) {
                if (overAny(*below[d])) return true;
            }
        }
        below.push_back(&layer.tiles);
    }
    return false;
}

TEST(ExactSolverTest, AgreesWithAPlainExhaustiveSearchOnSmallBoards) {
    std::mt19937 rng(2024);
    std::map<std::string, int> seen;
    for (int k = 0; k < 1500; ++k) {
        const bool specials = k % 2 == 1;
        const PuzzleLevel board = RandomSmallBoard(rng, specials, k % 4 >= 2);
        const SolveResult result = SolveFully(board);
        if (AnyTileOverNothing(board)) {
            // Its lower layer could empty in play and leave it over a layer further down.
            EXPECT_EQ(result.verdict, SolveVerdict::Unknown) << "board " << k;
            ++seen["over nothing"];
            continue;
        }
        const bool expected = PlainSearch().Winnable(board);
        ASSERT_NE(result.verdict, SolveVerdict::Unknown);
        ASSERT_EQ(result.verdict == SolveVerdict::Solvable, expected)
            << "board " << k << " with " << boardtest::AllTiles(board).size() << " tiles";
        if (expected) ExpectWinningOrder(board, result);
        ++seen[std::string(expected ? "winnable" : "lost") + (specials ? " special" : "")];
    }
    // Both answers must have been exercised, with and without the special tiles.
    for (const char* kind :
         {"winnable", "lost", "winnable special", "lost special", "over nothing"})
        EXPECT_GT(seen[kind], 50) << kind;
}

struct RuleCase {
    const char* name;
    std::vector<T> tiles;
    GameMode mode;
    SolveVerdict verdict;
};

// Each tile type's rule on a fixture that turns on it.
TEST(ExactSolverTest, TileTypeRules) {
    const GameMode C = GameMode::CLASSIC;
    const std::vector<RuleCase> cases = {
        {"a pair side by side", {{0, 0, 0, "B1"}, {0, 0, 2, "B1"}}, C, SolveVerdict::Solvable},
        {"a pair stacked: the lower one never frees",
         {{0, 0, 0, "B1"}, {1, 0, 0, "B1"}},
         C,
         SolveVerdict::Unsolvable},
        {"faces must match", {{0, 0, 0, "B1"}, {0, 0, 4, "B2"}}, C, SolveVerdict::Unsolvable},
        {"any two seasons match", {{0, 0, 0, "S1"}, {0, 0, 4, "S4"}}, C, SolveVerdict::Solvable},
        {"a season and a flower do not match",
         {{0, 0, 0, "S1"}, {0, 0, 4, "S4"}, {0, 4, 0, "F1"}, {0, 4, 4, "S2"}},
         C,
         SolveVerdict::Unsolvable},
        {"two crossed pairs in a row (A B A B)",
         {{0, 0, 0, "B1"}, {0, 0, 2, "C1"}, {0, 0, 4, "B1"}, {0, 0, 6, "C1"}},
         C,
         SolveVerdict::Unsolvable},
        {"nested pairs in a row (A B B A)",
         {{0, 0, 0, "B1"}, {0, 0, 2, "C1"}, {0, 0, 4, "C1"}, {0, 0, 6, "B1"}},
         C,
         SolveVerdict::Solvable},
        {"a face-down tile pairs by the face it carries",
         {{0, 0, 0, "B1", R}, {0, 0, 4, "B1"}},
         C,
         SolveVerdict::Solvable},
        {"an obstacle never moves and need not",
         {{0, 0, 0, "B1"}, {0, 0, 2, "", I}, {0, 0, 4, "B1"}},
         C,
         SolveVerdict::Solvable},
        {"a tile under an obstacle can never go",
         {{0, 0, 0, "B1"}, {1, 0, 0, "", I}, {0, 0, 4, "B1"}},
         C,
         SolveVerdict::Unsolvable},
        {"a tile between two obstacles can never go",
         {{0, 0, 0, "", I}, {0, 0, 2, "B1"}, {0, 0, 4, "", I}, {0, 4, 0, "B1"}},
         C,
         SolveVerdict::Unsolvable},
        {"locked tiles open with their unlocking pair",
         {{0, 0, 0, "B1", L, 3}, {0, 0, 4, "B1", L, 3}, {0, 4, 0, "", U, 3}, {0, 4, 4, "", U, 3}},
         C,
         SolveVerdict::Solvable},
        {"locked tiles without an unlocking pair stay locked",
         {{0, 0, 0, "B1", L, 3}, {0, 0, 4, "B1", L, 3}, {0, 4, 0, "", U, 3}, {0, 4, 4, "", U, 4}},
         C,
         SolveVerdict::Unsolvable},
        {"the unlocking pair lies under a tile it opens",
         {{0, 0, 0, "", U, 2}, {1, 0, 0, "B1", L, 2}, {0, 0, 4, "", U, 2}, {0, 4, 0, "B1"}},
         C,
         SolveVerdict::Unsolvable},
        {"unlocking tiles pair only within their group, whatever their faces",
         {{0, 0, 0, "B1", U, 1}, {0, 0, 4, "B1"}},
         C,
         SolveVerdict::Unsolvable},
        {"a find tile goes alone", {{0, 0, 0, "Z", F}}, C, SolveVerdict::Solvable},
        {"a find level is won once its find tiles are gone",
         {{0, 0, 0, "B1"}, {1, 0, 0, "Z", F}, {0, 0, 4, "C1"}},
         GameMode::FIND,
         SolveVerdict::Solvable},
        {"a find tile under a pair that cannot go",
         {{0, 0, 0, "Z", F}, {1, 0, 0, "B1"}, {2, 0, 0, "B1"}},
         GameMode::FIND,
         SolveVerdict::Unsolvable},
        {"a find level without find tiles is won at once",
         {{0, 0, 0, "B1"}},
         GameMode::FIND,
         SolveVerdict::Solvable},
        {"an odd tile can never be cleared", {{0, 0, 0, "B1"}}, C, SolveVerdict::Unsolvable},
        {"an empty board is won", {}, C, SolveVerdict::Solvable},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleLevel board = MakeLevel(c.tiles);
        board.gameModes = c.mode;
        const SolveResult result = SolveFully(board);
        EXPECT_EQ(result.verdict, c.verdict);
        if (result.verdict == SolveVerdict::Solvable) ExpectWinningOrder(board, result);
    }
}

struct WinnableCase {
    const char* name;
    std::vector<T> tiles;
    GameMode mode;
};

// Boards on which a shortcut of the search, wrongly applied, gives up on a win.
TEST(ExactSolverTest, ShortcutsKeepWinnableBoardsWinnable) {
    const std::vector<WinnableCase> cases = {
        // The seasons have three free tiles and one buried, more than half free, but none of
        // the free ones holds anything up: one stands in for them all, so they give no pair to
        // branch on, and the search must look at the other groups.
        {"a group of idle free tiles",
         {{0, 4, 0, "S1"},
          {0, 0, 8, "F2"},
          {0, 1, 6, "F2"},
          {0, 4, 3, "S3"},
          {0, 1, 4, "S3"},
          {0, 2, 0, "B1"},
          {0, 0, 0, "C3"},
          {0, 4, 6, "S1"},
          {0, 2, 8, "C3"},
          {1, 2, 5, "C3"},
          {1, 0, 1, "C3"},
          {2, 0, 1, "B1"}},
         GameMode::CLASSIC},
        // A FIND level with a lock: branching on one group with no more free tiles than
        // buried ones, as if its pairs were forced, loses the win.
        {"a find level where no group forces its pairs",
         {{0, 3, 3, "B1", F},
          {0, 4, 1, "S3"},
          {0, 0, 1, "B2", U, 1},
          {0, 0, 7, "S1"},
          {0, 1, 4, "B2"},
          {0, 4, 7, "B2"},
          {1, 2, 4, "S1"},
          {1, 3, 0, "B1", F},
          {1, 1, 2, "F2", U, 1},
          {1, 4, 8, "F2"},
          {2, 1, 1, "F2"},
          {2, 2, 4, "B2", R}},
         GameMode::FIND},
    };
    for (const WinnableCase& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleLevel board = MakeLevel(c.tiles);
        board.gameModes = c.mode;
        ASSERT_TRUE(PlainSearch().Winnable(board));
        const SolveResult result = SolveFully(board);
        ASSERT_EQ(result.verdict, SolveVerdict::Solvable);
        ExpectWinningOrder(board, result);
    }
}

// The generator's deals can always be cleared; the solver finds each a winning order, within
// its default budget, on the full 144-tile layout.
TEST(ExactSolverTest, SolvesTheGeneratorsDealsOfTheFullLayout) {
    engine::ScopedLogCapture quiet;
    boardtest::SeedAll(5);
    int unknown = 0;
    for (int k = 0; k < 40; ++k) {
        PuzzleLevel board = boardtest::TurtleLevel();
        ASSERT_TRUE(PuzzleOperations::GenerateSolvablePuzzle(board, false));
        const SolveResult result = ExactSolver::Solve(board);
        ASSERT_NE(result.verdict, SolveVerdict::Unsolvable) << "deal " << k;
        if (result.verdict == SolveVerdict::Unknown) {
            ++unknown;
            continue;
        }
        ExpectWinningOrder(board, result);
        EXPECT_EQ(result.order.size(), 144u);
    }
    EXPECT_LE(unknown, 2);
}

// The largest levels, with their obstacles, locks and long rows, make the search go deep and meet
// the same stuck corners again under many different moves; a shortcut that refuses a board too
// eagerly shows here as a deal called lost, though every deal can be cleared.
TEST(ExactSolverTest, NeverRefusesTheGeneratorsDealsOfTheLargestLevels) {
    engine::ScopedLogCapture quiet;
    for (const int id : {62, 63}) {
        SCOPED_TRACE(id);
        const std::optional<PuzzleLevel> layout = boardtest::ShippedLevel(id);
        ASSERT_TRUE(layout);
        boardtest::SeedAll(11);
        int solved = 0;
        for (int k = 0; k < 300; ++k) {
            PuzzleLevel board = *layout;
            if (!PuzzleOperations::GenerateSolvablePuzzle(board, false)) continue;
            const SolveResult result = ExactSolver::Solve(board);
            ASSERT_NE(result.verdict, SolveVerdict::Unsolvable) << "deal " << k;
            if (result.verdict != SolveVerdict::Solvable) continue;
            ExpectWinningOrder(board, result);
            ++solved;
        }
        EXPECT_GT(solved, 270);
    }
}

TEST(ExactSolverTest, BudgetAndCancelAnswerUnknown) {
    std::mt19937 rng(3);
    PuzzleLevel board = boardtest::TurtleLevel();
    ASSERT_TRUE(DealRandomFaces(board, rng));
    SolveLimits tiny;
    tiny.maxNodes = 1;
    const SolveResult cut = ExactSolver::Solve(board, tiny);
    EXPECT_EQ(cut.verdict, SolveVerdict::Unknown);
    EXPECT_TRUE(cut.order.empty());

    std::atomic<bool> cancelled{true};
    SolveLimits cancel;
    cancel.maxNodes = UINT64_MAX;
    cancel.cancel = &cancelled;
    EXPECT_EQ(ExactSolver::Solve(board, cancel).verdict, SolveVerdict::Unknown);
}

TEST(RandomFacesTest, DealsTheTileSetsFacesOverTheDealtTiles) {
    std::mt19937 rng(9);
    PuzzleLevel level = MakeLevel({{0, 0, 0},
                                   {0, 0, 2},
                                   {0, 0, 4},
                                   {0, 0, 6},
                                   {0, 2, 0, "", L, 1},
                                   {0, 2, 2, "x", U, 1},
                                   {0, 2, 4, "y", I},
                                   {0, 2, 6, "", F},
                                   {0, 4, 0, "", R},
                                   {0, 4, 2}},
                                  {{TileSet::FLOWERS, 1}, {TileSet::DRAGONS, 1}});
    ASSERT_TRUE(DealRandomFaces(level, rng));
    std::map<std::string, int> faces;
    for (const PuzzleTile& t : boardtest::AllTiles(level)) {
        if (t.type == U) {
            EXPECT_EQ(t.tileValue, "x");
        }
        if (t.type == I) {
            EXPECT_EQ(t.tileValue, "y");
        }
        if (t.type == F) {
            EXPECT_EQ(t.tileValue, "Z");
        }
        if (t.type == S || t.type == L || t.type == R) ++faces[t.tileValue.substr(0, 1)];
    }
    // Seven dealt tiles: three pairs from the five the sets give, the seventh keeps its value.
    int dealt = 0;
    for (const auto& [letter, count] : faces) {
        if (letter != "") dealt += count;
    }
    EXPECT_EQ(dealt, 6);

    PuzzleLevel tooFew = MakeLevel({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}});
    const PuzzleLevel unchanged = tooFew;
    EXPECT_FALSE(DealRandomFaces(tooFew, rng));
    EXPECT_EQ(tooFew, unchanged);
}

}  // namespace
