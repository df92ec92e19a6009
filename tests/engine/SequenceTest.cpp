/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline and play them as a
 * single tween. The tests step a TweenManager by fixed amounts, with no scene around it, and
 * compare plain variables with values worked out by hand. A tween starts out belonging to the
 * manager; appending, joining or inserting it hands it to the sequence, which drives it from then
 * on. The variables are captured by reference, so they have to outlive the steps that move them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "engine/TweenManager.h"
#include "engine/Tweens.h"

namespace {

using namespace engine;

class SequenceTest : public ::testing::Test {
  protected:
    // Steps `frames` frames of `dt`; `frame` counts them from the start of the test.
    void Step(int frames, float dt = 0.1f) {
        // The counter goes up before the update, so a callback sees the number of the frame it
        // runs in, starting at 1. Scaled and real time get the same dt here.
        for (int i = 0; i < frames; ++i) {
            ++frame;
            manager.Update(dt, dt);
        }
    }

    // With the linear ease a value that starts at 0 is simply end * time / duration, which keeps
    // the expected numbers easy to work out.
    Tween Linear(float& value, float end, float duration) {
        return Tweens::To(
                   manager, [&value] { return value; }, [&value](float v) { value = v; }, end,
                   duration)
            .SetEase(Ease::Linear);
    }

    // Records "<what>@<frame>".
    std::function<void()> Mark(const std::string& what) {
        // Reads the frame when the callback runs, not when Mark is called.
        return [this, what] { events.push_back(what + "@" + std::to_string(frame)); };
    }

    TweenManager manager;
    int frame = 0;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandOnTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence seq = Tweens::NewSequence(manager);
    seq.Append(Linear(a, 1, 0.5f).OnStart(Mark("a")))                // 0.0 - 0.5
        .Join(Linear(b, 1, 0.2f).SetDelay(0.1f).OnStart(Mark("b")))  // 0.1 - 0.3
        .AppendInterval(0.2f)                                        // 0.5 - 0.7
        .AppendCallback(Mark("appended call"))                       // 0.7
        .Insert(0.25f, Linear(c, 1, 0.1f).OnStart(Mark("c")))        // 0.25 - 0.35
        .InsertCallback(0.6f, Mark("inserted call"))                 // 0.6
        .Append(Linear(d, 1, 0.1f).OnStart(Mark("d")))               // 0.7 - 0.8
        .OnComplete(Mark("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.8f);

    Step(6, 0.05f);  // 0.3 s
    // At 0.3 s a is 0.3 / 0.5 = 0.6 of its way, b has just ended, and c is (0.3 - 0.25) / 0.1 =
    // half way.
    EXPECT_NEAR(a, 0.6f, 1e-5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_EQ(d, 0.0f);
    Step(10, 0.05f);  // 0.8 s
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(d, 1.0f);
    // A frame is the time divided by 0.05: 0.25 s is frame 5 and 0.7 s is frame 14. What lies at
    // time 0 comes with the first update, frame 1. Events follow their time, not the order of the
    // calls above; at 0.7 s, where two meet, the one added first comes first.
    const std::vector<std::string> expected = {
        "a@1", "b@2", "c@5", "inserted call@12", "appended call@14", "d@14", "done@16"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(SequenceTest, NestedTweensAreDrivenByTheSequenceAndReadTheirStartWhenReached) {
    Color c = Color::white();
    auto get = [&] { return c; };
    auto set = [&](Color x) { c = x; };
    const Color red{1, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    Tween toRed = Tweens::To(manager, get, set, red, 0.2f).SetEase(Ease::InOutQuad);
    Tween toGrey = Tweens::To(manager, get, set, grey, 0.4f).SetEase(Ease::InOutQuad);
    Tweens::NewSequence(manager).Append(toRed).Append(toGrey);
    EXPECT_EQ(manager.ActiveCount(), 1);  // the sequence; the two now belong to it
    // 0.3 s: toRed ended at 0.2, and toGrey is 0.1 into its 0.4, a quarter of the way.
    Step(3);
    EXPECT_TRUE(toRed.IsComplete());
    const float e = Evaluate(Ease::InOutQuad, 0.25f);
    // Grey is reached from red (1, 0, 0), not from the white that c held when toGrey was made.
    // With e = 0.125 red is 0.9375 and green 0.0625; from white, both would be 0.9375.
    EXPECT_NEAR(c.r, 1 + (0.5f - 1) * e, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f * e, 1e-5f);
    Step(3);
    EXPECT_EQ(c, grey);
}

TEST_F(SequenceTest, RestartLoopsRewindAndYoyoLoopsPlayBack) {
    struct Case {
        LoopType type;
        // Value of x at 1.25 s, a quarter into the second pass: 2.5 when it starts again from 0,
        // 7.5 when it comes back from 10.
        float at125;
        float final;
        int calls;
    };
    for (const Case& k : {Case{LoopType::Restart, 2.5f, 10, 2}, Case{LoopType::Yoyo, 7.5f, 0, 2}}) {
        TweenManager m;
        float x = 0;
        int calls = 0, childCompletions = 0, completions = 0;
        Tweens::NewSequence(m)
            .Append(Tweens::To(
                        m, [&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { ++childCompletions; }))
            .InsertCallback(0.5f, [&] { ++calls; })
            .SetLoops(2, k.type)
            .OnComplete([&] { ++completions; });
        for (int i = 0; i < 5; ++i)
            m.Update(0.25f, 0.25f);
        EXPECT_NEAR(x, k.at125, 1e-5f);
        // Goes on to 3 s although the two passes end at 2 s, so a completion that is reported
        // again would be counted.
        for (int i = 0; i < 7; ++i)
            m.Update(0.25f, 0.25f);
        EXPECT_EQ(x, k.final);
        // The callback at 0.5 s runs in both passes; in the yoyo case it is passed backwards at
        // 1.5 s.
        EXPECT_EQ(calls, k.calls);
        EXPECT_EQ(completions, 1);
        // Restart: the tween reaches its end in both passes; yoyo: only in the first.
        EXPECT_EQ(childCompletions, k.type == LoopType::Restart ? 2 : 1);
    }
}

TEST_F(SequenceTest, SequencesNestInsideSequences) {
    float x = 0;
    Sequence inner = Tweens::NewSequence(manager);
    inner.Append(Linear(x, 10, 1)).SetLoops(2);
    Sequence outer = Tweens::NewSequence(manager);
    outer.Append(inner).SetLoops(2, LoopType::Yoyo);
    // Inner plays 0 to 10 twice in 2 s, and outer plays that forwards and then backwards in 4 s,
    // or 16 frames of 0.25 s. Frame 5 is 1.25 s, a quarter into inner's second pass. Frame 9 is
    // 2.25 s, a quarter second back from the end, so 7.5. Frame 13 is 3.25 s, which is 0.75 s on
    // inner's timeline, again 7.5.
    const std::pair<int, float> samples[] = {{1, 2.5f}, {5, 2.5f}, {9, 7.5f}, {13, 7.5f}};
    for (const auto& [at, expected] : samples) {
        Step(at - frame, 0.25f);
        EXPECT_NEAR(x, expected, 1e-5f) << "frame " << at;
    }
    Step(3, 0.25f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, ASequenceIsATween) {
    // Only its address matters, as the target by which Kill finds the sequence.
    int panel = 0;
    float x = 0, y = 0;
    Sequence seq = Tweens::NewSequence(manager);
    seq.Append(Linear(x, 1, 0.2f).OnComplete(Mark("x")))
        .Append(Linear(y, 1, 0.2f).OnComplete(Mark("y")))
        .AppendCallback(Mark("call"))
        .SetDelay(0.2f)
        .SetTarget(&panel)
        .OnComplete(Mark("sequence"));
    Step(3);
    // The delay takes 0.2 of the 0.3 s, so x is 0.1 into its 0.2.
    EXPECT_NEAR(x, 0.5f, 1e-5f);

    // Completing it plays everything left to its end, in order.
    EXPECT_EQ(manager.Kill(&panel, true), 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    // All four carry frame 3, because Kill runs them at once, between two updates. The sequence
    // reports its own end after everything inside it.
    const std::vector<std::string> expected = {"x@3", "y@3", "call@3", "sequence@3"};
    EXPECT_EQ(events, expected);

    // Killing one without completing leaves its tweens where they are.
    float z = 0;
    Sequence other = Tweens::NewSequence(manager);
    other.Append(Linear(z, 1, 1)).SetTarget(&panel);
    Step(2);
    EXPECT_EQ(manager.Kill(&panel), 1);
    Step(2);
    // The value reached in the two steps before the Kill; the two after it add nothing.
    EXPECT_NEAR(z, 0.2f, 1e-5f);
    EXPECT_FALSE(other.IsActive());
}

TEST_F(SequenceTest, RealTimeSequencesIgnoreTheTimeScale) {
    float x = 0;
    // SetUpdate(true) makes the sequence follow the second argument of Update. The first is 0
    // below, as in a paused game, and the tween inside still moves since it follows its sequence.
    Tweens::NewSequence(manager).Append(Linear(x, 1, 1)).SetUpdate(true);
    for (int i = 0; i < 3; ++i)
        manager.Update(0.0f, 0.1f);
    EXPECT_NEAR(x, 0.3f, 1e-5f);
}

TEST_F(SequenceTest, KillingANestedTweensTargetLeavesTheRestRunning) {
    int tileA = 0, tileB = 0;
    float a = 0, b = 0;
    // A Kill without completing must not report completion, so a call here fails the test.
    Tween ta = Linear(a, 1, 1).SetTarget(&tileA).OnComplete([] { FAIL(); });
    Tween tb = Linear(b, 1, 1).SetTarget(&tileB);
    Sequence seq = Tweens::NewSequence(manager);
    seq.Append(ta).Join(tb).OnComplete(Mark("done"));
    Step(3);
    EXPECT_TRUE(manager.IsTweening(&tileA));
    // Kill finds a tween by its target even inside a sequence, and counts it.
    EXPECT_EQ(manager.Kill(&tileA), 1);  // the object is gone: its setter must not run again
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(manager.IsTweening(&tileA));
    Step(7);
    // Stays at the value of frame 3, while b and the sequence run their full second to frame 10.
    EXPECT_NEAR(a, 0.3f, 1e-5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"done@10"});

    // With completing, the nested tween jumps to its end and the sequence skips it afterwards.
    float c = 0, d = 0;
    Tween tc = Linear(c, 1, 1).SetTarget(&tileA);
    Tweens::NewSequence(manager).Append(tc).Append(Linear(d, 1, 1));
    Step(2);
    EXPECT_EQ(manager.Kill(&tileA, true), 1);
    EXPECT_EQ(c, 1.0f);
    Step(1);
    EXPECT_EQ(c, 1.0f);
    // Completing c early does not shorten the timeline: d is due at 1.0 s and only 0.3 s have
    // passed.
    EXPECT_EQ(d, 0.0f);  // the next one still waits for its time on the timeline
}

TEST_F(SequenceTest, CallbacksMayKillTheSequence) {
    float a = 0, b = 0;
    Sequence seq = Tweens::NewSequence(manager);
    seq.Append(Linear(a, 1, 0.2f).OnComplete([&] { seq.Kill(); }))
        .Append(Linear(b, 1, 0.2f))
        .OnComplete([] { FAIL(); });
    // The first tween ends in frame 2 and kills the sequence from inside its own update. The other
    // three frames show that b never starts and that no completion is reported.
    Step(5);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);

    // Or complete it from inside: the rest jumps to its end once the callback returns.
    float c = 0, d = 0;
    Sequence other = Tweens::NewSequence(manager);
    other.AppendCallback([&] { other.Complete(); })
        .Append(Linear(c, 1, 1))
        .Append(Linear(d, 1, 1))
        .OnComplete(Mark("done"));
    Step(1);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(d, 1.0f);
    // Five frames ran before, so this is the first update of the second sequence: the callback at
    // time 0 and the completion it asks for fall into the same frame.
    EXPECT_EQ(events, std::vector<std::string>{"done@6"});
}

TEST_F(SequenceTest, OnlyUnstartedTweensCanJoinAndOnlyBeforeTheStart) {
    ScopedLogCapture log;
    float x = 0;
    Tween running = Linear(x, 1, 1);
    // One update is enough to count as started, so the Append below is refused and the duration
    // stays 0.
    Step(1);
    Sequence seq = Tweens::NewSequence(manager);
    seq.Append(running);
    EXPECT_TRUE(log.Contains("only before it starts"));
    EXPECT_EQ(seq.Duration(), 0.0f);

    Tween fresh = Linear(x, 2, 1);
    seq.Append(fresh);
    Tweens::NewSequence(manager).Append(fresh);  // already taken
    seq.Append(seq);                             // itself
    // Only the first Append of fresh counts. Had the sequence taken itself as well, the duration
    // would be more than 1.
    EXPECT_EQ(seq.Duration(), 1.0f);
    // Starts the sequence, which closes it for further tweens: the duration stays 1 below.
    Step(1);
    seq.Append(Linear(x, 3, 1));
    EXPECT_TRUE(log.Contains("once it has started"));
    EXPECT_EQ(seq.Duration(), 1.0f);
    EXPECT_TRUE(running.IsActive());  // the refused tween runs on its own
}

TEST_F(SequenceTest, TweensLeftInAFinishedSequenceAreNotActive) {
    float x = 0;
    Tween t = Linear(x, 1, 1);
    Tweens::NewSequence(manager).Append(t).SetLoops(2, LoopType::Yoyo);
    Step(15);
    // At 1.5 s t has already reached its end once, but the second pass is playing it back, so it
    // still counts as active.
    EXPECT_TRUE(t.IsActive());
    Step(5);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());  // the yoyo left it at its start
}

}  // namespace
