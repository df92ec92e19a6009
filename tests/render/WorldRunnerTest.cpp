#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/TransformTweens.h"
#include "engine/WorldRunner.h"

namespace {

using rendertest::Stopwatch;

// Like a clock label: the sprite steps right at each whole second of world time, and says when
// the next step is due. From `driftFrom` seconds on it also moves a little every frame, as
// something that moves by itself without a tween.
class SecondsHand : public engine::Cloneable<SecondsHand> {
  public:
    engine::Sprite* sprite = nullptr;
    double driftFrom = 1e9;
    double seconds = 0;

  protected:
    void Update() override {
        seconds += world()->time().deltaTime();
        const double whole = std::floor(seconds);
        const double drift = seconds >= driftFrom ? seconds - driftFrom : 0;
        const double step = std::fmod(whole, 4.0);  // stays in view
        sprite->transform()->SetLocalPosition({static_cast<float>(step + drift), 0, 0});
        world()->WakeWithin(whole + 1 - seconds);
    }
};

// The runner on the headless platform: simulated time, devices that keep the books.
class WorldRunnerTest : public ::testing::Test, protected rendertest::StillScene {
  protected:
    WorldRunnerTest() { runner = std::make_unique<engine::WorldRunner>(platform, world, renderer); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform.Advance(0.004);  // the work of a frame
            ASSERT_TRUE(runner->RunFrame());
        }
    }

    std::unique_ptr<engine::WorldRunner> runner;
};

TEST_F(WorldRunnerTest, ScreenFollowsTheDrawableAndFramesShowTheWorld) {
    EXPECT_EQ(world.screen().width(), 640);
    Frames(1);
    EXPECT_EQ(platform.Renderer().FrameCount(), 1);
    EXPECT_EQ(platform.Renderer().LastFrame().TriangleCount(), 2u) << "the sprite's quad";
    platform.Renderer().SetDrawableSize({800, 450});
    Frames(1);
    EXPECT_EQ(world.screen().width(), 800);
    EXPECT_EQ(world.screen().height(), 450);
}

TEST_F(WorldRunnerTest, StillScreenIdlesAndMotionWakesIt) {
    Frames(4);
    EXPECT_TRUE(runner->idle()) << "nothing moved for two frames";
    const int drawn = platform.Renderer().FrameCount();
    const double before = platform.Now();
    Frames(5);
    EXPECT_EQ(platform.Renderer().FrameCount(), drawn) << "idle frames draw nothing";
    EXPECT_GE(platform.Now() - before, 5 * 1.0) << "each waited for events up to its timeout";

    // An event wakes the loop and its frame is drawn.
    platform.Push(engine::PointerEvent{
        engine::PointerAction::Move, engine::PointerButton::Left, {10, 10}, {}, false});
    Frames(1);
    EXPECT_EQ(platform.Renderer().FrameCount(), drawn + 1);

    // A tween is motion: the loop stops idling and draws every frame until it ends. Started
    // by input after a long wait, it does not jump by the waited time.
    Frames(3);
    platform.Push(engine::KeyEvent{engine::Key::Space, true, false, {}});
    engine::DOLocalMoveX(*sprite->transform(), 1, 0.2f);
    Frames(1);
    EXPECT_LT(sprite->transform()->localPosition().x, 0.2f);
    EXPECT_FALSE(runner->idle());
    const int moving = platform.Renderer().FrameCount();
    Frames(10);
    EXPECT_EQ(platform.Renderer().FrameCount(), moving + 10);
    Frames(60);
    EXPECT_TRUE(runner->idle());
}

TEST_F(WorldRunnerTest, IdleWaitsPassTheirWholeTimeToTheWorldButStallsStayCut) {
    auto* clock = world.CreateGameObject("Clock")->AddComponent<Stopwatch>();
    Frames(4);
    ASSERT_TRUE(runner->idle());
    const double start = platform.Now();
    const double counted = clock->seconds;
    const int waits = platform.WaitCount();
    while (platform.Now() - start < 10)
        Frames(1);
    const double real = platform.Now() - start;
    EXPECT_GE(platform.WaitCount() - waits, 9) << "the runner idled all along";
    EXPECT_NEAR(clock->seconds - counted, real, real * 0.01)
        << "each wait is longer than the world's cap on a frame's time";

    // A machine suspended during a wait: the stall beyond the wait is cut as any stall is.
    const double before = clock->seconds;
    platform.Advance(600);
    Frames(1);
    EXPECT_LE(clock->seconds - before, 1.0 + world.time().maximumDeltaTime() + 0.01);
    EXPECT_GE(clock->seconds - before, 1.0);
}

// A device that lost its pictures (a browser's restored context) shows nothing of the still
// frame: the idle runner draws it again, with the pictures uploaded anew, and idles on.
TEST_F(WorldRunnerTest, AStillFrameIsDrawnAgainAfterTheDeviceLostItsPictures) {
    Frames(4);
    ASSERT_TRUE(runner->idle());
    const int drawn = platform.Renderer().FrameCount();
    platform.Renderer().LoseContents();
    Frames(1);
    EXPECT_EQ(platform.Renderer().FrameCount(), drawn + 1);
    Frames(4);
    EXPECT_TRUE(runner->idle()) << "then still again";
    const int settled = platform.Renderer().FrameCount();
    Frames(3);
    EXPECT_EQ(platform.Renderer().FrameCount(), settled);
}

TEST(WorldRunnerWakeTest, AStillScreenSleepsUntilInputOrTheNextChangeDue) {
    rendertest::StillScene scene;
    engine::WorldRunner::Options options;
    options.idleWakeSeconds = 60;
    engine::WorldRunner runner(scene.platform, scene.world, scene.renderer, options);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            scene.platform.Advance(0.004);
            ASSERT_TRUE(runner.RunFrame());
        }
    };
    frames(4);
    ASSERT_TRUE(runner.idle());
    double before = scene.platform.Now();
    frames(1);
    EXPECT_GE(scene.platform.Now() - before, 60.0) << "nothing due: only input ends the sleep";

    auto* hand = scene.world.CreateGameObject("Hand")->AddComponent<SecondsHand>();
    hand->sprite = scene.sprite;
    frames(4);
    ASSERT_TRUE(runner.idle());
    const int drawn = scene.platform.Renderer().FrameCount();
    before = scene.platform.Now();
    while (scene.platform.Now() - before < 5) {
        frames(1);
        EXPECT_TRUE(runner.idle()) << "a change that was due leaves the loop asleep";
        EXPECT_EQ(scene.sprite->transform()->localPosition().x,
                  std::fmod(std::floor(hand->seconds), 4.0))
            << "woken on time for each second";
    }
    EXPECT_NEAR(scene.platform.Renderer().FrameCount() - drawn, 5, 1)
        << "one picture drawn for each second";
}

TEST(WorldRunnerWakeTest, AChangeThatGoesOnAfterATimedWakeWakesTheLoop) {
    rendertest::StillScene scene;
    engine::WorldRunner runner(scene.platform, scene.world, scene.renderer);
    auto* hand = scene.world.CreateGameObject("Hand")->AddComponent<SecondsHand>();
    hand->sprite = scene.sprite;
    hand->driftFrom = 2.0;
    while (hand->seconds < 2.0) {
        scene.platform.Advance(0.004);
        ASSERT_TRUE(runner.RunFrame());
    }
    const int drawn = scene.platform.Renderer().FrameCount();
    for (int i = 0; i < 10; ++i) {
        scene.platform.Advance(0.004);
        ASSERT_TRUE(runner.RunFrame());
    }
    EXPECT_FALSE(runner.idle());
    EXPECT_GE(scene.platform.Renderer().FrameCount() - drawn, 8) << "drawn as it moves";
}

TEST_F(WorldRunnerTest, QuitEndsTheLoop) {
    Frames(1);
    world.RequestQuit();
    EXPECT_FALSE(runner->RunFrame());
}

}  // namespace
