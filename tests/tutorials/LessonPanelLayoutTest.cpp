// The lesson panel and the arrow of the tool a lesson grants, as the window's shape lays them out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gametools/ToolButtonSprite.h"
#include "play/PlayTestSupport.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

using engine::Vector3;

struct Window {
    int width, height;
};

class LessonPanelLayoutTest : public playtest::GameSceneFixture,
                              public ::testing::WithParamInterface<Window> {
  protected:
    LessonPanelLayoutTest() : GameSceneFixture(Screen(GetParam())) {}
    static engine::SceneHarness::Options Screen(Window w) {
        engine::SceneHarness::Options o;
        o.screenWidth = w.width;
        o.screenHeight = w.height;
        return o;
    }
};

// Lesson 1 opens with its text and an arrow at the lucky charm. The arrow, all along its swing,
// stays clear of the panel's box (8 by 1.8 HUD units round its place; the arrow reaches about
// 0.5 from its centre), so the player sees both.
TEST_P(LessonPanelLayoutTest, TheGrantedToolsArrowSwingsClearOfTheLessonPanel) {
    app().firstTutorial = false;
    GameManager::selectedLevel = 1;
    harness.LoadScene(kGameScene);
    GameManager* gm = harness.Get<GameManager>("Managers");
    ASSERT_NE(gm, nullptr);
    ToolButtonSprite* charm = nullptr;
    ASSERT_TRUE(harness.StepUntil(
        [&] {
            charm = gm->ToolButton(GameManager::kLuck);
            return charm != nullptr && charm->arrowShown() && gm->tutorialPanel->visible;
        },
        10));
    harness.StepSeconds(0.6f);  // both have come all the way in
    const engine::Transform& panel = *gm->tutorialPanel->transform();
    float nearest = 1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        const Vector3 at =
            panel.InverseTransformPoint(charm->noMovesArrow->transform()->position());
        const float dx = std::fabs(at.x) - (4.0f + 0.5f);
        const float dy = std::fabs(at.y) - (0.9f + 0.5f);
        nearest = std::min(nearest, std::max(dx, dy));
        harness.Step();
    }
    EXPECT_GT(nearest, 0) << "the arrow swings into the lesson panel";
}

INSTANTIATE_TEST_SUITE_P(Windows, LessonPanelLayoutTest,
                         ::testing::Values(Window{1280, 720}, Window{1000, 900}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
