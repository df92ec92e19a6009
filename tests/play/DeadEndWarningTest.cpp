// The dead-end warning in the game scene: asked after a move, shown when the board is lost,
// taken down by an undo or the no-moves panel, and switched off on the pause panel.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "play/PlayTestSupport.h"

namespace {

using playtest::GameSceneFixture;
using playtest::Level;
using playtest::T;

class DeadEndWarningTest : public GameSceneFixture {
  protected:
    DeadEndWarningTest() { options.awaitSolver = true; }

    void MatchAndScore(GameManager& gm, std::int32_t c0, std::int32_t c1) {
        Tap(gm, 0, 0, c0);
        Tap(gm, 0, 0, c1);
        harness.StepSeconds(1.4f);
    }
    // What the player sees: the line with its text, and both glows.
    static bool Warned(const GameManager& gm) {
        const bool line = gm.txtDeadEnd->gameObject()->activeInHierarchy();
        bool glows = gm.deadEndGlows.size() == 2;
        for (const engine::Sprite* glow : gm.deadEndGlows)
            glows = glows && glow->gameObject()->activeInHierarchy();
        EXPECT_EQ(line, glows) << "the line and the glows come and go together";
        EXPECT_EQ(line, gm.deadEndShown());
        return line && gm.txtDeadEnd->text ==
                           "This board can no longer be cleared. Undo or Shuffle can help.";
    }
};

// A B1 stacked on a B1 beside two free pairs:
//   layer 0: B1 @0, C1 @8, C1 @12, D1 @16, D1 @20; layer 1: B1 @0.
// Moves remain until the last free pair is gone, but the stacked B1s never come off.
PuzzleLevel LostWithMoves() {
    return Level({T(0, 0, 0, "B1"), T(1, 0, 0, "B1"), T(0, 0, 8, "C1"), T(0, 0, 12, "C1"),
                  T(0, 0, 16, "D1"), T(0, 0, 20, "D1")});
}

TEST_F(DeadEndWarningTest, ALostBoardWarnsAfterTheMoveAndTheNoMovesPanelTakesOver) {
    GameManager& gm = OpenFixed(LostWithMoves());
    EXPECT_FALSE(Warned(gm)) << "nothing is asked before the first move";
    MatchAndScore(gm, 16, 20);
    EXPECT_TRUE(Warned(gm));
    EXPECT_FALSE(gm.deadEndPending());
    EXPECT_LE(gm.deadEndAnswerFrames(), GameManager::kDeadEndFrameBudget);
    EXPECT_FALSE(gm.noMoves->onScreen());
    // The last free pair: no move is left, and the no-moves panel says so alone.
    MatchAndScore(gm, 8, 12);
    harness.StepSeconds(1);
    EXPECT_TRUE(gm.noMoves->onScreen());
    EXPECT_FALSE(Warned(gm));
}

TEST_F(DeadEndWarningTest, ABoardThatCanBeClearedOrAWarningSwitchedOffSaysNothing) {
    struct Case {
        const char* name;
        PuzzleLevel level;
        bool switchedOn;
    };
    const Case cases[] = {
        {"clearable board",
         Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "C1"), T(0, 0, 12, "C1"),
                T(0, 0, 16, "D1"), T(0, 0, 20, "D1")}),
         true},
        {"lost board, switch off", LostWithMoves(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app().deadEndWarning = c.switchedOn;
        GameManager& gm = OpenFixed(c.level);
        MatchAndScore(gm, 16, 20);
        EXPECT_FALSE(gm.deadEndPending());
        EXPECT_FALSE(Warned(gm));
    }
}

TEST_F(DeadEndWarningTest, UndoTakesTheWarningDownAndTheBoardItGivesBackIsAskedAbout) {
    app().undoCount = 2;
    GameManager& gm = OpenFixed(LostWithMoves());
    MatchAndScore(gm, 16, 20);
    ASSERT_TRUE(Warned(gm));
    gm.ToolUndo();
    harness.Step();
    EXPECT_FALSE(Warned(gm));
    // Back to the dealt board, which was lost all along: said once the undo has settled.
    ASSERT_TRUE(harness.StepUntil([&gm] { return gm.BoardTiles().size() == 6; }, 3));
    ASSERT_TRUE(harness.StepUntil([&gm] { return gm.deadEndShown(); }, 3));
    EXPECT_TRUE(Warned(gm));
}

TEST_F(DeadEndWarningTest, ThePauseSwitchTakesTheWarningDownAndStoresTheChoice) {
    GameManager& gm = OpenFixed(LostWithMoves());
    MatchAndScore(gm, 16, 20);
    ASSERT_TRUE(Warned(gm));
    gm.PauseGame();
    EXPECT_EQ(gm.pause->txtDeadEndSwitch->text, "Dead-end warning: On");
    gm.PauseDeadEndClicked();
    EXPECT_FALSE(Warned(gm));
    EXPECT_FALSE(app().deadEndWarning);
    EXPECT_EQ(store.GetInt("deadEndWarning", -1), 0);
    EXPECT_EQ(gm.pause->txtDeadEndSwitch->text, "Dead-end warning: Off");
    app().deadEndWarning = true;
    app().LoadMinimal();
    EXPECT_FALSE(app().deadEndWarning) << "the stored choice is read back";
}

// The solver may run out of budget on a hard board: the warning then says nothing, and an
// answer that the board can be cleared takes a warning down.
TEST_F(DeadEndWarningTest, OnlyAProvenDeadEndWarns) {
    SolveVerdict verdict = SolveVerdict::Unsolvable;
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "C1"),
                                       T(0, 0, 12, "C1"), T(0, 0, 16, "D1"), T(0, 0, 20, "D1")}));
    gm.deadEndSolver = [&verdict](const PuzzleLevel&, const SolveLimits&) { return verdict; };
    MatchAndScore(gm, 16, 20);
    ASSERT_TRUE(Warned(gm));
    verdict = SolveVerdict::Solvable;
    MatchAndScore(gm, 8, 12);
    EXPECT_EQ(gm.deadEndAnswerFrames(), 1);
    EXPECT_FALSE(Warned(gm));

    GameManager& next = OpenFixed(LostWithMoves());
    next.deadEndSolver = [](const PuzzleLevel&, const SolveLimits&) {
        return SolveVerdict::Unknown;
    };
    MatchAndScore(next, 16, 20);
    EXPECT_EQ(next.deadEndAnswerFrames(), 1) << "answered";
    EXPECT_FALSE(Warned(next));
}

// In play nothing waits for the solver: the answer comes some frames after the move.
TEST_F(DeadEndWarningTest, WithoutWaitingTheAnswerStillArrivesAtAFrameStep) {
    options.awaitSolver = false;
    GameManager& gm = OpenFixed(LostWithMoves());
    MatchAndScore(gm, 16, 20);
    EXPECT_TRUE(harness.StepUntil([&gm] { return gm.deadEndShown(); }, 5));
    EXPECT_TRUE(Warned(gm));
}

}  // namespace
