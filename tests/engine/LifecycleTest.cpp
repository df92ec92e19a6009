/*
 * Pins down when a world calls the steps of its components: waking, enabling, starting, updating,
 * disabling and destroying. Each Recorder writes lines such as "A:Update" into a journal shared by
 * the fixture, and the tests compare those lines in exact order. Taking the journal also empties
 * it, so each check sees what happened since the one before. Hooks such as onUpdate let a test
 * change the world from inside a running step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTestSupport.h"
#include "base/PlatformLog.h"

namespace {

using enginetest::Journal;
using enginetest::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public ::testing::Test {
  protected:
    // Uses one name for both the object and the recorder's tag, so journal lines can be matched to
    // objects. Under an active parent and outside a batch, Awake and OnEnable are already in the
    // journal when this returns. The world owns the recorder; the pointer is good until its
    // destruction.
    Recorder* Add(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.CreateGameObject(name, parent);
        return o->AddComponent<Recorder>(&journal, name);
    }
    Journal journal;  // outlives the world: its quit steps still write here
    engine::World world;
};

TEST_F(LifecycleTest, StepsRunInOrderAcrossTwoFrames) {
    Add("A");
    Add("B");
    EXPECT_THAT(journal.Take(), ElementsAre("A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"));

    // Steps go in rounds over all components: every Start comes before the first Update, and every
    // Update before the first LateUpdate.
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("A:Start", "B:Start", "A:Update", "B:Update",
                                            "A:LateUpdate", "B:LateUpdate"));
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(),
                ElementsAre("A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"));
}

TEST_F(LifecycleTest, CreationBatchWakesComponentsAfterTheirFieldsAreSet) {
    std::string seenInAwake;
    {
        // While the batch lives, Awake is held back; its destructor at the closing brace wakes the
        // components in the order they were added. Without it, Awake would run inside Add, before
        // the hook on the next lines is set.
        engine::World::CreationBatch batch(world);
        Recorder* r = Add("A");
        r->onAwake = [&](Recorder& self) { seenInAwake = self.tag + "/linked"; };
        Add("B");
        // Reads the lines without taking them, so the check leaves the journal as it is.
        EXPECT_THAT(journal.lines, IsEmpty());
    }
    EXPECT_EQ(seenInAwake, "A/linked");
    EXPECT_THAT(journal.Take(), ElementsAre("A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentWaitsForItsEnableBeforeStart) {
    Recorder* r = Add("A");
    r->SetEnabled(false);
    EXPECT_THAT(journal.Take(), ElementsAre("A:Awake", "A:OnEnable", "A:OnDisable"));
    EXPECT_FALSE(r->isActiveAndEnabled());

    // Start is not lost by these frames: it stays owed until the component is enabled.
    enginetest::StepFrames(world, 2);
    EXPECT_THAT(journal.Take(), IsEmpty());

    // OnEnable runs inside this call, while the owed Start waits for the next frame and comes just
    // before the first Update.
    r->SetEnabled(true);
    EXPECT_THAT(journal.Take(), ElementsAre("A:OnEnable"));
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("A:Start", "A:Update", "A:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivatedAndGetNoSteps) {
    engine::GameObject* parent = world.CreateGameObject("P");
    // The parent is switched off before the child is added; otherwise the child would wake at once
    // inside Add.
    parent->SetActive(false);
    Recorder* child = Add("C", parent);
    // The two flags differ here: the child's own switch is on, but an inactive parent makes it
    // inactive in the hierarchy.
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    enginetest::StepFrames(world, 2);
    EXPECT_THAT(journal.Take(), IsEmpty());

    parent->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("C:Awake", "C:OnEnable"));
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("C:Start", "C:Update", "C:LateUpdate"));

    parent->SetActive(false);
    // This frame runs with the parent inactive and must add nothing between OnDisable and
    // OnEnable.
    world.Step(enginetest::kFrame);
    parent->SetActive(true);
    world.Step(enginetest::kFrame);
    // No second Awake or Start.
    EXPECT_THAT(journal.Take(),
                ElementsAre("C:OnDisable", "C:OnEnable", "C:Update", "C:LateUpdate"));
}

TEST_F(LifecycleTest, MovingUnderAnInactiveParentDisables) {
    engine::GameObject* hidden = world.CreateGameObject("Hidden");
    hidden->SetActive(false);
    Recorder* r = Add("A");
    journal.Take();
    // No active flag is set here. The move alone changes whether the object is active in the
    // hierarchy, and OnDisable follows at once.
    r->transform()->SetParent(hidden->transform());
    EXPECT_THAT(journal.Take(), ElementsAre("A:OnDisable"));
    // A null parent makes the object a root again, free of the hidden parent's state.
    r->transform()->SetParent(nullptr);
    EXPECT_THAT(journal.Take(), ElementsAre("A:OnEnable"));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameDestroyImmediateDoesNot) {
    Recorder* a = Add("A");
    Recorder* b = Add("B");
    Recorder* c = Add("C");
    world.Step(enginetest::kFrame);
    journal.Take();

    // Both calls are made in A's Update, before B and C had theirs in this frame. From there on
    // the pointer c must not be used, while b stays valid until the frame ends.
    a->onUpdate = [&](Recorder&) {
        world.Destroy(b->gameObject());
        world.DestroyImmediate(c->gameObject());
    };
    world.Step(enginetest::kFrame);
    // C goes inside A's step; B skips its steps and goes after the frame's late steps.
    EXPECT_THAT(journal.Take(), ElementsAre("A:Update", "C:OnDisable", "C:OnDestroy",
                                            "A:LateUpdate", "B:OnDisable", "B:OnDestroy"));
    EXPECT_EQ(world.objectCount(), 1);
    EXPECT_EQ(world.Find("B"), nullptr);
    EXPECT_EQ(world.Find("C"), nullptr);
}

TEST_F(LifecycleTest, PendingDestroyIsHiddenFromFindButKeptUntilFrameEnd) {
    Recorder* a = Add("A");
    world.Step(enginetest::kFrame);
    // The weak link does not keep the recorder alive. It turns null on destruction, so it can be
    // asked after the frame, when the plain pointer a no longer may be.
    engine::Weak<Recorder> link(a);
    world.Destroy(a->gameObject());
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_TRUE(a->pendingDestroy());
    EXPECT_EQ(link.get(), a);  // still there until the frame ends
    world.Step(enginetest::kFrame);
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_EQ(world.objectCount(), 0);
}

TEST_F(LifecycleTest, ObjectsAddedDuringUpdateStartNextFrame) {
    Recorder* a = Add("A");
    bool spawned = false;
    a->onUpdate = [&](Recorder&) {
        // The hook runs in every frame; without this flag the second frame would add another N and
        // its lines.
        if (spawned) return;
        spawned = true;
        Add("N");
    };
    journal.Take();
    // N wakes inside A's Update but gets no Start, Update or LateUpdate in the frame that created
    // it.
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(),
                ElementsAre("A:Start", "A:Update", "N:Awake", "N:OnEnable", "A:LateUpdate"));
    // N's owed Start comes first in this frame, ahead of A's Update, so that it has started before
    // its own first Update.
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(),
                ElementsAre("N:Start", "A:Update", "N:Update", "A:LateUpdate", "N:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Recorder* a = Add("A");
    Recorder* second = a->gameObject()->AddComponent<Recorder>(&journal, "A2");
    world.Step(enginetest::kFrame);
    journal.Take();
    // Destroying a component touches neither the object nor the other recorder on it, which
    // GetComponent must still find.
    world.DestroyImmediate(second);
    EXPECT_THAT(journal.Take(), ElementsAre("A2:OnDisable", "A2:OnDestroy"));
    EXPECT_EQ(a->gameObject()->componentCount(), 1);
    EXPECT_EQ(a->GetComponent<Recorder>(), a);
    // The last component goes at the end of the next frame, and the object stays in the world with
    // none.
    world.Destroy(a);
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("A:OnDisable", "A:OnDestroy"));
    EXPECT_EQ(world.objectCount(), 1);
    EXPECT_EQ(world.componentCount(), 0);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAndTheirComponents) {
    Recorder* p = Add("P");
    Add("C1", p->gameObject());
    Recorder* c2 = Add("C2", p->gameObject());
    Add("G", c2->gameObject());
    journal.Take();
    // The parent's steps come before those of its children, and C1, added first, goes before C2. G
    // hangs under C2 and follows it.
    world.DestroyImmediate(p->gameObject());
    EXPECT_THAT(journal.Take(),
                ElementsAre("P:OnDisable", "P:OnDestroy", "C1:OnDisable", "C1:OnDestroy",
                            "C2:OnDisable", "C2:OnDestroy", "G:OnDisable", "G:OnDestroy"));
    EXPECT_EQ(world.objectCount(), 0);
    EXPECT_EQ(world.componentCount(), 0);
    // Extra frames show that nothing destroyed is still on the lists the world walks.
    enginetest::StepFrames(world, 2);
    EXPECT_THAT(journal.lines, IsEmpty());
}

TEST_F(LifecycleTest, ComponentsMayDestroyThemselvesAndOthersInsideTheirSteps) {
    // Each recorder destroys its own object at once and its right neighbour at frame end, while
    // the world walks its lists; under ASan this shows no step touches freed memory.
    std::vector<Recorder*> rs;
    for (int i = 0; i < 20; ++i)
        rs.push_back(Add("R" + std::to_string(i)));
    world.Step(enginetest::kFrame);
    // Twenty recorders form ten pairs: 0 takes 1 with it, 2 takes 3, and so on up to 18 and 19,
    // which leaves no object.
    for (int i = 0; i < 20; i += 2) {
        Recorder* next = rs[static_cast<std::size_t>(i + 1)];
        // next is captured by value because the local ends with each round of the loop, long
        // before the hook runs.
        rs[static_cast<std::size_t>(i)]->onUpdate = [this, next](Recorder& self) {
            // The neighbour comes first: destroying self at once may end the recorder that holds
            // this lambda, and with it the captured next.
            world.Destroy(next->gameObject());
            world.DestroyImmediate(self.gameObject());
        };
    }
    world.Step(enginetest::kFrame);
    EXPECT_EQ(world.objectCount(), 0);
    world.Step(enginetest::kFrame);
}

TEST_F(LifecycleTest, AppFocusAndPauseReachEnabledComponentsOfActiveObjects) {
    Add("A");
    Recorder* off = Add("Off");
    // One recorder is disabled itself and the other sits on an inactive object, so both ways of
    // being switched off are covered.
    off->SetEnabled(false);
    Recorder* hidden = Add("Hidden");
    hidden->gameObject()->SetActive(false);
    journal.Take();
    world.SetApplicationFocus(false);
    world.SetApplicationPause(true);
    world.SetApplicationPause(false);
    world.SetApplicationFocus(true);
    EXPECT_THAT(journal.Take(), ElementsAre("A:Blur", "A:Pause", "A:Resume", "A:Focus"));
}

TEST_F(LifecycleTest, AnErrorInOneStepIsLoggedAndTheFrameGoesOn) {
    Recorder* a = Add("A");
    Add("B");
    // A throws in its Update. B's Update must still run, and A itself still gets its LateUpdate in
    // the same frame.
    a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    journal.Take();
    engine::ScopedLogCapture log;
    world.Step(enginetest::kFrame);
    EXPECT_TRUE(log.Contains("Exception in enginetest::Recorder.Update: boom"));
    EXPECT_THAT(journal.Take(), ElementsAre("A:Start", "B:Start", "A:Update", "B:Update",
                                            "A:LateUpdate", "B:LateUpdate"));
}

TEST(WorldTest, QuittingTheWorldRunsEveryDestroyStep) {
    Journal j;
    auto world = std::make_unique<engine::World>();
    world->CreateGameObject("A")->AddComponent<Recorder>(&j, "A");
    engine::GameObject* kept = world->CreateGameObject("K");
    kept->AddComponent<Recorder>(&j, "K");
    // This mark does not shield an object from the end of the world itself: K gets the same
    // destroy steps as A.
    world->DontDestroyOnLoad(kept);
    j.Take();
    world.reset();
    EXPECT_THAT(j.Take(), ElementsAre("A:OnDisable", "A:OnDestroy", "K:OnDisable", "K:OnDestroy"));
    // The destructor also has to clear the current-world pointer, which would otherwise point to
    // freed memory.
    EXPECT_EQ(engine::World::Current(), nullptr);
}

}  // namespace
