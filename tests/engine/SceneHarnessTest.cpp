/*
 * Drives the scene harness and checks what a component in the scene gets to see. Input goes in as
 * taps, drags, pinches, keys and app events, the harness runs the frames, and InputLog writes one
 * entry per Update that the tests then read by index. The fixture loads its scene and runs one
 * frame before each test, so the log starts empty on a scene that is already running. The later
 * tests leave the fixture aside: Faulty throws at a chosen step, and the checks follow that error
 * into the harness's list, into the platform log and through the matching of expected errors.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/PlatformLog.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/SceneHarness.h"
#include "engine/UrlOpener.h"
#include "support/SceneTest.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::SceneHarness;
using engine::TouchPhase;
using engine::Vector2;

// Writes down, frame by frame, what the input showed it.
class InputLog : public engine::Cloneable<InputLog> {
  public:
    // Update fills this by position, so the order of the fields here has to match the order of the
    // values there.
    struct Frame {
        bool pressed = false, released = false, back = false;
        Vector2 pointer;
        std::vector<engine::Touch> touches;
        Vector2 wheel, pointerDelta;
        bool rightHeld = false;
    };
    // One entry per Update. Tests clear it before a new gesture so that frames[0] is the first
    // frame of that gesture.
    std::vector<Frame> frames;
    std::vector<std::string> appEvents;

  protected:
    void Update() override {
        const engine::Input& in = world()->input();
        // The pressed and released values are true only in the frame of the change, while the last
        // one, for button 1, is true as long as the button is held.
        frames.push_back({in.GetMouseButtonDown(0), in.GetMouseButtonUp(0), in.backPressed(),
                          in.mousePosition(), in.touches(), in.mouseScrollDelta(),
                          in.mousePositionDelta(), in.GetMouseButton(1)});
    }
    void OnApplicationFocus(bool focus) override { appEvents.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override {
        appEvents.push_back(paused ? "pause" : "resume");
    }
};

// The builder of scene 3 runs inside LoadScene and fills in log, so log can be used only after
// that call. The step lets the scene run its first frame, and clearing the log keeps that frame
// out of the counts.
class SceneHarnessTest : public scenetest::SceneTest {
  protected:
    void SetUp() override {
        harness.RegisterScene(3, [this](engine::World& w) {
            GameObject* cameras = w.CreateGameObject("Cameras");
            auto* camera =
                w.CreateGameObject("GameCamera", cameras)->AddComponent<engine::Camera>();
            camera->transform()->SetLocalPosition({0, 0, -10});
            GameObject* tile = w.CreateGameObject("Tile");
            tile->transform()->SetLocalPosition({2, 1, 0});
            // The offset moves the collider centre to x = 2.5 while the object stays at x = 2, so
            // a tap aimed at the object's position would give another pixel than one aimed at the
            // collider.
            tile->AddComponent<engine::BoxCollider>()->center = {0.5f, 0, 0};
            log = w.CreateGameObject("Log")->AddComponent<InputLog>();
        });
        harness.LoadScene(3);
        harness.Step();
        log->frames.clear();
    }
    // Points at a component of the loaded scene, so it must not be used after another scene is
    // loaded.
    InputLog* log = nullptr;
};

TEST_F(SceneHarnessTest, TapHitsTheColliderCentreThroughItsCameraOverTwoFrames) {
    // Collider centre (2.5, 1) -> 640 + 2.5 * 72, 360 + 72 on the 1280 x 720 screen.
    const auto point = harness.ScreenPointOf(*harness.Find("Tile"));
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, 820, 1e-3);
    EXPECT_NEAR(point->y, 432, 1e-3);
    EXPECT_EQ(harness.CameraFor(*harness.Find("Tile")),
              harness.Get<engine::Camera>("Cameras/GameCamera"));

    ASSERT_TRUE(harness.Tap("Tile"));
    // One frame for the press and one for the release; a touch comes along with the mouse button
    // in both.
    ASSERT_EQ(log->frames.size(), 2u);
    EXPECT_TRUE(log->frames[0].pressed);
    EXPECT_FALSE(log->frames[0].released);
    EXPECT_EQ(log->frames[0].pointer, *point);
    ASSERT_EQ(log->frames[0].touches.size(), 1u);
    EXPECT_EQ(log->frames[0].touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(log->frames[1].released);
    EXPECT_EQ(log->frames[1].touches[0].phase, TouchPhase::Ended);

    // Off screen or missing: no tap, no frame.
    harness.Find("Tile")->transform()->SetLocalPosition({50, 0, 0});
    // The centre is now at x = 50.5, which is pixel 640 + 50.5 * 72 = 4276 on a screen 1280 wide.
    EXPECT_FALSE(harness.Tap("Tile"));
    EXPECT_FALSE(harness.Tap("Nothing/There"));
    EXPECT_EQ(log->frames.size(), 2u);

    log->frames.clear();
    ASSERT_TRUE(harness.TapWorldPoint({-1, -1, 0}, "Cameras/GameCamera"));
    // 640 - 72 = 568 and 360 - 72 = 288: a lower world y gives a lower screen y.
    EXPECT_EQ(log->frames[0].pointer, (Vector2{568, 288}));
}

TEST_F(SceneHarnessTest, DragPinchScrollAndBackArriveFrameByFrame) {
    harness.Drag({100, 100}, {160, 130}, 3);
    // Three moves plus a frame each for touching down and lifting. The way of (60, 30) is split
    // evenly, so each move is (20, 10).
    ASSERT_EQ(log->frames.size(), 5u);
    EXPECT_EQ(log->frames[0].touches[0].phase, TouchPhase::Began);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(log->frames[i].touches[0].phase, TouchPhase::Moved);
        EXPECT_EQ(log->frames[i].touches[0].deltaPosition, (Vector2{20, 10}));
    }
    EXPECT_EQ(log->frames[4].touches[0].phase, TouchPhase::Ended);

    log->frames.clear();
    harness.Pinch({640, 360}, 100, 300, 4);
    ASSERT_EQ(log->frames.size(), 6u);
    // Four steps take the distance from 100 to 300, 50 a step. Frame 0 is the touch down, so frame
    // 2 comes after two steps: 100 + 2 * 50 = 200. Each finger does half of a step, 25, in
    // opposite directions.
    const auto& mid = log->frames[2].touches;
    ASSERT_EQ(mid.size(), 2u);
    EXPECT_FLOAT_EQ(engine::Vector2::Distance(mid[0].position, mid[1].position), 200);
    EXPECT_EQ(mid[0].deltaPosition, (Vector2{-25, 0}));
    EXPECT_EQ(mid[1].deltaPosition, (Vector2{25, 0}));

    log->frames.clear();
    harness.MouseDrag({10, 10}, {50, 10}, 2, 1);
    // Button 1 is dragged 40 pixels in two steps, 20 each. A mouse drag with this button makes no
    // touches, unlike the tap above.
    EXPECT_TRUE(log->frames[1].rightHeld);
    EXPECT_EQ(log->frames[1].pointerDelta, (Vector2{20, 0}));
    EXPECT_TRUE(log->frames[1].touches.empty());

    log->frames.clear();
    harness.Scroll({0, -2});
    harness.PressBack();
    EXPECT_FALSE(harness.PressKey(KeyCode::F1)) << "no platform key gives it";
    // The three calls take three frames together, and the back press shows in just one of them.
    ASSERT_EQ(log->frames.size(), 3u);
    EXPECT_EQ(log->frames[0].wheel, (Vector2{0, -2}));
    EXPECT_TRUE(log->frames[1].back);
    EXPECT_FALSE(log->frames[2].back);
}

TEST_F(SceneHarnessTest, AppEventsTimeAndBackendRecords) {
    harness.Deliver(harness.TouchDown(3, {5, 5}));
    // The id 3 given to TouchDown does not come through: the first finger down is seen as 0.
    EXPECT_EQ(log->frames.back().touches[0].fingerId, 0) << "numbered by the event bridge";
    harness.LoseFocus();
    // The finger was never lifted, so losing the focus has to end its touch, and as canceled, not
    // as ended.
    EXPECT_EQ(log->frames.back().touches[0].phase, TouchPhase::Canceled);
    harness.GainFocus();
    harness.Pause();
    harness.Resume();
    EXPECT_EQ(log->appEvents, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));

    const double before = harness.elapsed();
    const int frame = harness.world().time().frameCount();
    harness.StepSeconds(0.5f);
    // Half a second in 30 frames makes a step of 1/60 second.
    EXPECT_EQ(harness.world().time().frameCount() - frame, 30);
    EXPECT_NEAR(harness.elapsed() - before, 0.5, 1e-6);
    int polls = 0;
    // The first condition holds at its fourth poll, well within the limit. The second never holds,
    // so StepUntil has to give up at its limit and return false.
    EXPECT_TRUE(harness.StepUntil([&] { return ++polls == 4; }, 1));
    EXPECT_FALSE(harness.StepUntil([] { return false; }, 0.1f));

    harness.screen().SetResolution(1920, 1080, true);
    // The new width can be read at once, without a step; the headless loop keeps the request for
    // the test to look at.
    EXPECT_EQ(harness.screen().width(), 1920);
    EXPECT_EQ(harness.loop().resolutionRequests(),
              (std::vector<engine::HeadlessLoop::ResolutionRequest>{{1920, 1080, true}}));
    EXPECT_TRUE(engine::OpenUrl("market://details?id=com.example"));
    EXPECT_FALSE(engine::OpenUrl("file:///etc/passwd"));
    // The refused address leaves no record, so the list holds the accepted one alone.
    EXPECT_EQ(harness.loop().openedUrls(),
              (std::vector<std::string>{"market://details?id=com.example"}));
    EXPECT_GT(harness.platform().Renderer().FrameCount(), 30);
}

// Throws "boom" once, from the step it is told to or from a routine a frame after it starts.
class Faulty : public engine::Cloneable<Faulty> {
  public:
    // Name of the step that throws. A name that matches no step, such as "builder", leaves this
    // component quiet.
    std::string failIn;

  protected:
    void Start() override {
        Fail("Start");
        if (failIn == "routine") StartRoutine(FailLater());
    }
    void Update() override { Fail("Update"); }
    void LateUpdate() override { Fail("LateUpdate"); }
    void OnApplicationPause(bool) override { Fail("OnApplicationPause"); }

  private:
    // Sets failed_ before throwing, because Update and LateUpdate run again in later frames and
    // the tests count on a single error.
    void Fail(const std::string& step) {
        if (failIn != step || failed_) return;
        failed_ = true;
        throw std::runtime_error("boom");
    }
    bool failed_ = false;
    // Waits a frame first, so the throw comes when the routine is resumed and not while Start is
    // still running.
    static engine::Routine FailLater() {
        co_await engine::wait::next_frame();
        throw std::runtime_error("boom");
    }
};

TEST(SceneHarnessErrorsTest, EveryCaughtErrorReachesTheHarnessAndThePlatformLog) {
    struct Case {
        const char* failIn;
        const char* line;  // a part of the reported line
    };
    // Faulty itself throws in the first five cases. The builder and subscriber cases throw from
    // the lambdas below, and the last one asks for a scene index that was not registered.
    const Case cases[] = {
        {"Start", "Faulty.Start: boom"},
        {"Update", "Faulty.Update: boom"},
        {"LateUpdate", "Faulty.LateUpdate: boom"},
        {"OnApplicationPause", "Faulty.OnApplicationPause: boom"},
        {"routine", "Routine of (anonymous namespace)::Faulty failed: boom"},
        {"builder", "Scene 1 failed to build: boom"},
        {"subscriber", "Exception in active scene change: boom"},
        {"unknown scene", "Scene 42 is not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failIn);
        // Declared before the harness and so destroyed after it, which keeps the capture in place
        // for the harness's whole life.
        engine::ScopedLogCapture platformLog;
        SceneHarness harness;
        const std::string failIn = c.failIn;
        harness.RegisterScene(1, [failIn](engine::World& w) {
            w.CreateGameObject("Faulty")->AddComponent<Faulty>()->failIn = failIn;
            if (failIn == "builder") throw std::runtime_error("boom");
        });
        harness.world().scenes().SubscribeActiveSceneChanged([failIn](int, int) {
            if (failIn == "subscriber") throw std::runtime_error("boom");
        });
        harness.LoadScene(failIn == "unknown scene" ? 42 : 1);
        // Start, Update and LateUpdate run in these frames, and the routine gets the later frame
        // it waits for. OnApplicationPause needs the Pause below.
        harness.StepFrames(3);
        harness.Pause();
        harness.Resume();

        ASSERT_EQ(harness.errors().size(), 1u) << "each error once, and only the one provoked";
        EXPECT_NE(harness.errors()[0].find(c.line), std::string::npos) << harness.errors()[0];
        EXPECT_TRUE(platformLog.Contains(c.line)) << "still written to the platform log";
        EXPECT_EQ(harness.UnexpectedErrors(), harness.errors());
        // An expectation may be added after its error came. The same error then leaves the
        // unexpected list and also satisfies the expectation, so both lists are empty.
        harness.ExpectError(c.line);
        EXPECT_TRUE(harness.UnexpectedErrors().empty());
        EXPECT_TRUE(harness.MissingErrors().empty());
    }
}

// EXPECT_NONFATAL_FAILURE catches the failure that CheckErrors raises and passes only if there is
// exactly one with the given text. Each call is therefore set up so that one thing is wrong: first
// an error nobody expected, then, with that one expected, an error that has not come.
TEST(SceneHarnessErrorsTest, TheFixtureFailsOnUnexpectedAndOnMissingErrors) {
    engine::ScopedLogCapture quiet;
    SceneHarness harness;
    harness.RegisterScene(1, [](engine::World& w) {
        w.CreateGameObject("Faulty")->AddComponent<Faulty>()->failIn = "Update";
    });
    harness.LoadScene(1);
    harness.Step();
    EXPECT_NONFATAL_FAILURE(scenetest::CheckErrors(harness),
                            "unexpected error: Exception in (anonymous namespace)::Faulty.Update");
    harness.ExpectError("Faulty.Update: boom");
    harness.ExpectError("Scene 3 failed to build");
    EXPECT_NONFATAL_FAILURE(scenetest::CheckErrors(harness),
                            "expected an error containing \"Scene 3 failed to build\", none came");
    harness.RegisterScene(3, [](engine::World&) { throw std::logic_error("no board"); });
    harness.LoadScene(3);
    scenetest::CheckErrors(harness);  // everything expected came: no failure
}

}  // namespace
