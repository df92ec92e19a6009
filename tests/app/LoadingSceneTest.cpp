// The loading scene as the program runs it: persistent objects, language, stored data, and the
// two bars that follow the menu's background load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AppTestSupport.h"
#include "app/FirstSceneLoading.h"
#include "app/SceneChange.h"
#include "audio/AM.h"
#include "data/IntArray.h"
#include "data/X.h"
#include "engine/ClickDispatcher.h"
#include "engine/Sprite.h"
#include "localization/LString.h"

namespace {

using apptest::AppLaunch;
using ::testing::ElementsAre;

// Writes down the bars and the load's progress after every frame step of the loading scene.
class BarProbe : public engine::Cloneable<BarProbe> {
  public:
    struct Sample {
        int frame;
        float progress;  // -1 before the load has started
        engine::Vector2 bar;
        engine::Vector2 bar2;
    };
    FirstSceneLoading* driver = nullptr;
    std::vector<Sample>* samples = nullptr;

  protected:
    void LateUpdate() override {
        samples->push_back({world()->time().frameCount(),
                            driver->async ? driver->async->progress() : -1.0f,
                            driver->progressBar->dimensions, driver->progressBar2->dimensions});
    }
};

TEST(LoadingSceneTest, BarsGrowWithTheMenuLoadAndTheMenuOpensWhenItIsLoaded) {
    AppLaunch app;
    app.harness.world().scenes().SetLoadFrames(6);  // 0.15 of progress per frame
    app.harness.LoadScene(kLoadingSceneIndex);
    auto* driver = app.harness.Get<FirstSceneLoading>("Loading");
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->progressBar, nullptr);
    ASSERT_NE(driver->progressBar2, nullptr);
    EXPECT_EQ(driver->maxWidth, 750);
    std::vector<BarProbe::Sample> samples;
    auto* probe = app.harness.Find("Loading")->AddComponent<BarProbe>();
    probe->driver = driver;
    probe->samples = &samples;

    app.harness.StepFrames(6);
    EXPECT_EQ(app.activeScene(), kMenuSceneIndex);
    EXPECT_EQ(app.harness.Find("Loading"), nullptr);

    // Frame 1 shows the empty bars and starts the load at its end; each later frame shows the
    // progress reached at the end of the frame before. 0.45 (frame 4) is half of 0.9: 375.
    const float widths[] = {10, 125, 250, 375, 500, 625};
    ASSERT_EQ(samples.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("frame " + std::to_string(samples[k].frame));
        EXPECT_EQ(samples[k].frame, k + 1);
        EXPECT_NEAR(samples[k].bar.x, widths[k], 1e-3);
        EXPECT_EQ(samples[k].bar.y, 30);
        EXPECT_EQ(samples[k].bar2.x, samples[k].bar.x);
        EXPECT_EQ(samples[k].bar2.y, 30);
        if (k > 0) {
            EXPECT_NEAR(samples[k].bar.x, samples[k].progress * 750 / 0.9f, 1e-3);
        } else {
            EXPECT_EQ(samples[k].progress, -1.0f);
        }
    }
}

TEST(LoadingSceneTest, PersistentObjectsSurviveTheChangeAndASecondRunKeepsTheFirstInstances) {
    AppLaunch app;
    ASSERT_TRUE(app.RunLoadingScene());
    X* x = X::i;
    SceneChange* change = SceneChange::i;
    AM* am = AM::i;
    ASSERT_NE(x, nullptr);
    ASSERT_NE(change, nullptr);
    ASSERT_NE(am, nullptr);
    EXPECT_TRUE(am->gameObject()->scene()->persistent());
    EXPECT_EQ(app.harness.Find("X"), x->gameObject());
    EXPECT_EQ(app.harness.Find("SceneChange"), change->gameObject());
    EXPECT_TRUE(x->gameObject()->scene()->persistent());
    EXPECT_TRUE(change->gameObject()->scene()->persistent());
    EXPECT_EQ(app.harness.world().time().targetFrameRate(), 60);

    // The loading scene once more (its objects are made again): the copies remove themselves.
    x->coins = 999;  // an unsaved in-memory value that a second app object would lose
    ASSERT_TRUE(app.RunLoadingScene());
    EXPECT_EQ(X::i, x);
    EXPECT_EQ(SceneChange::i, change);
    EXPECT_EQ(AM::i, am);
    EXPECT_EQ(x->coins, 999);
    auto& world = app.harness.world();
    EXPECT_EQ(world.FindObjectsOfType<X>(true).size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<SceneChange>(true).size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<AM>(true).size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<engine::ClickDispatcher>(true).size(), 1u);
    // Start-up ran once: one language set-up, one counted launch.
    EXPECT_EQ(app.log.Count(Log::Kind::State, "Language loaded: English"), 1);
    EXPECT_EQ(app.store.GetInt("session"), 1);
}

TEST(LoadingSceneTest, FirstRunWithAnEmptyStoreCreatesExactlyThePlayerDataKeys) {
    AppLaunch app;
    ASSERT_TRUE(app.RunLoadingScene());

    std::set<std::string> keys;
    for (const auto& [key, value] : app.store.Flushed())
        keys.insert(key);
    EXPECT_EQ(keys,
              (std::set<std::string>{
                  "sounds",    "music",     "tileset",   "deadEndWarning", "Save_tls",  "tut1menu",
                  "tut2menu",  "tut3menu",  "tutorial1", "tutorial2",      "tutorial3", "tutorial4",
                  "tutorial5", "tutorial6", "tutorial7", "Save_ids",       "Save_sco",  "Save_tim",
                  "Save_med",  "Save_oth",  "rated",     "inShop",         "session"}));
    EXPECT_FALSE(app.store.HasUnflushedChanges());
    std::vector<std::int32_t> ids;
    for (int id = 0; id < apptest::kLevelFiles; ++id)
        ids.push_back(id);
    EXPECT_EQ(IntArray::Read(app.store, "Save_ids"), ids);
    EXPECT_EQ(IntArray::Read(app.store, "Save_med"),
              std::vector<std::int32_t>(apptest::kLevelFiles, 0));
    EXPECT_EQ(app.store.GetString("Save_oth"), "AQEAAAAAAAAA");

    // X's lines reach the game's log facade, in start-up order: its creation step, the loading
    // scene becoming active, its start step, the menu becoming active.
    using Line = apptest::LogRecorder::Line;
    EXPECT_THAT(app.log.lines, ElementsAre(Line{Log::Kind::State, "Language loaded: English"},
                                           Line{Log::Kind::State, "Active scene changed"},
                                           Line{Log::Kind::Error,
                                                "Some saves are missing, creating 45 more saves"},
                                           Line{Log::Kind::State, "Active scene changed"}));
}

TEST(LoadingSceneTest, LanguageComesFromTheDeviceLanguage) {
    struct Case {
        const char* device;  // what the system (or --lang) names
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"de", "German", "de"},  {"fr_FR.UTF-8", "French", "fr"}, {"pt-BR", "Portuguese", "pt"},
        {"es", "Spanish", "es"}, {"it", "Italian", "it"},         {"en_GB", "English", "en"},
        {"sk", "Slovak", "en"},  {"ja_JP", "Japanese", "en"},     {"C", "English", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        AppLaunch app({}, c.device);
        ASSERT_TRUE(app.RunLoadingScene());
        EXPECT_EQ(app.log.Count(Log::Kind::State, std::string("Language loaded: ") + c.name), 1);
        LocalizationManager& texts = LocalizationManager::i();
        EXPECT_EQ(texts.GetLanguage(), c.code);
        // Each language's own code is its text of LANG_ID.
        EXPECT_EQ(texts.GetText(LString::LANG_ID), c.code);
    }
}

// A memory store that notes the language in use when the game first touches it.
class LanguageAtFirstAccess final : public engine::KeyValueStore {
  public:
    mutable std::optional<std::string> language;

    bool HasKey(std::string_view key) const override { return Note().HasKey(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override {
        return Note().GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, std::int32_t value) override { Note().SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return Note().GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Note().SetString(key, value);
    }
    void DeleteKey(std::string_view key) override { Note().DeleteKey(key); }
    bool Flush() override { return Note().Flush(); }

  private:
    engine::MemoryKeyValueStore& Note() const {
        if (!language) language = LocalizationManager::i().GetLanguage();
        return inner_;
    }
    mutable engine::MemoryKeyValueStore inner_;
};

// The stored data is read with the player's language already chosen, so that whatever start-up
// reports or shows from it comes in that language.
TEST(LoadingSceneTest, TheLanguageIsSetBeforeTheStoredDataIsRead) {
    for (const char* device : {"de", "it"}) {
        SCOPED_TRACE(device);
        LocalizationManager::i().init("English");
        LanguageAtFirstAccess store;
        AppLaunch app({}, device, &store);
        ASSERT_TRUE(app.RunLoadingScene());
        ASSERT_TRUE(store.language.has_value()) << "the game never read the player's store";
        EXPECT_EQ(*store.language, device);
    }
}

}  // namespace
