// The tools in the game scene where a player could break them: each case here once left a
// count, a lock or the board wrong.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "play/NoMovesPanel.h"
#include "play/PlayTestSupport.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

using playtest::GameSceneFixture;
using playtest::Level;
using playtest::T;

// Runs the tools in the opened game scene with known counts, driving time through the harness.
class ToolFaultsTest : public GameSceneFixture {
  protected:
    // Gives every tool the same count and saves it. The tests call it before opening the level, so
    // the scene starts with these numbers.
    void SetCounts(std::int32_t n) {
        for (std::int32_t* c : {&app().undoCount, &app().shuffleCount, &app().hintCount,
                                &app().dragonCount, &app().smokeCount, &app().luckCount})
            *c = n;
        app().SaveTools();
    }
    // Taps two tiles of the bottom layer's first row by column and waits until their points are
    // in, which takes longer than the flight of the pair.
    void MatchAndScore(GameManager& gm, std::int32_t c0, std::int32_t c1) {
        Tap(gm, 0, 0, c0);
        Tap(gm, 0, 0, c1);
        harness.StepSeconds(1.4f);
    }
};

// One free pair and two faces without a partner: matching the pair leaves no move.
PuzzleLevel Stuck() {
    // The faces at 8 and 12 differ, so they cannot be matched once the B1 pair is gone.
    return Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "C1"), T(0, 0, 12, "C2")});
}

TEST_F(ToolFaultsTest, HintAfterUndoingOutOfTheNoMovesStateShowsTheRestoredPair) {
    SetCounts(2);
    GameManager& gm = OpenFixed(Stuck());
    MatchAndScore(gm, 0, 4);
    ASSERT_TRUE(gm.noMoves->onScreen());
    // The dead end leaves no stored solution, so the hint after the undo depends on one being
    // found for the restored board.
    ASSERT_FALSE(gm.currentSolution.has_value());
    ASSERT_TRUE(gm.PressTool(GameManager::kUndo));
    harness.StepSeconds(0.6f);
    ASSERT_TRUE(gm.GAME_RUNNING);
    ASSERT_TRUE(gm.PressTool(GameManager::kHint));
    EXPECT_TRUE(TileAt(gm, 0, 0, 0)->HIGHLIGHT);
    EXPECT_TRUE(TileAt(gm, 0, 0, 4)->HIGHLIGHT);
    // The hint that found a pair is paid for: 2 becomes 1.
    EXPECT_EQ(app().hintCount, 1);
    harness.StepSeconds(5.2f);
    EXPECT_FALSE(gm.HINT_ACTIVE);
}

TEST_F(ToolFaultsTest, HintWithNoMoveAnywhereStaysUsableAndCostsNothing) {
    SetCounts(2);
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "C1"), T(0, 0, 4, "C2")}));
    // Clearing the solution by hand and calling the tool directly puts the hint on a board with
    // nothing to show.
    gm.currentSolution.reset();
    gm.ToolHint();
    EXPECT_FALSE(gm.HINT_ACTIVE);
    EXPECT_EQ(app().hintCount, 2);
}

TEST_F(ToolFaultsTest, SecondSmokeBombDuringTheRewindIsRefusedAndCostsNothing) {
    SetCounts(3);
    GameManager& gm = OpenFixed(Stuck());
    // A minute on the clock leaves room to tell one rewind of 30 s from two: one ends near 30, two
    // would end near 0.
    harness.StepSeconds(60);
    gm.ToolSmokeBomb();
    harness.StepSeconds(0.3f);
    // Only 0.3 s into the first rewind, so this bomb must neither run nor be charged: the count
    // goes from 3 to 2, not to 1.
    gm.ToolSmokeBomb();
    EXPECT_EQ(app().smokeCount, 2);
    ASSERT_TRUE(harness.StepUntil([&gm] { return gm.GAME_RUNNING; }, 3));
    EXPECT_NEAR(gm.timeFromStart, 30, 1);
    EXPECT_FALSE(gm.UI_LOCK);
    EXPECT_FALSE(gm.INPUT_LOCK);
}

TEST_F(ToolFaultsTest, UndoIsRefusedUntilTheMatchHasBeenScored) {
    SetCounts(2);
    GameManager& gm =
        OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "C1"), T(0, 0, 12, "C1")}));
    Tap(gm, 0, 0, 0);
    Tap(gm, 0, 0, 4);
    harness.StepSeconds(0.85f);  // the pair has reached the box's x, its points are not in yet
    // The pair counts as no longer moving here, so this flag alone cannot decide whether an undo
    // is allowed.
    ASSERT_FALSE(gm.PAIR_MOVING);
    gm.ToolUndo();
    EXPECT_EQ(app().undoCount, 2);
    harness.StepSeconds(1);
    EXPECT_EQ(gm.RemainingTiles(), 2);
    // Once the match is scored, the same call is accepted and returns both the tiles and the
    // points.
    gm.ToolUndo();
    harness.StepSeconds(0.6f);
    EXPECT_EQ(gm.RemainingTiles(), 4);
    EXPECT_EQ(gm.Score(), 0);
    // The board's own list is checked as well as the counter, so a tile restored twice or not at
    // all would show.
    EXPECT_EQ(gm.BoardTiles().size(), 4u);
}

// The hint's message hides 2 s after it shows; a question asked meanwhile must stay.
TEST_F(ToolFaultsTest, ShuffleQuestionAskedRightAfterAMessageStaysUntilAnswered) {
    SetCounts(2);
    GameManager& gm =
        OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "C1"), T(0, 0, 12, "C1")}));
    gm.ToolHint();
    harness.StepSeconds(1);
    gm.ToolShuffle();
    // The message's hiding falls due 1 s into this wait, while the question is open.
    harness.StepSeconds(4);
    EXPECT_TRUE(gm.bottomPanel->visible);
    EXPECT_TRUE(gm.btnPopupYes->activeSelf());
    // Declining must release both locks and leave the shuffle unspent.
    gm.ShuffleDenied();
    EXPECT_FALSE(gm.INPUT_LOCK);
    EXPECT_FALSE(gm.UI_LOCK);
    EXPECT_EQ(app().shuffleCount, 2);
}

// Ordinary tiles carry lock group 0, the group of this unlocking pair.
TEST_F(ToolFaultsTest, UndoingAnUnlockingPairLocksOnlyTheTilesTheLevelLocked) {
    SetCounts(2);
    GameManager& gm = OpenFixed(
        Level({T(0, 0, 0, "H1", TileType::UNLOCKING, 0), T(0, 0, 4, "H2", TileType::UNLOCKING, 0),
               T(0, 0, 8, "D1", TileType::LOCKED, 0), T(0, 0, 12, "D1", TileType::LOCKED, 0),
               T(0, 0, 16, "B1"), T(0, 0, 20, "B1")}));
    Tap(gm, 0, 0, 0);
    Tap(gm, 0, 0, 4);
    harness.StepSeconds(3);
    // Matching the two unlocking tiles has turned the locked ones into ordinary tiles, which the
    // undo must reverse.
    ASSERT_EQ(TileAt(gm, 0, 0, 8)->tileData.type, TileType::STANDARD);
    gm.ToolUndo();
    harness.StepSeconds(0.6f);
    EXPECT_EQ(TileAt(gm, 0, 0, 8)->tileData.type, TileType::LOCKED);
    EXPECT_EQ(TileAt(gm, 0, 0, 12)->tileData.type, TileType::LOCKED);
    // This tile shares group 0 but was never locked, so choosing tiles by group alone would lock
    // it too.
    EXPECT_EQ(TileAt(gm, 0, 0, 16)->tileData.type, TileType::STANDARD);
    EXPECT_TRUE(TileAt(gm, 0, 0, 16)->selectable);
    // The column comes second in this call, whereas T and TileAt take it last.
    EXPECT_EQ(PuzzleOperations::GetTileDataAtLocation(gm.currentLevel, 0, 20, 0)->type,
              TileType::STANDARD);
}

TEST_F(ToolFaultsTest, PairMatchedWhileABurnComesBackKeepsTheCounterRight) {
    SetCounts(2);
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "C1"),
                                       T(0, 0, 12, "C1"), T(0, 0, 16, "D1"), T(0, 0, 20, "D1")}));
    gm.ToolDragonBreath();
    Tap(gm, 0, 0, 16);
    harness.StepSeconds(1);
    // The burn took two of the six tiles.
    ASSERT_EQ(gm.RemainingTiles(), 4);
    gm.ToolUndo();
    // The burnt tiles are still on their way back when the B1 pair is matched. Two return and two
    // leave, so the counter must end at 4 + 2 - 2 = 4 and agree with the level data.
    harness.StepSeconds(0.1f);
    MatchAndScore(gm, 0, 4);
    harness.StepSeconds(1.5f);
    EXPECT_EQ(gm.RemainingTiles(), PuzzleOperations::CountTiles(gm.currentLevel));
    EXPECT_EQ(gm.RemainingTiles(), 4);
    EXPECT_FALSE(gm.UI_LOCK);
}

// Burning every tile of the middle layer leaves the top tile lying over the bottom one.
TEST_F(ToolFaultsTest, BurnThatEmptiesAMiddleLayerKeepsTheTileUnderTheTopCovered) {
    SetCounts(2);
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 8, "B1"), T(1, 0, 8, "C1"),
                                       T(1, 0, 12, "C1"), T(2, 0, 9, "D1"), T(2, 0, 24, "D1")}));
    // The tile at column 8 starts out covered by the middle tile at 8 and, one layer higher, by
    // the top tile at 9.
    ASSERT_FALSE(TileAt(gm, 0, 0, 8)->selectable);
    gm.ToolDragonBreath();
    Tap(gm, 1, 0, 12);
    harness.StepSeconds(1);
    ASSERT_EQ(gm.UndoTiles().size(), 2u);
    // With the middle layer empty, the cover comes from two layers up, so the search for covering
    // tiles must not stop at the gap.
    EXPECT_FALSE(TileAt(gm, 0, 0, 8)->selectable);
    EXPECT_TRUE(TileAt(gm, 2, 0, 9)->selectable);
}

}  // namespace
