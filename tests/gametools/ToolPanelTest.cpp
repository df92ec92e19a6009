// The tool buttons, the tool inventory of the game scene and the time bar, on the real scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "gametools/ProgressBarSprite.h"
#include "gametools/ToolButtonSprite.h"
#include "localization/LocalizationManager.h"
#include "play/PlayTestSupport.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

using playtest::GameSceneFixture;
using playtest::Level;
using playtest::T;

class ToolPanelTest : public GameSceneFixture {
  protected:
    // Four tiles in two pairs, B1 and C1, all on one layer. The scene takes its tool counts from
    // app() as it opens, so a test that needs stock sets it before calling this.
    GameManager& Play() {
        return OpenFixed(
            Level({T(0, 0, 0, "B1"), T(0, 0, 2, "B1"), T(0, 2, 0, "C1"), T(0, 2, 2, "C1")}));
    }
    // Not the opposite of Greyed: both want every part of the button to agree, so a button caught
    // halfway, say with the flag set but the grey sprite still up, passes neither.
    static bool Usable(const ToolButtonSprite& b) {
        return b.active && b.button->enabled() && b.sprActive->gameObject()->activeSelf() &&
               !b.sprInactive->activeSelf() && b.txtCount->gameObject()->activeSelf();
    }
    static bool Greyed(const ToolButtonSprite& b) {
        return !b.active && !b.button->enabled() && !b.sprActive->gameObject()->activeSelf() &&
               b.sprInactive->activeSelf() && b.sprCountInactive->activeSelf() &&
               !b.txtCount->gameObject()->activeSelf();
    }
};

// Each case first brings the button to a known state, usable with 7 units or greyed, then
// refreshes it. A count of 0 greys the button even when a punch is asked for, so {true, 0, true}
// ends greyed at normal scale. Going from 7 to 5 with the flag set is the one case that punches.
TEST_F(ToolPanelTest, RefreshingACountSetsTheStateAndPunchesOnlyANewCountOnShow) {
    GameManager& gm = Play();
    ToolButtonSprite& b = *gm.btnSmoke;
    struct Case {
        bool startUsable;
        int count;
        bool update;
        bool usable, punched;
    };
    const Case cases[] = {
        {true, 0, true, false, false}, {false, 3, false, true, false},  {true, 5, true, true, true},
        {true, 2, false, true, false}, {false, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.update ? " with punch" : ""));
        if (c.startUsable)
            b.Activate(7);
        else
            b.Deactivate();
        // Gives an animation started by Activate time to end, so that a changed scale seen later
        // can only come from RefreshCount.
        harness.StepSeconds(0.4f);
        b.RefreshCount(c.count, c.update);
        harness.StepSeconds(0.1f);
        EXPECT_EQ(c.usable ? Usable(b) : Greyed(b), true);
        if (c.usable) {
            EXPECT_EQ(b.txtCount->text, std::to_string(c.count));
        }
        // Looked at 0.1 s after the refresh, in the middle of a punch. By 0.4 s the scale has to
        // be exactly one again, or the next case would start from a wrong size.
        EXPECT_EQ(b.txtCount->transform()->localScale() != engine::Vector3::one(), c.punched);
        harness.StepSeconds(0.3f);
        EXPECT_EQ(b.txtCount->transform()->localScale(), engine::Vector3::one());
    }
}

TEST_F(ToolPanelTest, StartCountsAndSingleToolModeFollowTheStock) {
    app().undoCount = 2;
    app().hintCount = 3;
    GameManager& gm = Play();
    EXPECT_TRUE(Usable(*gm.btnUndo));
    EXPECT_TRUE(Greyed(*gm.btnShuffle));
    EXPECT_EQ(gm.btnHint->txtCount->text, "3");
    struct Case {
        int tool, hintCount;
        std::vector<bool> usable;
    };
    // The six flags are indexed by tool id, where 2 is the hint. The id passed in is the one tool
    // that may stay usable, and only while it has stock. Ids 6 and -1 match no button, so every
    // button goes grey. Undo stays false in each row although two units are in store.
    const Case cases[] = {
        {2, 3, {false, false, true, false, false, false}},
        {2, 0, {false, false, false, false, false, false}},
        {6, 3, {false, false, false, false, false, false}},
        {-1, 3, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        app().hintCount = c.hintCount;
        gm.DeactivateAllToolsExcept(c.tool);
        for (int id = 0; id < GameManager::kToolCount; ++id)
            EXPECT_EQ(gm.ToolButton(id)->active, c.usable[static_cast<std::size_t>(id)])
                << "tool " << c.tool << ", button " << id;
    }
    app().hintCount = 3;
    // Leaves single-tool mode: each button follows its own stock again, so undo and hint come back
    // while luck, given no units here, stays grey.
    gm.RefreshToolCount();
    EXPECT_TRUE(Usable(*gm.btnUndo));
    EXPECT_TRUE(Usable(*gm.btnHint));
    EXPECT_TRUE(Greyed(*gm.btnLuck));
}

TEST_F(ToolPanelTest, UsingAToolTakesOneStoredUnitAndTheLastGreysTheButton) {
    app().hintCount = 2;
    GameManager& gm = Play();
    harness.Tap(gm.btnHint->gameObject());
    EXPECT_EQ(app().hintCount, 1);
    EXPECT_EQ(gm.btnHint->txtCount->text, "1");
    EXPECT_TRUE(gm.bottomPanel->visible);
    EXPECT_EQ(gm.txtPopup->text, LocalizationManager::i().GetText("TOOL_HINT"));
    // The panel also serves questions with a yes button. A hint only shows a message, so that
    // button has to be hidden.
    EXPECT_FALSE(gm.btnPopupYes->activeSelf());
    // A second hint waits for the first one's glow to end.
    harness.StepSeconds(GameManager::kHintSeconds + 0.5f);
    harness.Tap(gm.btnHint->gameObject());
    EXPECT_EQ(app().hintCount, 0);
    EXPECT_TRUE(Greyed(*gm.btnHint));
    // Greyed, it takes no press.
    harness.StepSeconds(0.5f);
    harness.Tap(gm.btnHint->gameObject());
    EXPECT_EQ(app().hintCount, 0);
    // The message slides out after its hold.
    harness.StepSeconds(3);
    EXPECT_FALSE(gm.bottomPanel->visible);
}

TEST_F(ToolPanelTest, TimedToolsCountOnlyRunningPlay) {
    GameManager& gm = Play();
    int calls = 0;
    // The wait is 10 s of running play. 5 s pass, the 4 s with GAME_RUNNING off do not count, and
    // 5.4 s more make 10.4 s without a call. The call comes by 10.6 s. Had the pause counted, 14.4
    // s would have passed at the first check and the callback would already have run.
    gm.FillTools(10, [&calls] { ++calls; });
    harness.StepSeconds(5);
    gm.GAME_RUNNING = false;
    harness.StepSeconds(4);
    gm.GAME_RUNNING = true;
    harness.StepSeconds(5.4f);
    EXPECT_EQ(calls, 0);
    harness.StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    // The callback runs once for each FillTools and does not repeat.
    harness.StepSeconds(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ToolPanelTest, ShakeAndRefillHoldPressesUntilTheyEnd) {
    app().undoCount = 1;
    GameManager& gm = Play();
    ToolButtonSprite& b = *gm.btnUndo;
    // The shake disables the button for more than 0.3 s but gives it back within 0.6 s.
    b.Shake();
    harness.StepSeconds(0.3f);
    EXPECT_FALSE(b.button->enabled());
    harness.StepSeconds(0.3f);
    EXPECT_TRUE(b.button->enabled());

    b.FillOverTime(1);
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(b.button->enabled());
    EXPECT_TRUE(b.mask->activeSelf());
    EXPECT_NEAR(b.mask->transform()->localPosition().x, 0.7f, 0.05f);
    harness.StepSeconds(1.1f);
    EXPECT_TRUE(b.button->enabled());
    EXPECT_FALSE(b.mask->activeSelf());
    // Compared exactly: the end of a refill puts the mask back at its rest position instead of
    // leaving it where the slide ended, so the next refill starts from the same place.
    EXPECT_EQ(b.mask->transform()->localPosition().x, ToolButtonSprite::kMaskRestX);
    EXPECT_EQ(b.sprActive->color, engine::Color::white());
    // A refill of a button emptied meanwhile ends greyed.
    b.FillOverTime(0.2f);
    // Clears the flag alone. The sprites and the button must follow it by the time the refill is
    // over, which is what Greyed checks.
    b.active = false;
    harness.StepSeconds(0.8f);
    EXPECT_TRUE(Greyed(b));
}

TEST_F(ToolPanelTest, ArrowsHideOnlyWhenUpAndANoMovesHideAlwaysBringsTheButtonBack) {
    GameManager& gm = Play();
    ToolButtonSprite& b = *gm.btnShuffle;
    // Hiding an arrow that was never shown must change nothing.
    b.HideOnTutorial();
    EXPECT_FALSE(b.noMovesArrow->activeSelf());
    b.ShowOnTutorial(1);
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(b.arrowShown());
    harness.StepSeconds(0.3f);
    EXPECT_TRUE(b.arrowShown());
    harness.StepSeconds(1.5f);
    // By now the arrow has swung more than 0.15 away from its rest at -1.05, so the check after
    // the second show can tell a fresh start from a resumed one.
    const float swung = b.noMovesArrow->transform()->localPosition().x;
    EXPECT_LT(swung, -1.2f);
    b.HideOnTutorial();
    harness.StepSeconds(0.3f);
    EXPECT_FALSE(b.noMovesArrow->activeSelf());
    // Shown again, it swings from where it rests, not from where the hide stopped it.
    b.ShowOnTutorial(0);
    EXPECT_NEAR(b.noMovesArrow->transform()->localPosition().x, -1.05f, 1e-4);

    // Never pointed at: a no-moves hide still puts the button back at depth 0.
    b.transform()->SetLocalPosition({0, 0, -1});
    // The depth is put back after a delay: it is still -1 at 0.3 s and 0 at 0.5 s.
    b.HideOnNoMoves();
    harness.StepSeconds(0.3f);
    EXPECT_EQ(b.transform()->localPosition().z, -1);
    harness.StepSeconds(0.2f);
    EXPECT_EQ(b.transform()->localPosition().z, 0);
}

TEST_F(ToolPanelTest, TheTimeBarPlacesItsCoinsAndDropsThemAsTimePasses) {
    GameManager& gm = Play();
    ProgressBarSprite& bar = *gm.progTime;
    // The limits come in the order bronze, silver, gold. The bar loses 4.7 of width per second and
    // each coin sits where the fill ends when its time runs out. Gold at 60 s leaves 60 * 4.7 =
    // 282, which is 2.82 units right of the bar's left end at -2.61, hence 0.21. Bronze, at 120 s,
    // sits on the left end itself.
    bar.ResetCounter(120, 90, 60);
    EXPECT_NEAR(bar.goldMinca->transform()->localPosition().x, 0.21f, 1e-4);
    EXPECT_NEAR(bar.silverMinca->transform()->localPosition().x, -1.20f, 1e-4);
    EXPECT_NEAR(bar.bronzeMinca->transform()->localPosition().x, -2.61f, 1e-4);
    struct Case {
        float time;
        bool gold, silver, bronze;
        float fill, scale;
    };
    // A coin is kept at its exact limit: gold is alive at 60 and gone at 61. The cases run on one
    // bar and time also goes back, so 70 after 95 returns silver and 119 after 130 returns bronze.
    // The fill never gets narrower than 10; below that the scale shrinks instead. At 119 s the
    // width would be 4.7, so it stays 10 with scale 0.47.
    const Case cases[] = {
        {60, true, true, true, 282, 1},      {61, false, true, true, 277.3f, 1},
        {95, false, false, true, 117.5f, 1}, {70, false, true, true, 235, 1},
        {130, false, false, false, 10, 0},   {119, false, false, true, 10, 0.47f},
    };
    for (const Case& c : cases) {
        bar.SetTimeProgress(c.time);
        EXPECT_EQ(bar.goldAlive, c.gold) << c.time;
        EXPECT_EQ(bar.silverAlive, c.silver) << c.time;
        EXPECT_EQ(bar.bronzeAlive, c.bronze) << c.time;
        EXPECT_NEAR(bar.sprProgress->dimensions.x, c.fill, 0.1f) << c.time;
        EXPECT_NEAR(bar.trProgress->transform()->localScale().x, c.scale, 0.001f) << c.time;
    }
}

TEST_F(ToolPanelTest, ACoinRegainedWhileItStillFallsStaysOnTheBar) {
    GameManager& gm = Play();
    ProgressBarSprite& bar = *gm.progTime;
    bar.ResetCounter(120, 90, 60);
    bar.SetTimeProgress(61);
    harness.StepSeconds(0.5f);
    bar.SetTimeProgress(50);
    // Long enough for a fall that was not stopped to run on and move, fade or hide the coin.
    harness.StepSeconds(2);
    EXPECT_TRUE(bar.goldAlive);
    EXPECT_TRUE(bar.goldMinca->activeSelf());
    EXPECT_EQ(bar.goldMinca->transform()->localPosition().y, 0);
    EXPECT_EQ(bar.goldMinca->GetComponent<engine::Sprite>()->color.a, 1);
}

// Each tip explains its tool; the three tools with keys name them on a line of their own.
TEST_F(ToolPanelTest, TipsOfTheToolsWithKeysNameTheirKeys) {
    GameManager& gm = Play();
    struct Case {
        void (GameManager::*open)();
        const char* info;
        const char* keys;  // nullptr: the tool has no key
    };
    // The order matters: the index of a row is also the index of its label in txtToolTips.
    const Case cases[] = {
        {&GameManager::ToolUndoInfo, "INSTR_UNDO", "Keys: Ctrl+Z or U"},
        {&GameManager::ToolShuffleInfo, "INSTR_SHUFFLE", "Key: S"},
        {&GameManager::ToolHintInfo, "INSTR_HINT", "Key: H"},
        {&GameManager::ToolDragonInfo, "INSTR_DRAGON", nullptr},
        {&GameManager::ToolSmokeInfo, "INSTR_SMOKE", nullptr},
        {&GameManager::ToolLuckInfo, "INSTR_LUCK", nullptr},
    };
    for (std::size_t id = 0; id < std::size(cases); ++id) {
        const Case& c = cases[id];
        (gm.*c.open)();
        const std::string info = LocalizationManager::i().GetText(c.info);
        // Without keys the tip is the bare text, with no line break left at its end.
        const std::string expected = c.keys ? info + "\n" + c.keys : info;
        EXPECT_EQ(gm.txtToolTips[id]->text, expected) << c.info;
        gm.HideToolTip();
        harness.StepSeconds(0.2f);
    }
}

}  // namespace
