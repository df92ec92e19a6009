// The menu's lessons on the real menu scene: where the ring lands, what is stored and when, and
// the arrow's endless motion across hides and shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "../menu/MenuTestSupport.h"
#include "engine/Camera.h"
#include "tutorials/TutorialMenu.h"

namespace {

using menutest::MenuLaunch;

TutorialMenu* Lessons(MenuLaunch& menu) {
    return menu.harness().Get<TutorialMenu>("UI/Lessons");
}

// One row per lesson. The show method and the seen flag are pointers to members, so one test body
// can call and read each lesson's own; `level` picks the button that the ring must land on.
struct Lesson {
    const char* name;
    void (TutorialMenu::*show)(std::function<void()>);
    int level;
    const char* key;
    bool X::*seen;
    const char* storedKey;
};
const Lesson kLessons[] = {
    {"first", &TutorialMenu::ShowFirstLevelTutorial, 1, "TUTORIAL_1", &X::firstTutorialMenu,
     "tut1menu"},
    {"second", &TutorialMenu::ShowSecondLevelTutorial, 2, "TUTORIAL_7", &X::secondTutorialMenu,
     "tut2menu"},
    {"third", &TutorialMenu::ShowThirdLevelTutorial, 3, "TUTORIAL_12", &X::thirdTutorialMenu,
     "tut3menu"},
};

// The ring's and the button's places on the screen, each through the camera that draws it.
void ExpectRingOver(TutorialMenu& lessons, const engine::GameObject& button) {
    // Ring and button are drawn by different cameras, so their world positions cannot be compared
    // directly. Each goes through its own camera to screen pixels, where they must agree within
    // half a pixel.
    const engine::Vector3 ring =
        lessons._camStatic->WorldToScreenPoint(lessons.circle->transform()->position());
    const engine::Vector3 at =
        lessons._camMoving->WorldToScreenPoint(button.transform()->position());
    EXPECT_NEAR(ring.x, at.x, 0.5f);
    EXPECT_NEAR(ring.y, at.y, 0.5f);
    EXPECT_EQ(lessons.circle->transform()->localPosition().z, 0);
}

TEST(TutorialMenuTest, ALessonRingsItsButtonWhereverTheMapStandsAndIsStoredAsItShows) {
    // Map positions: the first page, and scrolled part of the way, so that the button is off
    // the middle of the view.
    for (const Lesson& lesson : kLessons) {
        // Each pass launches its own menu, six in all, so a lesson shown in one pass cannot affect
        // the next.
        for (float mapAt : {19.2f, 23.5f}) {
            SCOPED_TRACE(std::string(lesson.name) + " at " + std::to_string(mapAt));
            MenuLaunch menu;
            menu.Open();
            // With this flag left unset the first lesson comes up by itself on the map, as the
            // last test here relies on. Setting it leaves the show call below as the one that
            // starts a lesson.
            menu.x().firstTutorialMenu = true;
            menu.GoToMap();
            menu.scroll()->SetPositionDirty(mapAt);
            menu.harness().StepSeconds(0.1f);
            menu.menu()->tutorialObject->SetActive(true);
            TutorialMenu* lessons = Lessons(menu);
            ASSERT_NE(lessons, nullptr);
            int completed = 0;
            // Counted right before the call, and no frame is stepped until the checks below, so
            // the added flush must come from the show call itself.
            const int flushes = menu.store.FlushCount();
            (lessons->*lesson.show)([&completed] { ++completed; });

            // Seen at once, before any of it has appeared.
            EXPECT_TRUE(lessons->tutorialActive());
            EXPECT_TRUE(menu.x().*lesson.seen);
            EXPECT_EQ(menu.store.GetInt(lesson.storedKey, 0), 1);
            EXPECT_GT(menu.store.FlushCount(), flushes);
            EXPECT_EQ(lessons->txtPanel->text, LocalizationManager::i().GetText(lesson.key));
            ExpectRingOver(*lessons, *menu.button(lesson.level)->gameObject());

            // The callback has to wait for the lesson to finish appearing: not yet at 0.4 seconds,
            // exactly once by 0.5.
            menu.harness().StepSeconds(0.4f);
            EXPECT_EQ(completed, 0);
            menu.harness().StepSeconds(0.1f);
            EXPECT_EQ(completed, 1);
            EXPECT_EQ(lessons->sprCircle->color, TutorialMenu::kRingShown);
            for (const engine::Sprite* piece : lessons->sprAroundCircle)
                EXPECT_EQ(piece->color, TutorialMenu::kOverlayShown);
            EXPECT_EQ(lessons->panel->transform()->localPosition().y, 0);
            EXPECT_EQ(lessons->arrow->transform()->localScale().x, 1);
        }
    }
}

TEST(TutorialMenuTest, HidingStopsTheArrowAndShowingAgainStartsItFromWhereItStood) {
    MenuLaunch menu;
    menu.Open();
    menu.x().firstTutorialMenu = true;
    menu.GoToMap();
    menu.menu()->tutorialObject->SetActive(true);
    TutorialMenu* lessons = Lessons(menu);
    ASSERT_NE(lessons, nullptr);
    engine::Transform& arrow = *lessons->arrow->transform();
    // Measured before any show, as the zero point of the arrow's swing.
    const float rest = arrow.localPosition().x;

    lessons->ShowFirstLevelTutorial(nullptr);
    // About 0.45 seconds for the lesson to appear, then half of a two-second loop.
    menu.harness().StepSeconds(0.45f + 1);
    // Half way through its loop the arrow stands out by the whole travel, and it comes back.
    EXPECT_NEAR(arrow.localPosition().x, rest + TutorialMenu::kArrowTravel, 0.01f);
    // This brings the loop to 1.95 of its 2 seconds, close enough to its start for the 0.01
    // tolerance.
    menu.harness().StepSeconds(0.95f);
    EXPECT_NEAR(arrow.localPosition().x, rest, 0.01f);
    // Now 2.5 seconds in, a quarter of the way through the second loop, so the hide catches the
    // arrow away from its rest place.
    menu.harness().StepSeconds(0.55f);
    const float shownAt = arrow.localPosition().x;
    EXPECT_GT(shownAt, rest + 0.05f);

    bool hidden = false;
    lessons->HideTutorial([&hidden] { hidden = true; });
    // The hide takes time as well: the lesson still counts as active at 0.25 seconds, and by 0.35
    // it is gone and the callback has run.
    menu.harness().StepSeconds(0.25f);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(lessons->tutorialActive());
    menu.harness().StepSeconds(0.1f);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(lessons->tutorialActive());
    EXPECT_FALSE(lessons->circle->activeSelf());
    EXPECT_FALSE(lessons->arrow->activeSelf());
    EXPECT_FALSE(lessons->panel->activeSelf());
    EXPECT_EQ(lessons->sprCircle->color, TutorialMenu::kRingHidden);
    EXPECT_EQ(lessons->panel->transform()->localPosition(), TutorialMenu::kPanelRest);
    // Compared exactly, since a stopped arrow must not move at all.
    EXPECT_EQ(arrow.localPosition().x, shownAt) << "the endless motion went on after the hide";

    lessons->ShowSecondLevelTutorial(nullptr);
    menu.harness().StepSeconds(0.45f + 1);
    // The swing is measured from where the hide left the arrow, not from `rest`, so the starting
    // point shifts with each interrupted show.
    EXPECT_NEAR(arrow.localPosition().x, shownAt + TutorialMenu::kArrowTravel, 0.01f);
    // One motion only: a show over a shown lesson does not stack a second one.
    lessons->ShowThirdLevelTutorial(nullptr);
    // Read after the new show but before any frame, so it is the start of the new swing. The
    // earlier motion was at its far point and would head back during the next second if it still
    // ran.
    const float again = arrow.localPosition().x;
    menu.harness().StepSeconds(0.45f + 1);
    EXPECT_NEAR(arrow.localPosition().x, again + TutorialMenu::kArrowTravel, 0.01f);
}

TEST(TutorialMenuTest, PickingTheRingedLevelHidesTheLessonBeforeThePromptComes) {
    MenuLaunch menu;
    menu.Open();
    // No flag is set and no show method is called here: reaching the map brings up the first
    // lesson unaided.
    menu.GoToMap();
    TutorialMenu* lessons = Lessons(menu);
    ASSERT_NE(lessons, nullptr);
    menu.harness().StepSeconds(0.5f);
    ASSERT_TRUE(lessons->tutorialActive());
    const engine::Vector3 promptRest = LevelPrompt::kPanelRest;
    ASSERT_TRUE(menu.harness().Tap(menu.button(1)->gameObject()));
    menu.harness().StepSeconds(0.25f);
    // A quarter of a second after the tap the lesson is still on its way out, so the prompt's
    // panel must not have left its rest place.
    EXPECT_EQ(menu.prompt()->wholePanel->transform()->localPosition(), promptRest);
    menu.harness().StepSeconds(0.1f);
    EXPECT_FALSE(lessons->tutorialActive());
    menu.harness().StepSeconds(0.1f);
    // At 0.45 seconds after the tap, with the lesson already gone at 0.35, the panel has started
    // to move.
    EXPECT_NE(menu.prompt()->wholePanel->transform()->localPosition(), promptRest);
}

}  // namespace
