// The menu scene as a new player meets it: every object the controller and the scripts reach,
// the level sets of a fresh record, and the clones the scene is made of.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/support/CloneLinks.h"
#include "menu/MenuScene.h"

namespace {

using menutest::MenuLaunch;
using menutest::TextOf;

TEST(MenuSceneTest, AFreshStartOpensTheFirstSetWithLevelOneRingedAndClosesTheOthers) {
    MenuLaunch menu;
    menu.Open();
    EXPECT_EQ(menu.scroll()->currentPosition, 0);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("set " + std::to_string(k));
        LevelPanel* set = menu.set(k);
        EXPECT_EQ(set->levelOverlay->activeSelf(), k > 0);
        if (k > 0) {
            EXPECT_EQ(TextOf(set->txtLevelInfo),
                      "Medals: " + std::to_string(9 * k) + " more to unlock");
        } else {
            EXPECT_EQ(TextOf(set->txtLevelInfo), "Chapter 1");
        }
        for (int i = 1; i <= 9; ++i) {
            LevelSelectionButton* button = menu.button(9 * k + i);
            EXPECT_EQ(button->levelID, 9 * k + i);
            EXPECT_EQ(button->locked, !(k == 0 && i == 1));
            EXPECT_EQ(button->btnCollider->enabled(), !button->locked);
            EXPECT_EQ(button->coinSprite->spriteId, 47);
            const bool ringed = k == 0 && i == 1;
            EXPECT_EQ(button->selectorObject->activeSelf(), ringed);
            if (ringed) {
                EXPECT_TRUE(button->selectorRing->activeSelf());
            }
        }
    }
}

// The scene clones its level button and its level set; each clone must drive its own parts.
// The button is checked on a scene as built, before anything is drawn or destroyed (the check
// reads every pointer-sized word, and freed memory handed out again can pass for a link); the
// set's own links are checked by name.
TEST(MenuSceneTest, EveryClonedTemplateLinksToItsOwnParts) {
    engine::SceneHarness harness;
    std::int32_t chosen = 0;
    harness.RegisterScene(kMenuSceneIndex, [&chosen](engine::World& world) {
        BuildMenuScene(world, MenuSceneOptions{&chosen});
    });
    harness.LoadScene(kMenuSceneIndex);
    MenuManager* menu = harness.Get<MenuManager>("Managers");
    const enginetest::ClonedLinks check = enginetest::CloneAndCheckLinks(
        harness.world(), *menu->levelPanels[0]->levels[0]->gameObject());
    EXPECT_THAT(check.faults, ::testing::IsEmpty());
    EXPECT_GT(check.links, 10);

    const engine::GameObject* copy =
        harness.world().Instantiate(*menu->levelPanels[0]->gameObject());
    const LevelPanel* panel = copy->GetComponent<LevelPanel>();
    ASSERT_EQ(panel->levels.size(), 9u);
    for (const LevelSelectionButton* button : panel->levels)
        EXPECT_TRUE(button->transform()->IsChildOf(copy->transform()));
    for (const engine::GameObject* part :
         {panel->levelOverlay, panel->infoPanel, panel->txtLevelInfo->gameObject()})
        EXPECT_TRUE(part->transform()->IsChildOf(copy->transform())) << part->name();
}

}  // namespace

namespace {

// The UI's tints cover far more than the static camera's view; the moving camera must not draw
// them (nor anything else of the UI), or the layers behind the home screen are dimmed twice
// while the home screen's pictures are dimmed once and stand out bright under a tint.
TEST(MenuSceneTest, OnlyTheStaticCameraDrawsTheUi) {
    MenuLaunch menu;
    menu.Open();
    engine::GameObject* ui = menu.harness().Find("UI");
    ASSERT_NE(ui, nullptr);
    const engine::Camera& moving = *menu.menu()->cam1;
    const engine::Camera& fixed = *menu.menu()->cam2;
    const auto renderers = ui->GetComponentsInChildren<engine::Renderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (const engine::Renderer* r : renderers) {
        EXPECT_FALSE(moving.Draws(*r->gameObject())) << r->gameObject()->name();
        EXPECT_TRUE(fixed.Draws(*r->gameObject())) << r->gameObject()->name();
    }
    // The home screen stays the moving camera's.
    engine::GameObject* home = menu.harness().Find("Home/Tiles/Window/Classic");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(moving.Draws(*home));
}

}  // namespace
