/*
 * Steps particle systems and a tile's animator through set amounts of time and checks their state
 * at chosen moments. The particle tests start from the settings in AddParticles, then cover
 * emission, the ways of ending it, bursts and the quads drawn. The animator tests build a small
 * tile hierarchy, set triggers by name and step the world, since a trigger takes effect in a step
 * and not when it is set.
 */
#include "RenderTestSupport.h"

#include "base/PlatformLog.h"
#include "base/Random.h"
#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

class EffectsTest : public rendertest::RenderFixture {
  protected:
    // At 50 particles a second, each living 0.5 s, a playing system levels off at about 25 living
    // particles.
    ParticleSystem* AddParticles() {
        auto* ps = world().CreateGameObject("Particles")->AddComponent<ParticleSystem>();
        ps->emissionRate = 50;
        ps->startLifetime = 0.5f;
        ps->startSpeed = 2;
        ps->shapeRadius = 1;
        return ps;
    }
};

TEST_F(EffectsTest, ParticlesEmitMoveAndDieDeterministically) {
    auto run = [this](std::uint32_t seed) {
        // The generator is shared, so it is seeded again before each run; otherwise a run would
        // continue the sequence where the last one stopped.
        engine::Random::Seed(seed);
        ParticleSystem* ps = AddParticles();
        ps->Play();
        harness.StepFrames(30);  // half a second
        std::vector<Vector3> positions;
        for (const auto& p : ps->particles())
            positions.push_back(p.position);
        // Removes the system before the next run, or it would go on emitting and draw from the
        // same random sequence.
        world().DestroyImmediate(ps->gameObject());
        return positions;
    };
    const auto first = run(7), again = run(7), other = run(8);
    EXPECT_NEAR(static_cast<float>(first.size()), 25, 2) << "50 a second, each living 0.5 s";
    EXPECT_EQ(first, again) << "the same seed, the same particles";
    EXPECT_NE(first, other);
    for (const Vector3& p : first)
        EXPECT_LE(p.xy().Length(), 1 + 2 * 0.5f + 1e-3f) << "inside the disc plus the flight";
}

TEST_F(EffectsTest, StopAndEmissionSwitchEndTheFlowButNotTheLivingParticles) {
    ParticleSystem* ps = AddParticles();
    ps->Play();
    // Twelve frames are 0.2 s, enough for about 10 particles, none of them near the end of its 0.5
    // s life.
    harness.StepFrames(12);
    const int alive = ps->particleCount();
    // With no particle alive, the checks that follow would pass without showing anything.
    ASSERT_GT(alive, 0);

    ps->SetEmissionEnabled(false);
    // Three more frames would bring two or three new particles if emission went on, and none is
    // old enough to die yet, so a leak would show as a higher count.
    harness.StepFrames(3);
    EXPECT_LE(ps->particleCount(), alive) << "none new while emission is off";
    // Switching emission off is not the same as Stop: the system still counts as playing.
    EXPECT_TRUE(ps->isPlaying());
    ps->SetEmissionEnabled(true);

    ps->Stop();
    EXPECT_TRUE(ps->Animating()) << "the living ones still fly";
    // Longer than the 0.5 s lifetime, so even a particle born just before Stop has died.
    harness.StepSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->Animating());

    // A burst comes out at once when it starts.
    ps->burstCount = 30;
    // With no steady emission, the 30 can come only from the burst, and no frame is stepped
    // between Play and the count.
    ps->emissionRate = 0;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(EffectsTest, ParticlesDrawAsQuadsOfTheirPictureAndColour) {
    AddCamera();
    const int page = AddFrame("particles", 0, 8, 8);
    ParticleSystem* ps = AddParticles();
    // Rate, speed and radius are zero so that the three quads come from Emit alone and stay at the
    // centre of the picture.
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    // At 100 pixels a unit, half the diagonal is 100 * sqrt(2) / 2 = 70.71 pixels, whatever the
    // rotation.
    ps->startSize = 1;
    ps->startColor = {1, 0, 0, 1};
    ps->Emit(3);
    const auto quads = rendertest::QuadsWith(Render(), TextureOf(page));
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].blend, engine::BlendMode::Additive);
    EXPECT_EQ(quads[0].v[0].color, (engine::Color32{255, 0, 0, 255}));
    // One unit across, turned by its own rotation: the corners lie 70.7 px from the centre.
    EXPECT_NEAR((quads[0].v[0].position - engine::Vector2{500, 500}).Length(), 70.71f, 0.05f);
}

// A tile with a lock picture and the lock clips, as tile templates have them.
class AnimatorTest : public rendertest::RenderFixture {
  protected:
    void SetUp() override {
        engine::GameObject* tile = world().CreateGameObject("Tile");
        engine::GameObject* lockObject = world().CreateGameObject("Lock", tile);
        lock = lockObject->AddComponent<engine::Sprite>();
        // Starts hidden, so that seeing it active later proves the ShowLock clip switched it on.
        lockObject->SetActive(false);
        shackle = world().CreateGameObject("Shackle", lockObject)->AddComponent<engine::Sprite>();
        engine::GameObject* holder = world().CreateGameObject("Decoration", tile);
        rock = world().CreateGameObject("Rock", holder)->transform();
        animator = tile->AddComponent<engine::Animator>();
        // The paths run from the animator's own object, the tile, and must match the names and
        // nesting created above.
        animator->clips = engine::MakeTileLockClips("Lock", "Decoration/Rock", "Lock/Shackle");
    }

    engine::Sprite* lock = nullptr;
    engine::Sprite* shackle = nullptr;
    engine::Transform* rock = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, LockTriggersShowAndHideTheLock) {
    animator->SetTrigger("ShowLock");
    harness.Step();
    EXPECT_TRUE(lock->gameObject()->activeSelf());
    EXPECT_LT(lock->transform()->localScale().x, 0.5f) << "it pops in from small";
    harness.StepSeconds(0.5f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(lock->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(lock->color.a, 1);

    EXPECT_FLOAT_EQ(shackle->color.a, 1);
    EXPECT_FLOAT_EQ(shackle->transform()->localPosition().y, 0) << "closed";

    animator->SetTrigger("HideLock");
    // Stops part way through the clip, where the lock is fading but still active; it is switched
    // off only by the time 0.5 s have passed.
    harness.StepSeconds(0.2f);
    EXPECT_TRUE(lock->gameObject()->activeSelf());
    EXPECT_LT(lock->color.a, 1);
    EXPECT_GT(shackle->transform()->localPosition().y, 0.09f) << "the shackle springs open";
    EXPECT_LT(shackle->color.a, 1);
    harness.StepSeconds(0.3f);
    EXPECT_FALSE(lock->gameObject()->activeSelf());

    // Shown again, the lock is closed.
    animator->SetTrigger("ShowLock");
    // The HideLock clip moved and faded the shackle, so showing the lock has to reset both values.
    harness.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(shackle->transform()->localPosition().y, 0);
    EXPECT_FLOAT_EQ(shackle->color.a, 1);
}

TEST_F(AnimatorTest, TriggersWaitWhileSwitchedOffAndSpeedScalesTime) {
    animator->SetEnabled(false);
    animator->SetTrigger("Unlocking");
    harness.StepFrames(5);
    EXPECT_EQ(animator->currentClip(), "");
    EXPECT_TRUE(animator->HasPendingTrigger("Unlocking"));
    animator->SetEnabled(true);
    // The waiting trigger starts its clip in the first step after enabling, and that step's time
    // already counts: the clip stands at 0.1 s, not 0.
    harness.Step(0.1f);
    EXPECT_EQ(animator->currentClip(), "Unlocking");
    EXPECT_NEAR(animator->clipTime(), 0.1f, 1e-4f);

    animator->speed = 0;
    harness.Step(0.5f);
    EXPECT_NEAR(animator->clipTime(), 0.1f, 1e-4f) << "speed 0 holds the clip";
    animator->speed = 10;
    // Clip time advances by the step times the speed: 0.1 + 0.1 * 10 = 1.1. The next step reaches
    // 2.1, which wraps to 2.1 - 1.6 = 0.5.
    harness.Step(0.1f);
    EXPECT_NEAR(animator->clipTime(), 1.1f, 1e-4f);
    harness.Step(0.1f);
    EXPECT_NEAR(animator->clipTime(), 0.5f, 1e-4f) << "the loop wraps at 1.6 s";
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_NE(rock->localScale().x, 1.0f) << "the decoration rocks";

    engine::ScopedLogCapture log;
    animator->SetTrigger("NoSuchClip");
    harness.Step();
    EXPECT_TRUE(log.Contains("no clip for trigger \"NoSuchClip\""));
    // A trigger without a clip is logged and otherwise ignored, so the running clip carries on.
    EXPECT_EQ(animator->currentClip(), "Unlocking");
}

}  // namespace
