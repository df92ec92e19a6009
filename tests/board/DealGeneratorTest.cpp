#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "base/PlatformLog.h"
#include "board/BoardTestUtil.h"
#include "board/PuzzleOperations.h"

namespace {

using boardtest::MakeLevel;
using boardtest::SeedAll;
using boardtest::Sorted;
using boardtest::T;
using boardtest::Values;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::UnorderedElementsAre;

// The faces of the tiles, with flower and season numbers dropped (any two of them pair), sorted.
std::vector<std::string> Faces(const std::vector<std::string>& values) {
    std::vector<std::string> faces;
    for (const std::string& v : values) {
        faces.push_back(!v.empty() && (v[0] == 'F' || v[0] == 'S') ? v.substr(0, 1) : v);
    }
    return Sorted(faces);
}

class DealGenerator : public ::testing::Test {
  protected:
    engine::ScopedLogCapture log_;
};

TEST_F(DealGenerator, TwoTilesGetOneBambooFace) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeedAll(seed);
        PuzzleLevel level = MakeLevel({{0, 0, 0}, {0, 0, 2}}, {{TileSet::BAMBOO, 1}});
        const auto solution = PuzzleOperations::GenerateSolvablePuzzle(level, false);
        ASSERT_TRUE(solution.has_value());
        ASSERT_EQ(solution->size(), 2u);
        EXPECT_NE(solution->at(0).column, solution->at(1).column);
        const auto values = Values(level);
        EXPECT_EQ(values[0], values[1]);
        EXPECT_THAT(values[0], MatchesRegex("B[1-9]"));
    }
}

TEST_F(DealGenerator, FlowersAndSeasonsGetEachNumberOnce) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeedAll(seed);
        PuzzleLevel flowers =
            MakeLevel({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}}, {{TileSet::FLOWERS, 1}});
        ASSERT_TRUE(PuzzleOperations::GenerateSolvablePuzzle(flowers, false));
        EXPECT_THAT(Values(flowers), UnorderedElementsAre("F1", "F2", "F3", "F4"));

        PuzzleLevel both = MakeLevel({{0, 0, 0},
                                      {0, 0, 2},
                                      {0, 0, 4},
                                      {0, 0, 6},
                                      {1, 0, 1},
                                      {1, 0, 3},
                                      {1, 0, 5},
                                      {2, 0, 2}},
                                     {{TileSet::SEASONS, 1}, {TileSet::FLOWERS, 1}});
        ASSERT_TRUE(PuzzleOperations::GenerateSolvablePuzzle(both, false));
        EXPECT_THAT(Values(both),
                    UnorderedElementsAre("F1", "F2", "F3", "F4", "S1", "S2", "S3", "S4"));
    }
}

// FIND tiles stand alone and read "Z"; an UNLOCKING pair stands as two entries and keeps its
// file values; the LOCKED tile it opens is recorded as STANDARD and dealt like any other.
TEST_F(DealGenerator, SpecialTilesInTheSolution) {
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SeedAll(seed);
        PuzzleLevel level = MakeLevel({{0, 0, 0, "u1", TileType::UNLOCKING, 7},
                                       {0, 0, 4, "u2", TileType::UNLOCKING, 7},
                                       {0, 0, 8, "", TileType::FIND},
                                       {0, 0, 12, "", TileType::LOCKED, 7},
                                       {0, 0, 16, "", TileType::LOCKED, 7},
                                       {0, 0, 20, "old"},
                                       {0, 0, 24, "old"}},
                                      {{TileSet::DRAGONS, 1}});
        const auto solution = PuzzleOperations::GenerateSolvablePuzzle(level, false);
        ASSERT_TRUE(solution.has_value()) << "seed " << seed;
        ASSERT_EQ(solution->size(), 7u);
        std::size_t unlocking = 0, find = 0, locked = 0;
        for (std::size_t e = 0; e < solution->size(); ++e) {
            const PuzzleTile& entry = solution->at(e);
            if (entry.type == TileType::FIND) {
                ++find;
                EXPECT_EQ(entry.column, 8);
            } else if (entry.type == TileType::UNLOCKING) {
                ++unlocking;
                ASSERT_LT(e + 1, solution->size());
                EXPECT_EQ(solution->at(e + 1).type, TileType::UNLOCKING);
                EXPECT_EQ(solution->at(e + 1).lockGroup, 7);
                ++e;
                ++unlocking;
            } else {
                EXPECT_NE(entry.type, TileType::LOCKED);
                if (entry.column == 12 || entry.column == 16) ++locked;
            }
        }
        EXPECT_EQ(find, 1u);
        EXPECT_EQ(unlocking, 2u);
        EXPECT_EQ(locked, 2u);
        const auto values = Values(level);
        EXPECT_EQ(values[0], "u1");
        EXPECT_EQ(values[1], "u2");
        EXPECT_EQ(values[2], "Z");
        // The solution carries the values the tiles had before the deal.
        for (const PuzzleTile& entry : *solution) {
            if (entry.column == 20) {
                EXPECT_EQ(entry.tileValue, "old");
            }
        }
        // The deal itself: two ordinary pairs from one set of dragons.
        std::map<std::string, int> faces;
        for (std::size_t k = 3; k < values.size(); ++k)
            ++faces[values[k]];
        for (const auto& [face, count] : faces) {
            EXPECT_THAT(face, MatchesRegex("D[1-3]"));
            EXPECT_EQ(count % 2, 0);
        }
        EXPECT_EQ(level.GetLayer(0)->tiles[3].type, TileType::LOCKED);  // the real board
    }
}

TEST_F(DealGenerator, EverythingCoveredByImmobileTilesGivesAnEmptySolution) {
    SeedAll(3);
    PuzzleLevel level = MakeLevel({{0, 0, 0, "a"},
                                   {0, 0, 4, "b"},
                                   {0, 0, 8, "c"},
                                   {1, 0, 0, "x", TileType::IMMOBILE},
                                   {1, 0, 4, "x", TileType::IMMOBILE},
                                   {1, 0, 8, "x", TileType::IMMOBILE}},
                                  {{TileSet::BAMBOO, 1}});
    const PuzzleLevel before = level;
    const auto solution = PuzzleOperations::GenerateSolvablePuzzle(level, false);
    ASSERT_TRUE(solution.has_value());
    EXPECT_THAT(*solution, IsEmpty());
    EXPECT_THAT(log_.Lines(), ElementsAre("No more selectables, 0 count: 3"));
    EXPECT_EQ(level, before);
}

TEST_F(DealGenerator, StuckSimulationDealsTheTilesItReached) {
    SeedAll(8);
    // Two free tiles on top; the one underneath stays covered by an IMMOBILE tile.
    PuzzleLevel level =
        MakeLevel({{0, 0, 0}, {0, 0, 4}, {0, 0, 8, "keep"}, {1, 0, 8, "", TileType::IMMOBILE}},
                  {{TileSet::COINS, 1}});
    const auto solution = PuzzleOperations::GenerateSolvablePuzzle(level, false);
    ASSERT_TRUE(solution.has_value());
    EXPECT_EQ(solution->size(), 2u);
    EXPECT_THAT(log_.Lines(), ElementsAre("No more selectables, 0 count: 1"));
    const auto values = Values(level);
    EXPECT_EQ(values[0], values[1]);
    EXPECT_EQ(values[2], "keep");
}

TEST_F(DealGenerator, OldValuesAreRedistributed) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeedAll(seed);
        PuzzleLevel level = MakeLevel({{0, 0, 0, "B3"},
                                       {0, 0, 4, "C1"},
                                       {0, 0, 8, "B3"},
                                       {0, 0, 12, "C1"},
                                       {0, 4, 0, "W2", TileType::IMMOBILE},
                                       {0, 4, 4, "W2", TileType::IMMOBILE},
                                       {0, 4, 8, "D1", TileType::UNLOCKING, 1},
                                       {0, 4, 12, "D3", TileType::UNLOCKING, 1},
                                       {0, 8, 0, "F2"},
                                       {0, 8, 4, "F4"}},
                                      {{TileSet::FLOWERS, 1}});
        ASSERT_TRUE(PuzzleOperations::GenerateSolvablePuzzle(level, true));
        const auto values = Values(level);
        const std::vector<std::string> ordinary = {values[0], values[1], values[2],
                                                   values[3], values[8], values[9]};
        EXPECT_THAT(Faces(ordinary), ElementsAre("B3", "B3", "C1", "C1", "F", "F"));
        EXPECT_THAT((std::vector<std::string>{values[4], values[5], values[6], values[7]}),
                    ElementsAre("W2", "W2", "D1", "D3"));
        std::vector<std::string> flowers;
        for (const std::string& v : ordinary) {
            if (v[0] == 'F') flowers.push_back(v);
        }
        ASSERT_EQ(flowers.size(), 2u);
        EXPECT_THAT(flowers[0], MatchesRegex("F[1-4]"));
        EXPECT_THAT(flowers[1], MatchesRegex("F[1-4]"));
        EXPECT_NE(flowers[0], flowers[1]);
    }
}

// A board can show flowers the level's tile sets do not list (faces written in the level file);
// a reshuffle then still gives them numbered flowers instead of reading an empty pool.
TEST_F(DealGenerator, FlowersWithoutAFlowerSetStillGetNumbers) {
    SeedAll(4);
    PuzzleLevel level =
        MakeLevel({{0, 0, 0, "F1"}, {0, 0, 4, "F3"}, {0, 0, 8, "S1"}, {0, 0, 12, "S2"}});
    ASSERT_TRUE(PuzzleOperations::GenerateSolvablePuzzle(level, true));
    const auto values = Values(level);
    EXPECT_THAT(Faces(values), ElementsAre("F", "F", "S", "S"));
    for (const std::string& v : values)
        EXPECT_THAT(v, MatchesRegex("[FS][1-4]"));
}

TEST_F(DealGenerator, TooFewValuesRefusesTheDeal) {
    // Twenty tiles apart from each other: ten pairs, one set of bamboo gives nine values.
    PuzzleLevel level;
    for (int c = 0; c < 20; ++c) {
        level.GetLayer(0)->addTile(PuzzleTile(4 * c, 0, 0, "old", TileType::STANDARD, 0));
    }
    level.tileSets = {{TileSet::BAMBOO, 1}};
    SeedAll(1);
    const PuzzleLevel before = level;
    EXPECT_FALSE(PuzzleOperations::GenerateSolvablePuzzle(level, false).has_value());
    EXPECT_EQ(level, before);
    EXPECT_THAT(log_.Lines(),
                ElementsAre("Not enough tile values for the deal: 10 pairs need a value, the "
                            "value list holds 9"));

    // Exactly enough, and more than enough, both deal.
    level.GetLayer(0)->tiles.resize(18);
    EXPECT_TRUE(PuzzleOperations::GenerateSolvablePuzzle(level, false).has_value());
    level.tileSets = {{TileSet::BAMBOO, 1}, {TileSet::COINS, 1}};
    EXPECT_TRUE(PuzzleOperations::GenerateSolvablePuzzle(level, false).has_value());
    EXPECT_EQ(log_.Lines().size(), 1u);
}

TEST_F(DealGenerator, TwentyFailedAttemptsLeaveTheLevelAlone) {
    // A lone ordinary tile can never be paired.
    SeedAll(2);
    PuzzleLevel level =
        MakeLevel({{0, 0, 0, "B1"}, {0, 0, 4, "", TileType::FIND}}, {{TileSet::BAMBOO, 1}});
    const PuzzleLevel before = level;
    EXPECT_FALSE(PuzzleOperations::GenerateSolvablePuzzle(level, false).has_value());
    EXPECT_EQ(level, before);
}

// Every free tile is an UNLOCKING tile whose partner lies under an IMMOBILE tile: drawing again
// could never change anything, so the attempts fail instead of looping for ever.
TEST_F(DealGenerator, UnlockingTilesWithoutFreePartnersEndTheAttempt) {
    SeedAll(6);
    PuzzleLevel level = MakeLevel({{0, 0, 0, "", TileType::UNLOCKING, 1},
                                   {0, 0, 4, "", TileType::UNLOCKING, 2},
                                   {0, 0, 8, "", TileType::UNLOCKING, 1},
                                   {0, 0, 12, "", TileType::UNLOCKING, 2},
                                   {1, 0, 8, "", TileType::IMMOBILE},
                                   {1, 0, 12, "", TileType::IMMOBILE}},
                                  {{TileSet::BAMBOO, 1}});
    const PuzzleLevel before = level;
    EXPECT_FALSE(PuzzleOperations::GenerateSolvablePuzzle(level, false).has_value());
    EXPECT_EQ(level, before);

    // With a free UNLOCKING pair beside them the simulation makes progress first, then ends
    // the attempt once only the stuck tiles are left.
    level = MakeLevel({{0, 0, 0, "", TileType::UNLOCKING, 1},
                       {0, 0, 4, "", TileType::UNLOCKING, 2},
                       {0, 0, 8, "", TileType::UNLOCKING, 1},
                       {0, 0, 12, "", TileType::UNLOCKING, 2},
                       {1, 0, 8, "", TileType::IMMOBILE},
                       {1, 0, 12, "", TileType::IMMOBILE},
                       {0, 0, 16, "", TileType::UNLOCKING, 3},
                       {0, 0, 20, "", TileType::UNLOCKING, 3}},
                      {{TileSet::BAMBOO, 1}});
    EXPECT_FALSE(PuzzleOperations::GenerateSolvablePuzzle(level, false).has_value());
}

TEST_F(DealGenerator, DealsCanBePlayedToTheEnd) {
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        SeedAll(seed);
        PuzzleLevel turtle = boardtest::TurtleLevel();
        const auto solution = PuzzleOperations::GenerateSolvablePuzzle(turtle, false);
        ASSERT_TRUE(solution.has_value()) << "seed " << seed;
        EXPECT_EQ(solution->size(), 144u);
        // 34 ordinary faces four times each, every flower and season once.
        std::map<std::string, int> faces;
        for (const std::string& v : Values(turtle))
            ++faces[v];
        EXPECT_EQ(faces.size(), 42u);
        for (const auto& [face, count] : faces) {
            EXPECT_EQ(count, face[0] == 'F' || face[0] == 'S' ? 1 : 4) << face;
        }
        PuzzleLevel board = turtle;
        EXPECT_EQ(boardtest::PlaySolution(board, *solution), "") << "seed " << seed;
        EXPECT_EQ(PuzzleOperations::CountTiles(board), 0);

        // The shuffle of a board in play: the same faces, again playable to the end.
        PuzzleLevel half = turtle;
        ASSERT_EQ(
            boardtest::PlaySolution(half, Solution(solution->begin(), solution->begin() + 60)), "");
        const auto facesBefore = Faces(Values(half));
        const auto reshuffle = PuzzleOperations::GenerateSolvablePuzzle(half, true);
        ASSERT_TRUE(reshuffle.has_value());
        EXPECT_EQ(Faces(Values(half)), facesBefore);
        EXPECT_EQ(boardtest::PlaySolution(half, *reshuffle), "");
        EXPECT_EQ(PuzzleOperations::CountTiles(half), 0);
    }
}

TEST_F(DealGenerator, SpecialTypesDealtOnAPyramidArePlayable) {
    int dealt = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SeedAll(seed);
        PuzzleLevel level = boardtest::TurtleLevel();
        // Two bottom tiles locked behind an UNLOCKING pair at the ends of layers 1 and 2, and
        // two FIND tiles at the ends of the bottom layer.
        auto& bottom = level.GetLayer(0)->tiles;
        for (const std::size_t k : {std::size_t{1}, std::size_t{40}}) {
            bottom[k].type = TileType::LOCKED;
            bottom[k].lockGroup = 5;
        }
        bottom[0].type = TileType::FIND;
        bottom[86].type = TileType::FIND;
        for (const std::int32_t l : {1, 2}) {
            level.GetLayer(l)->tiles[0].type = TileType::UNLOCKING;
            level.GetLayer(l)->tiles[0].lockGroup = 5;
        }
        level.tileSets = {{TileSet::BAMBOO, 4}, {TileSet::COINS, 4}};
        const auto solution = PuzzleOperations::GenerateSolvablePuzzle(level, false);
        if (!solution) continue;  // twenty unlucky attempts are possible, if rare
        ++dealt;
        EXPECT_EQ(solution->size(), 144u);
        PuzzleLevel board = level;
        EXPECT_EQ(boardtest::PlaySolution(board, *solution), "") << "seed " << seed;
        EXPECT_EQ(PuzzleOperations::CountTiles(board), 0) << "seed " << seed;
    }
    EXPECT_GE(dealt, 35);
}

// Layouts the grid index does not take (huge extents, layer numbers that disagree with their
// layer) go through the plain rule and still deal.
TEST_F(DealGenerator, UnusualLayoutsStillDeal) {
    SeedAll(10);
    PuzzleLevel far = MakeLevel({{0, 0, 0}, {0, 0, 4}, {0, 100000000, -100000000}, {1, 0, 1}},
                                {{TileSet::BAMBOO, 1}});
    const auto solution = PuzzleOperations::GenerateSolvablePuzzle(far, false);
    ASSERT_TRUE(solution.has_value());
    EXPECT_EQ(solution->size(), 4u);
    PuzzleLevel board = far;
    EXPECT_EQ(boardtest::PlaySolution(board, *solution), "");

    PuzzleLevel mislabelled = MakeLevel({{0, 0, 0}, {0, 0, 4}}, {{TileSet::BAMBOO, 1}});
    mislabelled.GetLayer(0)->tiles[1].layer = 3;
    EXPECT_NO_FATAL_FAILURE((void)PuzzleOperations::GenerateSolvablePuzzle(mislabelled, false));
}

}  // namespace
