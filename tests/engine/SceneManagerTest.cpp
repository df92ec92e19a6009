/*
 * Checks how a scene load replaces the active scene: what is destroyed, what stays, in which order
 * components hear of it and when the switch takes place. The fixture registers three small scenes,
 * and Recorder components write their lifecycle calls into one shared journal; each Take hands
 * over the lines since the last one, so a test can look at one load at a time. A load asked for
 * between frames happens at once, one asked for during a frame waits for its end, and a background
 * load waits for permission. App and Changer stand for objects that outlive their scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "base/PlatformLog.h"
#include "engine/SingleInstance.h"

namespace {

using engine::Routine;
using enginetest::Journal;
using enginetest::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
namespace wait = engine::wait;

// A persistent app object with the single-instance rule.
class App : public engine::Cloneable<App> {
  public:
    // Shared by all worlds and tests in the process, so the fixture clears it before each test.
    static inline App* i = nullptr;
    // Number of the build that made this App: 1 is the first, so the value tells the original from
    // a later copy.
    int serial = 0;

  protected:
    // The first App to wake is stored in i and its object moves to the persistent scene. A later
    // one finds i taken, and its whole object is destroyed.
    void Awake() override {
        if (!engine::KeepFirstInstance(i, *this)) return;
    }
    // Lets i become null when the kept App goes away with its world, so that no pointer to a
    // destroyed object remains.
    void OnDestroy() override { engine::ReleaseInstance(i, *this); }
};

// A persistent overlay that changes scenes behind a held background load.
class Changer : public engine::Cloneable<Changer> {
  public:
    Journal* journal = nullptr;

    // Has to run on a persistent object, since the switch destroys the objects of the scene it
    // leaves. The index must be a registered one, because LoadSceneAsync returns null for others.
    Routine ChangeScene(int index) {
        auto op = world()->scenes().LoadSceneAsync(index);
        // Set before the first wait, so that no frame can pass in which the load is free to
        // switch.
        op->allowSceneActivation = false;
        co_await wait::next_frame();
        co_await wait::seconds(0.5f);  // the fade
        journal->lines.push_back("fade done at " + std::to_string(op->progress()));
        op->allowSceneActivation = true;
        // The lambda may hold op by reference, because op lives in the coroutine's own frame,
        // which lasts through the wait.
        co_await wait::until([&op] { return op->isDone(); });
        journal->lines.push_back("now in " + std::to_string(world()->scenes().activeSceneIndex()));
    }
};

class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App::i = nullptr;
        scenes().RegisterScene(0, [this](engine::World& w) {
            w.CreateGameObject("Loader")->AddComponent<Recorder>(&journal, "Loader");
            engine::GameObject* app = w.CreateGameObject("App");
            app->AddComponent<App>()->serial = ++appsBuilt;
            // Sits on the same object as App, so its lines in the journal show whether the rest of
            // that object came to life.
            app->AddComponent<Recorder>(&journal, "AppRecorder");
        });
        scenes().RegisterScene(1, [this](engine::World& w) {
            w.CreateGameObject("Managers")->AddComponent<Recorder>(&journal, "Menu");
        });
        // Has no Recorder, so a switch to this scene adds only the lines of the scene it leaves.
        scenes().RegisterScene(2, [](engine::World& w) {
            engine::GameObject* cams = w.CreateGameObject("Cameras");
            w.CreateGameObject("GameCamera", cams);
        });
        scenes().SubscribeActiveSceneChanged(
            [this](int from, int to) { changes.emplace_back(from, to); });
    }
    engine::SceneManager& scenes() { return world.scenes(); }

    Journal journal;
    int appsBuilt = 0;
    std::vector<std::pair<int, int>> changes;
    // Declared last and so destroyed first: components that are destroyed along with the world
    // still write to the journal above.
    engine::World world;
};

TEST_F(SceneManagerTest, LoadingDestroysTheOldSceneButKeepsPersistentObjects) {
    scenes().LoadScene(0);
    EXPECT_EQ(scenes().activeSceneIndex(), 0);
    ASSERT_NE(App::i, nullptr);
    EXPECT_EQ(App::i->gameObject()->scene(), &world.persistentScene());
    EXPECT_THAT(journal.Take(), ElementsAre("Loader:Awake", "Loader:OnEnable", "AppRecorder:Awake",
                                            "AppRecorder:OnEnable"));

    scenes().LoadScene(1);
    // The old scene is gone completely before the first object of the new one wakes. App's
    // recorder has no lines here, since its object is not touched.
    EXPECT_THAT(journal.Take(),
                ElementsAre("Loader:OnDisable", "Loader:OnDestroy", "Menu:Awake", "Menu:OnEnable"));
    EXPECT_EQ(world.Find("Loader"), nullptr);
    EXPECT_NE(world.Find("Managers"), nullptr);
    EXPECT_EQ(world.Find("App"), App::i->gameObject());
    // -1 stands for no scene before the first load.
    EXPECT_THAT(changes, ElementsAre(Pair(-1, 0), Pair(0, 1)));
    EXPECT_EQ(world.activeScene()->index(), 1);
    // Only Managers counts; App is a root of the persistent scene.
    EXPECT_EQ(world.activeScene()->rootCount(), 1);
}

TEST_F(SceneManagerTest, ALaterCopyOfAPersistentObjectDestroysItselfAtCreation) {
    scenes().LoadScene(0);
    App* first = App::i;
    scenes().LoadScene(1);
    journal.Take();
    scenes().LoadScene(0);  // builds a second App
    EXPECT_EQ(appsBuilt, 2);
    EXPECT_EQ(App::i, first);
    EXPECT_EQ(App::i->serial, 1);
    // No step has run since the load, so the second App must be gone by the time LoadScene
    // returns.
    EXPECT_EQ(world.persistentScene().rootCount(), 1);
    // The copy's other component never woke.
    EXPECT_THAT(journal.Take(),
                ElementsAre("Menu:OnDisable", "Menu:OnDestroy", "Loader:Awake", "Loader:OnEnable"));
    int apps = 0;
    // Looks through the roots of both scenes, since a copy that was left over could sit in either.
    for (engine::Scene* s : {world.activeScene(), &world.persistentScene()}) {
        for (engine::GameObject* r : s->GetRootGameObjects())
            apps += r->name() == "App";
    }
    EXPECT_EQ(apps, 1);
}

// The fixture's own world loads nothing here, so i can only come from the inner world, and leaving
// the block must clear it.
TEST_F(SceneManagerTest, ASingleInstanceIsReleasedWithItsWorld) {
    {
        engine::World other;
        other.scenes().RegisterScene(
            0, [](engine::World& w) { w.CreateGameObject("App")->AddComponent<App>(); });
        other.scenes().LoadScene(0);
        EXPECT_NE(App::i, nullptr);
    }
    EXPECT_EQ(App::i, nullptr);
}

TEST_F(SceneManagerTest, LoadingDuringAFrameSwitchesAtTheEndOfThatFrame) {
    scenes().LoadScene(1);
    // Belongs to scene 1 and is destroyed by the switch, so it must not be used after the Step
    // below.
    Recorder* menu = world.Find("Managers")->GetComponent<Recorder>();
    menu->onUpdate = [this](Recorder&) { scenes().LoadScene(0); };
    journal.Take();
    world.Step(enginetest::kFrame);
    // The caller finishes its frame in the old scene.
    EXPECT_THAT(journal.Take(),
                ElementsAre("Menu:Start", "Menu:Update", "Menu:LateUpdate", "Menu:OnDisable",
                            "Menu:OnDestroy", "Loader:Awake", "Loader:OnEnable",
                            "AppRecorder:Awake", "AppRecorder:OnEnable"));
    // The new objects are awake, but their Start waits for the next frame.
    EXPECT_EQ(scenes().activeSceneIndex(), 0);
    world.Step(enginetest::kFrame);
    EXPECT_THAT(journal.Take(),
                ElementsAre("Loader:Start", "AppRecorder:Start", "Loader:Update",
                            "AppRecorder:Update", "Loader:LateUpdate", "AppRecorder:LateUpdate"));
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    scenes().LoadScene(1);
    auto op = scenes().LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    std::vector<float> seen;
    // Progress grows by 0.3 a frame, so the third frame reaches 0.9. The last two frames show that
    // it stays there.
    for (int f = 0; f < 5; ++f) {
        world.Step(enginetest::kFrame);
        seen.push_back(op->progress());
    }
    EXPECT_THAT(seen, ElementsAre(::testing::FloatEq(0.3f), ::testing::FloatEq(0.6f),
                                  ::testing::FloatEq(0.9f), ::testing::FloatEq(0.9f),
                                  ::testing::FloatEq(0.9f)));
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes().activeSceneIndex(), 1);
    EXPECT_NE(world.Find("Managers"), nullptr);

    op->allowSceneActivation = true;
    // Permission alone changes nothing; the switch comes within the next step.
    world.Step(enginetest::kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes().activeSceneIndex(), 2);
    EXPECT_NE(world.Find("Cameras/GameCamera"), nullptr);
    EXPECT_THAT(changes, ElementsAre(Pair(-1, 1), Pair(1, 2)));
}

TEST_F(SceneManagerTest, APersistentRoutineCarriesTheChangeAcrossTheSwitch) {
    scenes().LoadScene(1);
    engine::GameObject* overlay = world.CreateGameObject("SceneChange");
    world.DontDestroyOnLoad(overlay);
    auto* changer = overlay->AddComponent<Changer>();
    changer->journal = &journal;
    changer->StartRoutine(changer->ChangeScene(2));
    // Drops the lines of Menu waking up, which are not part of the change.
    journal.Take();
    enginetest::StepFrames(world, 60);
    std::vector<std::string> events;
    for (const std::string& line : journal.Take()) {
        // Takes out the lines that depend on the number of frames; "Update" also matches
        // LateUpdate. What remains is the order of the change itself.
        if (line.find("Update") == std::string::npos && line.find("Start") == std::string::npos) {
            events.push_back(line);
        }
    }
    // Held at 0.9 through the fade, then switched while the routine waits.
    EXPECT_THAT(events, ElementsAre("fade done at 0.900000", "Menu:OnDisable", "Menu:OnDestroy",
                                    "now in 2"));
    EXPECT_EQ(world.Find("SceneChange"), overlay);
}

TEST_F(SceneManagerTest, TheChangeNotificationSeesTheNewSceneOnly) {
    engine::Weak<engine::GameObject> remembered;
    std::vector<bool> foundNew;
    scenes().SubscribeActiveSceneChanged([&](int, int to) {
        if (to != 2) return;
        engine::GameObject* cam = world.Find("Cameras/GameCamera");
        // A Weak reads as null once its object is destroyed. At the second load this is true only
        // if the old camera is already gone and a new one can be found, both at the time of the
        // call.
        foundNew.push_back(cam != nullptr && remembered.get() == nullptr);
        remembered = cam;
    });
    scenes().LoadScene(2);
    scenes().LoadScene(2);  // a restart: the remembered camera went with the old scene
    EXPECT_THAT(foundNew, ElementsAre(true, true));
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedAndUnsubscribedCallbacksStayQuiet) {
    scenes().LoadScene(1);
    engine::ScopedLogCapture log;
    scenes().LoadScene(7);
    EXPECT_EQ(scenes().LoadSceneAsync(9), nullptr);
    EXPECT_TRUE(log.Contains("Scene 7 is not registered"));
    EXPECT_TRUE(log.Contains("Scene 9 is not registered"));
    // A refused load leaves the current scene in place.
    EXPECT_EQ(scenes().activeSceneIndex(), 1);

    int calls = 0;
    const int id = scenes().SubscribeActiveSceneChanged([&](int, int) { ++calls; });
    scenes().LoadScene(2);
    scenes().UnsubscribeActiveSceneChanged(id);
    scenes().LoadScene(1);
    // Two loads follow the subscription, but the second comes after the unsubscribe.
    EXPECT_EQ(calls, 1);
}

}  // namespace
