// Keys on the game's panels: Enter, Escape and the focus ring between a panel's buttons.
#include <gtest/gtest.h>

#include <string>

#include "PlayTestSupport.h"
#include "assets/art/ArtCatalog.h"
#include "assets/art/FocusRingArt.h"
#include "engine/BoxCollider.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "ui/FocusRing.h"

namespace {

using engine::KeyCode;
using playtest::GameSceneFixture;
using playtest::Level;
using playtest::T;

// Gaps of two columns and two rows keep all four tiles free, so the board still has moves while a
// panel is tested.
PuzzleLevel TwoPairs() {
    return Level({T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 4, 0, "C2"), T(0, 4, 4, "C2")});
}

class PanelKeysTest : public GameSceneFixture {
  protected:
    void Press(KeyCode key) { harness.PressKey(key); }
    // Buttons are told apart by their object names, so renaming one in the scene breaks the walks
    // below.
    std::string Focus(const GameManager& gm) const {
        const engine::GameObject* b = gm.PanelFocus();
        return b == nullptr ? "none" : b->name();
    }
    GameManager& Paused() {
        GameManager& gm = OpenFixed(TwoPairs());
        gm.PauseGame();
        // Long enough for the panel to land and its blocker to go; before that Enter would press
        // nothing.
        harness.StepSeconds(1.2f);
        // A function that returns a value cannot use the ASSERT macros, so a panel that fails to
        // show is reported here and the test goes on.
        EXPECT_TRUE(gm.pause->onScreen());
        return gm;
    }
};

TEST_F(PanelKeysTest, TabAndArrowsWalkTheRingRoundThePauseButtonsAndEnterPressesTheFocusedOne) {
    GameManager& gm = Paused();
    ASSERT_NE(gm.panelFocusRing, nullptr);
    // The panel was opened by a call and no key has been pressed yet, so nothing is focused and no
    // ring shows.
    EXPECT_EQ(Focus(gm), "none");
    EXPECT_FALSE(gm.panelFocusRing->shown());
    struct Step {
        KeyCode key;
        const char* expected;
    };
    // Tab and the right arrow step forward, the left arrow back, and both ends join up. The walk
    // has to finish on btnPlay, because the single right arrow after the loop counts on landing on
    // btnRestart.
    const Step walk[] = {
        {KeyCode::Tab, "btnPlay"},  // the first key only shows the ring, on the default
        {KeyCode::Tab, "btnRestart"},
        {KeyCode::RightArrow, "btnMenu"},
        {KeyCode::LeftArrow, "btnRestart"},
        {KeyCode::LeftArrow, "btnPlay"},
        {KeyCode::LeftArrow, "DeadEndSwitch"},  // round past the first to the last
        {KeyCode::Tab, "btnPlay"},
    };
    for (const Step& step : walk) {
        Press(step.key);
        EXPECT_EQ(Focus(gm), step.expected);
        ASSERT_TRUE(gm.panelFocusRing->shown());
        // The ring's target may be a part inside the button instead of the button's own transform,
        // so being below it is enough.
        EXPECT_TRUE(gm.panelFocusRing->target()->IsChildOf(gm.PanelFocus()->transform()))
            << "the ring is not on " << step.expected;
    }
    Press(KeyCode::RightArrow);
    Press(KeyCode::Return);
    harness.StepSeconds(0.5f);
    EXPECT_TRUE(gm.GAME_RESTART) << "Enter did not press the focused restart button";
    // The question takes the focus by itself, with no key pressed to show it.
    EXPECT_EQ(Focus(gm), "Yes") << "the question's default answer";
    Press(KeyCode::Escape);
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(gm.GAME_RESTART) << "Escape did not say no";
    EXPECT_TRUE(gm.pauseOpen());
    // Escape closed only the question. Enter must now play on, although restart was the focused
    // button before the question came up.
    Press(KeyCode::Return);
    harness.StepSeconds(1.5f);
    EXPECT_FALSE(gm.pauseOpen()) << "Enter did not play on from the pause panel";
    EXPECT_FALSE(gm.panelFocusRing->shown()) << "the ring outlived its panel";
    EXPECT_TRUE(gm.GAME_RUNNING);
}

// On a panel the ring is not the tile's: it stands round the box a tap on the focused control
// can hit (a round button's circle, the text switch's line), in the tiles' theme.
TEST_F(PanelKeysTest, TheRingOnAPanelFitsTheFocusedControlInTheTilesTheme) {
    for (const bool classic : {true, false}) {
        SCOPED_TRACE(classic ? "classic" : "lacquer");
        // The theme is chosen before the scene is opened, so the board and the ring are both built
        // with it.
        app().classicTileset = classic;
        GameManager& gm = Paused();
        auto* picture = dynamic_cast<engine::SlicedSprite*>(gm.panelFocusRing->ring);
        ASSERT_NE(picture, nullptr) << "the panel ring cannot fit a control's shape";
        // Two presses reach two different shapes: the first shows the ring on the round play
        // button, the second goes back round the end to the wide text switch.
        const std::pair<KeyCode, const char*> walk[] = {{KeyCode::Tab, "btnPlay"},
                                                        {KeyCode::LeftArrow, "DeadEndSwitch"}};
        for (const auto& [key, name] : walk) {
            Press(key);
            ASSERT_EQ(Focus(gm), name);
            const engine::Transform* control = gm.panelFocusRing->target();
            const auto* box = control->gameObject()->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            const engine::Vector3 at = control->lossyScale();
            const engine::Vector3 ring = picture->transform()->lossyScale();
            // The picture is larger than the control by the margin on both sides, so the margin
            // comes off twice before the sizes are compared. With both scales at 1, a box 2 wide
            // needs a picture 200 plus two margins wide. World scales are used because the ring
            // and the control may sit under differently scaled parents.
            const float margin = static_cast<float>(art::kButtonRingMargin);
            EXPECT_NEAR((picture->dimensions.x - 2 * margin) / 100 * ring.x, box->size.x * at.x,
                        1e-3f)
                << name;
            EXPECT_NEAR((picture->dimensions.y - 2 * margin) / 100 * ring.y, box->size.y * at.y,
                        1e-3f)
                << name;
            // Comparing with a tile on the board, not with a named collection, lets the same check
            // serve both themes.
            EXPECT_EQ(picture->collection, gm.BoardTiles().front()->symbolSprite->collection);
            EXPECT_EQ(picture->spriteId, art::tilepiece::kButtonFocusRing);
        }
    }
}

TEST_F(PanelKeysTest, AKeyPressIsTakenByTheBlockerInFrontAsATapWouldBe) {
    GameManager& gm = OpenFixed(TwoPairs());
    // The pause panel on its way in: its blocker covers the buttons until it has landed.
    gm.PauseGame();
    // Early enough that the panel already counts as open while its blocker is still up; the two
    // asserts hold the test to that moment.
    harness.StepSeconds(0.1f);
    ASSERT_TRUE(gm.pause->fullscreenBlocker->activeSelf());
    ASSERT_TRUE(gm.pauseOpen());
    // The blocker stops only the press: the focus can already be moved while the panel is coming
    // in.
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    ASSERT_EQ(Focus(gm), "btnRestart");
    Press(KeyCode::Return);
    harness.StepSeconds(0.1f);
    EXPECT_FALSE(gm.GAME_RESTART) << "a key pressed a button behind the blocker";
    harness.StepSeconds(1.2f);
    ASSERT_FALSE(gm.pause->fullscreenBlocker->activeSelf());
    // No Tab is needed again, since the focus stayed on restart while the blocker was up.
    Press(KeyCode::Return);
    harness.StepSeconds(0.1f);
    EXPECT_TRUE(gm.GAME_RESTART) << "the same key once the panel has landed";
}

TEST_F(PanelKeysTest, OnAStuckBoardEnterAsksToRestartAndEscapeLeavesThePanelUp) {
    // One B1 on the other: once the dragons go, nothing is left to play.
    GameManager& gm = OpenFixed(
        Level({T(0, 0, 0, "B1"), T(1, 0, 0, "B1"), T(0, 0, 20, "D1"), T(0, 0, 24, "D1")}));
    Tap(gm, 0, 0, 20);
    Tap(gm, 0, 0, 24);
    ASSERT_TRUE(harness.StepUntil([&gm] { return gm.noMoves->onScreen(); }, 3));
    // On screen is not yet landed, so the test waits longer before it sends keys.
    harness.StepSeconds(1.5f);
    Press(KeyCode::Escape);
    harness.StepSeconds(0.5f);
    EXPECT_TRUE(gm.noMoves->onScreen());
    EXPECT_FALSE(gm.pauseOpen());
    // Enter works without a Tab before it, as the panel's default is its restart button.
    Press(KeyCode::Return);
    harness.StepSeconds(0.5f);
    EXPECT_TRUE(gm.GAME_RESTART) << "Enter did not press the panel's restart";
    // This time Escape has a question to answer. It says no to that and leaves the panel beneath
    // it standing.
    Press(KeyCode::Escape);
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(gm.GAME_RESTART);
    EXPECT_TRUE(gm.noMoves->onScreen());
}

}  // namespace
