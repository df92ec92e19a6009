/*
 * Runs coroutines on a Runner component and checks when they start, wake, end and are freed.
 * StartRoutine runs a routine up to its first wait, and World::Step later resumes those whose wait
 * is over. Routines and update methods write lines to a shared Journal, whose order is then
 * compared; Take hands over the lines and empties it. A routine belongs to the component that
 * started it and ends when that component's object is destroyed or deactivated.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "EngineTestSupport.h"
#include "base/PlatformLog.h"

namespace {

using engine::Routine;
using enginetest::Journal;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
namespace wait = engine::wait;

// Logs when a routine's frame is freed, to see that ended routines leave nothing behind.
struct FrameGuard {
    Journal* journal;
    std::string tag;
    // Runs when the routine ends normally and also when its suspended frame is destroyed, as the
    // guard is a local variable inside that frame.
    ~FrameGuard() { journal->lines.push_back(tag + ":freed"); }
};

// The component that owns the routines under test. Its journal must be set before any routine
// logs, which AddRunner does; tests hook into Update through onUpdate, and logSteps adds the
// frame's own steps to the journal.
class Runner : public engine::Cloneable<Runner> {
  public:
    Journal* journal = nullptr;
    std::function<void(Runner&)> onUpdate;
    bool logSteps = false;

    void Log(const std::string& line) { journal->lines.push_back(line); }
    int frame() const { return world()->time().frameCount(); }

    // Logs frames + 1 lines: Steps("a", 2) gives a:1 at once, then a:2 and a:3 one frame apart.
    // The name is taken by value because it must live in the coroutine frame; a reference to a
    // caller's temporary would dangle after the first wait.
    Routine Steps(std::string name, int frames) {
        Log(name + ":1");
        for (int i = 0; i < frames; ++i) {
            co_await wait::next_frame();
            Log(name + ":" + std::to_string(i + 2));
        }
    }
    Routine EndOfFrames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await wait::end_of_frame();
            Log("eof");
        }
    }
    Routine WaitThenLog(wait::Wait w, std::string name) {
        co_await std::move(w);
        Log(name);
    }
    // Writes the frame number only once the wait is over, so a value left at -1 means the routine
    // never woke. The target must outlive the wait.
    Routine RecordFrame(wait::Wait w, int* frameOut) {
        co_await std::move(w);
        *frameOut = frame();
    }
    // Ends without suspending, so awaiting it costs the parent no frame.
    Routine Immediate(int* counter) {
        ++*counter;
        co_return;
    }
    Routine Sequential(int count, int* counter) {
        for (int i = 0; i < count; ++i)
            co_await Immediate(counter);
        Log("sequence done");
    }
    // Awaits itself depth times, so depth + 1 frames exist at the bottom and the counter rises by
    // as much. With waitAtBottom the innermost call suspends and the whole chain stays alive until
    // the next frame.
    Routine Nested(int depth, int* counter, bool waitAtBottom) {
        ++*counter;
        if (depth > 0) {
            co_await Nested(depth - 1, counter, waitAtBottom);
        } else if (waitAtBottom) {
            co_await wait::next_frame();
        }
    }
    Routine Child() {
        Log("c:1");
        co_await wait::next_frame();
        Log("c:2");
        co_await wait::next_frame();
        Log("c:3");
    }
    Routine Parent() {
        Log("p:1");
        co_await Child();
        Log("p:2");
    }
    // The wait comes first so that the error is raised while World::Step resumes the routine, not
    // inside StartRoutine.
    Routine Thrower() {
        co_await wait::next_frame();
        throw std::runtime_error("bad tile");
    }
    Routine CatchingParent() {
        try {
            co_await Thrower();
        } catch (const std::exception& e) {
            Log(std::string("caught ") + e.what());
        }
    }
    // Waits far longer than most tests run, so that it is still suspended when something stops it.
    // The guard then logs the tag with ":freed", and the ":never" line would show that it was
    // resumed after all.
    Routine LongWait(std::string tag) {
        FrameGuard guard{journal, tag};
        Log(tag + ":waiting");
        co_await wait::seconds(100.0f);
        Log(tag + ":never");
    }
    Routine SelfDestruct() {
        Log("boom");
        // The owner is destroyed while its routine is still executing. The next line logs through
        // this Runner, so component and frame both have to last until the routine suspends again.
        world()->DestroyImmediate(gameObject());
        Log("after");  // runs on to the next wait, then the routine is gone
        co_await wait::next_frame();
        Log("never");
    }

  protected:
    void Update() override {
        if (logSteps) Log("update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (logSteps) Log("late");
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    Runner* AddRunner(const std::string& name = "Runner") {
        auto* r = world.CreateGameObject(name)->AddComponent<Runner>();
        r->journal = &journal;
        return r;
    }
    // Declared before the world and so destroyed after it: a FrameGuard that runs while the world
    // is torn down still has a journal to write to.
    Journal journal;
    engine::World world;
};

TEST_F(RoutineTest, FirstStepRunsBeforeStartRoutineReturns) {
    Runner* r = AddRunner();
    const engine::RoutineHandle h = r->StartRoutine(r->Steps("a", 2));
    EXPECT_THAT(journal.Take(), ElementsAre("a:1"));
    EXPECT_TRUE(world.routines().IsRunning(h));
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("a:2"));
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("a:3"));
    // The third line was its last, so the routine ended within that step and does not linger for
    // another frame.
    EXPECT_FALSE(world.routines().IsRunning(h));
    EXPECT_EQ(world.routines().count(), 0);

    // A routine without waits ends inside StartRoutine.
    EXPECT_FALSE(r->StartRoutine(r->Steps("b", 0)));
    EXPECT_THAT(journal.Take(), ElementsAre("b:1"));
}

TEST_F(RoutineTest, RoutinesResumeAfterFrameStepsAndEndOfFrameAfterLateSteps) {
    Runner* r = AddRunner();
    r->logSteps = true;
    r->StartRoutine(r->EndOfFrames(2));
    r->onUpdate = [](Runner& self) {
        // Update runs in each frame; without this check the two routines would be started again
        // every time.
        if (self.frame() != 1) return;
        // Started inside a frame step: the first wait lasts until the next frame, also for
        // a wait of zero seconds.
        self.StartRoutine(self.Steps("r", 1));
        self.StartRoutine(self.WaitThenLog(wait::seconds(0), "zero"));
    };
    world.Step(enginetest::kFrame);
    // The end-of-frame routine was started before the step, yet it logs last, after LateUpdate.
    // "zero" is missing because its wait has only begun.
    EXPECT_THAT(journal.Take(), ElementsAre("update", "r:1", "late", "eof"));
    world.Step(enginetest::kFrame);
    // Both waits are over, and the routines resume in the order they were started, between Update
    // and LateUpdate.
    EXPECT_THAT(journal.Take(), ElementsAre("update", "r:2", "zero", "late", "eof"));
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("update", "late"));
}

TEST_F(RoutineTest, SecondsFollowScaledTimeRealtimeDoesNot) {
    struct Case {
        const char* name;
        wait::Wait w;
        float timeScale;
        int expectedFrame;  // frames of 0.1 s real time
    };
    // At scale 0.5 a frame adds only 0.05 s of scaled time, so one second takes 20 frames. A
    // realtime wait of 0.35 s is passed at 0.4 s, in frame 4. At scale 0 scaled time stands still
    // and the result stays -1, but waiting for the next frame still works.
    const Case cases[] = {
        {"seconds at scale 1", wait::seconds(1), 1.0f, 10},
        {"seconds at scale 0.5", wait::seconds(1), 0.5f, 20},
        {"realtime at scale 0.5", wait::realtime(1), 0.5f, 10},
        {"realtime at scale 0", wait::realtime(0.35f), 0.0f, 4},
        {"seconds at scale 0", wait::seconds(0.1f), 0.0f, -1},
        {"zero seconds", wait::seconds(0), 1.0f, 1},
        {"next frame", wait::next_frame(), 0.0f, 1},
    };
    for (const Case& c : cases) {
        // A world of its own lets each case count frames from zero with its own time scale.
        engine::World w;
        auto* r = w.CreateGameObject("R")->AddComponent<Runner>();
        r->journal = &journal;
        w.time().SetTimeScale(c.timeScale);
        int frame = -1;
        r->StartRoutine(r->RecordFrame(c.w, &frame));
        // 30 frames leave room beyond the slowest case, which needs 20.
        enginetest::StepFrames(w, 30, 0.1f);
        EXPECT_EQ(frame, c.expectedFrame) << c.name;
    }
}

TEST_F(RoutineTest, AConditionIsPolledOncePerFrameFromTheNextFrameOn) {
    Runner* r = AddRunner();
    int polls = 0;
    r->StartRoutine(r->WaitThenLog(wait::until([&] { return ++polls >= 3; }), "until"));
    // The condition is not asked when the routine starts, only from the first step on.
    EXPECT_EQ(polls, 0);
    world.Step(enginetest::kFrame);
    world.Step(enginetest::kFrame);
    EXPECT_EQ(polls, 2);
    EXPECT_THAT(journal.lines, IsEmpty());
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("until"));
    enginetest::StepFrames(world, 3);
    // Once the condition has been true it is not asked again.
    EXPECT_EQ(polls, 3);
}

TEST_F(RoutineTest, AwaitedChildRunsToItsEndThenTheParentGoesOnInTheSameStep) {
    Runner* r = AddRunner();
    r->StartRoutine(r->Parent());
    EXPECT_THAT(journal.Take(), ElementsAre("p:1", "c:1"));
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c:2"));
    world.Step(enginetest::kFrame);
    // The child's last line and the parent's next one fall in one step: the end of a child adds no
    // frame of delay.
    EXPECT_THAT(journal.Take(), ElementsAre("c:3", "p:2"));
    EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, ErrorsInAChildReachTheParentOrTheLog) {
    Runner* r = AddRunner();
    r->StartRoutine(r->CatchingParent());
    world.Step(enginetest::kFrame);
    // The exception passes through co_await like one from a normal call, even though the child
    // failed a frame after it was started.
    EXPECT_THAT(journal.Take(), ElementsAre("caught bad tile"));

    engine::ScopedLogCapture log;
    r->StartRoutine(r->Thrower());
    world.Step(enginetest::kFrame);
    // An error nobody catches ends the routine and is logged with the owner's type and the
    // message; it does not leave World::Step. Two spellings of the type name are accepted.
    EXPECT_TRUE(log.Contains("Routine of enginetest::Runner failed: bad tile") ||
                log.Contains("Routine of (anonymous namespace)::Runner failed: bad tile"))
        << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, LongChainsOfChildrenThatEndAtOnceUseNoStack) {
    Runner* r = AddRunner();
    int counter = 0;
    // The handle tests false because the routine has already ended. Resuming the parent by plain
    // nested calls would add stack for each child, which this count is meant to show up.
    EXPECT_FALSE(r->StartRoutine(r->Sequential(10000, &counter)));
    EXPECT_EQ(counter, 10000);
    EXPECT_THAT(journal.Take(), ElementsAre("sequence done"));

    counter = 0;
    EXPECT_FALSE(r->StartRoutine(r->Nested(10000, &counter, false)));
    // One for each depth from 10000 down to 0.
    EXPECT_EQ(counter, 10001);

    // The bottom one waits; next frame all 10,000 parents end one after the other.
    counter = 0;
    const auto h = r->StartRoutine(r->Nested(10000, &counter, true));
    EXPECT_TRUE(world.routines().IsRunning(h));
    world.Step(enginetest::kFrame);
    EXPECT_FALSE(world.routines().IsRunning(h));

    // Stopped while the whole chain waits: every frame is freed.
    const auto deep = r->StartRoutine(r->Nested(10000, &counter, true));
    // Stopping the outermost routine has to release the 10,001 frames below its handle, although
    // only the innermost is waiting on the clock.
    r->StopRoutine(deep);
    EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    Runner* a = AddRunner("A");
    Runner* b = AddRunner("B");
    a->StartRoutine(a->LongWait("a"));
    b->StartRoutine(b->LongWait("b"));
    world.Step(enginetest::kFrame);
    journal.Take();

    world.DestroyImmediate(a->gameObject());
    // DestroyImmediate frees the routine's frame within the call, while Destroy below leaves it
    // until the end of the next step.
    EXPECT_THAT(journal.Take(), ElementsAre("a:freed"));
    world.Destroy(b->gameObject());
    EXPECT_THAT(journal.lines, IsEmpty());
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("b:freed"));
    // 200 steps of one second pass the 100 seconds of both waits, so a forgotten wake-up would be
    // noticed.
    enginetest::StepFrames(world, 200, 1.0f);
    EXPECT_THAT(journal.lines, IsEmpty());
    EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesSwitchingTheComponentOffDoesNot) {
    Runner* r = AddRunner();
    r->StartRoutine(r->Steps("s", 3));
    r->SetEnabled(false);
    world.Step(enginetest::kFrame);
    // "s:1" came from StartRoutine and "s:2" from the step taken with the component switched off.
    EXPECT_THAT(journal.Take(), ElementsAre("s:1", "s:2"));

    r->StartRoutine(r->LongWait("w"));
    journal.Take();
    r->gameObject()->SetActive(false);
    // "s" has no guard and so leaves no line here. That it was stopped too shows below, where its
    // remaining "s:3" and "s:4" fail to appear after the object is active again.
    EXPECT_THAT(journal.Take(), ElementsAre("w:freed"));
    r->gameObject()->SetActive(true);
    enginetest::StepFrames(world, 3);
    EXPECT_THAT(journal.lines, IsEmpty());  // "s" was stopped as well

    // An inactive object starts nothing, not even the first step.
    r->gameObject()->SetActive(false);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(r->StartRoutine(r->Steps("x", 1)));
    EXPECT_THAT(journal.lines, IsEmpty());
    EXPECT_TRUE(log.Contains("not started"));
}

TEST_F(RoutineTest, StopOneOrAllRoutinesOfAComponent) {
    Runner* r = AddRunner("R");
    Runner* other = AddRunner("O");
    const auto h1 = r->StartRoutine(r->LongWait("1"));
    r->StartRoutine(r->LongWait("2"));
    // Started by the other component, to check that neither StopRoutine nor StopAllRoutines on the
    // first one reaches beyond its own routines.
    const auto h3 = other->StartRoutine(other->LongWait("3"));
    journal.Take();

    r->StopRoutine(h3);  // not its own: ignored
    EXPECT_THAT(journal.lines, IsEmpty());
    r->StopRoutine(h1);
    EXPECT_THAT(journal.Take(), ElementsAre("1:freed"));
    r->StopRoutine(h1);  // already ended: harmless
    r->StopAllRoutines();
    EXPECT_THAT(journal.Take(), ElementsAre("2:freed"));
    EXPECT_TRUE(world.routines().IsRunning(h3));
    EXPECT_EQ(world.routines().count(), 1);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
    Runner* r = AddRunner();
    r->StartRoutine(r->SelfDestruct());
    // Everything up to the first wait runs inside StartRoutine, including the destruction of the
    // owner.
    EXPECT_THAT(journal.Take(), ElementsAre("boom", "after"));
    EXPECT_EQ(world.objectCount(), 0);
    enginetest::StepFrames(world, 2);
    EXPECT_THAT(journal.lines, Not(Contains("never")));

    // The same from a routine step inside a frame.
    Runner* s = AddRunner();
    s->StartRoutine(s->Steps("pre", 1));
    s->onUpdate = [](Runner& self) {
        // The world has done two steps before, so frame 3 is the first of the three below. The
        // other two give a leftover routine the chance to log "never".
        if (self.frame() == 3) self.StartRoutine(self.SelfDestruct());
    };
    enginetest::StepFrames(world, 3);
    EXPECT_EQ(world.objectCount(), 0);
    EXPECT_THAT(journal.lines, Not(Contains("never")));
}

TEST_F(RoutineTest, RoutinesDueInTheSameFrameWakeTogether) {
    Runner* r = AddRunner();
    int first = -1, second = -1;
    r->StartRoutine(r->RecordFrame(wait::seconds(0.05f), &first));
    world.Step(0.03f);
    r->StartRoutine(r->RecordFrame(wait::seconds(0.02f), &second));
    // The first wait is due at 0.05 s. The second starts at 0.03 s and is due at 0.05 s as well,
    // so both wake in frame 2, when the clock reaches 0.06 s.
    world.Step(0.03f);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

}  // namespace
