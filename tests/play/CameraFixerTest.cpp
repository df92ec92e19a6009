// Keeping the game in landscape without fighting a desktop window's size.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneHarness.h"
#include "play/CameraFixer.h"

namespace {

// The starting size for one run; 720 by 1280 has to be turned, 1280 by 720 is already landscape.
struct Screen {
    int width, height;
};

class CameraFixerTest : public ::testing::TestWithParam<Screen> {};

TEST_P(CameraFixerTest, APortraitScreenTurnsToLandscapeAndALandscapeOneKeepsItsSize) {
    engine::SceneHarness::Options o;
    o.screenWidth = GetParam().width;
    o.screenHeight = GetParam().height;
    engine::SceneHarness harness(o);
    engine::Camera* camera = nullptr;
    // The scene is only built when it is loaded, so the camera is handed out through the captured
    // pointer.
    harness.RegisterScene(2, [&camera](engine::World& w) {
        engine::GameObject* object = w.CreateGameObject("UICamera");
        camera = object->AddComponent<engine::Camera>();
        object->AddComponent<CameraFixer>()->cam = camera;
    });
    harness.LoadScene(2);
    harness.StepFrames(2);
    const int longSide = std::max(o.screenWidth, o.screenHeight);
    const int shortSide = std::min(o.screenWidth, o.screenHeight);
    EXPECT_EQ(harness.screen().width(), longSide);
    EXPECT_EQ(harness.screen().height(), shortSide);
    const int resets = camera->projectionResets();
    // Turning a portrait screen resets the projection once; a landscape one needs no reset.
    EXPECT_EQ(resets, o.screenWidth < o.screenHeight ? 1 : 0);

    // The player makes the window smaller; coming back to it leaves that size alone.
    harness.screen().SetResolution(900, 600, false);
    harness.Step();
    harness.GainFocus();
    // The second focus arrives while the first one's refresh is still running and is dropped, so
    // the count rises by one and not two: from 1 to 2 after a portrait start, from 0 to 1 after a
    // landscape one.
    harness.GainFocus();
    harness.StepFrames(2);
    EXPECT_EQ(harness.screen().width(), 900);
    EXPECT_EQ(harness.screen().height(), 600);
    EXPECT_EQ(camera->projectionResets(), resets + 1) << "a focus during a refresh is dropped";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraFixerTest,
                         ::testing::Values(Screen{720, 1280}, Screen{1280, 720}));

}  // namespace
