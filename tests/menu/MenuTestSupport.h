#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/AppTestSupport.h"
#include "data/Save.h"
#include "data/X.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "menu/LevelPanel.h"
#include "menu/LevelPrompt.h"
#include "menu/LevelSelectionButton.h"
#include "menu/MenuManager.h"
#include "menu/ParallaxScrolling.h"
#include "support/SceneTest.h"

namespace menutest {

// The game launched headless up to its menu: the real loading scene, scene registry, texts and
// level files, a memory store, a silent audio device.
class MenuLaunch {
  public:
    explicit MenuLaunch(engine::SceneHarness::Options options = {}, std::string language = "en")
        : harness_(options) {
        engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
        LocalizationManager::SetLanguageOverride(language);
        RegisterScenes(harness_.world().scenes(), AppSetup{&store, {}, &audio, &clips});
    }
    // Errors the world reported fail the test unless it expected them.
    ~MenuLaunch() {
        scenetest::CheckErrors(harness_);
        LocalizationManager::SetLanguageOverride({});
        MenuManager::returnedFromGame = false;
        MenuManager::unlockLevel = false;
    }
    MenuLaunch(const MenuLaunch&) = delete;
    MenuLaunch& operator=(const MenuLaunch&) = delete;

    engine::SceneHarness& harness() { return harness_; }
    engine::World& world() { return harness_.world(); }
    int activeScene() { return world().scenes().activeSceneIndex(); }

    // The loading scene, then the menu until its build has finished.
    void Open() {
        harness_.LoadScene(kLoadingSceneIndex);
        ASSERT_TRUE(harness_.StepUntil([this] { return activeScene() == kMenuSceneIndex; }, 3))
            << "the menu never opened";
        WaitForBuild();
    }
    // The menu scene again (as after a level), with the statics the game scene would set.
    void Reopen(bool returnedFromGame, std::int32_t level = 0, bool unlock = false) {
        MenuManager::returnedFromGame = returnedFromGame;
        MenuManager::unlockLevel = unlock;
        harness_.LoadScene(kMenuSceneIndex);
        if (returnedFromGame) *menu()->selectedLevel = level;
        WaitForBuild();
    }
    void WaitForBuild() {
        // The build ends with the level sets laid out and the blocker off.
        // The build ends by laying out the level sets.
        ASSERT_TRUE(
            harness_.StepUntil([this] { return menu() && !set(0)->txtLevelInfo->text.empty(); }, 3))
            << "the menu's build never ended";
    }

    // The play button, then the map once the move has ended.
    void GoToMap() {
        ASSERT_TRUE(harness_.Tap("Home/Play"));
        harness_.StepSeconds(1.1f);
    }
    // A tap on the level's button, then the prompt once it is shown.
    void OpenPrompt(std::int32_t levelID) {
        ASSERT_TRUE(harness_.Tap(button(levelID)->gameObject()));
        ASSERT_TRUE(harness_.StepUntil(
            [this] { return prompt()->visible && !menu()->fullscreenBlocker->activeSelf(); }, 2))
            << "the prompt never came in";
    }

    MenuManager* menu() { return harness_.Get<MenuManager>("Managers"); }
    ParallaxScrolling* scroll() { return harness_.Get<ParallaxScrolling>("Managers"); }
    LevelPrompt* prompt() { return harness_.Get<LevelPrompt>("UI/LevelPrompt"); }
    LevelPanel* set(int k) { return menu()->levelPanels.at(static_cast<std::size_t>(k)); }
    LevelSelectionButton* button(int levelID) {
        return set((levelID - 1) / 9)->levels.at(static_cast<std::size_t>((levelID - 1) % 9));
    }
    X& x() { return *X::i; }

    // Changes the stored record through the app object, as the game would.
    template <class F>
    void EditSave(F&& edit) {
        Save& save = X::i->GetSave();
        edit(save);
        X::i->SaveFull(save);
    }
    // Every level up to `last` won with `medal`, and `last` + 1 the last open level.
    void WinUpTo(std::int32_t last, std::int32_t medal) {
        EditSave([&](Save& save) {
            for (std::int32_t id = 1; id <= last; ++id) {
                save.levels[static_cast<std::size_t>(id)] = OneSave(id, 100, 60, medal);
            }
            save.lastUnlockedLevel = last + 1;
            save.acquiredMedals = medal > 0 ? last : 0;
        });
    }

    apptest::LogRecorder log;
    engine::MemoryKeyValueStore store;
    engine::HeadlessAudioDevice audio;
    engine::AudioClipLibrary clips;

  private:
    engine::SceneHarness harness_;
};

inline std::string TextOf(const engine::Label* label) {
    return label ? label->text : std::string("<no label>");
}

}  // namespace menutest
