// The level map's scrolling on a small scene of its own: a camera, two layers and the component,
// driven by a finger through the scene harness.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/SceneHarness.h"
#include "engine/World.h"
#include "menu/ParallaxScrolling.h"

namespace {

using engine::SceneHarness;
using engine::Vector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kFloat = 1e-3f;

// Asks for a move when the pointer is let go, from its frame step, as a button's click does.
class ReleaseMover final : public engine::Cloneable<ReleaseMover> {
  public:
    ParallaxScrolling** scroll = nullptr;

  protected:
    void Update() override {
        if (world()->input().GetMouseButtonUp(0) && *scroll)
            (*scroll)->MoveToPosition(19.2f, 1, {});
    }
};

class ScrollingScene {
  public:
    explicit ScrollingScene(SceneHarness::Options options = {}, bool moveOnRelease = false)
        : harness(options) {
        harness.RegisterScene(1, [this, moveOnRelease](engine::World& world) {
            if (moveOnRelease) {
                world.CreateGameObject("Button")->AddComponent<ReleaseMover>()->scroll = &scroll;
            }
            engine::GameObject* cameras = world.CreateGameObject("Cameras");
            cameras->transform()->SetLocalPosition({0, 0, -10});
            engine::GameObject* cam = world.CreateGameObject("Cam", cameras);
            camera = cam->AddComponent<engine::Camera>();
            camera->orthographicSize = 5;
            engine::GameObject* second = world.CreateGameObject("Second");
            second->transform()->SetLocalPosition({0, 0, 20});
            engine::GameObject* third = world.CreateGameObject("Third");
            third->transform()->SetLocalPosition({0, 0, 30});
            scroll = world.CreateGameObject("Map")->AddComponent<ParallaxScrolling>();
            scroll->cam = cam->transform();
            scroll->secondLayer = second->transform();
            scroll->thirdLayer = third->transform();
            scroll->SetDragCompletitions([this] { reached.push_back("map"); },
                                         [this] { reached.push_back("home"); });
        });
        harness.LoadScene(1);
        harness.Step();
    }

    // A finger from the middle of the screen that moves the camera by `cameraDx` world units in
    // `frames` equal moves and lifts where its last move left it.
    void DragCamera(float cameraDx, int frames) {
        const float unitsPerPixel = 2 * camera->orthographicSize / harness.screen().height();
        const Vector2 from{harness.screen().width() * 0.5f, harness.screen().height() * 0.5f};
        harness.Drag(from, {from.x - cameraDx / unitsPerPixel, from.y}, frames);
    }

    SceneHarness harness;
    engine::Camera* camera = nullptr;
    ParallaxScrolling* scroll = nullptr;
    std::vector<std::string> reached;
};

// The camera and both layers at map position p.
void ExpectPlacedAt(const ParallaxScrolling& scroll, float p) {
    EXPECT_NEAR(scroll.cam->localPosition().x, p, kFloat);
    EXPECT_NEAR(scroll.currentPosition, p, kFloat);
    EXPECT_NEAR(scroll.secondLayer->localPosition().x, p * 0.66f, kFloat);
    EXPECT_NEAR(scroll.thirdLayer->localPosition().x, p * 0.33f, kFloat);
    EXPECT_EQ(scroll.secondLayer->localPosition().z, 20);
    EXPECT_EQ(scroll.thirdLayer->localPosition().z, 30);
}

TEST(ParallaxScrollingTest, AReleaseBetweenHomeAndTheMapSnapsByTheLastDragDirection) {
    struct Case {
        const char* name;
        float start;
        float drag;  // camera units
        float snappedTo;
        const char* callback;
    };
    const Case cases[] = {
        {"from home past a third", 0, 6.5f, 19.2f, "map"},
        {"from home short of a third", 0, 6.3f, 0, "home"},
        {"from the map short of a third back", 19.2f, -6.2f, 19.2f, "map"},
        {"from the map past a third back", 19.2f, -6.5f, 0, "home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollingScene scene;
        scene.scroll->SetPositionDirty(c.start);
        scene.DragCamera(c.drag, 10);
        // The snap runs for 0.15 s with touches off.
        EXPECT_TRUE(scene.scroll->move);
        EXPECT_FALSE(scene.scroll->TOUCH_ENABLED);
        EXPECT_THAT(scene.reached, IsEmpty());
        scene.harness.StepSeconds(0.2f);
        ExpectPlacedAt(*scene.scroll, c.snappedTo);
        EXPECT_FALSE(scene.scroll->move);
        EXPECT_TRUE(scene.scroll->TOUCH_ENABLED);
        EXPECT_THAT(scene.reached, ElementsAre(c.callback));
        EXPECT_EQ(scene.scroll->inertia, 0);
    }
}

TEST(ParallaxScrollingTest, TheSnapPointsThemselvesGoTowardsTheDragsDirection) {
    struct Case {
        float at;
        bool swipeLeft;
        float snappedTo;
    };
    for (const Case& c : {Case{6.4f, false, 19.2f}, Case{6.39f, false, 0}, Case{12.8f, true, 0},
                          Case{12.81f, true, 19.2f}}) {
        SCOPED_TRACE("at " + std::to_string(c.at));
        ScrollingScene scene;
        scene.scroll->SetPositionDirty(c.at);
        scene.scroll->swipeLeft = c.swipeLeft;
        scene.harness.TapScreen({640, 360});
        scene.harness.StepSeconds(0.2f);
        ExpectPlacedAt(*scene.scroll, c.snappedTo);
    }
}

TEST(ParallaxScrollingTest, AFlingGlidesOnAndStopsAtTheEndsOfTheMap) {
    struct Case {
        const char* name;
        float start;
        float drag;
        float stop;
    };
    for (const Case& c :
         {Case{"towards home", 30, -8, 19.2f}, Case{"away from home", 45, 8, 57.6f}}) {
        SCOPED_TRACE(c.name);
        ScrollingScene scene;
        scene.scroll->SetPositionDirty(c.start);
        scene.DragCamera(c.drag, 2);
        EXPECT_NE(scene.scroll->inertia, 0);
        scene.harness.StepSeconds(1);
        ExpectPlacedAt(*scene.scroll, c.stop);
        EXPECT_EQ(scene.scroll->inertia, 0);
        EXPECT_THAT(scene.reached, IsEmpty());
    }
}

TEST(ParallaxScrollingTest, AGlideLosesInertiaEveryFixedStepUntilItFallsBelowATenth) {
    ScrollingScene scene;
    scene.scroll->SetPositionDirty(57);
    scene.scroll->inertia = 1;
    float travelled = 0;
    int steps = 0;
    while (scene.scroll->inertia != 0 && steps < 100) {
        const float before = scene.scroll->inertia;
        travelled += before;
        scene.harness.Step(0.02f);
        ++steps;
        if (scene.scroll->inertia != 0) {
            EXPECT_NEAR(before - scene.scroll->inertia, 0.018f, kFloat);
        }
    }
    EXPECT_EQ(steps, 51);
    ExpectPlacedAt(*scene.scroll, 57 - travelled);
}

TEST(ParallaxScrollingTest, DragsStopAtHomeAndAtTheLastPage) {
    struct Case {
        float start;
        float drag;
        float end;
    };
    for (const Case& c : {Case{0, -3, 0}, Case{57.6f, 3, 57.6f}}) {
        SCOPED_TRACE("from " + std::to_string(c.start));
        ScrollingScene scene;
        scene.scroll->SetPositionDirty(c.start);
        scene.DragCamera(c.drag, 6);
        scene.harness.StepSeconds(0.5f);
        ExpectPlacedAt(*scene.scroll, c.end);
    }
}

TEST(ParallaxScrollingTest, ATapOnTheMapNeitherMovesNorGlides) {
    ScrollingScene scene;
    scene.scroll->SetPositionDirty(30);
    scene.harness.TapScreen({300, 200});
    EXPECT_EQ(scene.scroll->inertia, 0);
    scene.harness.StepSeconds(0.3f);
    ExpectPlacedAt(*scene.scroll, 30);
}

TEST(ParallaxScrollingTest, SwitchedOffItIgnoresTheFinger) {
    ScrollingScene scene;
    scene.scroll->SetPositionDirty(30);
    scene.scroll->SetEnabled(false);
    scene.DragCamera(5, 5);
    scene.harness.StepSeconds(0.3f);
    ExpectPlacedAt(*scene.scroll, 30);
}

TEST(ParallaxScrollingTest, ARequestedMoveEasesFromWhereAGlideStoppedAndCallsBackOnce) {
    ScrollingScene scene;
    scene.scroll->SetPositionDirty(40);
    scene.DragCamera(-3, 2);
    scene.harness.StepSeconds(2);
    ASSERT_EQ(scene.scroll->inertia, 0);
    const float stopped = scene.scroll->currentPosition;
    ASSERT_LT(stopped, 37);

    int calls = 0;
    scene.scroll->MoveToPosition(57.6f, 1, [&calls] { ++calls; });
    EXPECT_EQ(scene.scroll->previousPosition, stopped);
    scene.harness.StepFrames(30);  // half of the move: the smooth step is half way
    EXPECT_NEAR(scene.scroll->currentPosition, (stopped + 57.6f) / 2, 0.05f);
    scene.harness.StepSeconds(0.6f);
    ExpectPlacedAt(*scene.scroll, 57.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scene.scroll->move);
}

TEST(ParallaxScrollingTest, ScreensNearFourThirdsShowTheLayersOneUnitHigher) {
    struct Case {
        int width, height;
        float y;
    };
    for (const Case& c : {Case{1280, 720, 0}, Case{1024, 768, 1}, Case{1600, 1200, 1},
                          Case{1280, 1024, 0}, Case{1440, 900, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SceneHarness::Options options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        ScrollingScene scene(options);
        EXPECT_EQ(scene.scroll->yPos, c.y);
        EXPECT_EQ(scene.scroll->secondLayer->localPosition().y, c.y);
        EXPECT_EQ(scene.scroll->thirdLayer->localPosition().y, c.y);
    }
}

// A tap at home on a button that moves the map: the button's move wins over the snap home that
// the same release asks for, whichever frame the finger is read in.
TEST(ParallaxScrollingTest, AMoveAskedForByTheReleasingTapWinsOverTheSnap) {
    for (int offset : {0, 1}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        ScrollingScene scene({}, true);
        scene.harness.SetFrameTime(0.01f);
        scene.harness.StepFrames(offset, 0.01f);
        scene.harness.TapScreen({640, 360});
        scene.harness.StepSeconds(1.1f, 0.01f);
        ExpectPlacedAt(*scene.scroll, 19.2f);
    }
}

// Frames of 0.01 s run a fixed step every other frame: the release is seen whichever frame it
// lands in. Frames of 0.04 s run two fixed steps each: the second must not read the same finger
// again (a drag step of zero would turn the direction, a release step of zero kill the fling).
TEST(ParallaxScrollingTest, EveryFrameRateSeesTheFingerOnce) {
    for (int offset : {0, 1}) {
        SCOPED_TRACE("short frames, offset " + std::to_string(offset));
        ScrollingScene scene;
        scene.harness.SetFrameTime(0.01f);
        scene.harness.StepFrames(offset, 0.01f);
        scene.DragCamera(8, 8);
        scene.harness.StepSeconds(0.3f, 0.01f);
        ExpectPlacedAt(*scene.scroll, 19.2f);
        EXPECT_THAT(scene.reached, ElementsAre("map"));
    }
    {
        SCOPED_TRACE("long frames, back from the map");
        ScrollingScene scene;
        scene.harness.SetFrameTime(0.04f);
        scene.scroll->SetPositionDirty(19.2f);
        scene.DragCamera(-9, 6);
        scene.harness.StepSeconds(0.3f, 0.04f);
        ExpectPlacedAt(*scene.scroll, 0);
        EXPECT_THAT(scene.reached, ElementsAre("home"));
    }
    {
        SCOPED_TRACE("long frames, a fling");
        ScrollingScene scene;
        scene.harness.SetFrameTime(0.04f);
        scene.scroll->SetPositionDirty(30);
        scene.DragCamera(4, 2);
        // Each of the two moves carried the camera 2 units away from home.
        EXPECT_NEAR(scene.scroll->inertia, -2, kFloat);
    }
}

}  // namespace
