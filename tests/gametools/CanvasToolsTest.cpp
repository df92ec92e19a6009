// The canvas variants: the tool button's queue of press and refusal animations, and the fill bar.

#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/SceneHarness.h"
#include "engine/UIImage.h"
#include "engine/World.h"
#include "gametools/ProgressBar.h"
#include "gametools/ToolButtons.h"

namespace {

// Builds one scene with a tool button, its active and inactive pictures and a fill bar. The scene
// callback sets tool and fill, so they are valid only after LoadScene has run.
class CanvasToolsTest : public ::testing::Test {
  protected:
    CanvasToolsTest() : harness(engine::SceneHarness::Options{}) {
        harness.RegisterScene(0, [this](engine::World& w) {
            engine::GameObject* o = w.CreateGameObject("Tool");
            o->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
            o->AddComponent<engine::Button>();
            tool = o->AddComponent<ToolButtons>();
            engine::GameObject* picture = w.CreateGameObject("Active", o);
            tool->activeSprTr = picture->AddComponent<engine::RectTransform>();
            tool->activeGo = picture;
            tool->inactiveGo = w.CreateGameObject("Inactive", o);
            engine::GameObject* bar = w.CreateGameObject("Bar", o);
            bar->AddComponent<engine::RectTransform>()->anchorMin = {0, 0.5f};
            fill = bar->AddComponent<ProgressBar>();
        });
        harness.LoadScene(0);
        // One frame passes before a test looks at what the components set up for themselves, such
        // as the tool's button, which the scene never assigns.
        harness.Step();
    }
    engine::SceneHarness harness;
    ToolButtons* tool = nullptr;
    ProgressBar* fill = nullptr;
};

TEST_F(CanvasToolsTest, TheButtonTakesItsOwnControlAndSwitchesStateUnlessForced) {
    ASSERT_NE(tool->button, nullptr);
    tool->Deactivate(true);
    EXPECT_FALSE(tool->button->interactable());
    EXPECT_TRUE(tool->inactiveGo->activeSelf());
    // Already inactive: an unforced deactivate leaves a changed control alone.
    tool->button->SetInteractable(true);
    tool->Deactivate(false);
    EXPECT_TRUE(tool->button->interactable());
    tool->Activate(true);
    EXPECT_TRUE(tool->activeGo->activeSelf());
    EXPECT_FALSE(tool->inactiveGo->activeSelf());
    // A quarter full is not ready for use, so the fill switches the tool off again.
    tool->SetFill(0.25f, false);
    EXPECT_FALSE(tool->button->interactable());
    EXPECT_TRUE(tool->inactiveGo->activeSelf());
}

TEST_F(CanvasToolsTest, PressesDuringAnAnimationQueueOnceAndAQueuedShakeFollows) {
    // The first click starts at once and is not queued. The second waits in the pool, the third is
    // dropped because a click already waits, and the shake lines up behind it.
    tool->Clicked();
    EXPECT_TRUE(tool->IS_DOING);
    tool->Clicked();
    tool->Clicked();
    tool->Shake();
    EXPECT_EQ(tool->actionPool, (std::vector<int>{ToolButtons::kClick, ToolButtons::kShake}));
    harness.StepSeconds(0.15f);
    // The click's punch ended; the queued click runs, the shake still waits.
    EXPECT_TRUE(tool->IS_DOING);
    EXPECT_EQ(tool->actionPool, std::vector<int>{ToolButtons::kShake});
    // The second click has ended too, and the shake has left the pool to run.
    harness.StepSeconds(0.15f);
    EXPECT_TRUE(tool->actionPool.empty());
    EXPECT_TRUE(tool->IS_DOING);
    harness.StepSeconds(0.6f);
    EXPECT_FALSE(tool->IS_DOING);
    // Position and scale must be back exactly at rest, or repeated animations would let the
    // picture drift.
    EXPECT_EQ(tool->activeSprTr->anchoredPosition, (engine::Vector2{0, 0}));
    EXPECT_EQ(tool->activeSprTr->transform()->localScale(), engine::Vector3::one());
}

TEST_F(CanvasToolsTest, TheFillBarClampsAndDropsATweenAskedForWhileOneRuns) {
    EXPECT_EQ(fill->tr->anchorMax.x, 0);
    // The one-argument form takes a fraction and the two-argument form an amount and its total:
    // 1.5 is cut to 1, 30 of 120 gives 0.25, and -5 of 120 is raised to 0.
    fill->SetProgress(1.5f);
    EXPECT_EQ(fill->tr->anchorMax.x, 1);
    fill->SetProgress(30, 120);
    EXPECT_EQ(fill->tr->anchorMax.x, 0.25f);
    fill->SetProgress(-5, 120);
    EXPECT_EQ(fill->tr->anchorMax.x, 0);
    // The first tween goes from 0 to 0.5 in 1 s, so it stands near 0.25 after half the time. Had
    // the second call taken over, the bar would be full after 0.1 s.
    fill->SetProgressTween(0.5f, 1);
    fill->SetProgressTween(1, 0.1f);
    harness.StepSeconds(0.5f);
    // The tolerance allows for time advancing in whole frames.
    EXPECT_NEAR(fill->tr->anchorMax.x, 0.25f, 0.03f);
    harness.StepSeconds(0.6f);
    EXPECT_EQ(fill->tr->anchorMax.x, 0.5f);
    EXPECT_FALSE(fill->IS_CHANGING);
}

}  // namespace
