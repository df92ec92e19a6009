// The game's flow on the real scene: pause, questions, no moves, the win, focus, the escape key
// and the tool tips.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BlurEffect.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "gametools/ToolButtonSprite.h"
#include "play/NoMovesPanel.h"
#include "play/OverlayTint.h"
#include "play/PausePanel.h"
#include "play/PlayTestSupport.h"
#include "results/WonPanel.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

using playtest::GameSceneFixture;
using playtest::Level;
using playtest::T;

constexpr int kMenuScene = 1;

// These tests drive the game's manager through pause, questions, a stuck board, the win and the
// tool tips, then read its flags, panels and clock. A test opens a small fixed board, acts by tap,
// key or direct call, and steps simulated time, because most effects arrive with an animation.
// Stock and settings live in the shared app state, so they are written before the step that reads
// them. Checks placed just before and just after a moment pin down when a change happens.
class GameFlowTest : public GameSceneFixture {
  protected:
    // The menu is a bare scene with a single object. It gives the game somewhere to go when it
    // leaves the board, and InMenu can then tell by scene index that it went there.
    GameFlowTest() {
        harness.RegisterScene(kMenuScene, [](engine::World& w) { w.CreateGameObject("Menu"); });
    }
    // Two pairs in two rows, all four free: play runs on.
    static PuzzleLevel TwoPairs() {
        // T takes layer, row, column and face. A tile is two columns wide, so columns 0 and 2
        // touch without overlapping and each tile still has an open side.
        return Level({T(0, 0, 0, "B1"), T(0, 0, 2, "B1"), T(0, 2, 0, "C1"), T(0, 2, 2, "C1")});
    }
    // Once the dragons go, the C1 on top covers the C1 and the B1 below it: no pair is free, but
    // a re-deal of the four tiles can be cleared.
    static PuzzleLevel StuckButRedealable() {
        // After the dragons only the C1 at column 1 and the B1 at column 10 are free, and they
        // differ. A re-deal that puts C1 on both of those and B1 on the two below can be cleared:
        // the C1 pair goes first and uncovers the B1 pair.
        return Level({T(0, 0, 0, "B1"), T(0, 0, 2, "C1"), T(0, 0, 20, "D1"), T(0, 0, 24, "D1"),
                      T(1, 0, 1, "C1"), T(1, 0, 10, "B1")});
    }
    // Once the dragons go, one B1 lies on the other: no deal of the two can ever be cleared.
    static PuzzleLevel StuckForGood() {
        // Both B1 share row 0, column 0, so the lower one can't be freed until the upper one goes,
        // and the upper one has no other partner. Moving faces around doesn't change that.
        return Level({T(0, 0, 0, "B1"), T(1, 0, 0, "B1"), T(0, 0, 20, "D1"), T(0, 0, 24, "D1")});
    }
    // Opens the level, removes the dragon pair at columns 20 and 24 and steps until the no-moves
    // panel is up. The level must therefore have its dragons there and be stuck without them. The
    // check is an EXPECT because an ASSERT can't be used in a function that returns a value, so a
    // failure here doesn't stop the calling test.
    GameManager& Stuck(const PuzzleLevel& level) {
        GameManager& gm = OpenFixed(level);
        Tap(gm, 0, 0, 20);
        Tap(gm, 0, 0, 24);
        EXPECT_TRUE(harness.StepUntil([&gm] { return gm.noMoves->onScreen(); }, 3));
        return gm;
    }
    // Collects the names in tool id order, not in the order the arrows came up, so expected lists
    // must be written in that order too.
    std::vector<std::string> Arrows(const GameManager& gm) const {
        // Indexed by tool id, so the order matters: hint is 2 and luck is 5, the same numbers the
        // tip tests use for trToolTips. A new tool needs a name here, or the loop reads past the
        // end.
        static const char* kNames[] = {"undo", "shuffle", "hint", "dragon", "smoke", "luck"};
        std::vector<std::string> out;
        for (int id = 0; id < GameManager::kToolCount; ++id) {
            if (gm.ToolButton(id)->arrowShown()) out.push_back(kNames[id]);
        }
        return out;
    }
    // Leaves the hint, smoke and luck stock as it was. Both callers set the stock before they open
    // the board.
    void SetStock(int undo, int shuffle, int dragon) {
        app().undoCount = undo;
        app().shuffleCount = shuffle;
        app().dragonCount = dragon;
    }
    // Presses and releases button 1 at the object's own screen point, so the click goes through
    // the normal hit test and can land on a blocker lying in front. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void RightClick(const engine::GameObject* object) {
        const auto at = harness.ScreenPointOf(*object);
        ASSERT_TRUE(at.has_value());
        harness.Deliver(harness.PointerDown(*at, 1));
        harness.Deliver(harness.PointerUp(*at, 1));
    }
    bool InMenu() { return harness.world().scenes().activeSceneIndex() == kMenuScene; }
};

TEST_F(GameFlowTest, PauseShowsTheTintedPanelAndPlayResumesOnlyOnceItHasGone) {
    GameManager& gm = OpenFixed(TwoPairs());
    gm.PauseGame();
    // Long enough for the panel's whole entrance. The position and scale checks below are exact,
    // so an animation has to finish on its target value and not merely near it.
    harness.StepSeconds(1.2f);
    ASSERT_TRUE(gm.pause->onScreen());
    EXPECT_TRUE(gm.pause->sprFullOverlay->gameObject()->activeInHierarchy());
    EXPECT_NEAR(gm.pause->sprFullOverlay->color.a, kTintAlpha, 1e-4);
    EXPECT_EQ(gm.pause->wholePanel->localPosition().y, 0);
    EXPECT_EQ(gm.pause->leftPanel->localPosition().x, PausePanel::kLeftShownX);
    for (engine::Transform* b :
         {gm.pause->btnPlay, gm.pause->btnQuit, gm.pause->btnRestart, gm.pause->btnMenu})
        EXPECT_EQ(b->localScale().x, 1);
    // The blocker is off while the panel rests, so its buttons can be pressed, and is on again
    // during the way out, as checked after the continue.
    EXPECT_FALSE(gm.pause->fullscreenBlocker->activeSelf());

    const float stopped = gm.timeFromStart;
    gm.PauseContinueClicked();
    // Play resumes between 0.4 and 0.5 s after the continue. At 0.4 s the clock must still show
    // the stopped time, so the panel's exit costs the player nothing.
    harness.StepSeconds(0.4f);
    EXPECT_FALSE(gm.GAME_RUNNING);
    EXPECT_EQ(gm.timeFromStart, stopped);
    EXPECT_TRUE(gm.pause->fullscreenBlocker->activeSelf());
    harness.StepSeconds(0.1f);
    EXPECT_TRUE(gm.GAME_RUNNING);
    EXPECT_FALSE(gm.pause->onScreen());
    // activeSelf asks about the overlay's own switch. activeInHierarchy would also be false if
    // just a parent were off.
    EXPECT_FALSE(gm.pause->sprFullOverlay->gameObject()->activeSelf());
}

TEST_F(GameFlowTest, ThePauseGoalNamesTheModeTheTimeAndTheMedal) {
    GameManager& gm = OpenFixed(TwoPairs());
    struct Case {
        float time;
        int coin;
        bool find;
        std::string text;
    };
    // The coin picks the medal: 3 gold, 2 silver, 1 bronze, and 0 drops the medal from the
    // sentence. Seconds are cut, not rounded: 59.9 gives 00:59, while 165 splits into 2 minutes
    // and 45 seconds.
    const Case cases[] = {
        {75, 3, false, "Clear the board in under 01:15 to win gold"},
        {100, 2, false, "Clear the board in under 01:40 to win silver"},
        {165, 1, true, "Collect all target tiles in under 02:45 to win bronze"},
        {59.9f, 0, false, "Clear the board in under 00:59"},
    };
    for (const Case& c : cases) {
        gm.pause->SetStuff(c.time, c.coin, c.find);
        EXPECT_EQ(gm.pause->txtGoal->text, c.text) << c.time << " s, coin " << c.coin;
    }
}

TEST_F(GameFlowTest, TheSwitchesShowTheStoredSoundAndMusic) {
    GameManager& gm = OpenFixed(TwoPairs());
    // All four combinations are tried, so a switch that followed the other one's setting would be
    // caught. The flags are written before SetStuff, which has to bring the pictures in line with
    // them.
    for (const bool sounds : {true, false}) {
        for (const bool music : {true, false}) {
            app().sounds = sounds;
            app().music = music;
            gm.pause->SetStuff(60, 3, false);
            EXPECT_EQ(gm.pause->sprSounds->spriteId, sounds ? 21 : 22);
            EXPECT_EQ(gm.pause->sprMusic->spriteId, music ? 16 : 17);
        }
    }
}

TEST_F(GameFlowTest, NoOnTheRestartQuestionFadesTheTintAndLeavesThePausePanel) {
    GameManager& gm = OpenFixed(TwoPairs());
    gm.PauseGame();
    harness.StepSeconds(1.2f);
    // The question lies over the pause panel and has its own tint, fullOverlay, apart from the
    // panel's sprFullOverlay.
    gm.PauseRestartClicked();
    harness.StepSeconds(0.5f);
    EXPECT_TRUE(gm.GAME_RESTART);
    EXPECT_TRUE(gm.bottomPanel->visible);
    EXPECT_EQ(gm.txtPopup->text, "Restart this level?");
    EXPECT_TRUE(gm.btnPopupYes->activeSelf());
    EXPECT_FALSE(gm.btnPopupCancel->activeSelf());
    EXPECT_NEAR(gm.fullOverlay->color.a, kTintAlpha, 1e-4);
    // A second press while the question is up asks nothing more.
    gm.PauseToMenuClicked();
    EXPECT_FALSE(gm.GAME_TO_MENU);

    // Back answers the topmost thing, here the question, and counts as a No. The flag drops at
    // once, but the tint needs time: it is still there at 0.2 s and gone by 0.5 s.
    harness.PressBack();
    EXPECT_FALSE(gm.GAME_RESTART);
    harness.StepSeconds(0.2f);
    EXPECT_TRUE(gm.fullOverlay->gameObject()->activeSelf());
    harness.StepSeconds(0.3f);
    EXPECT_FALSE(gm.fullOverlay->gameObject()->activeSelf());
    // Once faded out, the whole colour is back to zero, not just its alpha.
    EXPECT_EQ(gm.fullOverlay->color, (engine::Color{0, 0, 0, 0}));
    EXPECT_FALSE(gm.bottomPanel->visible);
    // The same key press must not reach the pause panel as well, which would have started play
    // again.
    EXPECT_TRUE(gm.pause->onScreen());
    EXPECT_FALSE(gm.GAME_RUNNING);
}

TEST_F(GameFlowTest, YesLeavesTheSceneTheQuestionNames) {
    {
        GameManager& gm = OpenFixed(TwoPairs());
        gm.PauseGame();
        gm.PauseToMenuClicked();
        // Yes is pressed without waiting for the question's animation, so the answer must not
        // depend on it having finished.
        gm.PopupYesClicked();
        // The scene change is not expected within the call itself; two frames give it time to take
        // effect.
        harness.StepFrames(2);
        EXPECT_TRUE(InMenu());
    }
    GameManager& gm = OpenFixed(TwoPairs());
    gm.PauseGame();
    gm.PauseRestartClicked();
    gm.PopupYesClicked();
    harness.StepFrames(2);
    // A restart loads the game scene anew, so its manager has to be looked up again by name.
    GameManager* fresh = harness.Get<GameManager>("Managers");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, &gm);
    EXPECT_FALSE(fresh->pauseOpen());
}

TEST_F(GameFlowTest, TheNoMovesPanelPointsAtTheToolsThatCanHelpInTurn) {
    struct Case {
        int undo, shuffle, dragon;
        bool redealable;
        // The arrows up 0.45, 0.7 and 0.95 s after the panel opened.
        std::vector<std::string> first, second, third;
    };
    // Tools that can't help are skipped and leave no empty turn. With 0 undo, 2 shuffle and 3
    // dragon, shuffle takes the first turn and dragon the second, so nothing is added in the
    // third. On a board that no re-deal can clear, even 5 shuffles earn no arrow, and the order
    // becomes undo, dragon.
    const Case cases[] = {
        {1, 1, 1, true, {"undo"}, {"undo", "shuffle"}, {"undo", "shuffle", "dragon"}},
        {0, 2, 3, true, {"shuffle"}, {"shuffle", "dragon"}, {"shuffle", "dragon"}},
        {0, 0, 0, true, {}, {}, {}},
        {0, 5, 0, false, {}, {}, {}},
        {2, 5, 1, false, {"undo"}, {"undo", "dragon"}, {"undo", "dragon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.undo) + " undo, " + std::to_string(c.shuffle) + " shuffle, " +
                     std::to_string(c.dragon) + " dragon" + (c.redealable ? "" : ", no re-deal"));
        SetStock(c.undo, c.shuffle, c.dragon);
        GameManager& gm = OpenFixed(c.redealable ? StuckButRedealable() : StuckForGood());
        Tap(gm, 0, 0, 20);
        Tap(gm, 0, 0, 24);
        // An ASSERT, unlike the check in Stuck, ends the test if the panel doesn't open, since the
        // timings below count from that moment.
        ASSERT_TRUE(harness.StepUntil([&gm] { return gm.noMoves->onScreen(); }, 3));
        EXPECT_FALSE(gm.GAME_RUNNING);
        EXPECT_EQ(Arrows(gm), std::vector<std::string>{});
        // The steps add up: 0.45, then 0.70, then 0.95 s after the panel opened, one look after
        // each turn.
        harness.StepSeconds(0.45f);
        EXPECT_EQ(Arrows(gm), c.first);
        harness.StepSeconds(0.25f);
        EXPECT_EQ(Arrows(gm), c.second);
        harness.StepSeconds(0.25f);
        EXPECT_EQ(Arrows(gm), c.third);
        // Only a button that can help is moved to its noMovesZpos. Undo moves when there is stock
        // for it, while hint stays at 0, because with no free pair there is nothing to hint at.
        EXPECT_EQ(gm.btnUndo->transform()->localPosition().z,
                  c.undo > 0 ? gm.btnUndo->noMovesZpos : 0);
        EXPECT_EQ(gm.btnHint->transform()->localPosition().z, 0);
    }
}

TEST_F(GameFlowTest, ClosingTheNoMovesPanelTakesItDownAndTheButtonsBack) {
    SetStock(1, 1, 1);
    GameManager& gm = Stuck(StuckButRedealable());
    // By now the last arrow is up too, so the close has all of them to take down.
    harness.StepSeconds(1.2f);
    gm.HideNoMoves();
    // The close runs in stages. At 0.3 s the button still stands at its no-moves depth, by 0.5 s
    // it is back and the arrows are gone, and by 1.0 s the panel and its blocker are off.
    harness.StepSeconds(0.3f);
    EXPECT_EQ(gm.btnUndo->transform()->localPosition().z, gm.btnUndo->noMovesZpos);
    harness.StepSeconds(0.2f);
    EXPECT_EQ(gm.btnUndo->transform()->localPosition().z, 0);
    EXPECT_EQ(Arrows(gm), std::vector<std::string>{});
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(gm.noMoves->onScreen());
    EXPECT_FALSE(gm.noMoves->gameObject()->activeSelf());
    EXPECT_FALSE(gm.noMoves->fullscreenBlocker->activeSelf());
}

TEST_F(GameFlowTest, TheWinHandsTheResultOverASecondAfterTheLastMove) {
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 2, "B1")}));
    Tap(gm, 0, 0, 0);
    Tap(gm, 0, 0, 2);
    // CAN_ZOOM turning false marks the moment of the win, and the delay below is measured from
    // there, not from the tap, because the pair first has to land.
    ASSERT_TRUE(harness.StepUntil([&gm] { return !gm.CAN_ZOOM; }, 3));
    EXPECT_FALSE(gm.GAME_RUNNING);
    harness.StepSeconds(0.9f);
    EXPECT_FALSE(gm.lastResult.has_value());
    EXPECT_FALSE(gm.gameWon->result.has_value());
    // 0.9 and 0.15 make 1.05 s, so the hand-over must fall between 0.9 and 1.05 s. The manager and
    // the won panel both have the result by then.
    harness.StepSeconds(0.15f);
    EXPECT_TRUE(gm.lastResult.has_value());
    EXPECT_TRUE(gm.gameWon->result.has_value());
}

TEST_F(GameFlowTest, NextLeavesOrOpensTheRateUsPromptWhichEscapeLeavesAtOnce) {
    for (const bool rateUs : {false, true}) {
        SCOPED_TRACE(rateUs ? "rate-us due" : "no rate-us");
        GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 2, "B1")}));
        Tap(gm, 0, 0, 0);
        Tap(gm, 0, 0, 2);
        ASSERT_TRUE(harness.StepUntil([&gm] { return gm.gameWon->result.has_value(); }, 4));
        // Written after the win and just before Next, so this value is the one Next finds,
        // whatever the win did to the flag.
        app().showRateUs = rateUs;
        gm.OnNextClicked();
        harness.StepFrames(2);
        EXPECT_EQ(InMenu(), !rateUs);
        // Without the prompt the game scene has already been left, so gm must not be used any more
        // in this round.
        if (!rateUs) continue;
        EXPECT_TRUE(gm.RATE_US_VISIBLE);
        harness.PressBack();
        harness.StepFrames(2);
        EXPECT_TRUE(InMenu());
    }
}

TEST_F(GameFlowTest, EscapeWhileStuckOrLoadingChangesNothing) {
    {
        GameManager& gm = Stuck(StuckButRedealable());
        harness.StepSeconds(1);
        // Back neither opens the pause panel nor closes the no-moves panel: a stuck board can't be
        // played on by pressing escape.
        harness.PressBack();
        harness.StepSeconds(1);
        EXPECT_FALSE(gm.GAME_RUNNING);
        EXPECT_TRUE(gm.noMoves->onScreen());
    }
    levels[2] = TwoPairs();
    app().secondTutorial = false;
    GameManager::selectedLevel = 2;
    // Loaded by hand and not stepped until ready, so the key press arrives while the level is
    // still being set up.
    harness.LoadScene(kGameScene);
    GameManager* gm = harness.Get<GameManager>("Managers");
    ASSERT_NE(gm, nullptr);
    harness.PressBack();
    harness.StepSeconds(0.3f);
    // At 0.3 s the setup is still under way. An escape taken as a pause here would show in
    // pauseOpen.
    EXPECT_FALSE(gm->GAME_RUNNING);
    EXPECT_FALSE(gm->FULL_INIT);
    EXPECT_FALSE(gm->pauseOpen());
}

TEST_F(GameFlowTest, LosingFocusPausesOnlyARunningGameAndRegainingItRefreshesTheCamera) {
    GameManager& gm = OpenFixed(TwoPairs());
    // The pause takes effect within the event, with no frame in between, so the clock can't run on
    // in the background.
    harness.LoseFocus();
    EXPECT_TRUE(gm.pauseOpen());
    EXPECT_FALSE(gm.GAME_RUNNING);
    harness.StepSeconds(1.2f);
    // Paused already: a second loss changes nothing and no continue is asked for.
    harness.Pause();
    harness.StepSeconds(1);
    EXPECT_TRUE(gm.pause->onScreen());
    EXPECT_FALSE(gm.GAME_RUNNING);
    // Regaining focus refreshes the camera, which is over within two frames, but it doesn't resume
    // play. That is left to the player.
    harness.GainFocus();
    EXPECT_TRUE(gm.UPDATING_CAMERA);
    harness.StepFrames(2);
    EXPECT_FALSE(gm.UPDATING_CAMERA);
    EXPECT_TRUE(gm.pause->onScreen());

    // A stuck board isn't running, so losing focus must not put the pause panel over the no-moves
    // panel.
    GameManager& stuck = Stuck(StuckButRedealable());
    harness.LoseFocus();
    harness.StepSeconds(1);
    EXPECT_FALSE(stuck.pauseOpen());
    EXPECT_FALSE(stuck.pause->onScreen());
}

TEST_F(GameFlowTest, PKeyPausesAndPlaysOn) {
    GameManager& gm = OpenFixed(TwoPairs());
    harness.PressKey(engine::KeyCode::P);
    EXPECT_TRUE(gm.pauseOpen());
    harness.StepSeconds(1.2f);
    harness.PressKey(engine::KeyCode::P);
    // The same delay as with the continue button, which resumes before 0.5 s, plus a little room.
    harness.StepSeconds(0.55f);
    EXPECT_TRUE(gm.GAME_RUNNING);
    EXPECT_FALSE(gm.pause->onScreen());
}

TEST_F(GameFlowTest, ATipPausesARunningGameBehindTheBlurAndItsCloseResumes) {
    GameManager& gm = OpenFixed(TwoPairs());
    gm.ToolHintInfo();
    EXPECT_FALSE(gm.GAME_RUNNING);
    // Both blockers are up before any frame has passed, so no tap can reach the board while the
    // blur and the tip are still growing.
    EXPECT_TRUE(gm.objBlocker->activeSelf());
    EXPECT_TRUE(gm.objToolBlocker->activeSelf());
    harness.StepSeconds(0.2f);
    EXPECT_TRUE(gm.blurEffect->enabled());
    EXPECT_EQ(gm.blurEffect->strength, 3);
    EXPECT_EQ(gm.trToolTips[2]->localScale().x, 1);
    // rfind with position 0 tests for a prefix: the tip must begin with the localized text and may
    // go on after it.
    EXPECT_EQ(gm.txtToolTips[2]->text.rfind(LocalizationManager::i().GetText("INSTR_HINT"), 0), 0u);
    const float stopped = gm.timeFromStart;
    harness.StepSeconds(1);
    EXPECT_EQ(gm.timeFromStart, stopped);
    // A tap anywhere lands on the tip's blocker, which closes it.
    harness.TapScreen({10, 10});
    // Closing has two steps. The tip's own blocker goes with the tap, while the clock, the blur
    // and objBlocker follow within 0.2 s.
    EXPECT_FALSE(gm.toolTipOpen());
    EXPECT_FALSE(gm.objToolBlocker->activeSelf());
    harness.StepSeconds(0.2f);
    EXPECT_TRUE(gm.GAME_RUNNING);
    EXPECT_FALSE(gm.blurEffect->enabled());
    EXPECT_FALSE(gm.objBlocker->activeSelf());
    EXPECT_EQ(gm.trToolTips[2]->localScale().x, 0);
}

TEST_F(GameFlowTest, ATipOverTheNoMovesPanelLeavesTheClockStopped) {
    app().undoCount = 1;
    GameManager& gm = Stuck(StuckButRedealable());
    harness.StepSeconds(1.2f);
    const float stopped = gm.timeFromStart;
    // A real click, not a direct call, so this also shows that the undo button can be reached
    // while the no-moves panel is up.
    RightClick(gm.btnUndo->gameObject());
    ASSERT_TRUE(gm.toolTipOpen());
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(gm.GAME_RUNNING);
    // Closing a tip may resume only a game that the tip itself had stopped. This one was stopped
    // by the stuck board and has to stay so.
    gm.HideToolTip();
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(gm.GAME_RUNNING);
    EXPECT_FALSE(gm.objBlocker->activeSelf());
    EXPECT_EQ(gm.timeFromStart, stopped);
    EXPECT_TRUE(gm.noMoves->onScreen());
}

TEST_F(GameFlowTest, ALastPairScoredUnderATipWinsWhenTheTipCloses) {
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 2, "B1")}));
    Tap(gm, 0, 0, 0);
    Tap(gm, 0, 0, 2);
    // Opened straight after the second tap, while the pair is still flying. Two seconds are more
    // than the flight takes, yet CAN_ZOOM stays true because the win is held back.
    gm.ToolUndoInfo();
    harness.StepSeconds(2);
    EXPECT_TRUE(gm.CAN_ZOOM);
    gm.HideToolTip();
    // Covers the tip's close and then the delay of about a second before a win hands over its
    // result.
    harness.StepSeconds(1.2f);
    EXPECT_FALSE(gm.CAN_ZOOM);
    EXPECT_TRUE(gm.lastResult.has_value());
}

TEST_F(GameFlowTest, RightClickOrLongPressOpensATipWithoutUsingTheTool) {
    app().hintCount = 2;
    GameManager& gm = OpenFixed(TwoPairs());
    // Unusable buttons show their tip too.
    RightClick(gm.btnLuck->gameObject());
    EXPECT_TRUE(gm.toolTipOpen());
    harness.StepSeconds(0.2f);
    EXPECT_EQ(gm.trToolTips[5]->localScale().x, 1);
    // With a tip open, the click lands on the tip's blocker and not on the hint button, so it
    // closes the tip instead of opening another.
    RightClick(gm.btnHint->gameObject());
    EXPECT_FALSE(gm.toolTipOpen());
    harness.StepSeconds(0.2f);

    const auto at = harness.ScreenPointOf(*gm.btnHint->gameObject());
    ASSERT_TRUE(at.has_value());
    harness.Deliver(harness.PointerDown(*at));
    // Holds the press just past the limit. The tip has to open while the pointer is still down,
    // not on release.
    harness.StepSeconds(GameManager::kLongPress + 0.05f);
    EXPECT_TRUE(gm.toolTipOpen());
    // The release that ends a long press must neither close the tip it opened nor count as a click
    // on the tool, so the stock stays at 2.
    harness.Deliver(harness.PointerUp(*at));
    harness.StepSeconds(0.2f);
    EXPECT_TRUE(gm.toolTipOpen());
    EXPECT_EQ(gm.trToolTips[2]->localScale().x, 1);
    EXPECT_EQ(app().hintCount, 2);
    // A short press uses the tool once the tip is closed.
    harness.TapScreen(*at);
    EXPECT_FALSE(gm.toolTipOpen());
    harness.StepSeconds(0.2f);
    harness.TapScreen(*at);
    EXPECT_EQ(app().hintCount, 1);
}

}  // namespace
