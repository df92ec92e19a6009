// Level sets and their buttons, laid out from the stored record on each menu build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"

namespace {

using menutest::MenuLaunch;
using menutest::TextOf;

// The level ids of a set whose selector is on, and whether with its ring.
struct Selectors {
    // Both lists are filled in ascending id order, so tests can compare them with ElementsAre.
    std::vector<int> ringed, plain;
};
// Reads the buttons as the last build left them, so call it again after a Reopen. The ring is
// looked at only where the selector itself is on.
Selectors SelectorsOf(MenuLaunch& menu) {
    Selectors s;
    for (int id = 1; id <= 63; ++id) {
        LevelSelectionButton* b = menu.button(id);
        if (!b->selectorObject->activeSelf()) continue;
        (b->selectorRing->activeSelf() ? s.ringed : s.plain).push_back(id);
    }
    return s;
}

TEST(LevelPanelTest, ASetWithItsLastLevelWonMarksTheLevelsStillWithoutAMedal) {
    MenuLaunch menu;
    menu.Open();
    // Levels 1 to 9 won, 3 and 7 without a medal.
    menu.EditSave([](Save& save) {
        for (int id = 1; id <= 9; ++id)
            save.levels[id] = OneSave(id, 500, 90, id == 3 || id == 7 ? 0 : 2);
        save.lastUnlockedLevel = 9;
        // Counts levels with a medal, not the medals' grades: nine won less two without one makes
        // 7. The record is edited directly, so this total has to be kept in step with the levels
        // by hand.
        save.acquiredMedals = 7;
    });
    menu.Reopen(false);
    EXPECT_THAT(SelectorsOf(menu).plain, ::testing::ElementsAre(3, 7));
    EXPECT_THAT(SelectorsOf(menu).ringed, ::testing::IsEmpty());
    // Level 3 has medal 0 and level 4 medal 2, so their coins must differ.
    EXPECT_EQ(menu.button(3)->coinSprite->spriteId, 47);
    EXPECT_EQ(menu.button(4)->coinSprite->spriteId, 45);
    EXPECT_TRUE(menu.set(1)->levelOverlay->activeSelf());
    // The sets hold nine levels and are numbered from 0; set n asks for 9 × n medals. With 7
    // earned, set 1 lacks 9 - 7 = 2 and set 2 lacks 18 - 7 = 11.
    EXPECT_EQ(TextOf(menu.set(1)->txtLevelInfo), "Medals: 2 more to unlock");
    EXPECT_EQ(TextOf(menu.set(2)->txtLevelInfo), "Medals: 11 more to unlock");

    // The missing medals, earned by replaying: the next build opens level 10 by itself, stores
    // it, and rings it without the unlock animation.
    menu.EditSave([](Save& save) {
        save.levels[3].medal = 1;
        save.levels[7].medal = 1;
        // lastUnlockedLevel is left at 9 on purpose, so that the 10 read below can come only from
        // the menu build.
        save.acquiredMedals = 9;
    });
    menu.Reopen(false);
    EXPECT_EQ(menu.x().GetSave().lastUnlockedLevel, 10);
    EXPECT_FALSE(menu.set(1)->levelOverlay->activeSelf());
    EXPECT_FALSE(menu.button(10)->locked);
    EXPECT_FALSE(menu.button(10)->objLock->activeSelf());
    // Opening the set frees its first level alone; level 11 still waits for level 10.
    EXPECT_TRUE(menu.button(11)->locked);
    EXPECT_THAT(SelectorsOf(menu).ringed, ::testing::ElementsAre(10));
    EXPECT_THAT(SelectorsOf(menu).plain, ::testing::IsEmpty());
    EXPECT_EQ(TextOf(menu.set(1)->txtLevelInfo), "Chapter 2");
}

TEST(LevelPanelTest, OpenEarlierSetsShowNoSelectorAndLaterClosedOnesCountTheMedals) {
    MenuLaunch menu;
    menu.Open();
    // Wins levels 1 to 20, which makes 21, the third level of set 2 (19 to 27), the one to play
    // next.
    menu.WinUpTo(20, 3);
    menu.Reopen(false);
    EXPECT_THAT(SelectorsOf(menu).ringed, ::testing::ElementsAre(21));
    EXPECT_THAT(SelectorsOf(menu).plain, ::testing::IsEmpty());
    for (int id = 1; id <= 21; ++id)
        EXPECT_FALSE(menu.button(id)->locked) << id;
    for (int id = 22; id <= 27; ++id)
        EXPECT_TRUE(menu.button(id)->locked) << id;
    EXPECT_EQ(menu.button(20)->coinSprite->spriteId, 44);
    EXPECT_EQ(menu.button(21)->coinSprite->spriteId, 47);
    // With 20 medals, set 3 lacks 27 - 20 = 7 and set 6 lacks 54 - 20 = 34.
    EXPECT_EQ(TextOf(menu.set(3)->txtLevelInfo), "Medals: 7 more to unlock");
    EXPECT_EQ(TextOf(menu.set(6)->txtLevelInfo), "Medals: 34 more to unlock");
}

TEST(LevelPanelTest, TheUnlockedLevelShowsItsLockForASecondThenTheShackleFallsAndFades) {
    MenuLaunch menu;
    menu.Open();
    menu.WinUpTo(13, 1);
    // Both flags are static and must be set before the scene loads, so that this build plays the
    // unlock animation that a plain Reopen leaves out.
    MenuManager::returnedFromGame = true;
    MenuManager::unlockLevel = true;
    menu.harness().LoadScene(kMenuSceneIndex);
    *menu.menu()->selectedLevel = 13;
    // The selected level belongs to the menu object the load has just created, so it is set after
    // LoadScene and before the build is awaited.
    menu.WaitForBuild();

    LevelSelectionButton* b = menu.button(14);
    // The build clears the request, or the next menu would play the animation again.
    EXPECT_FALSE(MenuManager::unlockLevel);
    EXPECT_TRUE(b->selectorObject->activeSelf());
    EXPECT_TRUE(b->selectorRing->activeSelf());
    EXPECT_TRUE(b->objLocked->activeSelf());
    EXPECT_FALSE(b->objUnlocked->activeSelf());
    // While the closed lock shows, the level cannot be tapped.
    EXPECT_FALSE(b->btnCollider->enabled());
    menu.harness().StepSeconds(0.9f);
    EXPECT_TRUE(b->objLocked->activeSelf());

    // The two steps bracket the one-second wait: still locked at 0.9 s, open at 1.05 s.
    menu.harness().StepSeconds(0.15f);
    EXPECT_FALSE(b->objLocked->activeSelf());
    EXPECT_TRUE(b->objUnlocked->activeSelf());
    // Two frames on, the level can be tapped while the shackle still falls.
    EXPECT_TRUE(b->btnCollider->enabled());
    menu.harness().StepSeconds(0.9f);
    // By 1.95 s the fall is over. The angle is read as 290 degrees, which is the same turn as -70.
    EXPECT_NEAR(b->trUnlocked->localPosition().y, -0.66f, 1e-4);
    EXPECT_NEAR(b->trUnlocked->localEulerAngles().z, 290, 0.01);
    EXPECT_EQ(b->sprUnlocked->color.a, 0);
    // The other sets and buttons have no animation.
    EXPECT_FALSE(menu.button(13)->objLock->activeSelf());
    EXPECT_TRUE(menu.button(15)->objLocked->activeSelf());
}

TEST(LevelPanelTest, TheSetCaptionSitsHigherForEnglishAndItalian) {
    struct Case {
        const char* language;
        float y;
        const char* caption;
    };
    for (const Case& c : {Case{"en", -5.15f, "Chapter 1"}, Case{"it", -5.15f, "Capitolo 1"},
                          Case{"de", -5.5f, "Kapitel 1"}, Case{"fr", -5.5f, "Chapitre 1"}}) {
        SCOPED_TRACE(c.language);
        // A new launch for each language, so no caption or position carries over from the case
        // before.
        MenuLaunch menu({}, c.language);
        menu.Open();
        menu.harness().StepSeconds(0.3f);
        EXPECT_NEAR(menu.set(0)->infoPanel->transform()->localPosition().y, c.y, 1e-4);
        EXPECT_EQ(TextOf(menu.set(0)->txtLevelInfo), c.caption);
        EXPECT_EQ(menu.set(0)->txtLevelInfo->fontSizeMax, 3.6f);
        // The next set's panel sits at the same height in all four languages; the shift concerns
        // the first set's caption here.
        EXPECT_NEAR(menu.set(1)->infoPanel->transform()->localPosition().y, -5.7f, 1e-4);
    }
}

}  // namespace
