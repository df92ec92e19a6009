// The menu with a mouse and a keyboard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/Camera.h"
#include "menu/LevelSelectionButton.h"
#include "menu/MenuDesktopInput.h"
#include "ui/FocusRing.h"

namespace {

using menutest::MenuLaunch;

engine::SceneHarness::Options Mouse() {
    engine::SceneHarness::Options options;
    options.tapWithTouch = false;
    return options;
}

TEST(MenuDesktopInputTest, KeysAndTheWheelMoveAPageAtATime) {
    struct Step {
        const char* name;
        std::function<void(engine::SceneHarness&)> act;
        float position;
    };
    const Step steps[] = {
        {"Right from home", [](auto& h) { h.PressKey(engine::KeyCode::RightArrow); }, 19.2f},
        {"Page Down", [](auto& h) { h.PressKey(engine::KeyCode::PageDown); }, 38.4f},
        {"the wheel towards the player",
         [](auto& h) {
             h.Scroll({0, -1});
         },
         57.6f},
        {"Right on the last page", [](auto& h) { h.PressKey(engine::KeyCode::RightArrow); }, 57.6f},
        {"the wheel away",
         [](auto& h) {
             h.Scroll({0, 1});
         },
         38.4f},
        {"Page Up", [](auto& h) { h.PressKey(engine::KeyCode::PageUp); }, 19.2f},
        {"Left to home", [](auto& h) { h.PressKey(engine::KeyCode::LeftArrow); }, 0},
        {"Left at home", [](auto& h) { h.PressKey(engine::KeyCode::LeftArrow); }, 0},
    };
    MenuLaunch menu(Mouse());
    menu.Open();
    menu.x().firstTutorialMenu = true;
    MenuManager* m = menu.menu();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(menu.harness());
        menu.harness().StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, step.position);
        const bool onMap = step.position > 0;
        EXPECT_EQ(m->firstScreenBlocker->activeSelf(), onMap);
        EXPECT_EQ(m->secondScreenBlocker->activeSelf(), !onMap);
        EXPECT_FALSE(m->fullscreenBlocker->activeSelf());
    }
}

TEST(MenuDesktopInputTest, PagesStayWhileAPanelIsInFront) {
    MenuLaunch menu(Mouse());
    menu.Open();
    ASSERT_TRUE(menu.harness().Tap("Home/Info"));
    menu.harness().StepSeconds(0.6f);
    menu.harness().PressKey(engine::KeyCode::RightArrow);
    menu.harness().StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, 0);
}

TEST(MenuDesktopInputTest, ALeftDragScrollsTheMapAsAFingerDoes) {
    MenuLaunch menu(Mouse());
    menu.Open();
    menu.x().firstTutorialMenu = true;
    menu.GoToMap();
    // A third of a page to the left; the map glides on after the release, and stops.
    const float pixelsPerUnit = 720 / (2 * menu.menu()->cam1->orthographicSize);
    menu.harness().MouseDrag({900, 300}, {900 - 7 * pixelsPerUnit, 300}, 20, 0);
    EXPECT_NEAR(menu.scroll()->currentPosition, 26.2f, 0.05f);
    menu.harness().StepSeconds(2);
    EXPECT_GT(menu.scroll()->currentPosition, 27);
    EXPECT_EQ(menu.scroll()->inertia, 0);
    // The touch stand-in is the menu's: the scene after it gets the mouse back.
    EXPECT_TRUE(menu.world().input().simulateTouchWithMouse());
    menu.harness().LoadScene(kLoadingSceneIndex);
    menu.harness().Step();
    EXPECT_FALSE(menu.world().input().simulateTouchWithMouse());
}

TEST(MenuDesktopInputTest, EnterOnThePromptPlaysTheLevel) {
    MenuLaunch menu(Mouse());
    menu.Open();
    menu.x().firstTutorialMenu = true;
    // Enter does nothing without the prompt.
    menu.harness().PressKey(engine::KeyCode::Return);
    menu.harness().StepSeconds(1);
    EXPECT_EQ(menu.activeScene(), kMenuSceneIndex);

    menu.GoToMap();
    menu.OpenPrompt(1);
    menu.harness().PressKey(engine::KeyCode::Return);
    EXPECT_TRUE(menu.menu()->fullscreenBlocker->activeSelf());
    EXPECT_TRUE(
        menu.harness().StepUntil([&menu] { return menu.activeScene() == kGameSceneIndex; }, 2));
}

}  // namespace

namespace {

TEST(MenuDesktopInputTest, ArrowsWalkTheOpenLevelsAcrossPagesAndEnterOpensThePrompt) {
    MenuLaunch menu(Mouse());
    menu.Open();
    menu.x().firstTutorialMenu = true;
    // The first page won, the second page's first set open up to level 31.
    menu.WinUpTo(30, 3);
    menu.Reopen(false);
    menu.GoToMap();  // on the page of the level to play next
    menu.harness().PressKey(engine::KeyCode::PageUp);
    menu.harness().StepSeconds(1.1f);
    ASSERT_FLOAT_EQ(menu.scroll()->currentPosition, 19.2f);
    auto* keys = menu.harness().Get<MenuDesktopInput>("Managers");
    ASSERT_NE(keys, nullptr);
    auto focus = [keys] { return keys->focused() ? keys->focused()->levelID : 0; };
    EXPECT_EQ(focus(), 0);
    struct Step {
        engine::KeyCode key;
        int expected;  // the focused level; 0 for none
        float map;     // where the map stands
    };
    using K = engine::KeyCode;
    // Level buttons stand in sets of three by three; page 1 holds sets 1 to 3 side by side.
    const Step steps[] = {
        {K::DownArrow, 1, 19.2f},  // shown, on the first open level (the next to play is on page 2)
        {K::RightArrow, 2, 19.2f},  {K::DownArrow, 5, 19.2f},
        {K::RightArrow, 6, 19.2f},  {K::RightArrow, 13, 19.2f},  // into the next set
        {K::UpArrow, 10, 19.2f},    {K::LeftArrow, 3, 19.2f},
        {K::UpArrow, 3, 19.2f},  // the top row: nothing above
        {K::RightArrow, 10, 19.2f}, {K::RightArrow, 11, 19.2f},
        {K::RightArrow, 12, 19.2f}, {K::RightArrow, 19, 19.2f},
        {K::RightArrow, 20, 19.2f}, {K::RightArrow, 21, 19.2f},
        {K::RightArrow, 28, 38.4f},  // past the last button the page turns, the focus comes along
        {K::LeftArrow, 21, 19.2f},   // and back, entering from the right
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.expected));
        menu.harness().PressKey(step.key);
        menu.harness().StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, step.map);
        EXPECT_EQ(focus(), step.expected);
        EXPECT_FALSE(menu.prompt()->visible);
    }
    ASSERT_NE(keys->focusRing, nullptr);
    EXPECT_EQ(keys->focusRing->target(), menu.button(21)->transform());
    menu.harness().PressKey(engine::KeyCode::Return);
    ASSERT_TRUE(menu.harness().StepUntil([&menu] { return menu.prompt()->visible; }, 2));
    EXPECT_EQ(*menu.menu()->selectedLevel, 21);
    // A press of the mouse puts the focus away; Left and Right then turn pages again.
    menu.harness().PressBack();
    ASSERT_TRUE(menu.harness().StepUntil(
        [&menu] {
            return !menu.prompt()->visible && !menu.menu()->fullscreenBlocker->activeSelf();
        },
        2));
    menu.harness().StepSeconds(0.5f);
    menu.harness().Deliver(menu.harness().PointerDown({5, 5}));
    menu.harness().Deliver(menu.harness().PointerUp({5, 5}));
    EXPECT_EQ(focus(), 0);
    EXPECT_FALSE(keys->focusRing->shown());
    menu.harness().PressKey(engine::KeyCode::RightArrow);
    menu.harness().StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, 38.4f);
    EXPECT_EQ(focus(), 0);
}

}  // namespace
