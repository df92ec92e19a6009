/*
 * Drives FrameLoop over a simulated platform and checks its pacing, idling and shutdown. A frame
 * takes in events, updates and then may draw; the fixture's callbacks record each of these. Time
 * passes only through simulated work, sleeps and waits, so frame lengths can be compared almost
 * exactly. The tests cover free running, vsync, waiting for events, a minimised window and
 * quitting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/headless/HeadlessPlatform.h"

namespace {

using engine::FrameLoop;
using engine::HeadlessPlatform;

// A loop over the headless platform whose frames take `workSeconds` of simulated time.
struct LoopFixture {
    // The loop refers to this platform and its callbacks capture this fixture, so the platform
    // must be declared before the loop and the fixture must stay where it was built.
    HeadlessPlatform platform;
    std::vector<double> steps;
    std::vector<engine::PlatformEvent> seen;
    double workSeconds = 0.002;
    int renders = 0;
    std::function<void()> onUpdate;
    FrameLoop loop{platform,
                   {[this](const engine::PlatformEvent& e) { seen.push_back(e); },
                    [this](double dt) {
                        steps.push_back(dt);
                        if (onUpdate) onUpdate();
                    },
                    [this](engine::RenderList& list) {
                        ++renders;
                        list.PushRect({0, 0, 1, 1}, {});
                        // Work is simulated while drawing, so a frame that is not drawn costs no
                        // work time.
                        platform.Advance(workSeconds);
                    }}};
};

TEST(FrameLoopTest, WithoutVsyncFramesAreSpacedToTheTargetRate) {
    LoopFixture f;
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(f.loop.RunFrame());
    ASSERT_EQ(f.steps.size(), 11u);
    EXPECT_DOUBLE_EQ(f.steps[0], 0.0) << "the first frame has no time before it";
    for (std::size_t i = 1; i < f.steps.size(); ++i)
        EXPECT_NEAR(f.steps[i], 1.0 / 60, 1e-9);
    // The first frame is paced too: eleven frames of 2 ms work, each filled up to 1/60 s.
    EXPECT_NEAR(f.platform.Now(), 11.0 / 60, 1e-9);
    EXPECT_EQ(f.platform.Renderer().FrameCount(), 11);
    EXPECT_EQ(f.platform.Renderer().LastFrame().TriangleCount(), 2u);
    EXPECT_NEAR(f.loop.LastWorkSeconds(), 0.002, 1e-9);
}

TEST(FrameLoopTest, VsyncThatHoldsFramesBackIsNotSleptOnTopOf) {
    struct Case {
        double work;  // a present waiting for the display shows up as work
        bool expectSleep;
    };
    // A frame at 60 Hz lasts about 16.7 ms. Work of 9 ms or more is taken as the display already
    // holding frames back; at 2 ms the loop has to sleep itself.
    const Case cases[] = {{0.016, false}, {0.009, false}, {0.002, true}};
    for (const Case& c : cases) {
        LoopFixture f;
        f.platform.SetVsync(true);
        f.workSeconds = c.work;
        for (int i = 0; i < 5; ++i)
            f.loop.RunFrame();
        EXPECT_EQ(f.platform.SleptSeconds() > 0, c.expectSleep) << "work " << c.work;
    }
}

TEST(FrameLoopTest, SlowFramesRestartTheScheduleInsteadOfRacingToCatchUp) {
    LoopFixture f;
    f.workSeconds = 0.1;
    f.loop.RunFrame();
    f.loop.RunFrame();
    f.workSeconds = 0.001;
    f.loop.RunFrame();
    // A step is the time since the previous frame began, so steps[2] holds the length of the
    // second slow frame.
    EXPECT_NEAR(f.steps[2], 0.1, 1e-9);
    f.loop.RunFrame();
    // The third frame had 1 ms of work and was still filled up to 1/60 s, although the two before
    // it were far behind schedule.
    EXPECT_NEAR(f.steps[3], 1.0 / 60, 1e-9) << "a fast frame after slow ones waits its turn";
}

TEST(FrameLoopTest, IdleFramesWaitForEventsAndDrawOnlyWhenSomethingChanged) {
    LoopFixture f;
    f.loop.SetWaitForEvents(true, 0.5);
    f.loop.RunFrame();  // the first frame neither waits nor skips drawing
    EXPECT_EQ(f.platform.WaitCount(), 0);
    EXPECT_EQ(f.renders, 1);

    // Woken by the timeout: time is passed on (timers run), the screen stays as it is.
    const double before = f.platform.Now();
    f.loop.RunFrame();
    EXPECT_EQ(f.platform.WaitCount(), 1);
    EXPECT_NEAR(f.platform.Now() - before, 0.5, 1e-9) << "no pacing sleep for a frame not drawn";
    // The step is measured after the wait: 1/60 s from the first, paced frame plus the 0.5 s
    // timeout.
    EXPECT_NEAR(f.steps.back(), 0.5 + 1.0 / 60, 1e-9);
    EXPECT_EQ(f.renders, 1);
    EXPECT_FALSE(f.loop.LastFrameDrawn());

    // An event ends the wait at once and is drawn.
    f.platform.Push(engine::KeyEvent{engine::Key::Space});
    const double beforeEvent = f.platform.Now();
    f.loop.RunFrame();
    // The queued event takes no waiting time, so only the pacing of the drawn frame remains.
    EXPECT_NEAR(f.platform.Now() - beforeEvent, 1.0 / 60, 1e-9);
    ASSERT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(f.renders, 2);

    // A redraw request draws the next idle frame.
    f.loop.RequestRedraw();
    f.loop.RunFrame();
    EXPECT_EQ(f.renders, 3);
    // The request was used up by the frame before, so this one is not drawn.
    f.loop.RunFrame();
    EXPECT_EQ(f.renders, 3);
}

TEST(FrameLoopTest, AnIdleUpdateThatStartsSomethingMovingIsDrawn) {
    LoopFixture f;
    f.loop.SetWaitForEvents(true);
    f.loop.RunFrame();
    // The loop has to decide about drawing after the update. Deciding before it would leave out
    // the first frame of the movement.
    f.onUpdate = [&f] { f.loop.SetWaitForEvents(false); };
    f.loop.RunFrame();  // woken by the timeout, but now moving
    EXPECT_EQ(f.platform.WaitCount(), 1);
    EXPECT_EQ(f.renders, 2);
    f.loop.RunFrame();
    EXPECT_EQ(f.platform.WaitCount(), 1) << "no more waiting";
}

TEST(FrameLoopTest, AMinimisedWindowIdlesWithoutDrawingUntilRestored) {
    LoopFixture f;
    f.loop.RunFrame();
    f.platform.Push(engine::WindowEvent{engine::WindowEventKind::Paused});
    f.loop.RunFrame();
    EXPECT_TRUE(f.loop.Minimised());
    f.loop.RunFrame();
    f.loop.RunFrame();
    // The frame that received Paused did not wait, because the window was not yet minimised when
    // it began. The two after it did.
    EXPECT_EQ(f.platform.WaitCount(), 2);
    // With no events, a minimised frame lasts the whole 0.25 s wait.
    EXPECT_NEAR(f.steps.back(), 0.25, 1e-9);
    EXPECT_EQ(f.renders, 1) << "nobody sees a minimised window";
    f.platform.Push(engine::WindowEvent{engine::WindowEventKind::Resumed});
    // This frame begins minimised, so it makes the third wait, which the queued event ends. The
    // frame after it polls, and the count stays at 3.
    f.loop.RunFrame();
    EXPECT_FALSE(f.loop.Minimised());
    EXPECT_EQ(f.renders, 2);
    f.loop.RunFrame();
    EXPECT_EQ(f.platform.WaitCount(), 3) << "polling again after the restore";
}

TEST(FrameLoopTest, QuitIsPassedOnAndEndsTheLoopBeforeUpdating) {
    LoopFixture f;
    f.loop.RunFrame();
    f.platform.Push(engine::KeyEvent{engine::Key::A});
    f.platform.Push(engine::QuitEvent{});
    EXPECT_FALSE(f.loop.RunFrame());
    // Both queued events reach the callback, but the frame stops there: no second update and no
    // second drawing. Later calls to RunFrame keep returning false.
    EXPECT_EQ(f.seen.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<engine::QuitEvent>(f.seen.back()));
    EXPECT_EQ(f.steps.size(), 1u);
    EXPECT_EQ(f.renders, 1);
    EXPECT_FALSE(f.loop.RunFrame());

    LoopFixture g;
    // A quit requested before Run is kept, so not even one frame is drawn.
    g.loop.RequestQuit();
    g.loop.Run();  // returns at once
    EXPECT_EQ(g.renders, 0);
}

}  // namespace
