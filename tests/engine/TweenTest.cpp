/*
 * Drives tweens through a TweenManager with hand-chosen frame times and checks the values,
 * callbacks and handle states that result. A factory in Tweens registers a tween with the manager
 * and returns a Tween handle; nothing moves until Update is called with the scaled and the
 * unscaled frame time. Getters, setters and callbacks capture the test's locals by reference, so
 * those locals must still exist when an update, a completion or a kill runs them. Values in
 * mid-flight are compared with a tolerance, while end values are mostly compared exactly, because
 * a finished tween must land on its end without rounding error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "base/Random.h"
#include "engine/TweenManager.h"
#include "engine/Tweens.h"

namespace {

using namespace engine;

// Angle in degrees between two rotations (atan2 stays precise for tiny angles, acos does not).
float AngleBetween(Quaternion a, Quaternion b) {
    // The rotation that leads from a to b; its angle is the angle between the two.
    const Quaternion d = a.Inverse() * b;
    // For a unit quaternion the vector part has length sin(angle / 2) and w is cos(angle / 2).
    const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // q and -q are the same rotation, so the sign of w is dropped and the result stays within 0 to
    // 180. For a quarter turn both v and |w| are 0.7071, atan2 gives 45 degrees and doubling gives
    // 90.
    return 2.0f * std::atan2(v, std::fabs(d.w)) * kRad2Deg;
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty
// manager.
class TweenTest : public ::testing::Test {
  protected:
    // Passes the same dt as scaled and unscaled time, so real-time tweens advance like the others
    // here. Tests that need the two to differ call Update themselves.
    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            manager.Update(dt, dt);
    }

    // A float property that counts its writes.
    struct Property {
        float value = 0;
        // Counts setter calls even when the value does not change, which tells "not written" apart
        // from "written with the same value".
        int writes = 0;
    };
    // The lambdas keep a reference to p, so the Property must outlive the last update that runs
    // this tween.
    Tween FloatTo(Property& p, float end, float duration) {
        return Tweens::To(
            manager, [&p] { return p.value; },
            [&p](float v) {
                p.value = v;
                ++p.writes;
            },
            end, duration);
    }

    TweenManager manager;
};

// Four value types share one duration of 0.3 s, and the step of 0.07 s does not divide it: four
// steps reach 0.28 s, the fifth jumps past the end.
TEST_F(TweenTest, LandsExactlyOnTheEndValueWhenTheLastStepOvershoots) {
    float f = 0.1f;
    int i = 3;
    Vector3 v{0.1f, 0.2f, 0.3f};
    Color c{0.9f, 0.1f, 0.3f, 0.7f};
    Tween tf = Tweens::To(
        manager, [&] { return f; }, [&](float x) { f = x; }, 0.7f, 0.3f);
    Tween ti = Tweens::To(
        manager, [&] { return i; }, [&](int x) { i = x; }, -7, 0.3f);
    Tween tv = Tweens::To(
        manager, [&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{1.3f, -0.7f, 2.9f}, 0.3f);
    // InOutBack leaves the range between start and end on its way, yet the last write must still
    // be exactly the end colour.
    Tween tc = Tweens::To(
                   manager, [&] { return c; }, [&](Color x) { c = x; },
                   Color{0.2f, 0.6f, 0.7f, 0.1f}, 0.3f)
                   .SetEase(Ease::InOutBack);
    Step(4, 0.07f);
    EXPECT_TRUE(tf.IsActive());
    Step(1, 0.07f);  // 0.35 s: past the end
    EXPECT_EQ(f, 0.7f);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(v, (Vector3{1.3f, -0.7f, 2.9f}));
    EXPECT_EQ(c, (Color{0.2f, 0.6f, 0.7f, 0.1f}));
    for (const Tween& t : {tf, ti, tv, tc}) {
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(t.IsComplete());
    }
    // Finished tweens are removed by the end of the update that finishes them.
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, FrameTimesThatAddUpToTheDurationFinishOnTheLastFrame) {
    Property p;
    Tween t = FloatTo(p, 1, 0.3f);
    Step(2);
    EXPECT_TRUE(t.IsActive());
    Step(1);  // 3 x 0.1f is not 0.3f in float, but lands on it
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(p.value, 1.0f);
}

TEST_F(TweenTest, DefaultEasingIsOutQuadAndCanBeChanged) {
    Property a, b;
    FloatTo(a, 10, 1);
    FloatTo(b, 10, 1).SetEase(Ease::Linear);
    Step(5);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, hence 7.5 of 10; the linear tween is at 5.
    EXPECT_NEAR(a.value, 7.5f, 1e-5f);
    EXPECT_NEAR(b.value, 5.0f, 1e-5f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Property p;
    int reads = 0;
    Tween t = Tweens::To(
                  manager,
                  [&] {
                      ++reads;
                      return p.value;
                  },
                  [&](float v) {
                      p.value = v;
                      ++p.writes;
                  },
                  10.0f, 1.0f)
                  .SetDelay(0.25f)
                  .SetEase(Ease::Linear);
    // 0.2 s is still inside the delay of 0.25 s, so neither the getter nor the setter may have
    // run, and Elapsed, which leaves the delay out, stays at 0.
    Step(2);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(p.writes, 0);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    p.value = 4;  // changed while the tween waits
    Step(1);      // 0.3 s: the delay is over and 0.05 s of the tween have run
    EXPECT_EQ(reads, 1);
    // The time left over from the delay is not lost: the tween goes from 4 to 10 and has done 5%
    // of it, giving 4.3.
    EXPECT_NEAR(p.value, 4 + 6 * 0.05f, 1e-5f);
    EXPECT_NEAR(t.Elapsed(), 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(t.Delay(), 0.25f);
}

TEST_F(TweenTest, ZeroDurationSetsTheValueWhenItsDelayEnds) {
    Property p;
    p.value = 1;
    FloatTo(p, 0, 0).SetDelay(0.95f);
    // Nine frames make 0.9 s, just short of the delay; the tenth passes it and causes the single
    // write.
    Step(9);
    EXPECT_EQ(p.value, 1.0f);
    Step(1);
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_EQ(p.writes, 1);

    // Without a delay it is set by the next update.
    Property q;
    // Creating a tween writes nothing, even with a zero duration.
    FloatTo(q, 5, 0);
    EXPECT_EQ(q.writes, 0);
    Step(1);
    EXPECT_EQ(q.value, 5.0f);
}

// One row of the loop table. The samples must be in rising frame order, because the test only
// steps forward from one to the next; final is read only when completes is true.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<int, float>> samples;  // (frames of 0.25 s, value)
    bool completes;
    float final;
};

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    // A loop lasts 1 s, or four frames. Frame 5 is therefore a quarter into the second loop:
    // Restart gives 2.5 and Yoyo, on its way back, 7.5. An even number of Yoyo loops ends on the
    // start value 0, an odd number on 10.
    const LoopCase cases[] = {
        {"restart x2", 2, LoopType::Restart, {{2, 5}, {5, 2.5f}, {7, 7.5f}}, true, 10},
        {"yoyo x2", 2, LoopType::Yoyo, {{2, 5}, {5, 7.5f}, {7, 2.5f}}, true, 0},
        {"yoyo x3", 3, LoopType::Yoyo, {{5, 7.5f}, {9, 2.5f}, {11, 7.5f}}, true, 10},
        {"endless restart", -1, LoopType::Restart, {{5, 2.5f}, {21, 2.5f}, {83, 7.5f}}, false, 0},
        {"endless yoyo", -1, LoopType::Yoyo, {{5, 7.5f}, {9, 2.5f}, {83, 7.5f}}, false, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate manager for each row keeps the endless tweens of one row out of the next.
        TweenManager m;
        float value = 0;
        int completions = 0;
        Tween t = Tweens::To(
                      m, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        int frame = 0;
        for (const auto& [at, expected] : c.samples) {
            for (; frame < at; ++frame)
                m.Update(0.25f, 0.25f);
            EXPECT_NEAR(value, expected, 1e-4f) << "after " << at << " frames";
        }
        // Without an argument Duration is the length of one loop; Duration(true) counts all loops
        // and is infinite for endless ones.
        EXPECT_EQ(t.Duration(), 1.0f);
        if (c.completes) {
            for (; frame < c.loops * 4; ++frame)
                m.Update(0.25f, 0.25f);
            EXPECT_EQ(value, c.final);
            EXPECT_TRUE(t.IsComplete());
            EXPECT_EQ(t.CompletedLoops(), c.loops);
            EXPECT_EQ(t.Duration(true), static_cast<float>(c.loops));
            // Two more loop lengths, to show that OnComplete does not fire again.
            for (int k = 0; k < 8; ++k)
                m.Update(0.25f, 0.25f);
            EXPECT_EQ(completions, 1);
        } else {
            EXPECT_TRUE(t.IsActive());
            // The last sample is frame 83, or 20.75 s: 20 loops are done and the 21st is three
            // quarters through. It is a forward one under Yoyo as well, so both endless rows read
            // 7.5.
            EXPECT_EQ(t.CompletedLoops(), 20);
            EXPECT_EQ(completions, 0);
            EXPECT_TRUE(std::isinf(t.Duration(true)));
        }
    }
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    float f = 2;
    int i = 10;
    Vector3 v{1, 2, 3};
    Tweens::To(
        manager, [&] { return f; }, [&](float x) { f = x; }, -0.5f, 0.2f)
        .SetRelative();
    Tweens::To(
        manager, [&] { return i; }, [&](int x) { i = x; }, 5, 0.2f)
        .SetRelative();
    Tweens::To(
        manager, [&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{0, 0, -1}, 0.2f)
        .SetRelative()
        .SetDelay(0.1f);
    v = {1, 2, 5};  // the offset applies to the value at the start, after the delay
    // 0.3 s covers the longest of the three, a delay of 0.1 s plus 0.2 s of running.
    Step(3);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(i, 15);
    EXPECT_EQ(v, (Vector3{1, 2, 4}));
}

TEST_F(TweenTest, IntegerTweensRound) {
    int strength = 1;
    std::vector<int> written;
    // FromTo is given its start value, so it needs no getter.
    Tweens::FromTo(
        manager, [&](int s) { written.push_back(strength = s); }, 1, 3, 0.05f)
        .SetEase(Ease::Linear);
    for (int k = 0; k < 5; ++k)
        manager.Update(0.01f, 0.01f);
    // At fifths of the duration the exact values are 1.4, 1.8, 2.2, 2.6 and 3, which round to
    // these. Truncation would give 1, 1, 2, 2, 3.
    EXPECT_EQ(written, (std::vector<int>{1, 2, 2, 3, 3}));
    EXPECT_EQ(strength, 3);
}

TEST_F(TweenTest, CallbacksComeInOrder) {
    std::vector<std::string> log;
    float value = 0;
    Tweens::To(
        manager, [&] { return value; },
        [&](float v) {
            value = v;
            log.push_back("set");
        },
        1.0f, 0.2f)
        .SetDelay(0.1f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete " + std::to_string(value)); });
    // The first step uses up the delay exactly and already starts the tween, writing at elapsed 0.
    // Two more steps cover the 0.2 s, so there are three writes, and the last two steps add
    // nothing to the log.
    Step(5);
    const std::vector<std::string> expected = {"start",  "set", "update", "set",
                                               "update", "set", "update", "complete 1.000000"};
    EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    int tile = 0, other = 0;
    Property a, b, c, d;
    int completions = 0;
    FloatTo(a, 1, 1).SetTarget(&tile).OnComplete([&] { ++completions; });
    FloatTo(b, 1, 1).SetTarget(&tile).SetDelay(5);
    FloatTo(c, 1, 1).SetTarget(&other).OnComplete([&] { ++completions; });
    Step(2);
    const float aBefore = a.value;

    EXPECT_TRUE(manager.IsTweening(&tile));
    // The count includes b, which is still waiting in its delay.
    EXPECT_EQ(manager.Kill(&tile), 2);
    EXPECT_FALSE(manager.IsTweening(&tile));
    Step(3);
    EXPECT_EQ(a.value, aBefore);
    EXPECT_EQ(b.writes, 0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(manager.Kill(&tile), 0);
    // A null target matches nothing, although c is still running.
    EXPECT_EQ(manager.Kill(nullptr), 0);

    // Completing: jumps to the end (a tween still in its delay reads its start first) and fires
    // the completion; a follow-up started by that completion lives on.
    d.value = 3;
    // Its delay has not begun to run, so the start 3 is read during the kill and the relative end
    // becomes 3 + 7 = 10.
    FloatTo(d, 7, 1).SetTarget(&other).SetDelay(2).SetRelative();
    Tween followUp;
    // The follow-up carries the very target that is being killed, which checks that the kill
    // neither sweeps it up nor counts it.
    FloatTo(a, 9, 1).SetTarget(&other).OnComplete(
        [&] { followUp = FloatTo(b, 2, 1).SetTarget(&other); });
    EXPECT_EQ(manager.Kill(&other, true), 3);
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_EQ(d.value, 10.0f);
    EXPECT_EQ(a.value, 9.0f);
    // Only c adds to this count: the first tween on a was killed without completing, and the
    // second one's callback starts the follow-up instead.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(followUp.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 1);
}

TEST_F(TweenTest, CallbacksMayKillTheTweenBeingUpdated) {
    int target = 0;
    // Kill without completing from the tween's own update: no completion, no more writes.
    Property a;
    bool aCompleted = false;
    FloatTo(a, 1, 1).SetTarget(&target).OnComplete([&] { aCompleted = true; }).OnUpdate([&] {
        // With OutQuad the value is 0.19 after one frame and 0.36 after two, so the kill comes in
        // the second frame.
        if (a.value > 0.3f) manager.Kill(&target);
    });
    Step(20);
    EXPECT_FALSE(aCompleted);
    EXPECT_LT(a.value, 1.0f);
    const int writes = a.writes;
    Step(2);
    EXPECT_EQ(a.writes, writes);

    // Kill with completing from its own update: ends on the end value, completes once.
    Property b;
    int bCompleted = 0;
    Tween tb = FloatTo(b, 1, 1).SetTarget(&target).OnComplete([&] { ++bCompleted; });
    tb.OnUpdate([&] {
        // The kill writes the end value and completes the tween while its own update callback is
        // still running; the rest of that update must not complete it a second time.
        if (b.value > 0.3f) manager.Kill(&target, true);
    });
    Step(3);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(bCompleted, 1);
    EXPECT_TRUE(tb.IsComplete());
    Step(2);
    EXPECT_EQ(bCompleted, 1);
}

TEST_F(TweenTest, CallbacksMayKillOtherTweensAndStartNewOnes) {
    int later = 0, earlier = 0;
    Property first, victim, second, spawned;
    // Tweens update in the order they were created: first, then the killer, then the victim. The
    // killer finishes in the first step, after first has written once and before the victim has
    // had its turn.
    FloatTo(first, 1, 1).SetTarget(&earlier);
    Tween killer = FloatTo(second, 1, 0.1f).OnComplete([&] {
        manager.Kill(&later);
        manager.Kill(&earlier);
        FloatTo(spawned, 1, 0.5f).SetEase(Ease::Linear);
    });
    Tween killed = FloatTo(victim, 1, 1).SetTarget(&later);
    Step(1);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_EQ(victim.writes, 0);  // killed before its turn in the same update
    EXPECT_EQ(first.writes, 1);
    EXPECT_EQ(spawned.writes, 0);  // joins from the next update
    EXPECT_EQ(manager.ActiveCount(), 1);
    Step(1);
    // One frame of 0.1 s out of 0.5 s, which shows that the frame it was created in was not
    // counted.
    EXPECT_NEAR(spawned.value, 0.2f, 1e-6f);

    // KillAll from a callback stops everything, itself included.
    Property x, y;
    // The tween started by the killer is still active here too, so KillAll has three tweens to
    // stop. y comes after x in the order and must not be written in this update.
    FloatTo(x, 1, 1).OnUpdate([&] { manager.KillAll(); });
    FloatTo(y, 1, 1);
    Step(1);
    EXPECT_EQ(manager.ActiveCount(), 0);
    EXPECT_EQ(y.writes, 0);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenIsGone) {
    Property p;
    Tween done = FloatTo(p, 1, 0.1f);
    Tween killed = FloatTo(p, 2, 5);
    // Killed before any update, so it never writes and all writes to p come from the other tween.
    killed.Kill();
    Step(2);
    EXPECT_EQ(manager.ActiveCount(), 0);
    EXPECT_TRUE(done.IsComplete());
    EXPECT_FALSE(killed.IsComplete());
    const int writes = p.writes;
    // Three kinds of dead handle: finished, killed and never attached to a tween. Every call on
    // them must do nothing; a Complete that took effect on the killed one would write 2 to p.
    for (Tween t : {done, killed, Tween()}) {
        t.SetDelay(1).SetEase(Ease::OutBack).SetLoops(3).OnComplete([] { FAIL(); });
        t.Play();
        t.Complete();
        t.Kill(true);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
    }
    Step(3);
    EXPECT_EQ(p.writes, writes);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_FALSE(Tween().IsComplete());
    EXPECT_EQ(Tween().Duration(), 0.0f);
}

TEST_F(TweenTest, HandlesSurviveTheirManager) {
    Tween t;
    Property p;
    {
        TweenManager m;
        // Made current so that the check after the block can see its destructor clear the pointer.
        TweenManager::SetCurrent(&m);
        t = Tweens::To(
                m, [&] { return p.value; }, [&](float v) { p.value = v; }, 1.0f, 1.0f)
                .OnComplete([] { FAIL(); });
        // Callbacks that hold the tween's own handle must not keep it alive for ever (the
        // leak checker of the sanitizer build sees it).
        Tween self = t;
        t.OnUpdate([self] { EXPECT_TRUE(self.IsActive()); });
        Tweens::To(
            m, [&] { return p.value; }, [](float) {}, 1.0f, 0.1f)
            .SetLoops(-1);
        // With a zero delay the call fires in the first update, so this handle belongs to a
        // finished tween while the two others are still running when the manager is destroyed.
        Tween finished = Tweens::DelayedCall(m, 0, [] {});
        finished.OnComplete([finished] { EXPECT_TRUE(finished.IsComplete()); });
        m.Update(0.1f, 0.1f);
        EXPECT_TRUE(t.IsActive());
        EXPECT_TRUE(finished.IsComplete());
    }
    EXPECT_EQ(TweenManager::Current(), nullptr);  // a destroyed manager is not current
    EXPECT_FALSE(t.IsActive());
    // Must neither write the end value nor run OnComplete, as the manager that owned the tween is
    // gone.
    t.Complete();
    EXPECT_LT(p.value, 1.0f);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
    Property scaled, real;
    FloatTo(scaled, 1, 1).SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween follow the second argument of Update, the unscaled time.
    FloatTo(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    for (int k = 0; k < 4; ++k)
        manager.Update(0.0f, 0.1f);  // time scale 0
    // A scaled tween still writes every frame while its time stands still; it just writes the same
    // value.
    EXPECT_EQ(scaled.writes, 4);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_NEAR(real.value, 0.4f, 1e-6f);
    manager.Update(0.5f, 0.1f);  // time scale 5
    EXPECT_NEAR(scaled.value, 0.5f, 1e-6f);
    EXPECT_NEAR(real.value, 0.5f, 1e-6f);
}

TEST_F(TweenTest, PauseHoldsTheTween) {
    Property p;
    Tween t = FloatTo(p, 1, 1).SetEase(Ease::Linear);
    Step(2);
    t.Pause();
    // A paused tween counts as active but not as playing.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Step(5);
    EXPECT_NEAR(p.value, 0.2f, 1e-6f);
    t.Play();
    Step(1);
    // The 0.5 s spent paused are not caught up: the tween goes on from 0.2 to 0.3.
    EXPECT_NEAR(p.value, 0.3f, 1e-6f);
}

TEST_F(TweenTest, FullRotationTurnsTheLongWay) {
    Quaternion q;
    auto get = [&] { return q; };
    auto set = [&](Quaternion r) { q = r; };
    // A coin's spin to 359 degrees about its axis turns almost once around.
    Tween spin = Tweens::Rotate(manager, get, set, {0, 0, 359}, 1.0f, RotateMode::Full)
                     .SetEase(Ease::Linear);
    std::vector<float> angles;
    for (int k = 0; k < 10; ++k) {
        manager.Update(0.1f, 0.1f);
        angles.push_back(q.eulerAngles().z);
    }
    // Halfway through the turn, 359 / 2. The rising angles checked next rule out the short way,
    // which would go backwards from 360.
    EXPECT_NEAR(angles[4], 179.5f, 1e-3f);
    for (std::size_t k = 1; k < angles.size(); ++k)
        EXPECT_GT(angles[k], angles[k - 1]);
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(q, Quaternion::Euler(0, 0, 359));

    // And back through the same turn.
    Tweens::Rotate(manager, get, set, {0, 0, 0}, 1.0f, RotateMode::Full).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(q.eulerAngles().z, 179.5f, 1e-2f);
    Step(5);
    EXPECT_EQ(q, Quaternion::Euler(0, 0, 0));

    // The fast mode goes the short way round: one degree backwards.
    Tweens::Rotate(manager, get, set, {0, 0, 359}, 1.0f).SetEase(Ease::Linear);
    // 359 degrees is the same as -1, so halfway along the short way lies half a degree from the
    // identity.
    Step(5);
    EXPECT_NEAR(AngleBetween(q, Quaternion::identity()), 0.5f, 1e-2f);
}

TEST_F(TweenTest, RotationsFastAndRelative) {
    Quaternion q = Quaternion::Euler(0, 180, 0);
    auto get = [&] { return q; };
    auto set = [&](Quaternion r) { q = r; };
    Tweens::Rotate(manager, get, set, {0, 0, -70}, 1.0f).SetEase(Ease::Linear);
    Step(5);
    // A half turn about y and a turn of -70 about z are exactly 180 degrees apart, so halfway is
    // 90 from the start.
    EXPECT_NEAR(AngleBetween(q, Quaternion::Euler(0, 180, 0)), 90.0f, 1e-2f);
    Step(5);
    EXPECT_EQ(q, Quaternion::Euler(0, 0, -70));

    // Relative: turned by 4 degrees about its own z axis.
    const Quaternion start = Quaternion::Euler(30, 60, 0);
    q = start;
    Tweens::Rotate(manager, get, set, {0, 0, 4}, 0.6f).SetRelative().SetEase(Ease::Linear);
    Step(3);
    // The offset is multiplied on the right, which turns about the object's own axes and not those
    // of the world. Half of the 4 degrees are done after three of six frames.
    EXPECT_NEAR(AngleBetween(q, start * Quaternion::Euler(0, 0, 2)), 0.0f, 0.05f);
    Step(3);
    EXPECT_NEAR(AngleBetween(q, start * Quaternion::Euler(0, 0, 4)), 0.0f, 1e-3f);

    // A Quaternion property tweened to a Quaternion takes the shortest way.
    q = Quaternion::identity();
    Tweens::To(manager, get, set, Quaternion::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(AngleBetween(q, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, AlphaTweenKeepsTheColourOfAColourTween) {
    Color face = Color::white();
    auto get = [&] { return face; };
    auto set = [&](Color c) { face = c; };
    const Color brown{0.5f, 0.25f, 0.1f, 1};
    Tweens::To(manager, get, set, brown, 1.0f).SetEase(Ease::Linear);
    // Created after the colour tween, so it writes second in each frame and replaces only the
    // alpha of the colour just written.
    Tweens::ToAlpha(manager, get, set, 0.0f, 0.5f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_NEAR(face.r, 0.9f, 1e-6f);
    // 0.2 s of the 0.5 s fade have run, so alpha is 1 - 0.4; red has gone a fifth of the way from
    // 1 to 0.5.
    EXPECT_NEAR(face.a, 0.6f, 1e-6f);
    Step(8);
    EXPECT_EQ(face.r, brown.r);
    EXPECT_EQ(face.g, brown.g);
    // The colour tween keeps writing its own alpha once the fade is over: the later tween wins
    // only while it runs.
    EXPECT_EQ(face.a, 1.0f);
}

TEST_F(TweenTest, CurveEasingFollowsTheCurveToItsEnd) {
    // A hump: out to the end value and back to the start.
    const AnimationCurve hump(std::vector<Vector2>{{0, 0}, {0.5f, 1}, {1, 0}});
    Property p;
    p.value = 2;
    FloatTo(p, 4, 1).SetEase(hump);
    Step(5);
    EXPECT_NEAR(p.value, 4.0f, 1e-5f);
    Step(5);
    // The curve ends at 0, so the tween finishes on its start value 2 and not on the end value 4.
    EXPECT_EQ(p.value, 2.0f);
}

TEST_F(TweenTest, FlashWithAnEvenCountEndsOnTheStartColour) {
    Color bar = Color::white();
    const Color green{0.4f, 1, 0.4f, 1};
    std::vector<float> reds;
    Tweens::To(
        manager, [&] { return bar; }, [&](Color c) { bar = c; }, green, 0.4f)
        .SetEase(Ease::InOutFlash, 8, 1)
        .OnUpdate([&] { reds.push_back(bar.r); });
    // Eight steps of 0.05 s cover the 0.4 s, one flash step each. Red has 0.6 to go from white to
    // green, and the fade leaves 1 - 1/8 = 0.875 of that at the first step and 1 - 3/8 = 0.625 at
    // the third.
    Step(8, 0.05f);
    ASSERT_EQ(reds.size(), 8u);
    // Odd steps reach the green side, even ones come back to white; the flashes fade.
    EXPECT_NEAR(reds[0], 1 - 0.6f * 0.875f, 1e-5f);
    EXPECT_NEAR(reds[1], 1.0f, 1e-5f);
    EXPECT_NEAR(reds[2], 1 - 0.6f * 0.625f, 1e-5f);
    EXPECT_EQ(bar, Color::white());
}

TEST_F(TweenTest, PunchSwingsBackToRest) {
    const Vector3 rest{1, 1, 1};
    struct Case {
        float elasticity;
        int vibrato;
        float duration;
        int swings;  // times the offset changes sign (elasticity > 0)
    };
    // With elasticity 0 the offset never passes to the other side of rest, so no sign change is
    // expected.
    for (const Case& c : {Case{1, 10, 0.3f, 2}, Case{0.5f, 20, 0.5f, 9}, Case{0, 10, 0.3f, 0}}) {
        SCOPED_TRACE(c.elasticity);
        TweenManager m;
        Vector3 scale = rest;
        const Vector3 punch{0.2f, 0.2f, 0.2f};
        Tweens::Punch(
            m, [&] { return scale; }, [&](Vector3 s) { scale = s; }, punch, c.duration, c.vibrato,
            c.elasticity);
        float highest = 0, lowest = 0;
        int signChanges = 0;
        float previous = 0;
        // Rounded, because a plain cast would lose the last frame if the product fell just below a
        // whole number.
        const int frames = static_cast<int>(std::lround(c.duration * 1000));
        for (int k = 0; k < frames; ++k) {
            m.Update(0.001f, 0.001f);
            const float o = scale.x - rest.x;
            highest = std::max(highest, o);
            lowest = std::min(lowest, o);
            // previous keeps the last offset that was not zero, so a crossing that lands exactly
            // on rest for a frame is still counted, and only once.
            if (o * previous < 0) ++signChanges;
            if (o != 0) previous = o;
            EXPECT_EQ(scale.x, scale.y);
        }
        EXPECT_EQ(scale, rest);
        EXPECT_EQ(m.ActiveCount(), 0);
        EXPECT_NEAR(highest, 0.2f, 1e-4f);
        // Elasticity scales the swing to the far side: 0.5 allows at most 0.1 below rest for a
        // punch of 0.2.
        EXPECT_GE(lowest, -0.2f * c.elasticity - 1e-6f);
        if (c.elasticity > 0) {
            EXPECT_LT(lowest, 0.0f);
        }
        EXPECT_EQ(signChanges, c.swings);
    }
}

TEST_F(TweenTest, PunchRotationEndsOnTheStartRotation) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion start = q;
    float largest = 0;
    Tweens::PunchRotation(
        manager, [&] { return q; }, [&](Quaternion r) { q = r; }, {0, 0, 15}, 0.5f)
        .OnUpdate([&] { largest = std::max(largest, AngleBetween(q, start)); });
    Step(50, 0.01f);
    // Exact equality: the offset must vanish completely at the end, or repeated punches would make
    // the rotation drift.
    EXPECT_EQ(q, start);
    EXPECT_NEAR(largest, 15.0f, 0.1f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsAtRest) {
    const Vector3 rest{5, -2, 1};
    const Vector3 strength{0.5f, 0.25f, 0};
    // Runs one whole shake of 1 s from the given seed, checks that it ends at rest and returns the
    // position after each update.
    auto run = [&](std::uint32_t seed, bool snapping, bool fadeOut) {
        Random::Seed(seed);
        TweenManager m;
        Vector3 p = rest;
        std::vector<Vector3> trail;
        // Snapping gets a larger strength, since offsets of at most 0.5 would leave hardly any
        // whole-number steps to look at.
        Tweens::Shake(
            m, [&] { return p; }, [&](Vector3 v) { p = v; }, 1.0f,
            snapping ? Vector3{3, 3, 0} : strength, 10, 90, snapping, fadeOut)
            .OnUpdate([&] { trail.push_back(p); });
        for (int k = 0; k < 100; ++k)
            m.Update(0.01f, 0.01f);
        EXPECT_EQ(p, rest);
        return trail;
    };
    const std::vector<Vector3> a = run(7, false, true);
    EXPECT_EQ(a, run(7, false, true));  // seeded: the same shake
    EXPECT_NE(a, run(8, false, true));
    float early = 0, late = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const Vector3 o = a[k] - rest;
        EXPECT_LE(std::fabs(o.x), strength.x + 1e-6f);
        EXPECT_LE(std::fabs(o.y), strength.y + 1e-6f);
        EXPECT_EQ(o.z, 0.0f);
        // Compares the first 20 frames with the last 30; with fadeOut the largest offset must
        // shrink between them.
        if (k < 20) early = std::max(early, o.Length());
        if (k >= 70) late = std::max(late, o.Length());
    }
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(late, early);  // fading out
    for (const Vector3& v : run(3, true, false)) {
        // Rest has whole coordinates, so whole offsets give whole positions.
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.y, std::round(v.y));
    }
}

TEST_F(TweenTest, ShakeRotationEndsOnTheStartRotation) {
    // A fixed seed makes the largest angle, and with it the lower bound below, the same on every
    // run.
    Random::Seed(11);
    Quaternion q = Quaternion::Euler(0, 45, 0);
    const Quaternion start = q;
    float largest = 0;
    Tweens::ShakeRotation(
        manager, [&] { return q; }, [&](Quaternion r) { q = r; }, 0.5f, {0, 0, 20})
        .OnUpdate([&] { largest = std::max(largest, AngleBetween(q, start)); });
    Step(10, 0.05f);
    EXPECT_EQ(q, start);
    EXPECT_GT(largest, 5.0f);
    EXPECT_LE(largest, 20.01f);
}

TEST_F(TweenTest, PathTweenRunsFromWhereItStandsThroughTheWaypoints) {
    Vector3 p{0, 0, 0};
    const std::vector<Vector3> waypoints = {{-4, -1, -5}, {-1, 0, -5}};
    Tween t = Tweens::Path(
                  manager, [&] { return p; }, [&](Vector3 v) { p = v; }, waypoints, 0.5f)
                  .SetDelay(0.1f)
                  .SetEase(Ease::InCubic);
    p = {1, 1, 0};  // where it stands when the delay ends
    std::vector<Vector3> trail;
    t.OnUpdate([&] { trail.push_back(p); });
    // 600 steps of 1 ms are the delay of 0.1 s plus the 0.5 s of the path.
    Step(600, 0.001f);
    EXPECT_EQ(p, waypoints.back());
    ASSERT_FALSE(trail.empty());
    // InCubic starts slowly, so the first recorded position is still almost at the start point.
    EXPECT_LT(Vector3::Distance(trail.front(), {1, 1, 0}), 0.01f);
    float nearest = 1e9f;
    for (const Vector3& v : trail)
        nearest = std::min(nearest, Vector3::Distance(v, waypoints[0]));
    EXPECT_LT(nearest, 0.05f);

    // Relative waypoints are offsets from the start.
    Vector3 q{10, 0, 0};
    // Both waypoints are measured from the start and not from each other: the end is 0 + 2 = 2 in
    // y, where chained offsets would give 3.
    Tweens::Path(
        manager, [&] { return q; }, [&](Vector3 v) { q = v; }, {{0, 1, 0}, {0, 2, 0}}, 0.2f,
        {PathType::Linear, 1, true})
        .SetRelative();
    Step(30, 0.01f);
    EXPECT_EQ(q, (Vector3{10, 2, 0}));
}

TEST_F(TweenTest, DelayedCallFiresOnce) {
    int calls = 0;
    int owner = 0;
    Tweens::DelayedCall(manager, 0.25f, [&] { ++calls; }).SetTarget(&owner);
    // The address of calls serves only as a key to kill by; adding 100 makes a wrongly fired call
    // easy to tell from the right one.
    Tween killed = Tweens::DelayedCall(manager, 0.25f, [&] { calls += 100; }).SetTarget(&calls);
    Step(2);
    manager.Kill(&calls);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
    Step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, LaterTweensOnTheSamePropertyWinEachFrame) {
    Property p;
    FloatTo(p, 10, 1).SetEase(Ease::Linear);
    FloatTo(p, -10, 0.5f).SetEase(Ease::Linear);  // starts from the 1 the first one wrote
    Step(2);
    // The first tween writes 2 in this frame, then the second overwrites it: 0.2 of 0.5 s is 40%
    // of the way from 1 to -10, giving -3.4.
    EXPECT_NEAR(p.value, 1 - 11 * 0.4f, 1e-5f);
    Step(5);  // the short one is done; the long one decides again
    EXPECT_NEAR(p.value, 7.0f, 1e-4f);
}

}  // namespace
