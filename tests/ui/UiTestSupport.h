/*
 * Gives the interface tests a fresh world for each test, a way to step it frame by frame, a
 * minimal layout rectangle and small comparison helpers. Tests derive from the fixture, build
 * objects in its world and let time pass only through Frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/LayoutRect.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace uitest {

inline constexpr float kFrame = 0.1f;

// A layout rectangle as the panel motions see it.
class TestRect final : public engine::Cloneable<TestRect>, public engine::LayoutRect {
  public:
    engine::Vector2 position;
    engine::Vector2 extent{200, 80};

    engine::Vector2 anchoredPosition() const override { return position; }
    void SetAnchoredPosition(engine::Vector2 p) override { position = p; }
    engine::Vector2 size() const override { return extent; }
    void SetSize(engine::Vector2 s) override { extent = s; }
};

class UiFixture : public ::testing::Test {
  protected:
    // The world exists before the constructors of derived fixtures run, so they can already create
    // objects in it.
    UiFixture() : world(std::make_unique<engine::World>()) {}
    ~UiFixture() override { world.reset(); }

    void Frames(int count, float frame = kFrame) {
        for (int k = 0; k < count; ++k)
            world->Step(frame);
    }

    std::unique_ptr<engine::World> world;
};

// The result is not limited to the range from a to b. Elastic eases need this, as they give t
// above 1 or below 0.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace uitest

// Both arguments are copied first, so each is evaluated once, and the loop makes the macro a
// single statement.
#define EXPECT_VEC3_NEAR(actual, expected, tolerance) \
    do {                                              \
        const engine::Vector3 a_ = (actual);          \
        const engine::Vector3 e_ = (expected);        \
        EXPECT_NEAR(a_.x, e_.x, tolerance);           \
        EXPECT_NEAR(a_.y, e_.y, tolerance);           \
        EXPECT_NEAR(a_.z, e_.z, tolerance);           \
    } while (false)
