#include "engine/TweenPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::PathType;
using engine::TweenPath;
using engine::Vector3;

const std::vector<Vector3> kPoints = {{0, 0, 0}, {3, 1, -5}, {4, 0, -5}, {1, -2, 2}};

TEST(TweenPathTest, CatmullRomPassesThroughEveryPoint) {
    const TweenPath path(kPoints, PathType::CatmullRom, 10);
    ASSERT_EQ(path.Samples().size(), 31u);
    for (std::size_t i = 0; i < kPoints.size(); ++i)
        EXPECT_EQ(path.Samples()[i * 10], kPoints[i]);
    EXPECT_EQ(path.Evaluate(0), kPoints.front());
    EXPECT_EQ(path.Evaluate(1), kPoints.back());

    // Walking the path finely comes within a hair of every waypoint.
    for (const Vector3& p : kPoints) {
        float nearest = 1e9f;
        for (int i = 0; i <= 4000; ++i) {
            nearest = std::min(nearest, Vector3::Distance(path.Evaluate(i / 4000.0f), p));
        }
        EXPECT_LT(nearest, 0.01f);
    }
}

TEST(TweenPathTest, CatmullRomFormula) {
    const Vector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 1, 0}, p3{3, 3, 0};
    EXPECT_EQ(TweenPath::CatmullRom(p0, p1, p2, p3, 0), p1);
    const Vector3 mid = TweenPath::CatmullRom(p0, p1, p2, p3, 0.5f);
    // 0.5 * (2p1 + (p2 - p0)/2 + (2p0 - 5p1 + 4p2 - p3)/4 + (-p0 + 3p1 - 3p2 + p3)/8)
    EXPECT_NEAR(mid.x, 1.5f, 1e-6f);
    EXPECT_NEAR(mid.y, 0.375f, 1e-6f);
}

TEST(TweenPathTest, ConstantSpeedCoversEqualLengthsInEqualTimes) {
    // A short segment followed by a long one.
    const TweenPath path({{0, 0, 0}, {1, 0, 0}, {10, 0, 0}}, PathType::Linear);
    EXPECT_FLOAT_EQ(path.Length(), 10.0f);
    EXPECT_NEAR(path.Evaluate(0.5f).x, 5.0f, 1e-5f);
    EXPECT_NEAR(path.Evaluate(0.05f).x, 0.5f, 1e-5f);
    // Without it each segment takes half the time.
    EXPECT_NEAR(path.Evaluate(0.5f, false).x, 1.0f, 1e-5f);
    EXPECT_NEAR(path.Evaluate(0.75f, false).x, 5.5f, 1e-5f);

    // On a curve: the distance travelled in each twentieth of the time is the same.
    const TweenPath curve(kPoints, PathType::CatmullRom, 10);
    const float step = curve.Length() / 20;
    for (int i = 0; i < 20; ++i) {
        float travelled = 0;
        for (int j = 0; j < 50; ++j) {
            const float t = (i + j / 50.0f) / 20.0f;
            travelled += Vector3::Distance(curve.Evaluate(t), curve.Evaluate(t + 1 / 1000.0f));
        }
        EXPECT_NEAR(travelled, step, step * 1e-3f);
    }
}

TEST(TweenPathTest, DegeneratePaths) {
    EXPECT_EQ(TweenPath().Evaluate(0.5f), Vector3{});
    const TweenPath one({{1, 2, 3}});
    EXPECT_EQ(one.Evaluate(0.5f), (Vector3{1, 2, 3}));
    // Repeated points (zero-length segments) do not divide by zero.
    const TweenPath repeated({{1, 1, 1}, {1, 1, 1}, {2, 1, 1}}, PathType::Linear);
    EXPECT_NEAR(repeated.Evaluate(0.5f).x, 1.5f, 1e-5f);
    const TweenPath curved({{1, 1, 1}, {1, 1, 1}, {2, 1, 1}});
    EXPECT_TRUE(std::isfinite(curved.Evaluate(0.3f).x));
    EXPECT_EQ(curved.Evaluate(1), (Vector3{2, 1, 1}));
    const TweenPath still({{1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(still.Evaluate(0.5f), (Vector3{1, 1, 1}));
}

}  // namespace
