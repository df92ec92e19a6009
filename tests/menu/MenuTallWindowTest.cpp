// The menu in windows taller than wide (a phone held upright): every level button can be
// brought on screen, is big enough for a finger and takes its tap; the home screen, the prompt,
// the instructions, the game-complete panel, the resume offer and the lesson stay inside the
// screen; the map moves set by set; and a window turned over switches layouts both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "board/PuzzleLevelFileHandler.h"
#include "engine/Camera.h"
#include "engine/ClickDispatcher.h"
#include "engine/ClickTarget.h"
#include "engine/Transform.h"
#include "menu/MenuLayout.h"
#include "menu/ResumeOffer.h"
#include "play/SavedLevel.h"
#include "tutorials/TutorialMenu.h"

namespace {

using menutest::MenuLaunch;

struct Window {
    int width, height;
    // Held in the hand: what is tapped must be big enough for a finger.
    bool phone;
};

std::ostream& operator<<(std::ostream& os, const Window& w) {
    return os << w.width << "x" << w.height;
}

// A finger needs about 44 CSS pixels; a phone held upright is about 360 CSS pixels across.
constexpr float kFingerShare = 44.0f / 360.0f;

// A box in a camera's viewport: 0..1 across the screen.
struct Box {
    float minX, minY, maxX, maxY;
    bool Inside() const {
        constexpr float kSlack = 0.002f;
        return minX > -kSlack && minY > -kSlack && maxX < 1 + kSlack && maxY < 1 + kSlack;
    }
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.minX << ", " << b.minY << " .. " << b.maxX << ", " << b.maxY << "]";
}

Box ViewBox(const engine::Camera& camera, engine::Vector3 min, engine::Vector3 max) {
    const engine::Vector3 a = camera.WorldToViewportPoint(min);
    const engine::Vector3 b = camera.WorldToViewportPoint(max);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box ColliderBox(const engine::Camera& camera, const engine::BoxCollider& collider) {
    const engine::Bounds b = collider.bounds();
    return ViewBox(camera, b.min(), b.max());
}

// The pictures (sliced panels, whose size is known without the art) and the tap areas under
// `root`, as `camera` shows them; screen-wide tints and blockers are left out.
struct Part {
    std::string name;
    Box box;
    bool tapArea;
};
std::vector<Part> PartsOf(const engine::Camera& camera, const engine::GameObject& root) {
    std::vector<Part> parts;
    for (const engine::SlicedSprite* s :
         root.GetComponentsInChildren<engine::SlicedSprite>(false)) {
        const engine::Transform& t = *s->transform();
        const engine::Vector3 at = t.position(), scale = t.lossyScale();
        const float hx = s->dimensions.x / 200 * scale.x, hy = s->dimensions.y / 200 * scale.y;
        parts.push_back(
            {s->gameObject()->name(),
             ViewBox(camera, {at.x - hx, at.y - hy, at.z}, {at.x + hx, at.y + hy, at.z}), false});
    }
    for (const engine::BoxCollider* c : root.GetComponentsInChildren<engine::BoxCollider>(false)) {
        const Box box = ColliderBox(camera, *c);
        if (!c->enabled() || box.width() > 1.5f) continue;
        parts.push_back({c->gameObject()->name(), box, true});
    }
    return parts;
}

class MenuTallWindowTest : public ::testing::TestWithParam<Window> {
  protected:
    MenuTallWindowTest() : menu(scenetest::WindowOf(GetParam().width, GetParam().height)) {}

    engine::Camera& mapCamera() { return *menu.menu()->cam1; }
    engine::Camera& uiCamera() { return *menu.menu()->cam2; }
    MenuLayout& layout() { return *menu.menu()->layout; }
    float fingerWidth() const {
        if (!GetParam().phone) return 0;
        return kFingerShare * static_cast<float>(std::min(GetParam().width, GetParam().height)) /
               static_cast<float>(GetParam().width);
    }

    void LessonsSeen() {
        X& x = menu.x();
        x.firstTutorialMenu = x.secondTutorialMenu = x.thirdTutorialMenu = true;
        x.SaveTutorial();
    }

    // Every part under `path` lies on screen; tap areas are big enough for a finger.
    void ExpectFits(const engine::Camera& camera, const char* path) {
        const engine::GameObject* root = menu.harness().Find(path);
        ASSERT_NE(root, nullptr) << path;
        const std::vector<Part> parts = PartsOf(camera, *root);
        EXPECT_FALSE(parts.empty()) << path;
        for (const Part& part : parts) {
            EXPECT_TRUE(part.box.Inside()) << path << ": " << part.name << " at " << part.box;
            if (part.tapArea) {
                EXPECT_GE(part.box.width(), fingerWidth()) << path << ": " << part.name;
            }
        }
    }

    MenuLaunch menu;
};

TEST_P(MenuTallWindowTest, EveryLevelButtonComesOnScreenBigEnoughAndTakesItsTap) {
    menu.Open();
    menu.WinUpTo(62, 3);
    LessonsSeen();
    menu.Reopen(false);
    ASSERT_TRUE(layout().tall());
    menu.GoToMap();
    ParallaxScrolling& scroll = *menu.scroll();
    for (std::int32_t id = 1; id <= MenuManager::kLastLevel; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const float at = menu.menu()->MapPositionOf(id);
        // The map can rest there: it is within the stretch a drag or a glide reaches.
        EXPECT_GE(at, scroll.mapStart);
        EXPECT_LE(at, scroll.mapEnd);
        scroll.SetPositionDirty(at);
        menu.harness().StepFrames(1);
        LevelSelectionButton& button = *menu.button(id);
        const Box box = ColliderBox(mapCamera(), *button.btnCollider);
        EXPECT_TRUE(box.Inside()) << box;
        EXPECT_GE(box.width(), fingerWidth()) << box;
        // A tap on its centre reaches it, through every camera's colliders.
        const engine::Vector3 centre =
            mapCamera().WorldToScreenPoint(button.btnCollider->bounds().center);
        EXPECT_EQ(engine::ClickDispatcher::TargetAt(menu.world(), {centre.x, centre.y}),
                  static_cast<engine::ClickTarget*>(&button));
    }
    // A tap on one of them opens its prompt, which fits the screen with its shop.
    menu.scroll()->SetPositionDirty(menu.menu()->MapPositionOf(40));
    menu.harness().StepFrames(1);
    menu.OpenPrompt(40);
    EXPECT_EQ(*menu.menu()->selectedLevel, 40);
    ExpectFits(uiCamera(), "UI/LevelPrompt/Panel");
}

// The home screen's controls, and each panel once it is fully shown.
TEST_P(MenuTallWindowTest, TheHomeScreenAndEveryPanelStayInsideTheScreen) {
    menu.Open();
    LessonsSeen();
    ExpectFits(mapCamera(), "Home");
    // The play button is the big one.
    const Box play =
        ColliderBox(mapCamera(), *menu.harness().Get<engine::BoxCollider>("Home/Play"));
    if (GetParam().phone) {
        EXPECT_GE(play.width(), 0.4f) << play;
    }

    menu.menu()->OnInfoClicked();
    menu.harness().StepSeconds(1);
    ExpectFits(uiCamera(), "UI/InfoPanel");
    menu.menu()->InfoClosed();
    menu.harness().StepSeconds(1);

    menu.GoToMap();
    ExpectFits(uiCamera(), "UI/HomeButton");
    menu.OpenPrompt(1);
    ExpectFits(uiCamera(), "UI/LevelPrompt/Panel");
    menu.menu()->HideLevelPrompt();
    menu.harness().StepSeconds(1.5f);

    menu.Reopen(true, MenuManager::kLastLevel);
    menu.harness().StepSeconds(2);
    ExpectFits(uiCamera(), "UI/GameComplete");
}

// Level 4 kept with its board as dealt, so that the menu offers to continue it.
SavedLevel KeptLevel() {
    engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
    const std::optional<PuzzleLevel> file = PuzzleLevelFileHandler::LoadXML(4);
    SavedLevel s;
    s.levelID = 4;
    s.levelFingerprint = LevelFingerprint(*file);
    s.scissors = {0, 1, 2, 3, 4, 5};
    for (const PuzzleLayer& layer : file->pattern.Layers) {
        for (PuzzleTile t : layer.tiles) {
            t.tileValue = "B" + std::to_string(1 + s.board.size() / 2 % 9);
            s.board.push_back(t);
        }
    }
    s.remainingTiles = static_cast<std::int32_t>(s.board.size());
    return s;
}

TEST_P(MenuTallWindowTest, TheResumeOfferFitsWithBothAnswersInReach) {
    ASSERT_TRUE(SavedLevel::Write(menu.store, KeptLevel()));
    menu.Open();
    ASSERT_TRUE(menu.harness().Get<ResumeOffer>("UI/ResumeOffer")->offeredLevel().has_value());
    ExpectFits(uiCamera(), "UI/ResumeOffer/Panel/Back");
    ExpectFits(uiCamera(), "UI/ResumeOffer/Panel/Continue");
    ExpectFits(uiCamera(), "UI/ResumeOffer/Panel/Discard");
}

// The first lesson rings level 1 where the narrow view shows it, with its panel on screen.
TEST_P(MenuTallWindowTest, TheFirstLessonRingsLevelOneAndItsPanelFits) {
    menu.Open();
    menu.GoToMap();
    menu.harness().StepSeconds(1);
    auto* lesson = menu.harness().Get<TutorialMenu>("UI/Lessons");
    ASSERT_TRUE(lesson->tutorialActive());
    const engine::Vector3 button =
        mapCamera().WorldToScreenPoint(menu.button(1)->transform()->position());
    const engine::Vector3 ring =
        uiCamera().WorldToScreenPoint(lesson->circle->transform()->position());
    EXPECT_NEAR(ring.x, button.x, 1);
    EXPECT_NEAR(ring.y, button.y, 1);
    // The ring is drawn to the button's size: both cameras show the same scale.
    EXPECT_FLOAT_EQ(uiCamera().orthographicSize, mapCamera().orthographicSize);
    ExpectFits(uiCamera(), "UI/Lessons/PanelAnchor/Panel");
    // The ringed button takes the tap through the overlay's hole.
    menu.OpenPrompt(1);
}

engine::SceneHarness::Options Phone() {
    return scenetest::WindowOf(720, 1280);
}

void LessonsSeen(MenuLaunch& menu) {
    X& x = menu.x();
    x.firstTutorialMenu = x.secondTutorialMenu = x.thirdTutorialMenu = true;
    x.SaveTutorial();
}

// The set of the level to play next comes into view: from the play button, after a level that
// opened the next set, and step by step with the keys.
TEST(MenuTallWindowMapTest, TheSetOfTheLevelToPlayNextComesIntoView) {
    MenuLaunch menu(Phone());
    menu.Open();
    LessonsSeen(menu);
    const auto setX = [&menu](int k) { return menu.set(k)->transform()->position().x; };
    const auto onScreen = [&menu](std::int32_t id) {
        return ColliderBox(*menu.menu()->cam1, *menu.button(id)->btnCollider).Inside();
    };

    menu.WinUpTo(13, 3);
    menu.Reopen(false);
    menu.GoToMap();
    EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, setX(1));
    EXPECT_TRUE(onScreen(14));
    EXPECT_FALSE(onScreen(5)) << "one set at a time";

    // Level 9 won opened level 10, in the next set: the map shows it, with its unlock.
    menu.WinUpTo(9, 3);
    menu.Reopen(true, 9, true);
    EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, setX(1));
    menu.harness().StepSeconds(2);
    EXPECT_TRUE(onScreen(10));
    // Without an unlock the level just played stays in view.
    menu.Reopen(true, 5);
    EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, setX(0));

    // The keys step one set, and home from the first.
    const std::vector<float> stops = menu.menu()->layout->MapStops();
    ASSERT_EQ(stops.size(), 8u);
    menu.harness().StepSeconds(0.5f);
    menu.menu()->MovePage(1);
    menu.harness().StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, setX(1));
    menu.menu()->MovePage(-1);
    menu.harness().StepSeconds(0.7f);
    menu.menu()->MovePage(-1);
    menu.harness().StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, 0);
}

// The map's stretch runs from the first set to the last: a release between home and the first
// set snaps by thirds of that way, and a fling stops at either end.
TEST(MenuTallWindowMapTest, DragsSnapAndGlidesStopAtTheFirstAndLastSet) {
    MenuLaunch menu(Phone());
    menu.Open();
    LessonsSeen(menu);
    ParallaxScrolling& scroll = *menu.scroll();
    const float first = menu.set(0)->transform()->position().x;
    const float last = menu.set(6)->transform()->position().x;
    EXPECT_FLOAT_EQ(scroll.mapStart, first);
    EXPECT_FLOAT_EQ(scroll.mapEnd, last);
    engine::Camera& camera = *menu.menu()->cam1;
    const float pixelsPerUnit =
        static_cast<float>(camera.pixelWidth()) / (2 * camera.orthographicWidth());
    const engine::Vector2 middle{360, 640};

    struct Case {
        float from, share;  // start place, and the drag towards the map as a share of `first`
        float expected;
    };
    const Case cases[] = {
        {0, 0.30f, 0},           // short of a third: back home
        {0, 0.36f, first},       // past a third: on to the map
        {first, -0.30f, first},  // back towards home, short of a third: the map again
        {first, -0.36f, 0},      // past a third back: home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " by " + std::to_string(c.share));
        scroll.SetPositionDirty(c.from);
        menu.harness().StepFrames(2);
        const float dx = c.share * first * pixelsPerUnit;
        menu.harness().Drag(middle, {middle.x - dx, middle.y}, 12);
        menu.harness().StepSeconds(0.5f);
        EXPECT_NEAR(scroll.currentPosition, c.expected, 0.001f);
    }
    // Flings stop at the ends.
    for (const float towards : {-1.0f, 1.0f}) {
        scroll.SetPositionDirty(towards < 0 ? first + 2 : last - 2);
        menu.harness().StepFrames(2);
        menu.harness().Drag(middle, {middle.x - towards * 300, middle.y}, 3);
        menu.harness().StepSeconds(3);
        EXPECT_FLOAT_EQ(scroll.currentPosition, towards < 0 ? first : last);
    }
}

// The player turns the window: a new size, as the platform reports it.
void Turn(MenuLaunch& menu, int width, int height) {
    menu.harness().platform().Renderer().SetDrawableSize({width, height});
    menu.harness().Deliver(engine::WindowEvent{engine::WindowEventKind::Resized, width, height});
    menu.harness().StepFrames(1);
}

// Turned to landscape the menu is the scene as built, and turned back the tall layout returns;
// the map keeps what it showed in sight both ways.
TEST(MenuTallWindowMapTest, AWindowTurnedOverSwitchesLayoutsBothWays) {
    MenuLaunch menu(Phone());
    menu.Open();
    LessonsSeen(menu);
    menu.WinUpTo(30, 3);
    menu.Reopen(false);
    menu.GoToMap();
    MenuLayout& layout = *menu.menu()->layout;
    LevelPrompt& prompt = *menu.prompt();
    engine::Transform& play = *menu.harness().Find("Home/Play")->transform();
    const float set4 = menu.set(3)->transform()->position().x;
    ASSERT_TRUE(layout.tall());
    ASSERT_FLOAT_EQ(menu.scroll()->currentPosition, set4);

    Turn(menu, 1280, 720);
    EXPECT_FALSE(layout.tall());
    EXPECT_EQ(play.localPosition(), (engine::Vector3{0, 1.15f, 0}));
    EXPECT_EQ(prompt.places.goalShown,
              (engine::Vector3{LevelPrompt::kGoalShownX, LevelPrompt::kGoalRest.y,
                               LevelPrompt::kGoalRest.z}));
    EXPECT_EQ(menu.scroll()->mapStart, ParallaxScrolling::kMapStart);
    EXPECT_EQ(menu.scroll()->mapEnd, ParallaxScrolling::kMapEnd);
    EXPECT_EQ(menu.scroll()->snapToMap, ParallaxScrolling::kSnapToMap);
    EXPECT_EQ(menu.scroll()->currentPosition, MenuManager::kPage2);

    Turn(menu, 720, 1280);
    EXPECT_TRUE(layout.tall());
    EXPECT_NE(play.localPosition(), (engine::Vector3{0, 1.15f, 0}));
    // Page 2 holds level 31, the one to play next: its set.
    EXPECT_FLOAT_EQ(menu.scroll()->currentPosition, set4);
    // The prompt opened now stands stacked, and fits.
    menu.OpenPrompt(31);
    EXPECT_EQ(menu.prompt()->goalPanel->transform()->localPosition(), layout.tallPrompt.goalShown);
}

INSTANTIATE_TEST_SUITE_P(Phones, MenuTallWindowTest,
                         ::testing::Values(Window{720, 1280, true}, Window{1080, 1920, true},
                                           Window{390, 844, true}, Window{900, 1000, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
