// The game scene's panels in a window held upright: they grow to fill the view, stay on screen,
// keep their plates apart and give a finger buttons big enough to hit. Landscape windows keep
// the panels as they were drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "play/GameHudLayout.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "play/PlayTestSupport.h"
#include "results/WonPanel.h"
#include "support/SceneTest.h"
#include "support/ViewBoxes.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

using scenetest::Box;
using scenetest::TapBox;
using scenetest::ViewBox;

struct Window {
    int width, height;
    // The window's width in the browser's CSS pixels: a phone's screen packs more pixels into
    // each of them.
    int cssWidth;
    bool tall;
    // The least share of the width the level-complete plates fill.
    float fill;
};

// A finger's least target, CSS pixels.
constexpr float kFingerCss = 44;

class TallPanelsTest : public playtest::GameSceneFixture,
                       public ::testing::WithParamInterface<Window> {
  protected:
    TallPanelsTest() : GameSceneFixture(scenetest::WindowOf(GetParam().width, GetParam().height)) {}

    const engine::Camera& ui() const { return *gm_->uiCamera; }

    // Two free tiles: a pair away from the level-complete panel.
    GameManager& OpenPair() {
        PuzzleLevel level =
            playtest::Level({playtest::T(0, 0, 0, "B1"), playtest::T(0, 0, 2, "B1")});
        level.goldTime = level.silverTime = level.bronzeTime = 600;
        gm_ = &OpenFixed(level);
        return *gm_;
    }
    WonPanel& Win() {
        GameManager& gm = OpenPair();
        Tap(gm, 0, 0, 0);
        Tap(gm, 0, 0, 2);
        WonPanel& panel = *gm.gameWon;
        EXPECT_TRUE(harness.StepUntil([&panel] { return panel.result.has_value(); }, 4));
        EXPECT_TRUE(
            harness.StepUntil([&panel] { return !panel.fullscreenBlocker->activeSelf(); }, 6));
        return panel;
    }

    Box Plate(engine::GameObject* part) {
        engine::Transform* back = part->transform()->Find("Background");
        EXPECT_NE(back, nullptr) << part->name();
        return back != nullptr ? ViewBox(ui(), *back->GetComponent<engine::SlicedSprite>()) : Box{};
    }
    // The screen's share below the top panel.
    float BelowTopPanel() const {
        return 1 - GameHudLayout::kTopHeight / (2 * gm_->uiCamera->orthographicSize);
    }

    // Every button under `part` is on screen and, in a tall window, big enough for a finger.
    void ExpectFingerSizedButtons(engine::Transform* part, const char* what) {
        ASSERT_NE(part, nullptr) << what;
        const float least = kFingerCss / static_cast<float>(GetParam().cssWidth);
        int buttons = 0;
        for (const engine::BoxCollider* c :
             part->gameObject()->GetComponentsInChildren<engine::BoxCollider>(false)) {
            const std::string name = c->gameObject()->name();
            if (c->gameObject()->GetComponent<engine::SlicedSprite>() != nullptr) continue;
            const Box box = TapBox(ui(), *c);
            ++buttons;
            EXPECT_TRUE(box.Inside(0.001f)) << what << ": " << name << " at " << box;
            if (!GetParam().tall) continue;
            // The box is in viewport units: across, a share of the width.
            EXPECT_GE(box.width(), least) << what << ": " << name << " at " << box;
            const float aspect = static_cast<float>(GetParam().width) / GetParam().height;
            EXPECT_GE(box.height() / aspect, least) << what << ": " << name << " at " << box;
        }
        EXPECT_GT(buttons, 0) << what;
    }

    GameManager* gm_ = nullptr;
};

TEST_P(TallPanelsTest, TheLevelCompletePlatesStackInTallWindowsAndFitTheScreen) {
    WonPanel& panel = Win();
    EXPECT_EQ(panel.stacked(), GetParam().tall);
    const Box left = Plate(panel.leftPanel), right = Plate(panel.rightPanel);
    for (const Box& b : {left, right}) {
        EXPECT_TRUE(b.Inside(0.001f)) << b;
        EXPECT_LE(b.maxY, BelowTopPanel() + 0.001f) << "under the top panel: " << b;
    }
    EXPECT_GE(left.width(), GetParam().fill) << left;
    if (GetParam().tall) {
        EXPECT_FALSE(left.Meets(right)) << "medal's plate " << left << ", awards' " << right;
        EXPECT_GT(left.minY, right.maxY) << "the awards stand under the medal";
    } else {
        // Drawn so that the awards' plate tucks a little under the medal's.
        EXPECT_LT(left.maxX, right.minX + 0.01f) << "the awards stand right of the medal";
        EXPECT_EQ(panel.wholePanel->transform()->localScale().x, 1) << "drawn size";
    }
    ExpectFingerSizedButtons(panel.leftPanel->transform(), "won panel");

    // Folded and gone, nothing of it shows.
    panel.Hide();
    harness.StepSeconds(1.5f);
    for (const engine::SlicedSprite* s : scenetest::Pictures(panel.wholePanel->transform()))
        EXPECT_FALSE(ViewBox(ui(), *s).Meets({0, 0, 1, 1})) << s->gameObject()->name();
}

TEST_P(TallPanelsTest, TheRateUsPromptFitsWithFingerSizedStars) {
    WonPanel& panel = Win();
    panel.ShowRateUs();
    harness.StepSeconds(1.5f);
    const Box plate = Plate(panel.rateUsPanel);
    EXPECT_TRUE(plate.Inside(0.001f)) << plate;
    if (GetParam().tall) {
        EXPECT_GT(plate.width(), 0.8f) << plate;
    }
    ExpectFingerSizedButtons(panel.rateUsPanel->transform(), "rate-us prompt");
    for (const engine::SlicedSprite* s : scenetest::Pictures(panel.wholePanel->transform()))
        EXPECT_FALSE(ViewBox(ui(), *s).Meets({0, 0, 1, 1})) << "gone: " << s->gameObject()->name();
}

TEST_P(TallPanelsTest, ThePauseAndNoMovesPanelsFitWithFingerSizedButtons) {
    GameManager& gm = OpenPair();
    gm.pause->SetStuff(60, 3, false);
    gm.pause->Show();
    harness.StepSeconds(1.5f);
    std::vector<Box> plates;
    for (const engine::SlicedSprite* s : scenetest::Pictures(gm.pause->wholePanel))
        plates.push_back(ViewBox(ui(), *s));
    ASSERT_EQ(plates.size(), 2u) << "the panel and its goal part";
    // Landscape draws the goal part tucked under the panel's edge.
    if (GetParam().tall) {
        EXPECT_FALSE(plates[0].Meets(plates[1])) << plates[0] << " and " << plates[1];
    }
    for (const Box& b : plates) {
        EXPECT_TRUE(b.Inside(0.001f)) << b;
        EXPECT_LE(b.maxY, BelowTopPanel() + 0.001f) << "under the top panel: " << b;
    }
    ExpectFingerSizedButtons(gm.pause->wholePanel, "pause panel");
    gm.pause->Hide({});
    harness.StepSeconds(1);

    gm.noMoves->Show();
    harness.StepSeconds(1.5f);
    const Box box = Plate(gm.noMoves->panel->gameObject());
    EXPECT_TRUE(box.Inside(0.001f)) << box;
    ExpectFingerSizedButtons(gm.noMoves->panel, "no-moves panel");
}

// The lesson's text grows where the room between the board and the tools allows it, never over
// the tool row or, grown, over the board's room.
TEST_P(TallPanelsTest, TheLessonPanelKeepsClearOfTheToolsAndTheBoard) {
    GameManager& gm = OpenPair();
    gm.tutorialPanel->Show(0);
    harness.StepSeconds(1);
    const Box lesson = Plate(gm.tutorialPanel->gameObject());
    EXPECT_TRUE(lesson.Inside(0.001f)) << lesson;
    auto* tools = harness.Find("HUD/Side/RightPanel/Background");
    ASSERT_NE(tools, nullptr);
    const Box row = ViewBox(ui(), *tools->GetComponent<engine::SlicedSprite>());
    EXPECT_FALSE(lesson.Meets(row)) << "lesson " << lesson << ", tools " << row;
    const float grow = gm.tutorialPanel->transform()->localScale().x;
    if (!GetParam().tall) {
        EXPECT_EQ(grow, 1);
    }
    if (grow > 1) {
        const auto* area = dynamic_cast<const engine::SlicedSprite*>(gm.sprGameArea);
        ASSERT_NE(area, nullptr);
        const Box room = ViewBox(*gm.gameCamera, *area);
        EXPECT_LE(lesson.maxY, room.minY + 0.001f) << "lesson " << lesson << ", board " << room;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TallPanelsTest,
    ::testing::Values(Window{390, 844, 390, true, 0.7f}, Window{720, 1280, 390, true, 0.6f},
                      Window{1080, 1920, 390, true, 0.6f}, Window{768, 1024, 768, true, 0.4f},
                      Window{1280, 720, 1280, false, 0}, Window{1024, 768, 1024, false, 0},
                      Window{1680, 720, 1680, false, 0}),
    [](const ::testing::TestParamInfo<Window>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

}  // namespace

namespace {

class TurnedWindowTest : public playtest::GameSceneFixture {
  protected:
    TurnedWindowTest() : GameSceneFixture(scenetest::WindowOf(390, 844)) {}
};

// A tall window turned wide lays the panels out as drawn again, and back.
TEST_F(TurnedWindowTest, PanelsGrownForATallWindowTakeTheirDrawnSizeWhenItTurnsWide) {
    GameManager& gm = Open(4);
    auto scales = [&gm] {
        return std::vector<float>{gm.pause->wholePanel->localScale().x,
                                  gm.noMoves->panel->localScale().x,
                                  gm.tutorialPanel->transform()->localScale().x,
                                  gm.gameWon->wholePanel->transform()->localScale().x,
                                  gm.gameWon->rateUsPanel->transform()->localScale().x};
    };
    ASSERT_TRUE(gm.gameWon->stacked());
    for (float s : scales())
        EXPECT_GT(s, 1);
    harness.platform().Renderer().SetDrawableSize({1280, 720});
    harness.StepSeconds(0.1f);
    EXPECT_FALSE(gm.gameWon->stacked());
    EXPECT_EQ(scales(), std::vector<float>(5, 1));
    EXPECT_EQ(gm.pause->goalShownAt.x, PausePanel::kLeftShownX);
    EXPECT_EQ(gm.pause->goalShownAt.y, 0);
    harness.platform().Renderer().SetDrawableSize({390, 844});
    harness.StepSeconds(0.1f);
    EXPECT_TRUE(gm.gameWon->stacked());
    for (float s : scales())
        EXPECT_GT(s, 1);
}

}  // namespace
