/*
 * Checks a looping scale pulse that runs while its component is on and leaves the selector at a
 * fixed rest scale when it is off. The fixture builds one object with a ring as its child and
 * gives the component its own curve. Each test then steps the world in quarter seconds and
 * compares the ring's scale with a value worked out from the same curve.
 */
#include <vector>

#include "UiTestSupport.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/TransformTweens.h"
#include "ui/SelectorBounce.h"

namespace {

using uitest::Lerp;
using uitest::UiFixture;

constexpr float kStep = 0.25f;

class SelectorBounceTest : public UiFixture {
  protected:
    SelectorBounceTest() {
        // The curve rises from 0 to 1 at its middle and falls back to 0, so one pulse ends at the
        // scale it began with.
        curve = engine::AnimationCurve(std::vector<engine::Vector2>{{0, 0}, {0.5f, 1}, {1, 0}});
        // The batch holds back the component's first step until the constructor ends. By then the
        // selector, its scale of 0.5 and the curve are in place.
        engine::World::CreationBatch batch(*world);
        object = world->CreateGameObject("Selector");
        selector = world->CreateGameObject("Ring", object)->transform();
        selector->SetLocalScale({0.5f, 0.5f, 0.5f});
        bounce = object->AddComponent<SelectorBounce>();
        bounce->selector = selector;
        bounce->bounceCurve = curve;
    }
    // The pulse's scale `t` seconds into it, from scale `from`.
    float Expected(float from, float t) const {
        // A pulse lasts 2 s and then wraps. From 0.5, t = 1 gives the curve's peak and scale 1,
        // while t = 2 wraps to 0 and gives 0.5 again.
        return Lerp(from, 1, curve.Evaluate(std::fmod(t, 2.0f) / 2.0f));
    }

    engine::AnimationCurve curve;
    engine::GameObject* object = nullptr;
    engine::Transform* selector = nullptr;
    SelectorBounce* bounce = nullptr;
};

TEST_F(SelectorBounceTest, PulsesWhileOnAndRestsAtPointEightFiveWhenOff) {
    for (int k = 1; k <= 10; ++k) {  // 2.5 s: into the second pulse, from the first start
        Frames(1, kStep);
        EXPECT_NEAR(selector->localScale().x, Expected(0.5f, k * kStep), 1e-4f) << k;
        EXPECT_NEAR(selector->localScale().y, selector->localScale().x, 1e-6f);
    }
    // Other tweens of the selector stop too.
    engine::Tween drift = engine::DOLocalMove(*selector, {3, 0, 0}, 10);
    object->SetActive(false);
    EXPECT_FALSE(drift.IsActive());
    EXPECT_FALSE(drift.IsComplete());
    EXPECT_FLOAT_EQ(selector->localScale().x, 0.85f);
    Frames(8, kStep);
    EXPECT_FLOAT_EQ(selector->localScale().x, 0.85f);

    object->SetActive(true);
    for (int k = 1; k <= 4; ++k) {
        Frames(1, kStep);
        // The new pulse starts from the rest scale 0.85, not from the 0.5 of the first run.
        EXPECT_NEAR(selector->localScale().x, Expected(0.85f, k * kStep), 1e-4f) << k;
    }
}

TEST_F(SelectorBounceTest, SwitchingOnlyTheComponentWorksLikeTheObject) {
    Frames(3, kStep);
    bounce->SetEnabled(false);
    EXPECT_FLOAT_EQ(selector->localScale().x, 0.85f);
    Frames(2, kStep);
    EXPECT_FLOAT_EQ(selector->localScale().x, 0.85f);
    bounce->SetEnabled(true);
    Frames(2, kStep);
    EXPECT_NEAR(selector->localScale().x, Expected(0.85f, 2 * kStep), 1e-4f);
}

}  // namespace
