/*
 * Runs tweens on one tile's transform and checks them partway and at the end, then checks how
 * routines wait for a tween and which manager an object's tweens use. A step is 0.1 s, so a 0.4 s
 * tween is halfway after two steps. Linear easing keeps the halfway values easy to work out, while
 * end values are compared exactly because a finished tween must land on its target.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "base/PlatformLog.h"
#include "base/Random.h"
#include "engine/TransformTweens.h"
#include "engine/TweenWait.h"

namespace {

using namespace engine;
using enginetest::Near3;

// Waits for a tween in a routine and notes the frame it resumed in.
class Waiter : public Cloneable<Waiter> {
  public:
    // Stays 0 until the first wait ends, which tells a routine that is still waiting from one that
    // has resumed.
    int resumedAt = 0;
    Routine WaitFor(Tween t) {
        co_await wait::completion(t);
        resumedAt = world()->time().frameCount();
    }
};

using TransformTweensTest = enginetest::OneTileWorld;

TEST_F(TransformTweensTest, MovesScalesAndRotatesInTheObjectsWorld) {
    GameObject* parent = world.CreateGameObject("Area");
    parent->transform()->SetPosition({10, 0, 0});
    tr.SetParent(parent->transform(), false);
    DOMoveX(tr, 12, 0.4f).SetEase(Ease::Linear);
    DOLocalMoveY(tr, -2, 0.4f).SetEase(Ease::Linear);
    DOLocalMoveZ(tr, 5, 0.4f).SetEase(Ease::Linear);
    DOScale(tr, 0.6f, 0.4f).SetEase(Ease::Linear);
    DOScaleX(tr, 2, 0.4f).SetEase(Ease::Linear);  // made later: wins on x, from 0.9
    Step(2);
    EXPECT_THAT(tr.position(), Near3(Vector3(11, -1, 2.5f), 1e-5f));
    // After the first step DOScale has x at 0.9, where DOScaleX takes its start, so halfway x is
    // 0.9 + (2 - 0.9) / 2 = 1.45. y and z follow DOScale alone, from 1 towards 0.6.
    EXPECT_THAT(tr.localScale(), Near3(Vector3(1.45f, 0.8f, 0.8f), 1e-5f));
    Step(2);
    EXPECT_EQ(tr.localPosition(), (Vector3{2, -2, 5}));
    EXPECT_EQ(tr.localScale(), (Vector3{2, 0.6f, 0.6f}));
    EXPECT_EQ(world.tweens().ActiveCount(), 0);

    // A coin spins almost once around its axis and back.
    DOLocalRotate(tr, {0, 0, 359}, 1.0f, RotateMode::Full).SetEase(Ease::Linear);
    Step(5);
    // Full mode goes the long way round, so halfway is 179.5; the short way from 0 to 359 would be
    // at 359.5 here.
    EXPECT_NEAR(tr.localEulerAngles().z, 179.5f, 1e-2f);
    Step(5);
    DOLocalRotate(tr, {0, 0, 0}, 1.0f, RotateMode::Full).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(tr.localEulerAngles().z, 179.5f, 1e-2f);
    Step(5);
    EXPECT_EQ(tr.localRotation(), Quaternion::identity());
}

TEST_F(TransformTweensTest, TheTransformIsTheTarget) {
    Tween move = DOLocalMove(tr, {1, 1, 1}, 1);
    Tween scale = DOPunchScale(tr, {0.2f, 0.2f, 0.2f}, 1);
    EXPECT_EQ(move.Target(), &tr);
    Step(2);
    // Passing true sends the tweens to their end values as they are killed. The count is 2 because
    // both have the transform as their target.
    EXPECT_EQ(world.tweens().Kill(&tr, true), 2);
    EXPECT_EQ(tr.localPosition(), (Vector3{1, 1, 1}));
    EXPECT_EQ(tr.localScale(), Vector3::one());  // a punch ends at rest

    // Destroying the object kills its tweens: their setters never touch it again.
    DOMove(tr, {5, 5, 5}, 1);
    DOShakeRotation(tr, 1, {0, 0, 10});
    Step(1);
    world.DestroyImmediate(tile);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
    Step(3);
}

TEST_F(TransformTweensTest, PunchAndShakeReturnToRest) {
    Random::Seed(5);
    tr.SetLocalPosition({0.25f, 0.5f, -1});
    // Rest means the pose at the start, not zero, so the tile begins away from the origin and from
    // the identity rotation.
    tr.SetLocalRotation(Quaternion::Euler(0, 180, 0));
    DOPunchPosition(tr, {-0.1f, 0, 0}, 0.5f, 20, 1);
    DOShakeRotation(tr, 0.5f, {0, 0, 20});
    Step(2);
    EXPECT_NE(tr.localPosition(), (Vector3{0.25f, 0.5f, -1}));
    Step(3);
    EXPECT_EQ(tr.localPosition(), (Vector3{0.25f, 0.5f, -1}));
    EXPECT_EQ(tr.localRotation(), Quaternion::Euler(0, 180, 0));

    Random::Seed(5);
    DOShakePosition(tr, 0.5f, {1, 1, 0}, 10, 90, true);
    Step(2);
    EXPECT_EQ(tr.localPosition().z, -1.0f);
    Step(3);
    EXPECT_EQ(tr.localPosition(), (Vector3{0.25f, 0.5f, -1}));
}

TEST_F(TransformTweensTest, PathsInWorldAndLocalSpace) {
    GameObject* parent = world.CreateGameObject("Area");
    parent->transform()->SetPosition({0, 10, 0});
    tr.SetParent(parent->transform(), false);
    DOPath(tr, {{-3, 9, -5}, {-1, 10, -5}}, 0.5f).SetEase(Ease::InCubic);
    Step(5);
    EXPECT_EQ(tr.position(), (Vector3{-1, 10, -5}));
    // These points are relative to the parent, so the end is checked with localPosition; the path
    // above was in world space, where the parent's 10 on y is not added.
    DOLocalPath(tr, {{0, 1, 0}, {2, 2, 0}}, 0.5f, {PathType::Linear, 1, true});
    Step(5);
    EXPECT_EQ(tr.localPosition(), (Vector3{2, 2, 0}));
}

TEST_F(TransformTweensTest, RoutinesWaitForACompletion) {
    Waiter* waiter = tile->AddComponent<Waiter>();
    Step(1);
    Tween t = DOScale(tr, 0, 0.3f);
    waiter->StartRoutine(waiter->WaitFor(t));
    Step(3);  // the tween ends in frame 4, after that frame's routine step
    EXPECT_EQ(waiter->resumedAt, 0);
    Step(1);
    EXPECT_EQ(waiter->resumedAt, 5);

    // A killed tween ends the wait too.
    Tween k = DOScale(tr, 1, 10);
    waiter->StartRoutine(waiter->WaitFor(k));
    Step(1);
    // The tween would run for 10 s, so only this kill, made after frame 6, can let the routine
    // resume in frame 7.
    k.Kill();
    Step(1);
    EXPECT_EQ(waiter->resumedAt, 7);
}

TEST_F(TransformTweensTest, ObjectsUseTheirWorldsManager) {
    EXPECT_EQ(TweenManagerOf(tr), &world.tweens());
    Waiter* waiter = tile->AddComponent<Waiter>();
    EXPECT_EQ(TweenManagerOf(*waiter), &world.tweens());
    // Without an object the current manager decides.
    TweenManager other;
    // Declared after the manager it makes current, so it is destroyed first, while that manager
    // still exists.
    TweenManager::CurrentScope scope(other);
    EXPECT_EQ(TweenManagerOf(static_cast<const GameObject*>(nullptr)), &other);
}

}  // namespace

namespace {

using namespace engine;

// Makes a tween of its own in its first step.
class FadeOnStart : public Cloneable<FadeOnStart> {
  public:
    float value = 0;
    void Start() override {
        Tweens::To(
            *this, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.2f)
            .SetEase(Ease::Linear);
    }
};

TEST(WorldTweensTest, TweensMadeInsideAStepJoinTheSteppedWorld) {
    World world;
    auto* fade = world.CreateGameObject("Panel")->AddComponent<FadeOnStart>();
    // Four steps make 0.4 s, enough for Start to run and its 0.2 s tween to finish.
    enginetest::StepFrames(world, 4, 0.1f);
    EXPECT_FLOAT_EQ(fade->value, 1.0f);
    EXPECT_EQ(TweenManager::Current(), nullptr) << "the current manager must not outlive a step";
}

}  // namespace
