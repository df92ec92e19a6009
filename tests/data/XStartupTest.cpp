/*
 * Starts the app object on an in-memory store and checks what start-up writes, reads back and
 * repairs. A second Launch in the same test plays the next start of the game, because the store
 * outlives the app object; other tests fill the store by hand first to control what start-up
 * finds. The last tests load scenes in the running world to check that a single instance survives,
 * that the camera size follows the scene, and that a level request reaches the menu with its
 * stored result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "DataTestSupport.h"
#include "board/PuzzleLevelFileHandler.h"
#include "data/LevelOpener.h"
#include "engine/Camera.h"

namespace {

using datatest::AppFixture;
using datatest::FlushedArray;
using datatest::Iota;
using ::testing::ElementsAre;

class XStartupTest : public AppFixture {};

TEST_F(XStartupTest, FirstRunStoresExactlyTheKeysOfTheRecordWithFirstRunValues) {
    X* x = Launch(45);

    // The names come from the flushed content, so a key that was only written does not count.
    // Comparing whole sets makes an additional key fail the test just as a missing one does.
    std::set<std::string> keys;
    for (const auto& [key, value] : store.Flushed())
        keys.insert(key);
    EXPECT_EQ(keys,
              (std::set<std::string>{
                  "sounds",    "music",     "tileset",   "deadEndWarning", "Save_tls",  "tut1menu",
                  "tut2menu",  "tut3menu",  "tutorial1", "tutorial2",      "tutorial3", "tutorial4",
                  "tutorial5", "tutorial6", "tutorial7", "Save_ids",       "Save_sco",  "Save_tim",
                  "Save_med",  "Save_oth",  "rated",     "inShop",         "session"}));
    EXPECT_FALSE(store.HasUnflushedChanges());

    EXPECT_EQ(FlushedArray(store, "Save_ids"), Iota(45));
    const std::vector<std::int32_t> zeros(45, 0);
    EXPECT_EQ(FlushedArray(store, "Save_sco"), zeros);
    EXPECT_EQ(FlushedArray(store, "Save_tim"), zeros);
    EXPECT_EQ(FlushedArray(store, "Save_med"), zeros);
    // Comparing the raw text pins the stored encoding itself; a change made to both the reading
    // and the writing side of IntArray would still pass the array checks around it.
    EXPECT_EQ(store.GetString("Save_oth"), "AQEAAAAAAAAA");
    EXPECT_THAT(FlushedArray(store, "Save_tls"), ElementsAre(150, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(store.GetInt("sounds"), 1);
    EXPECT_EQ(store.GetInt("music"), 1);
    EXPECT_EQ(store.GetInt("tileset"), 1);
    EXPECT_EQ(store.GetInt("tutorial4"), 0);
    EXPECT_EQ(store.GetInt("rated"), 0);
    EXPECT_EQ(store.GetInt("session"), 1);
    // With an empty store all 45 entries are missing, and they are reported in one message, not
    // one for each entry.
    EXPECT_THAT(errors, ElementsAre("Some saves are missing, creating 45 more saves"));

    EXPECT_EQ(X::i, x);
    ASSERT_TRUE(x->_save.has_value());
    EXPECT_EQ(x->_save->levels.size(), 45u);
    EXPECT_EQ(x->luckDuration, 30);
    EXPECT_EQ(x->smokeSeconds, 30);
    EXPECT_FALSE(x->showRateUs);  // session 1
}

TEST_F(XStartupTest, NewLevelFilesAppendEntriesAndKeepTheOldOnes) {
    Launch(40);
    X* x = X::i;
    // Level 39 is the last entry of the 40-level record, right next to where the new entries are
    // appended.
    x->SaveLevel(OneSave(7, 1234, 55, 3));
    x->SaveLevel(OneSave(39, 99, 300, 1));

    x = Launch(45);
    // Only the five entries from 40 to 44 are created. The message of the first launch is not in
    // the list, so `errors` covers the latest launch alone.
    EXPECT_THAT(errors, ElementsAre("Some saves are missing, creating 5 more saves"));
    const Save& save = *x->_save;
    ASSERT_EQ(save.levels.size(), 45u);
    for (int id = 0; id < 45; ++id)
        EXPECT_EQ(save.levels[id].levelID, id);
    EXPECT_EQ(save.levels[7], OneSave(7, 1234, 55, 3));
    EXPECT_EQ(save.levels[39], OneSave(39, 99, 300, 1));
    EXPECT_EQ(save.levels[44], OneSave(44, 0, 0, 0));
    // The count still matches the two medals won before the record grew; the new entries add none.
    EXPECT_EQ(save.acquiredMedals, 2);
    EXPECT_EQ(FlushedArray(store, "Save_ids"), Iota(45));

    // Same count again: nothing to create.
    Launch(45);
    EXPECT_TRUE(errors.empty());
}

TEST_F(XStartupTest, RecordCoversTheShippedLevelFiles) {
    const std::int32_t files = PuzzleLevelFileHandler::CountLevelFiles();
    // Without this check a count of zero could match an empty record and the test would prove
    // nothing.
    ASSERT_GT(files, 1);
    X* x = Launch(-1);
    EXPECT_EQ(x->_save->levels.size(), static_cast<std::size_t>(files));
}

TEST_F(XStartupTest, StoredGroupsAreLoadedOnTheNextLaunch) {
    // The values set below differ from those of a first run, so a group that is not read back
    // shows up as its default. Flags left alone, such as `music` and `firstTutorial`, show that
    // neighbours in the same group are not disturbed.
    X* x = Launch(10);
    x->sounds = false;
    x->classicTileset = false;
    x->SaveMinimal();
    x->coins = 40;
    x->luckCount = 3;
    x->SaveTools();
    x->secondTutorialMenu = true;
    x->seventhTutorial = true;
    x->SaveTutorial();
    x->rated = true;
    x->SaveRateUs();
    EXPECT_FALSE(store.HasUnflushedChanges()) << "every group flushes what it writes";

    x = Launch(10);
    EXPECT_FALSE(x->sounds);
    EXPECT_TRUE(x->music);
    EXPECT_FALSE(x->classicTileset);
    EXPECT_EQ(x->coins, 40);
    EXPECT_EQ(x->luckCount, 3);
    EXPECT_TRUE(x->secondTutorialMenu);
    EXPECT_TRUE(x->seventhTutorial);
    EXPECT_FALSE(x->firstTutorial);
    EXPECT_TRUE(x->rated) << "the rate-us keys must be read back at start-up";
    // Each launch of the game adds one to the stored session, so the second reads 2.
    EXPECT_EQ(x->session, 2);
}

// Which stored key holds which lesson flag: a swap of two keys would hand a player another
// lesson's state after the next launch.
TEST_F(XStartupTest, EachLessonFlagHasItsOwnKey) {
    // Pairs a key with a pointer to the member it belongs to, so one loop can read and set the
    // flags by key.
    struct Lesson {
        const char* key;
        bool X::*flag;
    };
    const Lesson lessons[] = {
        {"tut1menu", &X::firstTutorialMenu},  {"tutorial1", &X::firstTutorial},
        {"tut2menu", &X::secondTutorialMenu}, {"tutorial2", &X::secondTutorial},
        {"tut3menu", &X::thirdTutorialMenu},  {"tutorial3", &X::thirdTutorial},
        {"tutorial4", &X::fourthTutorial},    {"tutorial5", &X::fifthTutorial},
        {"tutorial6", &X::sixthTutorial},     {"tutorial7", &X::seventhTutorial},
    };
    // Loading and saving are checked apart, each against the key names. A plain save and reload
    // would not notice two keys swapped the same way in both directions.
    for (const Lesson& seen : lessons) {
        SCOPED_TRACE(seen.key);
        // Read: only this key holds 1.
        store = engine::MemoryKeyValueStore();
        // The comparison is by address within the array, so the loops must go over references; a
        // copied element would never equal `seen`.
        for (const Lesson& lesson : lessons)
            store.SetInt(lesson.key, &lesson == &seen ? 1 : 0);
        X* x = Launch(1);
        for (const Lesson& lesson : lessons)
            EXPECT_EQ(x->*lesson.flag, &lesson == &seen) << "flag of " << lesson.key;

        // Written: only this flag is set.
        for (const Lesson& lesson : lessons)
            x->*lesson.flag = &lesson == &seen;
        x->SaveTutorial();
        for (const Lesson& lesson : lessons) {
            const auto it = store.Flushed().find(lesson.key);
            // Stops before the iterator is dereferenced below when the key was not stored.
            ASSERT_NE(it, store.Flushed().end()) << lesson.key;
            EXPECT_EQ(std::get<std::int32_t>(it->second), &lesson == &seen ? 1 : 0)
                << "stored under " << lesson.key;
        }
    }
}

TEST_F(XStartupTest, FlagsReadTrueOnlyForOne) {
    // Only exactly 1 means true. The values 2 and -1 would pass a plain non-zero test, and here
    // they must read as false.
    store.SetInt("sounds", 1);
    store.SetInt("music", 2);
    store.SetInt("tileset", -1);
    store.SetInt("tut1menu", 1);
    store.SetInt("tutorial1", 2);
    store.SetInt("rated", 2);
    X* x = Launch(1);
    EXPECT_TRUE(x->sounds);
    EXPECT_FALSE(x->music);
    EXPECT_FALSE(x->classicTileset);
    EXPECT_TRUE(x->firstTutorialMenu);
    EXPECT_FALSE(x->firstTutorial);
    EXPECT_FALSE(x->rated);
}

TEST_F(XStartupTest, ShortToolArrayKeepsTheCountsItHolds) {
    struct Case {
        std::vector<std::int32_t> stored;
        std::vector<std::int32_t> expected;  // coins then the six counts
    };
    // Missing trailing counts become 0, as {500, 2, 3} shows, while an array without even a coin
    // value gives the 150 starting coins. From nine values the first seven are used and the rest
    // ignored.
    const Case cases[] = {
        {{500, 2, 3}, {500, 2, 3, 0, 0, 0, 0}},
        {{}, {150, 0, 0, 0, 0, 0, 0}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        store = engine::MemoryKeyValueStore();
        IntArray::Write(store, "Save_tls", c.stored);
        X* x = Launch(1);
        // The order here is the order of the values in Save_tls; changing one without the other
        // would mix up the tools.
        EXPECT_EQ((std::vector<std::int32_t>{x->coins, x->undoCount, x->shuffleCount, x->hintCount,
                                             x->dragonCount, x->smokeCount, x->luckCount}),
                  c.expected)
            << c.stored.size() << " stored";
    }
    // Text that cannot be decoded is treated like an empty array: the player gets the starting
    // coins.
    store = engine::MemoryKeyValueStore();
    store.SetString("Save_tls", "not base64!");
    X* x = Launch(1);
    EXPECT_EQ(x->coins, 150);
}

// The app object outlives scene loads; a copy that comes with a reloaded scene goes at once.
TEST_F(XStartupTest, FirstInstanceSurvivesScenesAndLaterCopiesDestroyThemselves) {
    X* first = Launch(3);
    const auto buildWithCopy = [this](engine::World& w) {
        engine::World::CreationBatch batch(w);
        X* copy = w.CreateGameObject("App")->AddComponent<X>();
        copy->store = &store;
        copy->countLevelFiles = [] { return 3; };
    };
    world->scenes().RegisterScene(0, buildWithCopy);
    world->scenes().RegisterScene(1, [](engine::World&) {});
    // Going through the empty scene first shows that the object survives a load that brings no
    // replacement. Scene 0 then adds a second one with the same name, and the step gives its
    // removal a frame to finish.
    world->scenes().LoadScene(1);
    world->scenes().LoadScene(0);
    world->Step(datatest::kFrame);

    EXPECT_EQ(X::i, first);
    EXPECT_FALSE(first->destroyed());
    EXPECT_EQ(world->Find("App"), first->gameObject());
    EXPECT_EQ(store.GetInt("session"), 1) << "a copy must not count a launch";

    // The static pointer must be cleared together with the object, or it would dangle into the
    // next launch.
    world.reset();
    EXPECT_EQ(X::i, nullptr);
}

TEST_F(XStartupTest, GameSceneTakesItsCameraSizeAndTheMenuForgetsTheCamera) {
    X* x = Launch(3);
    // The scene builder captures this by reference, so a new value takes effect the next time
    // scene 2 is loaded.
    float aspect = 2.0f;
    world->scenes().RegisterScene(2, [&aspect](engine::World& w) {
        engine::GameObject* cameras = w.CreateGameObject("Cameras");
        auto* camera = w.CreateGameObject("GameCamera", cameras)->AddComponent<engine::Camera>();
        camera->SetAspect(aspect);
    });
    world->scenes().RegisterScene(1, [](engine::World&) {});

    world->scenes().LoadScene(2);
    // The width is the height times the aspect: 10 × 2.0 = 20, and 10 × 1.5 = 15 after the reload.
    // No step runs in between, so the size must be taken during the scene load itself.
    EXPECT_EQ(x->cameraHeight, 10.0f);
    EXPECT_EQ(x->cameraWidth, 20.0f);
    ASSERT_TRUE(x->gameCamera);

    // A restart: the remembered camera went with the old scene.
    aspect = 1.5f;
    world->scenes().LoadScene(2);
    EXPECT_EQ(x->cameraWidth, 15.0f);
    ASSERT_TRUE(x->gameCamera);
    EXPECT_FLOAT_EQ(x->gameCamera->aspect(), 1.5f);

    // This scene has no camera, so the handle must turn empty instead of keeping one from the
    // scene that was left.
    world->scenes().LoadScene(1);
    EXPECT_FALSE(x->gameCamera);
}

// Records each request it receives, so the test can check how many came through and with which
// entry. The app reaches it through the LevelOpener interface on the object named "Managers".
class FakeMenu : public engine::Cloneable<FakeMenu>, public LevelOpener {
  public:
    void LoadLevel(std::int32_t levelID, OneSave levelSave) override {
        calls.push_back({levelID, levelSave});
    }
    std::vector<std::pair<std::int32_t, OneSave>> calls;
};

TEST_F(XStartupTest, LoadLevelHandsTheStoredEntryToTheMenuOnManagers) {
    X* x = Launch(5);
    x->SaveLevel(OneSave(3, 700, 42, 2));
    std::vector<std::string> states;
    x->logState = [&states](std::string_view line) { states.emplace_back(line); };

    x->LoadLevel(3);  // no menu yet: nothing happens
    auto* menu = world->CreateGameObject("Managers")->AddComponent<FakeMenu>();
    x->LoadLevel(3);
    // The record holds ids 0 to 4, so 5 is the first id past its end. Together with the call made
    // before the menu existed, this leaves exactly one recorded request.
    x->LoadLevel(5);   // beyond the record
    x->LoadLevel(-1);  // no level
    ASSERT_EQ(menu->calls.size(), 1u);
    EXPECT_EQ(menu->calls[0].first, 3);
    EXPECT_EQ(menu->calls[0].second, OneSave(3, 700, 42, 2));
    EXPECT_EQ(states.front(), "Loading level: 3");
}

}  // namespace
