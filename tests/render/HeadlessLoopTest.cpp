/*
 * Runs the headless loop over a still scene and compares three counts: frames run, time passed and
 * pictures drawn. They can differ, since an idle or paused program goes on counting frames and
 * time without drawing. A Stopwatch component in the world measures the time that components get
 * to see.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/headless/HeadlessLoop.h"

namespace {

using rendertest::Stopwatch;

TEST(HeadlessLoopFramesTest, FixedFramesGiveEveryFrameItsTimeAndEachFrameIsDrawn) {
    struct Case {
        bool idle;
        int expectDrawn;  // a still scene idles after two still frames and draws no more
    };
    for (const Case c : {Case{false, 600}, Case{true, 3}}) {
        SCOPED_TRACE(c.idle ? "idle" : "not idle");
        // Built anew for each case, so that clock, frame and draw counts start from zero.
        rendertest::StillScene scene;
        auto* watch = scene.world.CreateGameObject("Clock")->AddComponent<Stopwatch>();
        engine::HeadlessPlatform& p = scene.platform;
        engine::HeadlessLoop loop(p, scene.world, scene.renderer, {c.idle});
        EXPECT_EQ(loop.Run(600), 600);
        // At 60 frames a second, 600 frames make the 10 s checked below.
        EXPECT_EQ(loop.frames(), 600);
        EXPECT_EQ(scene.world.time().frameCount(), 600);
        EXPECT_NEAR(watch->seconds, 10.0, 1e-4) << "the first frame counts as well";
        EXPECT_NEAR(p.Now(), 10.0, 1e-9) << "no waits or pacing sleeps on top";
        EXPECT_EQ(p.Renderer().FrameCount(), c.expectDrawn);
    }
}

// The loop `mahjong --headless` and the scene harness run on, over a still scene.
class HeadlessLoopTest : public ::testing::Test, protected rendertest::StillScene {
  protected:
    HeadlessLoopTest() { clock = world.CreateGameObject("Clock")->AddComponent<Stopwatch>(); }

    Stopwatch* clock = nullptr;
};

TEST_F(HeadlessLoopTest, RunStopsWhenTheHookSaysSoOrTheWorldQuits) {
    engine::HeadlessLoop loop(platform, world, renderer);
    std::vector<int> seen;
    // A frame count of 0 sets no limit here; the hook ends the run by returning false after frame
    // 3.
    EXPECT_EQ(loop.Run(0, 0.05,
                       [&](int frame) {
                           seen.push_back(frame);
                           return frame < 3;
                       }),
              3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_NEAR(clock->seconds, 0.15, 1e-6) << "frames of the length asked for";
    EXPECT_EQ(platform.Renderer().LastFrame().TriangleCount(), 2u) << "the sprite, drawn";

    // Frames are counted across runs: three have passed, so the next run covers frames 4 and 5 and
    // returns 2.
    clock->quitInFrame = 5;
    EXPECT_EQ(loop.Run(100), 2) << "the frame that asks to quit still runs";
    // After the quit, Step returns false and runs no further frame, so the count stays at 5.
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(loop.frames(), 5);
}

TEST_F(HeadlessLoopTest, EventsArriveThroughTheBridgeInTheNextFrame) {
    engine::HeadlessLoop loop(platform, world, renderer);
    loop.Step();
    // The y flips within a screen 360 high: 360 - 60 = 300.
    platform.Push(engine::TouchEvent{7, engine::TouchEventPhase::Began, {100, 60}, {}, 1});
    platform.Push(engine::WindowEvent{engine::WindowEventKind::Paused});
    loop.Step();
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).fingerId, 0) << "fingers numbered as phones do";
    EXPECT_EQ(world.input().GetTouch(0).position, (engine::Vector2{100, 300})) << "bottom-left";
    // A paused (minimised) program draws nothing, and its frames still last what they are given.
    const int drawn = platform.Renderer().FrameCount();
    const double before = clock->seconds;
    loop.Run(30);
    EXPECT_EQ(platform.Renderer().FrameCount(), drawn);
    EXPECT_NEAR(clock->seconds - before, 0.5, 1e-5);
}

}  // namespace
