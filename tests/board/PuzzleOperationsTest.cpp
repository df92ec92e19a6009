/*
 * Checks the board operations on small hand-written levels: which tiles may be taken, how tiles
 * are counted, removed, put back and retyped, how value lists are built, and how the random, copy,
 * clock and extent helpers behave. A typical test builds a level with MakeLevel, calls
 * PuzzleOperations and compares the answer or the edited level with literal expectations. The
 * random helpers draw from a shared generator that rnd() exposes, so a test that expects
 * particular draws calls SeedRandom first. Lookups take row, column, layer in that order, whereas
 * the PuzzleTile constructor takes the column before the row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>
#include <set>

#include "board/BoardTestUtil.h"
#include "board/PuzzleOperations.h"

namespace {

using boardtest::MakeLevel;
using boardtest::T;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

// ---------------------------------------------------------------------------------------------
// Free-tile rule

struct FreeCase {
    // Printed through SCOPED_TRACE, so a failure names its row of the table.
    const char* name;
    std::vector<T> tiles;
    std::size_t probe;  // index into tiles
    bool free;
};

// Dereferences the lookup without a check, so the position must hold a tile; a miss gives nullptr.
// Where two tiles share a position, this yields the first one in the layer's list.
const PuzzleTile& Find(const PuzzleLevel& level, const T& t) {
    return *PuzzleOperations::GetTileDataAtLocation(level, t.row, t.column, t.layer);
}

// A tile is free when its type lets it move, nothing lies over it and at least one side is open. A
// neighbour counts within one row and two columns, and one in the same column but another row
// closes both sides at once. In the half-offset case the probe at row 1, column 1 has column 0 on
// its left and column 2 on its right, both one row away, so it is blocked.
TEST(FreeTileRule, Cases) {
    const TileType L = TileType::LOCKED;
    // In the last case INT32_MAX - 1 closes the left side of the probe at INT32_MAX. Adding 2 to
    // the probe's column in 32 bits would overflow, and a wrapped sum could take the tile at
    // INT32_MIN for a right-hand neighbour and make the answer false.
    const std::vector<FreeCase> cases = {
        {"middle of three in a row", {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, 1, false},
        {"left end of a row", {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, 0, true},
        {"right end of a row", {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, 2, true},
        {"blocked on the right only", {{0, 0, 0}, {0, 1, 2}}, 0, true},
        {"blocked on the left only", {{0, 0, 0}, {0, 1, 2}}, 1, true},
        {"half offsets on both sides", {{0, 1, 1}, {0, 0, 0}, {0, 2, 2}}, 0, false},
        {"same column, other row blocks both", {{0, 0, 0}, {0, 1, 0}}, 0, false},
        {"three columns away does not block", {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}}, 1, true},
        {"two rows away does not block", {{0, 0, 2}, {0, 2, 0}, {0, -2, 4}}, 0, true},
        {"same anchor is skipped", {{0, 0, 0}, {0, 0, 0}}, 1, true},
        {"covered by an offset tile above", {{0, 2, 2}, {1, 3, 1}}, 0, false},
        {"not covered two rows away", {{0, 2, 2}, {1, 4, 2}}, 0, true},
        {"top layer is never covered", {{0, 2, 2}, {1, 3, 1}}, 1, true},
        {"only the layer directly above covers", {{0, 2, 2}, {1, 9, 9}, {2, 2, 2}}, 0, true},
        {"locked tile alone", {{0, 0, 0, "B1", L}}, 0, false},
        {"immobile tile alone", {{0, 0, 0, "B1", TileType::IMMOBILE}}, 0, false},
        {"locked neighbour still blocks",
         {{0, 0, 0, "", L}, {0, 0, 2}, {0, 0, 4, "", L}},
         1,
         false},
        {"far coordinates do not wrap",
         {{0, 0, INT32_MAX}, {0, 0, INT32_MAX - 1}, {0, 0, INT32_MIN}},
         0,
         true},
    };
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PuzzleLevel level = MakeLevel(c.tiles);
        const T& probe = c.tiles[c.probe];
        // The record in the level and a detached copy of it must get the same answer.
        const auto position = std::count_if(c.tiles.begin(), c.tiles.begin() + c.probe,
                                            [&](const T& t) { return t.layer == probe.layer; });
        // The index inside the layer is the number of earlier case tiles on the same layer. For
        // "top layer is never covered" that is 0, because the tile listed before the probe is on
        // layer 0. A lookup by position would not do here: in "same anchor is skipped" it would
        // return the first of the two tiles instead of the second.
        const PuzzleTile* inLevel = &level.GetLayer(probe.layer)->tiles[position];
        ASSERT_NE(inLevel, nullptr);
        // The copy has another address. A rule that recognised the tile itself by pointer would
        // see the original as a neighbour in the same column and report the copy as blocked, so
        // the skip has to go by position.
        const PuzzleTile detached = *inLevel;
        EXPECT_EQ(PuzzleOperations::IsSelectable(level, *inLevel), c.free);
        EXPECT_EQ(PuzzleOperations::IsSelectable(level, detached), c.free);
    }
}

// IsSelectable2 takes a bare position and so cannot refuse a tile for being LOCKED or IMMOBILE.
// Both tiles in row 0 stand alone, which leaves their type as the sole reason for IsSelectable to
// say no.
TEST(FreeTileRule, SelectableTwoIgnoresTypes) {
    const PuzzleLevel level = MakeLevel({{0, 0, 0, "B1", TileType::LOCKED},
                                         {0, 0, 8, "B1", TileType::IMMOBILE},
                                         {0, 4, 0, "B1", TileType::LOCKED},
                                         {0, 4, 2},
                                         {0, 4, 4}});
    EXPECT_FALSE(PuzzleOperations::IsSelectable(level, Find(level, {0, 0, 0})));
    EXPECT_TRUE(PuzzleOperations::IsSelectable2(level, 0, 0, 0));
    EXPECT_FALSE(PuzzleOperations::IsSelectable(level, Find(level, {0, 0, 8})));
    EXPECT_TRUE(PuzzleOperations::IsSelectable2(level, 0, 8, 0));
    // The position rules still apply.
    EXPECT_FALSE(PuzzleOperations::IsSelectable2(level, 4, 2, 0));
    // Column 0 of row 4 has a neighbour on its right side but none on its left, so the position is
    // free although its tile is LOCKED. Column 2 above lies between columns 0 and 4, and the
    // locked tile closes its left side like any other.
    EXPECT_TRUE(PuzzleOperations::IsSelectable2(level, 4, 0, 0));
}

TEST(FreeTileRule, SomethingOverLooksOnlyOneLayerUp) {
    // Over means within one row and one column. The tile at 3, 3 on layer 1 covers 2, 2 but is two
    // away from 1, 1. The tile at 0, 0 on layer 2 does reach 1, 1, yet it does not count for layer
    // 0 while layer 1 still holds tiles.
    const PuzzleLevel level = MakeLevel({{0, 2, 2}, {1, 3, 3}, {2, 0, 0}});
    EXPECT_TRUE(PuzzleOperations::IsSomethingOver(level, 2, 2, 0));
    EXPECT_FALSE(PuzzleOperations::IsSomethingOver(level, 1, 1, 0));  // layer 2 not examined
    EXPECT_TRUE(PuzzleOperations::IsSomethingOver(level, 1, 1, 1));
    EXPECT_FALSE(PuzzleOperations::IsSomethingOver(level, 0, 0, 2));  // top layer
}

TEST(FreeTileRule, SomethingUnderFindsTheHighestLayer) {
    const PuzzleLevel level = MakeLevel({{0, 2, 2}, {1, 3, 3}, {2, 9, 9}});
    // An arbitrary start value, so that the checks below show the out parameter being written on a
    // hit and also on a miss, where it becomes -1.
    std::int32_t layer = 42;
    // Row 3, column 2 touches the tile at 3, 3 on layer 1 and the one at 2, 2 on layer 0. The
    // search runs from the top down, so layer 1 is the answer.
    EXPECT_TRUE(PuzzleOperations::IsSomethingUnder(level, 3, 2, layer));
    EXPECT_EQ(layer, 1);
    EXPECT_TRUE(PuzzleOperations::IsSomethingUnder(level, 1, 1, layer));
    EXPECT_EQ(layer, 0);
    EXPECT_FALSE(PuzzleOperations::IsSomethingUnder(level, 6, 6, layer));
    EXPECT_EQ(layer, -1);
}

// ---------------------------------------------------------------------------------------------
// Counts

TEST(Counts, TilesFindTilesAndTheFindCheck) {
    // IMMOBILE tiles are left out of CountTiles, since they cannot be taken off the board. LOCKED
    // and FIND tiles do count, which gives 4 of the 5 tiles here.
    const PuzzleLevel mixed = MakeLevel({{0, 0, 0, "B1"},
                                         {0, 0, 2, "", TileType::IMMOBILE},
                                         {0, 0, 4, "", TileType::LOCKED, 1},
                                         {1, 0, 0, "", TileType::FIND},
                                         {1, 0, 4, "", TileType::FIND}});
    EXPECT_EQ(PuzzleOperations::CountTiles(mixed), 4);
    EXPECT_EQ(PuzzleOperations::CountFindTiles(mixed), 2);
    EXPECT_FALSE(PuzzleOperations::CheckFindTiles(mixed));

    // With nothing but IMMOBILE tiles the count is 0 even though two layers hold tiles, so a zero
    // count must not be read as an empty board.
    const PuzzleLevel immobileOnly =
        MakeLevel({{0, 0, 0, "", TileType::IMMOBILE}, {1, 0, 0, "", TileType::IMMOBILE}});
    EXPECT_EQ(PuzzleOperations::CountTiles(immobileOnly), 0);
    EXPECT_TRUE(PuzzleOperations::CheckFindTiles(immobileOnly));
    EXPECT_EQ(PuzzleOperations::CountFindTiles(immobileOnly), 0);
}

// ---------------------------------------------------------------------------------------------
// Edits

TEST(Edits, LookupAndTypeChangesTakeTheFirstMatch) {
    // Two tiles share row 2, column 4 of layer 0 to show that a lookup stops at the first one in
    // list order. The tile at the same row and column on layer 1 must not be confused with them.
    PuzzleLevel level = MakeLevel({{0, 2, 4, "first"}, {0, 2, 4, "second"}, {1, 2, 4, "up"}});
    PuzzleTile* tile = PuzzleOperations::GetTileDataAtLocation(level, 2, 4, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->tileValue, "first");
    // Row and column are swapped here on purpose: the lookup must not accept 4, 2 for 2, 4. A
    // layer number past the end likewise gives nullptr.
    EXPECT_EQ(PuzzleOperations::GetTileDataAtLocation(level, 4, 2, 0), nullptr);
    EXPECT_EQ(PuzzleOperations::GetTileDataAtLocation(level, 2, 4, 5), nullptr);

    PuzzleOperations::SetTileTypeAtLocation(level, 2, 4, 0, TileType::FIND);
    EXPECT_EQ(level.GetLayer(0)->tiles[0].type, TileType::FIND);
    EXPECT_EQ(level.GetLayer(0)->tiles[1].type, TileType::STANDARD);
    // A snapshot for comparing whole levels: setting the type at a position without a tile has to
    // leave the level exactly as it was.
    const PuzzleLevel before = level;
    PuzzleOperations::SetTileTypeAtLocation(level, 9, 9, 0, TileType::FIND);
    EXPECT_EQ(level, before);
}

TEST(Edits, RemoveTakesOnlyTheFirstMatch) {
    PuzzleLevel level = MakeLevel({{0, 0, 0, "a"}, {0, 0, 0, "b"}, {0, 0, 2, "c"}});
    PuzzleOperations::RemoveTileAtLocation(level, 0, 0, 0);
    ASSERT_EQ(level.GetLayer(0)->tiles.size(), 2u);
    EXPECT_EQ(level.GetLayer(0)->tiles[0].tileValue, "b");
    const PuzzleLevel before = level;
    // Two kinds of miss, a position without a tile and a layer that does not exist. Neither may
    // change the level.
    PuzzleOperations::RemoveTileAtLocation(level, 5, 5, 0);
    PuzzleOperations::RemoveTileAtLocation(level, 0, 0, 7);
    EXPECT_EQ(level, before);

    // A miss on a fresh level leaves its empty layer in place.
    PuzzleLevel fresh;
    PuzzleOperations::RemoveTileAtLocation(fresh, 0, 0, 0);
    // Empty top layers are trimmed after a successful removal. If a miss trimmed too, this level
    // would end with 0 layers instead of the one it starts with.
    EXPECT_EQ(fresh.LayersCount(), 1);
}

TEST(Edits, RemovingTheTopTileDropsTheLayerAndAddingRestoresIt) {
    PuzzleLevel level = MakeLevel({{0, 0, 0}, {0, 0, 2}, {1, 0, 1, "top"}});
    const PuzzleLevel original = level;
    // Taken as a value before the removal. The removal erases the record and drops its layer, so a
    // reference into the level would dangle by the time the tile is put back.
    const PuzzleTile top = level.GetLayer(1)->tiles[0];
    PuzzleOperations::RemoveTileAtLocation(level, 0, 1, 1);
    EXPECT_EQ(level.LayersCount(), 1);
    // The top tile at column 1 lay one column from both tiles below, at 0 and 2. Once it has gone,
    // the tile at column 0 has a neighbour on the right alone and is free; putting the top back
    // covers it again.
    EXPECT_TRUE(PuzzleOperations::IsSelectable(level, level.GetLayer(0)->tiles[0]));
    PuzzleOperations::AddTileAtLocation(level, top);
    EXPECT_EQ(level, original);
    EXPECT_FALSE(PuzzleOperations::IsSelectable(level, level.GetLayer(0)->tiles[0]));
}

// Dragon breath can burn a whole middle layer. The emptied layer stays so that the layers above
// keep their numbers; clearing the top then drops it and the empty layer below; undo in reverse
// order rebuilds the level exactly.
TEST(Edits, EmptiedMiddleLayerKeepsNumberingThroughRemovalAndUndo) {
    PuzzleLevel level = MakeLevel({{0, 0, 0, "B1"},
                                   {0, 0, 2, "B2"},
                                   {0, 0, 4, "B3"},
                                   {0, 0, 6, "B4"},
                                   {1, 0, 1, "C1"},
                                   {1, 0, 5, "C2"},
                                   {2, 0, 2, "D1"},
                                   {2, 0, 4, "D2"}});
    const PuzzleLevel original = level;
    // One answer per tile in the order of AllTiles, so two boards with the same tiles can be
    // compared position by position.
    auto freeAnswers = [](const PuzzleLevel& l) {
        std::vector<bool> answers;
        for (const PuzzleTile& tile : boardtest::AllTiles(l)) {
            answers.push_back(PuzzleOperations::IsSelectable(l, tile));
        }
        return answers;
    };

    // Back to front inside each layer, so that appending on undo restores the list order.
    std::vector<PuzzleTile> removed;
    // states[k] is the level before removal k, because the starting level goes in first. After n
    // removals there are n + 1 states, and undoing removal k must lead back to states[k].
    std::vector<PuzzleLevel> states{level};
    auto removeLayer = [&](std::int32_t layer) {
        // The null check matters for the top layer: taking its last tile drops the layer itself,
        // and GetLayer then has nothing to return. An emptied middle layer still exists, so there
        // the second condition ends the loop.
        while (level.GetLayer(layer) != nullptr && !level.GetLayer(layer)->tiles.empty()) {
            // A copy, because the removal erases the record that back() refers to and the tile is
            // stored for the undo afterwards.
            const PuzzleTile tile = level.GetLayer(layer)->tiles.back();
            PuzzleOperations::RemoveTileAtLocation(level, tile.row, tile.column, tile.layer);
            removed.push_back(tile);
            states.push_back(level);
        }
    };
    removeLayer(1);
    EXPECT_EQ(level.LayersCount(), 3);
    EXPECT_TRUE(level.GetLayer(1)->tiles.empty());
    for (const PuzzleTile& tile : level.GetLayer(2)->tiles)
        EXPECT_EQ(tile.layer, 2);
    // The tiles under the empty layer are free where their sides allow and nothing above lies
    // on them.
    EXPECT_THAT(freeAnswers(level), ElementsAre(true, false, false, true, true, true));
    EXPECT_EQ(PuzzleOperations::CountTiles(level), 6);

    removeLayer(2);
    EXPECT_EQ(level.LayersCount(), 1);
    EXPECT_EQ(PuzzleOperations::CountTiles(level), 4);

    // Counts down without letting the unsigned index pass zero. D1 was removed last and returns
    // first: the level then has one layer, so an empty layer 1 must be appended before layer 2 can
    // take the tile.
    for (std::size_t k = removed.size(); k-- > 0;) {
        PuzzleOperations::AddTileAtLocation(level, removed[k]);
        EXPECT_EQ(level, states[k]) << "after putting back removal " << k;
        EXPECT_EQ(freeAnswers(level), freeAnswers(states[k]));
    }
    EXPECT_EQ(level, original);
}

// A burn that empties a middle layer leaves the tiles above it lying over the tiles below it:
// the bottom B1 stays covered by the top D1 two layers up, for the free-tile rule, the move
// search and a reshuffle alike, and is free again once the D1 has gone.
TEST(Edits, TileUnderAnEmptiedMiddleLayerStaysCoveredByTheLayersAbove) {
    PuzzleLevel level = MakeLevel({{0, 0, 0, "B1"},
                                   {0, 0, 8, "B1"},
                                   {1, 0, 0, "C1"},
                                   {1, 0, 8, "C1"},
                                   {2, 0, 1, "D1"},
                                   {2, 0, 7, "D1"}});
    PuzzleOperations::RemoveTileAtLocation(level, 0, 0, 1);
    PuzzleOperations::RemoveTileAtLocation(level, 0, 8, 1);
    ASSERT_EQ(level.LayersCount(), 3);
    ASSERT_TRUE(level.GetLayer(1)->tiles.empty());

    // This reference stays usable through the removal at the end of the test, because that one
    // erases from layer 2 and leaves the list of layer 0 alone.
    const PuzzleTile& bottom = *PuzzleOperations::GetTileDataAtLocation(level, 0, 0, 0);
    EXPECT_FALSE(PuzzleOperations::IsSelectable(level, bottom));
    EXPECT_FALSE(PuzzleOperations::IsSelectable2(level, 0, 0, 0));
    // The D1 at column 7 is one column from 8 and covers it. Column 4 is three columns from both 1
    // and 7, so nothing lies over that position.
    EXPECT_TRUE(PuzzleOperations::IsSomethingOver(level, 0, 8, 0));
    EXPECT_FALSE(PuzzleOperations::IsSomethingOver(level, 0, 4, 0));
    // Both B1 are covered: the only move is the D1 pair on top.
    std::optional<Solution> move;
    ASSERT_TRUE(PuzzleOperations::CheckIfSolvableSimple(level, move));
    ASSERT_TRUE(move.has_value());
    for (const PuzzleTile& t : *move)
        EXPECT_EQ(t.layer, 2);

    // A reshuffle's deal takes the top tiles before the ones under them.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        boardtest::SeedAll(seed);
        // The deal writes new faces into the level it is given, so it works on a copy and the
        // burnt board is the same for the next seed.
        PuzzleLevel shuffled = level;
        const std::optional<Solution> order =
            PuzzleOperations::GenerateSolvablePuzzle(shuffled, true);
        ASSERT_TRUE(order.has_value());
        ASSERT_EQ(order->size(), 4u);
        // Position of a tile in the deal's removal order. Layer and column are enough to identify
        // it, as the whole board is in row 0. A tile that is missing gives size(), which as the
        // left side of EXPECT_LT below makes the check fail.
        auto at = [&](std::int32_t layer, std::int32_t column) {
            for (std::size_t k = 0; k < order->size(); ++k) {
                if ((*order)[k].layer == layer && (*order)[k].column == column) return k;
            }
            return order->size();
        };
        // At the start the two D1 are the sole free tiles, so they must form the first pair at
        // places 0 and 1, and the two B1 follow at 2 and 3. The seed can swap the tiles inside a
        // pair but not the pairs.
        EXPECT_LT(at(2, 1), at(0, 0)) << "seed " << seed;
        EXPECT_LT(at(2, 7), at(0, 8)) << "seed " << seed;
    }

    PuzzleOperations::RemoveTileAtLocation(level, 0, 1, 2);
    EXPECT_TRUE(PuzzleOperations::IsSelectable(level, bottom));
}

TEST(Edits, AddingToAFreshLevelAppendsTheMissingLayers) {
    PuzzleLevel level;
    PuzzleOperations::AddTileAtLocation(level, PuzzleTile(4, 2, 3, "B1", TileType::STANDARD, 0));
    // A fresh level starts with one layer, so a tile for layer 3 needs three more. Layers 1 and 2
    // are created empty just to keep the numbering.
    ASSERT_EQ(level.LayersCount(), 4);
    EXPECT_EQ(level.GetLayer(3)->tiles.size(), 1u);
    EXPECT_TRUE(level.GetLayer(1)->tiles.empty());
    // Taking it away again drops its layer and every empty layer below it.
    PuzzleOperations::RemoveTileAtLocation(level, 2, 4, 3);
    // Trimming does not stop at the layer a fresh level starts with: the count can reach 0, and
    // code that edits levels has to cope with a level without layers.
    EXPECT_EQ(level.LayersCount(), 0);
}

TEST(Edits, SetTileTypeForGroupChangesOnlyLockedTilesOfTheGroup) {
    // Group 3 appears on both layers and with three types. A tile changes when the type is LOCKED
    // and the group matches; the UNLOCKING and IMMOBILE tiles of group 3 and the LOCKED tile of
    // group 2 keep their types.
    PuzzleLevel level = MakeLevel({{0, 0, 0, "", TileType::LOCKED, 3},
                                   {0, 0, 2, "", TileType::UNLOCKING, 3},
                                   {0, 0, 4, "", TileType::LOCKED, 2},
                                   {1, 0, 0, "", TileType::LOCKED, 3},
                                   {1, 0, 8, "", TileType::IMMOBILE, 3}});
    PuzzleOperations::SetTileTypeForGroup(level, 3, TileType::STANDARD);
    EXPECT_EQ(level.GetLayer(0)->tiles[0].type, TileType::STANDARD);
    EXPECT_EQ(level.GetLayer(0)->tiles[1].type, TileType::UNLOCKING);
    EXPECT_EQ(level.GetLayer(0)->tiles[2].type, TileType::LOCKED);
    EXPECT_EQ(level.GetLayer(1)->tiles[0].type, TileType::STANDARD);
    EXPECT_EQ(level.GetLayer(1)->tiles[1].type, TileType::IMMOBILE);
}

// ---------------------------------------------------------------------------------------------
// Value lists

TEST(ValueLists, GeneratedValuesFollowTheTileSets) {
    PuzzleLevel level;
    level.tileSets = {{TileSet::BAMBOO, 2}, {TileSet::FLOWERS, 1}};
    // One entry stands for a pair of tiles. Two BAMBOO sets give B1 to B9 twice and the single
    // FLOWERS set gives two plain F without a number, 20 entries in total.
    std::vector<std::string> expected;
    for (int k = 0; k < 2; ++k) {
        for (int n = 1; n <= 9; ++n)
            expected.push_back("B" + std::to_string(n));
    }
    expected.insert(expected.end(), {"F", "F"});
    EXPECT_THAT(PuzzleOperations::GenerateTileValues(level), UnorderedElementsAreArray(expected));

    // The list is built in the order of the tile sets, then reordered with Randomize.
    level.tileSets = {{TileSet::WINDS, 1},
                      {TileSet::DRAGONS, 1},
                      {TileSet::SEASONS, 1},
                      {TileSet::COINS, 1},
                      {TileSet::CHARACTERS, 1}};
    std::vector<std::string> inOrder = {"W1", "W2", "W3", "W4", "D1", "D2", "D3", "S", "S"};
    for (int n = 1; n <= 9; ++n)
        inOrder.push_back("C" + std::to_string(n));
    for (int n = 1; n <= 9; ++n)
        inOrder.push_back("H" + std::to_string(n));
    // Seeding with the same number before both calls gives the same draws, so the literal list and
    // the generated one are reordered alike. An extra draw inside GenerateTileValues or another
    // building order would make them differ.
    PuzzleOperations::SeedRandom(11);
    PuzzleOperations::Randomize(inOrder);
    PuzzleOperations::SeedRandom(11);
    EXPECT_EQ(PuzzleOperations::GenerateTileValues(level), inOrder);

    level.tileSets = boardtest::ClassicFullSet();
    EXPECT_EQ(PuzzleOperations::GenerateTileValues(level).size(), 72u);
    level.tileSets = {};
    EXPECT_TRUE(PuzzleOperations::GenerateTileValues(level).empty());
    // Zero and negative counts add nothing to the list and are not treated as errors.
    level.tileSets = {{TileSet::BAMBOO, -3}, {TileSet::WINDS, 0}};
    EXPECT_TRUE(PuzzleOperations::GenerateTileValues(level).empty());
}

TEST(ValueLists, CurrentValuesArePairsInOrderOfFirstOccurrence) {
    struct Case {
        const char* name;
        std::vector<T> tiles;
        std::vector<std::string> expected;
    };
    // F1 and F4 both count as F and make one pair, while the lone S2 and W1 make none. In the case
    // across layers, four C1 give two entries and two B3 give one, with C1 first because it is met
    // first. In the last case a LOCKED and a REVERSED C2 still pair up.
    const std::vector<Case> cases = {
        {"seasons and flowers lose their numbers",
         {{0, 0, 0, "B3"},
          {0, 0, 2, "B3"},
          {0, 0, 4, "F1"},
          {0, 0, 6, "F4"},
          {0, 0, 8, "S2"},
          {0, 0, 10, "W1"}},
         {"B3", "F"}},
        {"an odd count drops the remainder",
         {{0, 0, 0, "B3"}, {0, 0, 2, "B3"}, {0, 0, 4, "B3"}},
         {"B3"}},
        {"grouped by first occurrence across layers",
         {{0, 0, 0, "C1"},
          {0, 0, 2, "B3"},
          {0, 0, 4, "C1"},
          {1, 0, 0, "B3"},
          {1, 0, 2, "C1"},
          {1, 0, 4, "C1"}},
         {"C1", "C1", "B3"}},
        {"find tiles only", {{0, 0, 0, "Z", TileType::FIND}, {0, 0, 2, "Z", TileType::FIND}}, {}},
        {"empty values are skipped", {{0, 0, 0, ""}, {0, 0, 2, ""}}, {}},
        // IMMOBILE and UNLOCKING tiles keep their values through a deal; their faces are not
        // handed out again.
        {"immobile and unlocking values are not redistributed",
         {{0, 0, 0, "B1", TileType::IMMOBILE},
          {0, 0, 2, "B1", TileType::IMMOBILE},
          {0, 0, 4, "D1", TileType::UNLOCKING, 1},
          {0, 0, 6, "D1", TileType::UNLOCKING, 1},
          {0, 0, 8, "C2", TileType::LOCKED, 2},
          {0, 0, 10, "C2", TileType::REVERSED}},
         {"C2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PuzzleOperations::GetCurrentValuesFromLevel(MakeLevel(c.tiles)), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Random reordering

TEST(Reordering, TinyListsStayAsTheyAreAndDrawNothing) {
    PuzzleOperations::SeedRandom(5);
    std::vector<int> empty;
    std::vector<std::string> one{"B1"};
    EXPECT_TRUE(PuzzleOperations::Randomize(empty).empty());
    EXPECT_THAT(PuzzleOperations::Randomize(one), ElementsAre("B1"));
    EXPECT_TRUE(PuzzleOperations::Shuffle(empty).empty());
    EXPECT_THAT(PuzzleOperations::Shuffle(one), ElementsAre("B1"));
    // Two engines compare equal when their states are equal, so this shows that the four calls
    // above took no number from the generator, not merely that the lists look the same.
    std::mt19937 fresh(5);
    EXPECT_EQ(PuzzleOperations::rnd(), fresh);
}

TEST(Reordering, BothMethodsArePermutationsAndReachEveryOrder) {
    using Method = std::vector<int>& (*)(std::vector<int>&);
    // Pointers to the two template instances let one loop hold both methods to the same
    // requirements.
    const std::pair<const char*, Method> methods[] = {
        {"Randomize", &PuzzleOperations::Randomize<int>},
        {"Shuffle", &PuzzleOperations::Shuffle<int>},
    };
    for (const auto& [name, method] : methods) {
        SCOPED_TRACE(name);
        PuzzleOperations::SeedRandom(123);
        for (int run = 0; run < 50; ++run) {
            std::vector<int> list(17);
            std::iota(list.begin(), list.end(), 0);
            std::vector<int>& result = method(list);
            EXPECT_EQ(&result, &list);
            // A sorted copy that equals 0 to 16 proves that no element was lost or doubled,
            // whatever the order.
            std::vector<int> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> identity(17);
            std::iota(identity.begin(), identity.end(), 0);
            ASSERT_EQ(sorted, identity);
        }
        // All six orders of three elements, each about equally often (an off-by-one in the
        // draw range misses some orders or skews them heavily).
        std::map<std::vector<int>, int> seen;
        for (int run = 0; run < 6000; ++run) {
            // A new list per run: reordering the previous result again would still spread evenly
            // and could hide a skew in a single call.
            std::vector<int> list{0, 1, 2};
            ++seen[method(list)];
        }
        ASSERT_EQ(seen.size(), 6u);
        // 6000 runs over 6 orders give 1000 expected hits with a standard deviation of about 29,
        // so the limits lie about five deviations away. The seed is fixed, so the counts do not
        // vary between runs.
        for (const auto& [order, count] : seen) {
            EXPECT_GT(count, 850);
            EXPECT_LT(count, 1150);
        }
    }
}

TEST(Reordering, RandomIntIsReproducibleAndInRange) {
    // Fixed expectations: the draws of a seed must not depend on the platform's library.
    PuzzleOperations::SeedRandom(2024);
    std::vector<std::int32_t> draws;
    for (int k = 0; k < 8; ++k)
        draws.push_back(PuzzleOperations::RandomInt(0, 99));
    PuzzleOperations::SeedRandom(2024);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(PuzzleOperations::RandomInt(0, 99), draws[k]);
    EXPECT_THAT(draws, ElementsAre(58, 75, 69, 73, 18, 59, 4, 89));

    std::set<std::int32_t> seen;
    for (int k = 0; k < 2000; ++k) {
        // Both ends belong to the range: -3 to 4 holds 8 values, and the set below must contain
        // them all.
        const std::int32_t v = PuzzleOperations::RandomInt(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(PuzzleOperations::RandomInt(7, 7), 7);
    // A maximum below the minimum does not fail; the minimum comes back.
    EXPECT_EQ(PuzzleOperations::RandomInt(7, 3), 7);
    for (int k = 0; k < 100; ++k) {
        const std::int32_t v = PuzzleOperations::RandomInt(INT32_MIN, INT32_MAX);
        (void)v;  // the whole range: no overflow (UBSan watches)
        // The upper end is INT32_MAX itself, so computing an exclusive bound of maximum + 1 in 32
        // bits would overflow. The full range above has 2^32 values, a width that does not fit in
        // 32 bits either.
        const std::int32_t w = PuzzleOperations::RandomInt(INT32_MAX - 1, INT32_MAX);
        EXPECT_GE(w, INT32_MAX - 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Copying

TEST(Copying, CopyLevelIsIndependentAndComplete) {
    PuzzleLevel source =
        MakeLevel({{0, 0, 0, "B1"}, {0, 0, 2, "B1"}, {1, 0, 1, "C1"}}, {{TileSet::BAMBOO, 1}});
    source.levelName = "Turtle";
    source.gameModes = GameMode::FIND;
    source.goldTime = 60;
    source.silverTime = 90;
    source.bronzeTime = 120;
    source.failTime = 300;
    source.goldCoins = 30;
    source.silverLuck = 2;
    source.bronzeReplay = 1;
    source.passHint = 4;
    source.numberOfTiles = 3;
    source.numberOfReversedTiles = 1;
    source.numberOfStartingTiles = 2;
    source.pattern.Rows = 10;
    source.pattern.Columns = 20;
    source.pattern.setMinPositions(0, 0);

    PuzzleLevel copy = PuzzleOperations::CopyLevel(source);
    EXPECT_EQ(copy, source);

    // Dropping layer 1 and the first tile of layer 0 moves the source's second tile to index 0,
    // where its face is then changed. The copy must keep 3 tiles, 2 layers and B1 at index 1, so
    // neither the tile lists nor the tile sets may be shared.
    PuzzleOperations::RemoveTileAtLocation(source, 0, 1, 1);
    PuzzleOperations::RemoveTileAtLocation(source, 0, 0, 0);
    source.GetLayer(0)->tiles[0].tileValue = "changed";
    source.tileSets[0].second = 9;
    EXPECT_EQ(PuzzleOperations::CountTiles(copy), 3);
    EXPECT_EQ(copy.LayersCount(), 2);
    EXPECT_EQ(copy.GetLayer(0)->tiles[1].tileValue, "B1");
    EXPECT_EQ(copy.tileSets[0].second, 1);
}

// ---------------------------------------------------------------------------------------------
// Clock and extent

TEST(Clock, CurrentTimeMillisCountsLocalTimeFromYearOne) {
    using namespace std::chrono;
    // The system clock is read before and after the call, so the result can be checked against a
    // narrow interval without assuming how long the call takes.
    const std::int64_t before =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t value = PuzzleOperations::CurrentTimeMillis();
    const std::int64_t after =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC. It is widened before the multiplication so that the
    // product is computed in 64 bits.
    const std::int64_t offset = std::int64_t{local.tm_gmtoff} * 1000;
    // The distance from 1 January of year 1 to 1 January 1970 is 719162 days, or 62135596800000
    // ms.
    const std::int64_t epochFromYearOne =
        duration_cast<milliseconds>(sys_days{year{1970} / 1 / 1} - sys_days{year{1} / 1 / 1})
            .count();
    EXPECT_GE(value, before + offset + epochFromYearOne);
    EXPECT_LE(value, after + offset + epochFromYearOne);
}

TEST(Extent, RealDimensionsSpanAllLayersPlusOneTile) {
    // The pair is width, then height, and a tile is 2 units in both directions. Columns 4 to 10
    // give 10 - 4 + 2 = 8, rows 2 to 6 give 6 - 2 + 2 = 6.
    EXPECT_EQ(
        PuzzleOperations::GetRealPuzzleDimensions(MakeLevel({{0, 2, 4}, {0, 6, 10}, {1, 4, 6}})),
        std::make_pair(8.0f, 6.0f));
    EXPECT_EQ(PuzzleOperations::GetRealPuzzleDimensions(MakeLevel({{0, 2, 4}, {3, -1, 1}})),
              std::make_pair(5.0f, 5.0f));
    EXPECT_EQ(PuzzleOperations::GetRealPuzzleDimensions(MakeLevel({{2, 7, 7}})),
              std::make_pair(2.0f, 2.0f));
    // Without tiles the span counts as 0 and the size of one tile remains, the same answer as for
    // a single tile.
    EXPECT_EQ(PuzzleOperations::GetRealPuzzleDimensions(PuzzleLevel()), std::make_pair(2.0f, 2.0f));
    const PuzzleLevel turtle = boardtest::TurtleLevel();
    EXPECT_EQ(PuzzleOperations::GetRealPuzzleDimensions(turtle), std::make_pair(30.0f, 16.0f));
}

}  // namespace
