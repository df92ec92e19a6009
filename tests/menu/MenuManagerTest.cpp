// The menu controller: its two builds, the home screen's buttons, the panels, the back key and
// the camera refresh, on the real menu scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "menu/MenuLessons.h"

namespace {

using menutest::MenuLaunch;
using menutest::TextOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Request = engine::HeadlessLoop::ResolutionRequest;

// Stands in for the menu's lessons: writes down what the controller asks.
class FakeLessons final : public MenuLessons {
  public:
    void ShowFirstLevelTutorial(std::function<void()>) override { Show("first"); }
    void ShowSecondLevelTutorial(std::function<void()>) override { Show("second"); }
    void ShowThirdLevelTutorial(std::function<void()>) override { Show("third"); }
    void HideTutorial(std::function<void()> onComplete) override {
        calls.push_back("hide");
        // Kept and not called, so the test decides when the lesson has gone. Hiding leaves active
        // as it was; the test clears that itself.
        hidden = std::move(onComplete);
    }
    bool tutorialActive() const override { return active; }

    void Show(const char* which) {
        calls.push_back(which);
        active = true;
    }
    // The requests in the order they came, "hide" among them, so a test can compare the whole
    // sequence.
    std::vector<std::string> calls;
    // Empty until HideTutorial has been called; calling an empty std::function throws.
    std::function<void()> hidden;
    bool active = false;
};

// Back from level `level` to a rebuilt menu with the lessons stand-in in place.
void ReturnFrom(MenuLaunch& menu, std::int32_t level, bool unlock, FakeLessons* lessons = nullptr) {
    // Both flags are static and so outlive the scene. They are set before the load because the new
    // menu reads them while it builds.
    MenuManager::returnedFromGame = true;
    MenuManager::unlockLevel = unlock;
    menu.harness().LoadScene(kMenuSceneIndex);
    *menu.menu()->selectedLevel = level;
    menu.menu()->tutorial = lessons;
    menu.WaitForBuild();
}

TEST(MenuManagerTest, ComingBackFromALevelShowsItsPageOrThePageTheUnlockOpened) {
    struct Case {
        std::int32_t level;
        std::int32_t lastUnlocked;
        bool unlock;
        float page;
    };
    // Map pages lie 19.2 apart; level 28 begins the one at 38.4 and level 46 the one at 57.6. With
    // an unlock the page is that of the next level, so 27 leads to 28 and 38.4. Without one it is
    // the page of the level played, 19.2 for 27, even though 28 is open.
    const Case cases[] = {
        {27, 28, true, 38.4f},  {27, 28, false, 19.2f}, {27, 27, false, 19.2f},
        {45, 46, true, 57.6f},  {30, 31, true, 38.4f},  {1, 2, true, 19.2f},
        {50, 51, false, 57.6f}, {63, 63, false, 57.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.unlock ? " with" : " without") +
                     " an unlock");
        MenuLaunch menu;
        menu.Open();
        // Winning up to a level opens the one after it, hence the - 1: for a last open level of
        // 28, levels 1 to 27 are won.
        menu.WinUpTo(c.lastUnlocked - 1, 1);
        ReturnFrom(menu, c.level, c.unlock);
        EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, c.page);
        // The build uses both flags up; left on, they would make the next ordinary opening look
        // like another return from a level.
        EXPECT_FALSE(MenuManager::returnedFromGame);
        EXPECT_FALSE(MenuManager::unlockLevel);
        // The map is shown: its blocker off, the home screen's on, the home button grown.
        EXPECT_TRUE(menu.menu()->firstScreenBlocker->activeSelf());
        EXPECT_FALSE(menu.menu()->secondScreenBlocker->activeSelf());
        menu.harness().StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(menu.menu()->btnHome->transform()->localScale().x, 1);
    }
}

TEST(MenuManagerTest, TheLastLevelBringsTheGameCompletePanelGoldOrNot) {
    struct Case {
        const char* name;
        // Changes the save before the return, so the panel picks its text from the edited medals.
        std::function<void(Save&)> edit;
        const char* text;
    };
    // Gold on levels 1 to 63 earns the first text. Entry 0 of the save is no level, so its missing
    // medal must not spoil that, while a single silver, here on level 40, does.
    const Case cases[] = {
        {"every level gold, entry 0 without a medal",
         [](Save& s) {
             for (int id = 1; id <= 63; ++id)
                 s.levels[id] = OneSave(id, 100, 50, 3);
             s.levels[0].medal = 0;
         },
         "Amazing! You’ve won gold on every level. True mahjong mastery!"},
        {"one level silver",
         [](Save& s) {
             for (int id = 1; id <= 63; ++id)
                 s.levels[id] = OneSave(id, 100, 50, id == 40 ? 2 : 3);
         },
         "Congratulations, you’ve reached the last level! Can you win gold on every level?"},
        {"the last level not won", [](Save&) {},
         "Congratulations, you’ve reached the last level! Can you win gold on every level?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuLaunch menu;
        menu.Open();
        menu.EditSave(c.edit);
        // Coming back from level 63 is enough to bring the panel, with no unlock and, in the last
        // case, without a win.
        ReturnFrom(menu, 63, false);
        MenuManager* m = menu.menu();
        EXPECT_EQ(TextOf(m->txtGameComplete), c.text);
        EXPECT_FALSE(m->scroll->enabled());
        EXPECT_TRUE(m->sprFullOverlay->gameObject()->activeSelf());
        EXPECT_TRUE(m->psGameComplete->isPlaying());
        // The panel waits a second, then comes in over half a second.
        menu.harness().StepSeconds(0.9f);
        // Still at its start after 0.9 s, inside the one second wait, with input blocked
        // meanwhile.
        EXPECT_FLOAT_EQ(m->gameComplete->transform()->localPosition().x, -18);
        EXPECT_TRUE(m->fullscreenBlocker->activeSelf());
        // 0.9 + 0.7 = 1.6 s, past the 1.5 s that the wait and the motion take together.
        menu.harness().StepSeconds(0.7f);
        EXPECT_EQ(m->gameComplete->transform()->localPosition().x, 0);
        EXPECT_FALSE(m->fullscreenBlocker->activeSelf());
        EXPECT_NEAR(m->sprFullOverlay->color.a, 0.5f, 1e-5);

        ASSERT_TRUE(menu.harness().Tap("UI/GameComplete/Close"));
        menu.harness().StepSeconds(0.6f);
        EXPECT_FALSE(m->sprFullOverlay->gameObject()->activeSelf());
        // Closing puts the panel back at its rest position and hands scrolling back to the map.
        EXPECT_EQ(m->gameComplete->transform()->localPosition(), MenuManager::kGameCompleteRest);
        EXPECT_TRUE(m->scroll->enabled());
    }
}

TEST(MenuManagerTest, MenuLessonsComeOnceAtTheirLevels) {
    struct Case {
        const char* name;
        std::function<void(X&)> flags;
        std::int32_t level;
        std::vector<std::string> calls;
    };
    // The second lesson needs level 1, the game's first lesson seen, and neither its menu flag nor
    // the game's second lesson seen. The third needs the game's second lesson and comes after
    // level 2; after level 3 it is too late.
    const Case cases[] = {
        {"second after level 1", [](X& x) { x.firstTutorial = true; }, 1, {"second"}},
        {"second already seen",
         [](X& x) {
             x.firstTutorial = true;
             x.secondTutorialMenu = true;
         },
         1,
         {}},
        {"second lesson of the game seen",
         [](X& x) {
             x.firstTutorial = true;
             x.secondTutorial = true;
         },
         1,
         {}},
        {"level 1 before its game lesson", [](X&) {}, 1, {}},
        {"third after level 2", [](X& x) { x.secondTutorial = true; }, 2, {"third"}},
        {"third after level 3", [](X& x) { x.secondTutorial = true; }, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuLaunch menu;
        menu.Open();
        // The flags are set on the app object before the scene is loaded again; the rebuilt menu
        // still finds them there.
        c.flags(menu.x());
        FakeLessons lessons;
        ReturnFrom(menu, c.level, false, &lessons);
        EXPECT_EQ(lessons.calls, c.calls);
        // A lesson holds the map and shows its object; without one the map scrolls at once and the
        // object stays hidden.
        EXPECT_EQ(menu.scroll()->enabled(), c.calls.empty());
        EXPECT_EQ(menu.menu()->tutorialObject->activeSelf(), !c.calls.empty());
    }
}

TEST(MenuManagerTest, PlayGoesToThePageOfTheLastOpenLevelAndHomeComesBack) {
    struct Case {
        std::int32_t lastUnlocked;
        float page;
    };
    // One case for each map page, plus level 63, which has no level after it and must stay on the
    // last page.
    for (const Case& c : {Case{1, 19.2f}, Case{28, 38.4f}, Case{46, 57.6f}, Case{63, 57.6f}}) {
        SCOPED_TRACE("last open level " + std::to_string(c.lastUnlocked));
        MenuLaunch menu;
        menu.Open();
        // A returning player: no lesson holds the map.
        menu.x().firstTutorialMenu = true;
        // For the first case this wins up to level 0, which is nothing: a player with only level 1
        // open.
        menu.WinUpTo(c.lastUnlocked - 1, 1);
        // Builds the menu again so that Play goes by the levels just won.
        menu.Reopen(false);
        ASSERT_TRUE(menu.harness().Tap("Home/Play"));
        // Input is blocked while the map travels, so a second tap cannot start another move.
        EXPECT_TRUE(menu.menu()->fullscreenBlocker->activeSelf());
        menu.harness().StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, c.page);
        EXPECT_FALSE(menu.menu()->fullscreenBlocker->activeSelf());
        // Each blocker covers the screen that is out of view: the first one the home screen, the
        // second one the map.
        EXPECT_TRUE(menu.menu()->firstScreenBlocker->activeSelf());
        EXPECT_FALSE(menu.menu()->secondScreenBlocker->activeSelf());
        EXPECT_TRUE(menu.scroll()->enabled());

        // Home again: the map's blocker back on, the home button gone.
        ASSERT_TRUE(menu.harness().Tap("UI/HomeButton"));
        menu.harness().StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, 0);
        EXPECT_FALSE(menu.menu()->firstScreenBlocker->activeSelf());
        EXPECT_TRUE(menu.menu()->secondScreenBlocker->activeSelf());
        EXPECT_EQ(menu.menu()->btnHome->transform()->localScale().x, 0);
    }
}

TEST(MenuManagerTest, TheMapShowsTheFirstLessonUntilItHasBeenSeen) {
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "not seen");
        MenuLaunch menu;
        menu.Open();
        menu.x().firstTutorialMenu = seen;
        FakeLessons lessons;
        // Put in place after the menu is built and before the map is reached, because arriving on
        // the map is what asks for the first lesson.
        menu.menu()->tutorial = &lessons;
        menu.GoToMap();
        EXPECT_EQ(lessons.calls,
                  seen ? std::vector<std::string>{} : std::vector<std::string>{"first"});
        EXPECT_EQ(menu.scroll()->enabled(), seen);
        EXPECT_EQ(menu.menu()->tutorialObject->activeSelf(), !seen);
    }
}

TEST(MenuManagerTest, TheThemeArrowsFlipTheStoredThemeAtEachPress) {
    MenuLaunch menu;
    menu.Open();
    MenuManager* m = menu.menu();
    ASSERT_TRUE(menu.x().classicTileset);
    // Either arrow flips between the two themes, whatever its direction, so the presses go from
    // classic to Slovak, back, and to Slovak again. Left twice in a row shows that it does not
    // stop at an end.
    for (const char* arrow : {"Home/Tiles/Right", "Home/Tiles/Left", "Home/Tiles/Left"}) {
        SCOPED_TRACE(arrow);
        const bool before = menu.x().classicTileset;
        ASSERT_TRUE(menu.harness().Tap(arrow));
        EXPECT_NE(menu.x().classicTileset, before);
        // Stored at once, before the motion ends.
        EXPECT_EQ(menu.store.GetInt("tileset"), menu.x().classicTileset ? 1 : 0);
        menu.harness().StepSeconds(0.4f);
        engine::GameObject* shown = menu.x().classicTileset ? m->tilesClassic : m->tilesSlovak;
        engine::GameObject* aside = menu.x().classicTileset ? m->tilesSlovak : m->tilesClassic;
        EXPECT_EQ(shown->transform()->localPosition(), engine::Vector3(0, 0, 0));
        // The theme out of view rests 5 units to the left or right, depending on the arrow
        // pressed, so only the distance is checked.
        EXPECT_EQ(std::abs(aside->transform()->localPosition().x), 5);
        EXPECT_FALSE(m->fullscreenBlocker->activeSelf());
    }
}

TEST(MenuManagerTest, SwitchesShowTheirStateAndStoreIt) {
    MenuLaunch menu;
    menu.Open();
    MenuManager* m = menu.menu();
    // On a fresh start both switches are on: sprites 21 and 16 stand for on, 22 and 17 for off.
    EXPECT_EQ(m->sprSound->spriteId, 21);
    EXPECT_EQ(m->sprMusic->spriteId, 16);
    ASSERT_TRUE(menu.harness().Tap("Home/Sounds"));
    ASSERT_TRUE(menu.harness().Tap("Home/Music"));
    EXPECT_EQ(m->sprSound->spriteId, 22);
    EXPECT_EQ(m->sprMusic->spriteId, 17);
    EXPECT_EQ(menu.store.GetInt("sounds"), 0);
    EXPECT_EQ(menu.store.GetInt("music"), 0);
    // The next build shows the stored switches.
    menu.Reopen(false);
    EXPECT_EQ(menu.menu()->sprSound->spriteId, 22);
    EXPECT_EQ(menu.menu()->sprMusic->spriteId, 17);
}

TEST(MenuManagerTest, TheBackKeyClosesWhatIsOpenFirst) {
    MenuLaunch menu;
    menu.Open();
    MenuManager* m = menu.menu();

    ASSERT_TRUE(menu.harness().Tap("Home/Info"));
    menu.harness().StepSeconds(0.6f);
    EXPECT_EQ(m->infoPanel->transform()->localPosition().x, 0);
    EXPECT_EQ(TextOf(m->txtInstructionsTitle), "How to Play");
    EXPECT_EQ(TextOf(m->txtGoal), "Goal:");
    EXPECT_EQ(TextOf(m->txtTools), "Tools:");
    EXPECT_FALSE(m->scroll->enabled());
    // The key closes the info panel and is used up by that; it must not also quit, although the
    // home screen is behind the panel.
    menu.harness().PressBack();
    menu.harness().StepSeconds(0.6f);
    EXPECT_EQ(m->infoPanel->transform()->localPosition(), MenuManager::kInfoRest);
    EXPECT_TRUE(m->scroll->enabled());
    EXPECT_FALSE(menu.world().quitRequested());

    // The prompt of level 1, closed by the back key.
    menu.GoToMap();
    menu.OpenPrompt(1);
    EXPECT_FALSE(m->scroll->enabled());
    menu.harness().PressBack();
    // Scrolling is back with the key press itself, before the prompt has left; its disappearance
    // is checked after 1.2 s.
    EXPECT_TRUE(m->scroll->enabled());
    menu.harness().StepSeconds(1.2f);
    EXPECT_FALSE(menu.prompt()->visible);
    EXPECT_FALSE(menu.prompt()->wholePanel->activeSelf());
    EXPECT_FALSE(menu.world().quitRequested());
}

TEST(MenuManagerTest, TheBackKeyQuitsFromHomeOnceTheDataIsStored) {
    struct Case {
        const char* name;
        bool desktop;
        bool onMap;
        bool quits;
    };
    for (const Case& c :
         {Case{"desktop home", true, false, true}, Case{"desktop map", true, true, false},
          Case{"phone home", false, false, true}, Case{"phone map", false, true, true}}) {
        SCOPED_TRACE(c.name);
        MenuLaunch menu;
        menu.Open();
        MenuManager* m = menu.menu();
        // Set by hand after the build, so one run covers both kinds of device. The back key is
        // expected to act alike on both.
        m->desktop = c.desktop;
        menu.x().firstTutorialMenu = true;
        if (c.onMap) menu.GoToMap();
        // Taken just before the key press, so a higher count proves that quitting flushed the
        // store and not the opening of the menu.
        const int flushes = menu.store.FlushCount();
        menu.harness().PressBack();
        EXPECT_EQ(menu.world().quitRequested(), c.quits);
        if (c.quits) {
            EXPECT_GT(menu.store.FlushCount(), flushes);
        } else {
            // From the map the key does not quit but scrolls home, and 1.1 s is enough for the
            // whole way.
            menu.harness().StepSeconds(1.1f);
            EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, 0);
        }
    }
}

TEST(MenuManagerTest, AFreshStartInPortraitStoresTheLandscapeSizeAndRefreshesTheCameras) {
    struct Case {
        int width, height;
        int storedWidth, storedHeight;
        int refreshes;
    };
    // The stored size has the longer side as its width: 720x1280 is stored as 1280x720 and
    // refreshes both cameras once. A start that is already in landscape stores its size as it is
    // and refreshes nothing.
    for (const Case& c : {Case{720, 1280, 1280, 720, 1}, Case{1280, 720, 1280, 720, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::SceneHarness::Options options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        MenuLaunch menu(options);
        menu.Open();
        const auto& requests = menu.harness().loop().resolutionRequests();
        EXPECT_EQ(menu.x().screenWidth, c.storedWidth);
        EXPECT_EQ(menu.x().screenHeight, c.storedHeight);
        EXPECT_EQ(menu.menu()->cam1->projectionResets(), c.refreshes);
        EXPECT_EQ(menu.menu()->cam2->projectionResets(), c.refreshes);
        // A desktop keeps the window the player chose.
        if (c.refreshes > 0) {
            // The request carries the window's own 720x1280 and not the swapped size that was
            // stored.
            EXPECT_THAT(requests, ElementsAre(Request{c.width, c.height, false}));
        } else {
            EXPECT_THAT(requests, IsEmpty());
        }
    }
}

TEST(MenuManagerTest, FocusRefreshesTheCamerasOnceAtATimeAndOnlyPhonesAskForFullScreen) {
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        MenuLaunch menu;
        menu.Open();
        // A reference to the loop's own list, so the check at the end sees requests made after
        // this line.
        const auto& requests = menu.harness().loop().resolutionRequests();
        menu.menu()->desktop = desktop;
        // Deliberately unlike the 1280x720 window, so the request shows which size was used: the
        // desktop keeps its window, the phone asks for the stored 1920x1080 in full screen.
        menu.x().screenWidth = 1920;
        menu.x().screenHeight = 1080;
        // Two focus events in one refresh: the second is dropped.
        menu.harness().Deliver({engine::WindowEvent{engine::WindowEventKind::FocusGained},
                                engine::WindowEvent{engine::WindowEventKind::Resumed}});
        menu.harness().StepFrames(2);
        EXPECT_EQ(menu.menu()->cam1->projectionResets(), 1);
        // The flag that dropped the second event must be cleared at the end of the refresh, or
        // later focus events would be ignored too.
        EXPECT_FALSE(menu.menu()->UPDATING_CAMERA);
        const Request expected = desktop ? Request{1280, 720, false} : Request{1920, 1080, true};
        EXPECT_THAT(requests, ElementsAre(expected));
    }
}

TEST(MenuManagerTest, ALevelWhoseFileCannotBeReadOpensNoPromptAndLeavesTheMapScrolling) {
    MenuLaunch menu;
    menu.Open();
    // Called directly with a level whose file cannot be loaded. The menu has to stay usable: no
    // prompt, scrolling still on, and an error in the log.
    menu.menu()->LoadLevel(70, OneSave(70, 0, 0, 0));
    menu.harness().StepSeconds(1);
    EXPECT_FALSE(menu.prompt()->visible);
    EXPECT_FALSE(menu.prompt()->wholePanel->activeSelf());
    EXPECT_TRUE(menu.scroll()->enabled());
    EXPECT_GE(menu.log.Count(Log::Kind::Error, "Level 70 cannot be opened"), 1);
}

TEST(MenuManagerTest, PickingALevelWhileALessonShowsOpensThePromptOnceTheLessonHasGone) {
    MenuLaunch menu;
    menu.Open();
    FakeLessons lessons;
    lessons.active = true;
    menu.GoToMap();
    // Replaces the lessons after the map is reached, with active already on, so the tap finds a
    // lesson showing.
    menu.menu()->tutorial = &lessons;
    lessons.calls.clear();
    ASSERT_TRUE(menu.harness().Tap(menu.button(1)->gameObject()));
    EXPECT_THAT(lessons.calls, ElementsAre("hide"));
    // A full second passes without a prompt: the menu waits for the callback and not for a fixed
    // time.
    menu.harness().StepSeconds(1);
    EXPECT_FALSE(menu.prompt()->wholePanel->activeSelf());
    lessons.active = false;
    // Running the kept callback is what lets the prompt open, with level 1 remembered from the
    // tap.
    lessons.hidden();
    menu.harness().StepSeconds(1);
    EXPECT_TRUE(menu.prompt()->visible);
    EXPECT_EQ(*menu.menu()->selectedLevel, 1);
}

TEST(MenuManagerTest, PlayOnThePromptOpensTheGameSceneWithTheChosenLevel) {
    MenuLaunch menu;
    menu.Open();
    menu.GoToMap();
    menu.OpenPrompt(1);
    // The pointer is fetched while the menu still exists; the number it points to outlives the
    // scene, so it can be read after the change to the game.
    std::int32_t* chosen = menu.menu()->selectedLevel;
    ASSERT_TRUE(menu.harness().Tap("UI/LevelPrompt/Panel/Play"));
    EXPECT_TRUE(menu.menu()->fullscreenBlocker->activeSelf());
    EXPECT_TRUE(
        menu.harness().StepUntil([&menu] { return menu.activeScene() == kGameSceneIndex; }, 2));
    EXPECT_EQ(*chosen, 1);
}

}  // namespace
