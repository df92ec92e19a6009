/*
 * Tests the motions that work on a layout rectangle: a panel that slides, a table that springs
 * open and shut, and the plain base that only keeps its visible flag. Most tests give the
 * component a simple stand-alone rectangle and read the position or size back after a known number
 * of frames. Hooks write to a shared trace to show which motions began and arrived. The last test
 * repeats the motions on the engine's real rectangle, where anchors take part in the size.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "base/PlatformLog.h"
#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "ui/SimpleAnimation.h"
#include "ui/SimpleAnimationPosition.h"
#include "ui/TableUnwrapper.h"

namespace {

using uitest::kFrame;
using uitest::Lerp;
using uitest::TestRect;
using uitest::UiFixture;

const engine::Vector2 kHidden{0, -400};
const engine::Vector2 kShown{0, 120};

class LayoutMotionTest : public UiFixture {
  protected:
    template <class T>
    T* Make(const std::string& name, engine::Vector2 size = {200, 80}) {
        // The rectangle is added and sized before T, and the batch holds T's creation step back
        // until the return, so that step finds a rectangle with its final size.
        engine::World::CreationBatch batch(*world);
        engine::GameObject* object = world->CreateGameObject(name);
        auto* rect = object->AddComponent<TestRect>();
        // A start place that is neither hidden nor shown makes the creation step's move visible,
        // and lets a test see that the base class moves nothing.
        rect->position = {7, 7};
        rect->extent = size;
        return object->AddComponent<T>();
    }
    SimpleAnimationPosition* MakePanel(float showTime, float hideTime, engine::Ease ease) {
        // This outer batch surrounds the one in Make. Without it the creation step would run as
        // soon as Make returned, before the positions below were set.
        engine::World::CreationBatch batch(*world);
        auto* p = Make<SimpleAnimationPosition>("Panel");
        p->hiddenPosition = kHidden;
        p->visiblePosition = kShown;
        p->durationToShow = showTime;
        p->durationToHide = hideTime;
        p->ease = ease;
        p->onShowAnimation.Add([this] { trace.push_back("show"); });
        p->onShowAnimationEnd.Add([this] { trace.push_back("shown"); });
        p->onHideAnimation.Add([this] { trace.push_back("hide"); });
        p->onHideAnimationEnd.Add([this] { trace.push_back("hidden"); });
        return p;
    }
    static TestRect* RectOf(const SimpleAnimation* a) {
        return a->gameObject()->GetComponent<TestRect>();
    }
    static engine::Vector2 Between(engine::Vector2 from, engine::Vector2 to, engine::Ease ease,
                                   float t) {
        return engine::Vector2::Lerp(from, to, engine::Evaluate(ease, t));
    }

    std::vector<std::string> trace;
};

void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(LayoutMotionTest, PositionPanelShowsAndHidesWithDelayEasingAndHooks) {
    SimpleAnimationPosition* panel = MakePanel(0.5f, 0.4f, engine::Ease::InOutSine);
    EXPECT_EQ(panel->r, RectOf(panel));
    ExpectNear(RectOf(panel)->position, kHidden, 1e-6f);
    EXPECT_FALSE(panel->objectVisible);

    panel->Show(0.3f);
    EXPECT_TRUE(panel->objectVisible);
    EXPECT_EQ(trace, std::vector<std::string>{"show"});
    Frames(3);
    ExpectNear(RectOf(panel)->position, kHidden, 1e-3f);
    Frames(2);  // 0.5 s: 0.2 s into the motion
    // The delay took 0.3 of the 0.5 s, so 0.2 of 0.5 s have been played, a share of 0.4. InOutSine
    // makes that about 0.345 of the 520 units, which puts y near -220.
    ExpectNear(RectOf(panel)->position, Between(kHidden, kShown, engine::Ease::InOutSine, 0.4f),
               1e-3f);
    Frames(2);
    EXPECT_EQ(trace.size(), 1u);
    Frames(1);  // 0.8 s: arrived
    ExpectNear(RectOf(panel)->position, kShown, 1e-6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"show", "shown"}));

    panel->Hide(0);
    // The flag drops as soon as Hide is called, while the panel is still in its visible place.
    EXPECT_FALSE(panel->objectVisible);
    Frames(1);
    // One frame of the 0.4 s hide is a quarter of its time, or about 0.146 of the way, so y is
    // near 44.
    ExpectNear(RectOf(panel)->position, Between(kShown, kHidden, engine::Ease::InOutSine, 0.25f),
               1e-3f);
    Frames(3);
    ExpectNear(RectOf(panel)->position, kHidden, 1e-6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"show", "shown", "hide", "hidden"}));
    Frames(5);
    // Both motions are over, and further frames must not repeat a hook.
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(LayoutMotionTest, HideDuringShowTakesOverWithoutTheShowArriving) {
    SimpleAnimationPosition* panel = MakePanel(1, 0.2f, engine::Ease::Linear);
    panel->Show(0);
    Frames(3);
    panel->Hide(0);
    // This runs to 1.5 s, past the end of the 1 s show, so a show that had survived the hide would
    // have moved the panel back and added "shown".
    Frames(12);
    ExpectNear(RectOf(panel)->position, kHidden, 1e-6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"show", "hide", "hidden"}));
}

TEST_F(LayoutMotionTest, TableWrapsAtCreationAndSpringsOpenAndShut) {
    auto* table = Make<TableUnwrapper>("Table", {180, 64});
    // The table takes its height from the rectangle at creation and keeps it through each motion.
    // Only the width changes, from the 180 given here to the wrapped 25.
    EXPECT_FLOAT_EQ(table->tableHeight, 64);
    EXPECT_EQ(RectOf(table)->extent, (engine::Vector2{25, 64}));

    table->Show(0.2f);
    // The two frames of delay must leave the width alone.
    Frames(2);
    EXPECT_NEAR(RectOf(table)->extent.x, 25, 1e-3f);
    for (int k = 1; k <= 6; ++k) {
        Frames(1);
        // Opening takes 0.6 s. OutElastic overshoots, so the width may pass 100 before the sixth
        // frame lands on it.
        const float e = engine::Evaluate(engine::Ease::OutElastic, k * kFrame / 0.6f);
        EXPECT_NEAR(RectOf(table)->extent.x, Lerp(25, 100, e), 1e-3f) << k;
        EXPECT_FLOAT_EQ(RectOf(table)->extent.y, 64);
    }
    EXPECT_FLOAT_EQ(RectOf(table)->extent.x, 100);

    table->Hide(0);
    for (int k = 1; k <= 3; ++k) {
        Frames(1);
        // Shutting takes only 0.3 s, and InElastic does its swinging at the start of the way
        // instead of the end.
        const float e = engine::Evaluate(engine::Ease::InElastic, k * kFrame / 0.3f);
        EXPECT_NEAR(RectOf(table)->extent.x, Lerp(100, 25, e), 1e-3f) << k;
    }
    EXPECT_FLOAT_EQ(RectOf(table)->extent.x, 25);
}

TEST_F(LayoutMotionTest, ATableThatStartsOpenKeepsItsSize) {
    TableUnwrapper* table = nullptr;
    {
        // This batch keeps the creation step waiting until startWrapped is false. With only the
        // batch inside Make, the table would already have wrapped to 25.
        engine::World::CreationBatch batch(*world);
        table = Make<TableUnwrapper>("Table", {180, 64});
        table->startWrapped = false;
    }
    EXPECT_EQ(RectOf(table)->extent, (engine::Vector2{180, 64}));
    table->Hide(0);
    Frames(3);
    EXPECT_EQ(RectOf(table)->extent, (engine::Vector2{25, 64}));
}

TEST_F(LayoutMotionTest, AllChildOperationsGoThroughEachChildsOwnMotion) {
    auto* parent = Make<SimpleAnimation>("Parent");
    SimpleAnimationPosition* panel = MakePanel(0.2f, 0.2f, engine::Ease::Linear);
    auto* table = Make<TableUnwrapper>("Table", {100, 50});
    auto* plain = Make<SimpleAnimation>("Plain");
    // The empty entry checks that both operations skip a missing child.
    parent->childAnimations = {panel, table, plain, nullptr};

    parent->ShowAllChild();
    EXPECT_TRUE(panel->objectVisible);
    EXPECT_TRUE(table->objectVisible);
    EXPECT_TRUE(plain->objectVisible);
    // The operation concerns the children only, so the parent's own flag stays as it was.
    EXPECT_FALSE(parent->objectVisible);
    // Six frames cover the slowest child, the table with its 0.6 s. The panel is done after two.
    Frames(6);
    ExpectNear(RectOf(panel)->position, kShown, 1e-6f);
    EXPECT_FLOAT_EQ(RectOf(table)->extent.x, 100);
    ExpectNear(RectOf(plain)->position, engine::Vector2{7, 7}, 1e-6f);  // the base moves nothing

    parent->HideAllChild();
    EXPECT_FALSE(panel->objectVisible);
    EXPECT_FALSE(plain->objectVisible);
    Frames(3);
    ExpectNear(RectOf(panel)->position, kHidden, 1e-6f);
    EXPECT_FLOAT_EQ(RectOf(table)->extent.x, 25);
    EXPECT_EQ(trace, (std::vector<std::string>{"show", "shown", "hide", "hidden"}));
}

TEST_F(LayoutMotionTest, WithoutARectangleThePanelSaysSoAndMovesNothing) {
    engine::ScopedLogCapture log;
    SimpleAnimationPosition* panel = nullptr;
    {
        engine::World::CreationBatch batch(*world);
        panel = world->CreateGameObject("Bare")->AddComponent<SimpleAnimationPosition>();
    }
    EXPECT_TRUE(log.Contains("\"Bare\" has no layout rectangle"));
    panel->Show(0);
    panel->Hide(0);
    Frames(3);
    // The flag follows the last call even though there is nothing to move.
    EXPECT_FALSE(panel->objectVisible);
}

}  // namespace

namespace {

// The motions on the engine's own layout rectangle, inside a parent rectangle: positions land
// in the Transform, and a new width keeps the anchors' share of the parent.
TEST_F(UiFixture, MotionsDriveTheEnginesLayoutRectangle) {
    SimpleAnimationPosition* panel = nullptr;
    TableUnwrapper* table = nullptr;
    engine::RectTransform* tableRect = nullptr;
    {
        engine::World::CreationBatch batch(*world);
        auto* canvas = world->CreateGameObject("Canvas")->AddComponent<engine::RectTransform>();
        canvas->sizeDelta = {1000, 500};
        engine::GameObject* panelObject = world->CreateGameObject("Panel", canvas->gameObject());
        panelObject->AddComponent<engine::RectTransform>()->sizeDelta = {200, 80};
        panel = panelObject->AddComponent<SimpleAnimationPosition>();
        panel->hiddenPosition = {0, -400};
        panel->visiblePosition = {0, 120};
        panel->durationToShow = 0.5f;
        panel->ease = engine::Ease::Linear;

        engine::GameObject* tableObject = world->CreateGameObject("Table", canvas->gameObject());
        tableRect = tableObject->AddComponent<engine::RectTransform>();
        tableRect->anchorMin = {0.0f, 0.5f};
        tableRect->anchorMax = {0.1f, 0.5f};  // 100 of the parent's 1000
        // The width is the anchors' share plus sizeDelta, so the table begins at 100 + 20 = 120.
        // Wrapping it to 25 has to set sizeDelta to -75.
        tableRect->sizeDelta = {20, 90};
        table = tableObject->AddComponent<TableUnwrapper>();
        table->wrappedWidth = 25;
        table->unWrappedWidth = 300;
    }
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, -400);
    EXPECT_FLOAT_EQ(tableRect->size().x, 25);  // starts wrapped
    EXPECT_FLOAT_EQ(tableRect->size().y, 90);

    panel->Show(0);
    table->Show(0);
    // Six seconds is far more than either motion needs, so both ends are final.
    Frames(60);
    EXPECT_NEAR(panel->transform()->localPosition().y, 120, 1e-3);
    EXPECT_NEAR(tableRect->size().x, 300, 1e-3);
    // For a width of 300 the motion must store 300 - 100 = 200. Storing 300 would make the table
    // 400 wide.
    EXPECT_NEAR(tableRect->sizeDelta.x, 200, 1e-3) << "the anchors' 100 must stay";
}

}  // namespace
