#include "engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Vector2;

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldOutside) {
    // Flat keys at 0 and 1: the cubic is smoothstep, 3s^2 - 2s^3.
    const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(c.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(c.Evaluate(2.0f), 1.0f);

    // Tangents scale with the segment length: a key pair 2 s apart with slopes of 1 is a line.
    const AnimationCurve line(std::vector<Keyframe>{{1, 10, 1, 1}, {3, 12, 1, 1}});
    EXPECT_NEAR(line.Evaluate(1.5f), 10.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2.6f), 11.6f, 1e-5f);
}

TEST(AnimationCurveTest, KeysAreSortedAndHitExactly) {
    AnimationCurve c(std::vector<Keyframe>{{1, 0.3f, 0, 0}, {0, 0.1f, 5, 5}, {0.5f, 0.7f, -2, 3}});
    c.AddKey({0.75f, 0.9f, 0, 0});
    ASSERT_EQ(c.Keys().size(), 4u);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_EQ(c.Keys()[2].time, 0.75f);
    EXPECT_EQ(c.Evaluate(0.0f), 0.1f);
    EXPECT_EQ(c.Evaluate(0.5f), 0.7f);
    EXPECT_EQ(c.Evaluate(0.75f), 0.9f);
    EXPECT_EQ(c.Evaluate(1.0f), 0.3f);
}

TEST(AnimationCurveTest, PointsGetSmoothTangents) {
    // A hump that returns to its start, as the scene curves do.
    const AnimationCurve hump(std::vector<Vector2>{{0, 0}, {0.5f, 1}, {1, 0}});
    EXPECT_EQ(hump.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(hump.Evaluate(1.0f), 0.0f);
    EXPECT_EQ(hump.Keys()[1].inTangent, 0.0f);   // neighbours at equal height
    EXPECT_EQ(hump.Keys()[0].outTangent, 2.0f);  // towards the one neighbour
    EXPECT_NEAR(hump.Evaluate(0.25f), hump.Evaluate(0.75f), 1e-6f);
    EXPECT_GT(hump.Evaluate(0.25f), 0.5f);

    // Two points make a straight line; so does Linear.
    const AnimationCurve two(std::vector<Vector2>{{0, 0}, {1, 1}});
    EXPECT_NEAR(two.Evaluate(0.3f), 0.3f, 1e-6f);
    EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 0).Evaluate(1), 1.5f, 1e-6f);
}

TEST(AnimationCurveTest, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    const AnimationCurve one(std::vector<Keyframe>{{0.2f, 4, 0, 0}});
    EXPECT_EQ(one.Evaluate(0.0f), 4.0f);
    EXPECT_EQ(one.Evaluate(1.0f), 4.0f);
    // An infinite tangent holds the value until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step(std::vector<Keyframe>{{0, 1, 0, inf}, {1, 5, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

}  // namespace
