/*
 * Checks which tiles may pair, then the two searches that use the free tiles: one returns a single
 * next move, the other plays a whole board and returns its removal order. In these fixtures both
 * start from the free tile latest in the list that can go, but they choose partners differently.
 * The single move takes the latest partner, while the full run takes the one on the highest layer
 * and, among equals, the earliest in the list. Expected moves therefore depend on the order in
 * which a fixture lists its tiles. Both searches take the board as input and report through an
 * optional, which is left without a value on failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/PlatformLog.h"
#include "board/BoardTestUtil.h"
#include "board/PuzzleOperations.h"

namespace {

using boardtest::MakeLevel;
using boardtest::T;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// (column, layer, value) of every tile of a move, for compact expectations.
std::vector<std::string> Describe(const std::optional<Solution>& solution) {
    std::vector<std::string> out;
    // A missing solution and one holding no tiles both come out as an empty vector, so callers
    // that care about the difference check has_value() themselves.
    if (!solution) return out;
    for (const PuzzleTile& t : *solution) {
        // The layer comes first in the text: "1:24:B1" is layer 1, column 24. Row, type and group
        // are left out, so tests that depend on those compare the tiles directly.
        out.push_back(std::to_string(t.layer) + ":" + std::to_string(t.column) + ":" + t.tileValue);
    }
    return out;
}

TEST(PairRule, Table) {
    const TileType S = TileType::STANDARD, R = TileType::REVERSED, L = TileType::LOCKED,
                   U = TileType::UNLOCKING, I = TileType::IMMOBILE, F = TileType::FIND;
    struct Case {
        const char* a;
        TileType ta;
        std::int32_t ga;
        const char* b;
        TileType tb;
        std::int32_t gb;
        bool pair;
    };
    // The season and flower faces pair across their own kind (S1 with S4) but not with each other
    // (F2 with S2), and letter case counts. A LOCKED tile pairs with nothing here, not even its
    // twin in the same group. UNLOCKING tiles ignore the face and go by group: D1 and D2 pair in
    // group 1, while D1 and D1 in groups 1 and 2 do not.
    const Case cases[] = {
        {"B3", S, 0, "B3", S, 0, true},  {"B3", S, 0, "B4", S, 0, false},
        {"S1", S, 0, "S4", S, 0, true},  {"F1", S, 0, "F3", R, 0, true},
        {"F2", S, 0, "S2", S, 0, false}, {"b3", S, 0, "B3", S, 0, false},
        {"B3", R, 0, "B3", S, 0, true},  {"B3", L, 0, "B3", S, 0, false},
        {"B3", L, 1, "B3", L, 1, false}, {"D1", U, 1, "D1", U, 2, false},
        {"D1", U, 1, "D2", U, 1, true},  {"D1", U, 1, "D1", S, 1, false},
        {"Z", F, 0, "Z", F, 0, false},   {"Z", F, 0, "Z", S, 0, false},
        {"W1", I, 0, "W1", S, 0, true},  // free tiles are never IMMOBILE; the rule itself allows it
    };
    for (const Case& c : cases) {
        const PuzzleTile a(0, 0, 0, c.a, c.ta, c.ga);
        const PuzzleTile b(4, 0, 0, c.b, c.tb, c.gb);
        EXPECT_EQ(PuzzleOperations::FormPair(a, b), c.pair) << c.a << " / " << c.b;
        // The rule has to give the same answer both ways round, or a result would depend on which
        // tile a search reached first.
        EXPECT_EQ(PuzzleOperations::FormPair(b, a), c.pair) << c.b << " / " << c.a;
    }
}

TEST(MoveSearch, PrefersLateTilesAndTheirLatestPartner) {
    struct Case {
        const char* name;
        std::vector<T> tiles;
        std::vector<std::string> move;
    };
    // Columns 2 apart touch and columns 4 apart leave a gap. In "blocked tiles take no part" the
    // B2 at column 2 is shut in by its neighbours at 0 and 4, so the B2 at column 8 has no partner
    // and there is no move.
    const std::vector<Case> cases = {
        {"late first tile, early partner",
         {{0, 0, 0, "B3"}, {0, 0, 4, "C1"}, {0, 0, 8, "B3"}},
         {"0:8:B3", "0:0:B3"}},
        {"latest partner of the first tile with one",
         {{0, 0, 0, "B3"}, {0, 0, 4, "B3"}, {0, 0, 8, "B3"}, {0, 0, 12, "W1"}},
         {"0:8:B3", "0:4:B3"}},
        {"higher layers come later in the free list",
         {{0, 0, 0, "C1"}, {0, 0, 4, "C1"}, {1, 0, 20, "B1"}, {1, 0, 24, "B1"}},
         {"1:24:B1", "1:20:B1"}},
        {"a FIND tile alone when nothing later pairs",
         {{0, 0, 0, "C1"}, {0, 0, 4, "C1"}, {0, 0, 8, "Z", TileType::FIND}, {0, 0, 12, "W1"}},
         {"0:8:Z"}},
        {"a pair later in the list beats a FIND tile",
         {{0, 0, 0, "Z", TileType::FIND}, {0, 0, 4, "C1"}, {0, 0, 8, "C1"}},
         {"0:8:C1", "0:4:C1"}},
        {"FIND tiles are never partners",
         {{0, 0, 0, "Z", TileType::FIND}, {0, 0, 4, "Z"}},
         {"0:0:Z"}},
        {"an UNLOCKING pair of one group",
         {{0, 0, 0, "x", TileType::UNLOCKING, 2},
          {0, 0, 4, "B1"},
          {0, 0, 8, "y", TileType::UNLOCKING, 2}},
         {"0:8:y", "0:0:x"}},
        {"blocked tiles take no part",
         {{0, 0, 0, "B1"}, {0, 0, 2, "B2"}, {0, 0, 4, "B3"}, {0, 0, 8, "B2"}},
         {}},
        {"locked and covered tiles are not free",
         {{0, 0, 0, "B1", TileType::LOCKED, 1},
          {0, 0, 4, "B1"},
          {0, 0, 8, "C1"},
          {1, 0, 8, "x", TileType::IMMOBILE},
          {0, 0, 12, "C1"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleLevel level;
        for (const T& t : c.tiles) {
            // Layers must exist before a tile can be added, and a fixture may name a higher layer
            // before it has finished a lower one.
            while (level.LayersCount() <= t.layer)
                level.AddLayer();
            // The argument order changes here: fixtures are written layer, row, column, whereas
            // the tile constructor takes column, row, layer.
            level.GetLayer(t.layer)->addTile(
                PuzzleTile(t.column, t.row, t.layer, t.value, t.type, t.group));
        }
        const PuzzleLevel before = level;
        std::optional<Solution> move = Solution{PuzzleTile()};  // stale content is replaced
        const bool found = PuzzleOperations::CheckIfSolvableSimple(level, move);
        EXPECT_EQ(found, !c.move.empty());
        // Checked apart from the text below, which would look the same for an empty optional and
        // for a solution without tiles.
        EXPECT_EQ(move.has_value(), found);
        EXPECT_EQ(Describe(move), c.move);
        EXPECT_EQ(level, before);
    }
}

TEST(MoveSearch, MoveTilesAreFullCopies) {
    const PuzzleLevel level = MakeLevel(
        {{0, 3, 5, "u", TileType::UNLOCKING, 9}, {0, 3, 11, "v", TileType::UNLOCKING, 9}});
    std::optional<Solution> move;
    ASSERT_TRUE(PuzzleOperations::CheckIfSolvableSimple(level, move));
    ASSERT_EQ(move->size(), 2u);
    // Whole tiles are compared, so row, type and group must survive too. The tile at column 11 is
    // later in the list and leads the move.
    EXPECT_EQ(move->at(0), level.GetLayer(0)->tiles[1]);
    EXPECT_EQ(move->at(1), level.GetLayer(0)->tiles[0]);
}

TEST(MoveSearch, EmptyBoardHasNoMove) {
    PuzzleLevel level;
    // Starts with a value so that the test proves the search clears it, even on a level with no
    // layers.
    std::optional<Solution> move = Solution{};
    EXPECT_FALSE(PuzzleOperations::CheckIfSolvableSimple(level, move));
    EXPECT_FALSE(move.has_value());
}

class GreedyCheck : public ::testing::Test {
  protected:
    // Captures log output for the length of each test, so a test can require silence as well as an
    // exact message.
    engine::ScopedLogCapture log_;
};

TEST_F(GreedyCheck, ClearsWithTheHighestPartnerFirst) {
    // All four free; for the last tile the highest partner wins, and on equal layers the one
    // met last scanning down from the end of the free list.
    const PuzzleLevel flat =
        MakeLevel({{0, 0, 0, "B1"}, {0, 0, 4, "B1"}, {0, 0, 8, "B1"}, {0, 0, 12, "B1"}});
    std::optional<Solution> removal;
    ASSERT_TRUE(PuzzleOperations::CheckIfSolvable(flat, removal));
    EXPECT_THAT(Describe(removal), ElementsAre("0:12:B1", "0:0:B1", "0:8:B1", "0:4:B1"));

    const PuzzleLevel stacked = MakeLevel({{0, 0, 0, "B1"},
                                           {0, 0, 8, "B1"},
                                           {0, 0, 20, "C1"},
                                           {1, 0, 30, "B1"},
                                           {0, 0, 40, "B1"},
                                           {0, 0, 50, "C1"}});
    // Free list: 0:0, 0:8, 0:20, 0:40, 0:50, 1:30. The last one (layer 1) pairs with 0:0 (all its
    // partners are on layer 0; 0:0 is met last).
    ASSERT_TRUE(PuzzleOperations::CheckIfSolvable(stacked, removal));
    // With 1:30 and 0:0 gone, the list is 0:8, 0:20, 0:40, 0:50. The C1 at 50 is last and takes
    // the one at 20, leaving 0:40 with 0:8.
    EXPECT_THAT(Describe(removal),
                ElementsAre("1:30:B1", "0:0:B1", "0:50:C1", "0:20:C1", "0:40:B1", "0:8:B1"));
    EXPECT_THAT(log_.Lines(), IsEmpty());
}

TEST_F(GreedyCheck, PrefersAPartnerOnAHigherLayer) {
    // The tie rule alone would pick 0:0, the last one met, so this board shows that the layer is
    // weighed before the position.
    const PuzzleLevel level =
        MakeLevel({{0, 0, 0, "B1"}, {1, 0, 20, "B1"}, {0, 0, 40, "B1"}, {2, 0, 60, "B1"}});
    std::optional<Solution> removal;
    ASSERT_TRUE(PuzzleOperations::CheckIfSolvable(level, removal));
    // Free list: 0:0, 0:40, 1:20, 2:60; the last (2:60) takes 1:20 over the layer-0 tiles.
    EXPECT_THAT(Describe(removal), ElementsAre("2:60:B1", "1:20:B1", "0:40:B1", "0:0:B1"));
}

TEST_F(GreedyCheck, FindTilesGoAloneAndUnlockingPairsOpenTheirLocks) {
    const PuzzleLevel level = MakeLevel({{0, 0, 0, "C1", TileType::LOCKED, 4},
                                         {0, 0, 4, "C1", TileType::LOCKED, 4},
                                         {0, 0, 8, "Z", TileType::FIND},
                                         {0, 0, 12, "u", TileType::UNLOCKING, 4},
                                         {0, 0, 16, "v", TileType::UNLOCKING, 4}});
    std::optional<Solution> removal;
    ASSERT_TRUE(PuzzleOperations::CheckIfSolvable(level, removal));
    // At first only columns 8, 12 and 16 are free. Removing 16 and 12 opens group 4, the list
    // becomes 0, 4, 8, and the FIND tile is now last, so it goes before the opened pair.
    EXPECT_THAT(Describe(removal), ElementsAre("0:16:v", "0:12:u", "0:8:Z", "0:4:C1", "0:0:C1"));
    EXPECT_EQ(removal->at(3).type, TileType::STANDARD);  // opened by the pair
    // The opening shows in the returned tiles only; the caller's board keeps its locks.
    EXPECT_EQ(level.GetLayer(0)->tiles[0].type, TileType::LOCKED);
}

TEST_F(GreedyCheck, FailuresGiveNothing) {
    std::optional<Solution> removal = Solution{};
    // An UNLOCKING tile whose partner is gone can never leave the board.
    EXPECT_FALSE(PuzzleOperations::CheckIfSolvable(
        MakeLevel({{0, 0, 0, "B1"}, {0, 0, 4, "B1"}, {0, 0, 8, "u", TileType::UNLOCKING, 1}}),
        removal));
    EXPECT_FALSE(removal.has_value());
    // The B1 pair goes and the UNLOCKING tile stays free without a partner. This dead end is not
    // logged, unlike the one below where no tile is free.
    EXPECT_THAT(log_.Lines(), IsEmpty());

    // Nothing free while tiles remain.
    removal = Solution{};
    EXPECT_FALSE(PuzzleOperations::CheckIfSolvable(MakeLevel({{0, 0, 0, "B1"},
                                                              {0, 0, 4, "B1"},
                                                              {0, 0, 2, "B1"},
                                                              {1, 0, 1, "x", TileType::IMMOBILE},
                                                              {1, 0, 3, "x", TileType::IMMOBILE}}),
                                                   removal));
    EXPECT_FALSE(removal.has_value());
    // The board holds five tiles but the message counts three, because IMMOBILE tiles are not
    // counted. The two at columns 1 and 3 overlap all three B1 tiles by half a tile, so none can
    // be selected.
    EXPECT_THAT(log_.Lines(), ElementsAre("No selectables found! Tiles count: 3"));
}

TEST_F(GreedyCheck, NothingToRemoveIsCleared) {
    std::optional<Solution> removal;
    EXPECT_TRUE(PuzzleOperations::CheckIfSolvable(MakeLevel({{0, 0, 0, "x", TileType::IMMOBILE}}),
                                                  removal));
    // Success with nothing to do yields a present but empty solution, which keeps it distinct from
    // failure.
    ASSERT_TRUE(removal.has_value());
    EXPECT_THAT(*removal, IsEmpty());
}

}  // namespace
