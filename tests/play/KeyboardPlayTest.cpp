// Keyboard play on the board: the focus, its keys and its ring, and the mouse hover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "engine/TileRenderer.h"
#include "ui/FocusRing.h"

namespace {

using engine::KeyCode;
using playtest::GameSceneFixture;
using playtest::Level;
using playtest::T;

// Eight free tiles (a tile is two columns wide and two rows high, so gaps keep each one free):
//   row 0:  B1 (col 0)   C1 (col 4)   B2 (col 8)
//   row 3:                                          B2 (col 14)
//   row 4:  C2 (col 0)   C2 (col 4)   C1 (col 8)
//   row 8:               B1 (col 4)
PuzzleLevel Scatter() {
    return Level({T(0, 0, 0, "B1"), T(0, 0, 4, "C1"), T(0, 0, 8, "B2"), T(0, 3, 14, "B2"),
                  T(0, 4, 0, "C2"), T(0, 4, 4, "C2"), T(0, 4, 8, "C1"), T(0, 8, 4, "B1")});
}

class KeyboardPlayTest : public GameSceneFixture {
  protected:
    void Press(KeyCode key) { harness.PressKey(key); }
    // The focused tile as "row,column", or "none".
    std::string Focus(const GameManager& gm) const {
        const PuzzleTileView* t = gm.FocusedTile();
        return t == nullptr
                   ? "none"
                   : std::to_string(t->tileData.row) + "," + std::to_string(t->tileData.column);
    }
    // The focus shown and walked to the top left corner, whatever tile it started on.
    void FocusTopLeft(GameManager& gm) {
        Press(KeyCode::LeftArrow);
        ASSERT_NE(gm.FocusedTile(), nullptr) << "the first key did not show the focus";
        for (int k = 0; k < 4; ++k)
            Press(KeyCode::LeftArrow);
        for (int k = 0; k < 4; ++k)
            Press(KeyCode::UpArrow);
        ASSERT_EQ(Focus(gm), "0,0");
    }
    float Highlight(PuzzleTileView* tile) {
        return tile->meshRenderer->material.GetFloat("_HighlightTexVal");
    }
};

TEST_F(KeyboardPlayTest, TheFocusShowsOnTheFirstKeyAndArrowsWalkToTheNearestFreeTileThatWay) {
    GameManager& gm = OpenFixed(Scatter());
    ASSERT_NE(gm.focusRing, nullptr);
    EXPECT_EQ(gm.FocusedTile(), nullptr) << "a focus before any key";
    EXPECT_FALSE(gm.focusRing->shown());
    Press(KeyCode::DownArrow);
    PuzzleTileView* first = gm.FocusedTile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gm.focusRing->target(), first->transform());
    Press(KeyCode::DownArrow);
    EXPECT_NE(gm.FocusedTile(), first) << "the first key showed the focus, the second moves it";

    FocusTopLeft(gm);
    struct Step {
        KeyCode key;
        const char* expected;
    };
    // Screen directions: rows grow downwards, columns to the right.
    const Step walk[] = {
        {KeyCode::RightArrow, "0,4"},  {KeyCode::RightArrow, "0,8"},
        {KeyCode::RightArrow, "3,14"},  // the only tile further right, half a row lower
        {KeyCode::RightArrow, "3,14"},  // nothing further: the focus stays
        {KeyCode::LeftArrow, "4,8"},    // nearer in height than 0,8
        {KeyCode::DownArrow, "8,4"},    // below to the left, the only tile lower down
        {KeyCode::UpArrow, "4,4"},     {KeyCode::LeftArrow, "4,0"},
        {KeyCode::UpArrow, "0,0"},
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.expected);
        Press(step.key);
        EXPECT_EQ(Focus(gm), step.expected);
        EXPECT_EQ(gm.focusRing->target(), gm.FocusedTile()->transform());
    }
    EXPECT_EQ(gm.previousHitTile, nullptr) << "moving the focus selected a tile";
}

TEST_F(KeyboardPlayTest, TabWalksTheTilesThatPairWithTheSelectedOne) {
    struct Case {
        const char* name;
        const char* selectFirst;  // the tile Enter selects first ("" for none)
        bool back;
        std::vector<const char*> expected;  // the focus after each Tab
    };
    const Case cases[] = {
        {"no selection: every free tile in reading order",
         "",
         false,
         {"0,4", "0,8", "3,14", "4,0"}},
        {"no selection, Shift+Tab: backwards round the end", "", true, {"8,4", "4,8"}},
        {"B1 selected: its one pair, again and again", "0,0", false, {"8,4", "8,4"}},
        {"C1 selected", "0,4", false, {"4,8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = OpenFixed(Scatter());
        FocusTopLeft(gm);
        if (std::string(c.selectFirst) == "0,4") Press(KeyCode::RightArrow);
        if (*c.selectFirst != '\0') {
            Press(KeyCode::Return);
            ASSERT_NE(gm.previousHitTile, nullptr);
        }
        for (const char* expected : c.expected) {
            // As a platform sends it: Tab with Shift among its modifiers.
            engine::KeyEvent tab{engine::Key::Tab, true, false, {c.back, false, false}};
            harness.Deliver(tab);
            tab.down = false;
            harness.Deliver(tab);
            EXPECT_EQ(Focus(gm), expected);
        }
    }
}

TEST_F(KeyboardPlayTest, EnterTakesAPairAndTheFocusMovesToTheNearestFreeTile) {
    GameManager& gm = OpenFixed(Scatter());
    FocusTopLeft(gm);
    Press(KeyCode::Return);
    ASSERT_NE(gm.previousHitTile, nullptr);
    EXPECT_EQ(gm.previousHitTile->tileData.column, 0);
    Press(KeyCode::Tab);
    ASSERT_EQ(Focus(gm), "8,4");
    Press(KeyCode::Space);
    EXPECT_TRUE(gm.PAIR_MOVING) << "Space did not take the pair";
    harness.StepSeconds(0.4f);
    EXPECT_EQ(gm.BoardTiles().size(), 6u);
    // Off the tile that left, onto the free tile nearest where it stood.
    EXPECT_EQ(Focus(gm), "4,4");
    EXPECT_EQ(gm.focusRing->target(), gm.FocusedTile()->transform());
    harness.StepSeconds(1.2f);
    EXPECT_EQ(gm.Score(), 100);
}

TEST_F(KeyboardPlayTest, EnterIsRefusedWhereATapWouldBe) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> block;
    };
    const Case cases[] = {
        {"paused with P", [this](GameManager&) { Press(KeyCode::P); }},
        {"the shuffle question up",
         [this](GameManager& gm) {
             app().shuffleCount = 1;
             gm.ToolShuffle();
             harness.StepSeconds(0.4f);
         }},
        {"a tool tip open", [](GameManager& gm) { gm.ToolHintInfo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = OpenFixed(Scatter());
        FocusTopLeft(gm);
        c.block(gm);
        Press(KeyCode::Return);
        harness.StepSeconds(0.3f);
        EXPECT_EQ(gm.previousHitTile, nullptr);
        EXPECT_EQ(gm.BoardTiles().size(), 8u);
    }
}

TEST_F(KeyboardPlayTest, AFingerPutsTheFocusAwayUntilTheNextKey) {
    GameManager& gm = OpenFixed(Scatter());
    FocusTopLeft(gm);
    Tap(gm, 0, 4, 8);  // C1, selected by a finger
    EXPECT_EQ(gm.FocusedTile(), nullptr);
    EXPECT_FALSE(gm.focusRing->shown());
    // Back where it was, not moved by the key that brings it back.
    Press(KeyCode::RightArrow);
    EXPECT_EQ(Focus(gm), "0,0");
    EXPECT_TRUE(gm.focusRing->shown());
}

TEST_F(KeyboardPlayTest, AMouseOverAFreeTileLiftsItsHighlightAndAFingerNever) {
    // A row of four touching tiles (the middle two held between neighbours, not free) and a
    // free pair below.
    GameManager& gm = OpenFixed(Level({T(0, 0, 0, "B1"), T(0, 0, 2, "C1"), T(0, 0, 4, "C1"),
                                       T(0, 0, 6, "B1"), T(0, 4, 0, "D1"), T(0, 4, 4, "D1")}));
    PuzzleTileView* free = TileAt(gm, 0, 0, 0);
    PuzzleTileView* held = TileAt(gm, 0, 0, 2);
    PuzzleTileView* other = TileAt(gm, 0, 4, 0);
    ASSERT_TRUE(free->selectable);
    ASSERT_FALSE(held->selectable);
    auto pointAt = [this](PuzzleTileView* tile) {
        return *harness.ScreenPointOf(*tile->gameObject());
    };
    auto moveMouse = [&](PuzzleTileView* tile) {
        harness.Deliver(harness.PointerMove(pointAt(tile)));
        harness.StepSeconds(0.2f);
    };

    moveMouse(free);
    EXPECT_EQ(gm.HoveredTile(), free);
    EXPECT_NEAR(Highlight(free), PuzzleTileView::kHoverHighlight, 1e-3);
    moveMouse(other);
    EXPECT_EQ(gm.HoveredTile(), other);
    EXPECT_NEAR(Highlight(free), 0, 1e-3) << "the lift stayed behind";
    EXPECT_NEAR(Highlight(other), PuzzleTileView::kHoverHighlight, 1e-3);
    moveMouse(held);
    EXPECT_EQ(gm.HoveredTile(), nullptr) << "a tile that is not free was lifted";
    EXPECT_NEAR(Highlight(held), 0, 1e-3);
    EXPECT_NEAR(Highlight(other), 0, 1e-3);

    // A finger that comes down (on a tile it cannot take) and slides over a free one lifts
    // nothing, and the mouse's lift goes when the finger comes.
    moveMouse(free);
    ASSERT_EQ(gm.HoveredTile(), free);
    harness.Deliver(harness.TouchDown(0, pointAt(held)));
    harness.StepSeconds(0.2f);
    EXPECT_EQ(gm.HoveredTile(), nullptr);
    EXPECT_NEAR(Highlight(free), 0, 1e-3);
    harness.Deliver(harness.TouchMove(0, pointAt(other)));
    harness.StepSeconds(0.2f);
    harness.Deliver(harness.TouchUp(0, pointAt(other)));
    harness.StepSeconds(0.3f);
    EXPECT_EQ(gm.HoveredTile(), nullptr);
    EXPECT_NEAR(Highlight(other), 0, 1e-3);
}

}  // namespace
