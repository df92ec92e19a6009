// The menu scene as a new player meets it: every object the controller and the scripts reach,
// the level sets of a fresh record, and the clones the scene is made of.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/support/CloneLinks.h"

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

}  // namespace
