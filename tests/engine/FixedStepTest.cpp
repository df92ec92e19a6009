/*
 * Checks how the world's clock divides frames into fixed steps of 0.02 s and what it reports
 * meanwhile. Recorder counts the fixed steps, while DeltaProbe reads the clock from inside one.
 * The tests move time only through Step, so the results do not depend on real time.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace {

using enginetest::Recorder;

TEST(FixedStepTest, FrameTimeIsCutIntoFixedStepsAndTheRemainderCarried) {
    engine::World world;
    Recorder* r = world.CreateGameObject("A")->AddComponent<Recorder>();
    world.Step(0.0f);  // Start
    struct Case {
        float frame;
        int steps;  // fixed steps in that frame
    };
    // The rows share one world and run in order, each starting with the time left by the one
    // before. Moving a row changes the counts after it.
    const Case cases[] = {
        {0.05f, 2},   // 0.01 carried
        {0.05f, 3},   // 0.06
        {0.019f, 0},  // 0.019 carried
        {0.001f, 1},  // exactly one step
        {0.02f, 1},
    };
    for (const Case& c : cases) {
        const int before = r->fixedSteps;
        world.Step(c.frame);
        EXPECT_EQ(r->fixedSteps - before, c.steps) << "frame " << c.frame;
    }
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.02f);
}

TEST(FixedStepTest, FixedStepsFollowScaledTimeAndAreCappedAfterAStall) {
    engine::World world;
    Recorder* r = world.CreateGameObject("A")->AddComponent<Recorder>();
    world.Step(0.0f);

    world.time().SetTimeScale(0.0f);
    world.Step(0.1f);
    EXPECT_EQ(r->fixedSteps, 0);
    world.time().SetTimeScale(2.0f);
    world.Step(0.05f);
    // Only this frame counts: 0.05 * 2 = 0.1 s, or five steps. The frame at scale 0 left nothing
    // behind.
    EXPECT_EQ(r->fixedSteps, 5);

    // A ten-second stall counts as one capped frame, not 500 fixed steps.
    world.time().SetTimeScale(1.0f);
    const int before = r->fixedSteps;
    world.Step(10.0f);
    // The frame is capped at 1/3 s, and 0.3333 / 0.02 is 16 whole steps. The unscaled delta still
    // reports the full ten seconds.
    EXPECT_EQ(r->fixedSteps - before, 16);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 10.0f);
}

class DeltaProbe : public engine::Cloneable<DeltaProbe> {
  public:
    // Starts at -1 so that a probe that was never called fails the check.
    float fixedDelta = -1;
    bool inFixed = false;

  protected:
    void FixedUpdate() override {
        fixedDelta = world()->time().deltaTime();
        inFixed = world()->time().inFixedTimeStep();
    }
};

TEST(FixedStepTest, ClockValuesOfAFrame) {
    engine::World world;
    auto* probe = world.CreateGameObject("P")->AddComponent<DeltaProbe>();
    const engine::Time& t = world.time();
    EXPECT_EQ(t.frameCount(), 0);
    EXPECT_EQ(t.targetFrameRate(), 60);

    world.time().SetTimeScale(0.5f);
    enginetest::StepFrames(world, 3, 0.1f);
    EXPECT_EQ(t.frameCount(), 3);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(t.smoothDeltaTime(), 0.05f);
    // Three frames of 0.1 s at half speed: 0.15 s scaled, 0.3 s unscaled.
    EXPECT_NEAR(t.time(), 0.15f, 1e-6f);
    EXPECT_NEAR(t.unscaledTime(), 0.3f, 1e-6f);
    EXPECT_NEAR(t.realtimeSinceStartup(), 0.3f, 1e-6f);
    // Inside a fixed step the frame time is the fixed step.
    EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);
    EXPECT_TRUE(probe->inFixed);
    EXPECT_FALSE(t.inFixedTimeStep());

    // A negative time scale stops time rather than running it backwards.
    world.time().SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(t.timeScale(), 0.0f);
}

}  // namespace
