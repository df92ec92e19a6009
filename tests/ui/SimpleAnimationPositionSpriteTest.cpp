/*
 * Tests a panel that slides between a hidden and a visible place, and the tables that unfold as
 * its children. The fixture makes a panel whose four hooks write words into a shared trace, so a
 * test can check both where the panel is and which events fired in which order. Time moves only
 * through Frames, at 0.1 s a frame, so delays and durations turn into exact frame counts. A second
 * fixture adds tables and collects logged errors.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "base/Log.h"
#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "ui/SimpleAnimationPositionSprite.h"
#include "ui/TableUnwrapperSprite.h"

namespace {

using uitest::kFrame;
using uitest::UiFixture;

// The two places differ in z as well as y, so a motion that dropped the depth would fail the
// comparisons.
const engine::Vector3 kHidden{0, -6, 0};
const engine::Vector3 kShown{0, -2, 1};

class PanelSpriteTest : public UiFixture {
  protected:
    // A panel made in one creation batch, as a scene builder makes it.
    SimpleAnimationPositionSprite* MakePanel(float showTime, float hideTime, engine::Ease ease,
                                             bool active = true) {
        // The creation step waits until the batch ends at the return. It therefore finds the
        // positions set below, and a panel made outside a batch would be placed before they were
        // known.
        engine::World::CreationBatch batch(*world);
        engine::GameObject* object = world->CreateGameObject("BottomPanel");
        // This place is neither the hidden nor the visible one, so a creation step that moved
        // nothing would be noticed.
        object->transform()->SetLocalPosition({5, 5, 5});
        auto* p = object->AddComponent<SimpleAnimationPositionSprite>();
        p->hiddenPosition = kHidden;
        p->visiblePosition = kShown;
        p->showTime = showTime;
        p->hideTime = hideTime;
        p->ease = ease;
        p->onShowAnimation.Add([this] { trace.push_back("show"); });
        p->onShowAnimationEnd.Add([this] { trace.push_back("shown"); });
        p->onHideAnimation.Add([this] { trace.push_back("hide"); });
        p->onHideAnimationEnd.Add([this] { trace.push_back("hidden"); });
        // Switching off inside the batch means the object is inactive when the batch ends, so its
        // creation step stays pending until something activates it.
        if (!active) object->SetActive(false);
        return p;
    }
    engine::Vector3 Where(const SimpleAnimationPositionSprite* p) const {
        // The creation step fills in tr when none was set, so ask for the place only after that
        // step has run.
        return p->tr->localPosition();
    }
    // Here t is the elapsed share of the motion's time, from 0 to 1, without the delay. The ease
    // turns it into the share of the way covered.
    engine::Vector3 Between(engine::Vector3 from, engine::Vector3 to, engine::Ease ease,
                            float t) const {
        const float k = engine::Evaluate(ease, t);
        return from + (to - from) * k;
    }

    std::vector<std::string> trace;
};

TEST_F(PanelSpriteTest, CreationPutsThePanelAtItsHiddenPlace) {
    SimpleAnimationPositionSprite* panel = MakePanel(1, 1, engine::Ease::Linear);
    EXPECT_EQ(panel->tr, panel->transform());
    EXPECT_VEC3_NEAR(Where(panel), kHidden, 1e-6f);
    EXPECT_FALSE(panel->visible);
    Frames(5);
    EXPECT_VEC3_NEAR(Where(panel), kHidden, 1e-6f);
    EXPECT_TRUE(trace.empty());
}

TEST_F(PanelSpriteTest, ShowWithDelaySetsVisibleAtOnceAndArrivesOnTime) {
    SimpleAnimationPositionSprite* panel = MakePanel(1, 1, engine::Ease::OutQuad);
    panel->Show(0.5f);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(trace, std::vector<std::string>{"show"});
    Frames(5);  // 0.5 s: the delay is over, nothing moved yet
    EXPECT_VEC3_NEAR(Where(panel), kHidden, 1e-4f);
    Frames(5);  // 1.0 s: halfway through the motion
    // Half the time is three quarters of the way under OutQuad: 1 - 0.5 * 0.5 = 0.75. So y is -6 +
    // 4 * 0.75 = -3 and z is 0.75.
    EXPECT_VEC3_NEAR(Where(panel), Between(kHidden, kShown, engine::Ease::OutQuad, 0.5f), 1e-4f);
    Frames(4);  // 1.4 s
    // One frame before arrival the end hook must still be silent.
    EXPECT_EQ(trace.size(), 1u);
    Frames(1);  // 1.5 s
    EXPECT_VEC3_NEAR(Where(panel), kShown, 1e-6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"show", "shown"}));
    // More frames after the arrival must not fire the end hook a second time.
    Frames(10);
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_TRUE(panel->visible);
}

TEST_F(PanelSpriteTest, HideKeepsVisibleUntilThePanelHasArrived) {
    SimpleAnimationPositionSprite* panel = MakePanel(0.3f, 0.5f, engine::Ease::Linear);
    panel->Show(0);
    Frames(3);
    // The first show was only preparation, so its two entries are dropped and the trace starts
    // with the hide.
    trace.clear();
    panel->Hide(0.2f);
    EXPECT_EQ(trace, std::vector<std::string>{"hide"});
    Frames(4);  // 0.4 s: on its way out
    EXPECT_TRUE(panel->visible);
    // Of the 0.4 s, 0.2 s were delay, which leaves 0.2 of 0.5 s, or 0.4 of the way. So y is -2 - 4
    // * 0.4 = -3.6.
    EXPECT_VEC3_NEAR(Where(panel), Between(kShown, kHidden, engine::Ease::Linear, 0.4f), 1e-4f);
    Frames(2);  // 0.6 s
    EXPECT_TRUE(panel->visible);
    Frames(1);  // 0.7 s: arrived
    EXPECT_FALSE(panel->visible);
    EXPECT_VEC3_NEAR(Where(panel), kHidden, 1e-6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"hide", "hidden"}));
    // Arriving at the hidden place clears visible but leaves the game object switched on.
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(PanelSpriteTest, ShowSwitchesAnInactivePanelOnBeforeMoving) {
    // Never active yet: its creation step runs when Show switches it on.
    SimpleAnimationPositionSprite* fresh = MakePanel(0.5f, 0.5f, engine::Ease::Linear, false);
    fresh->Show(0);
    EXPECT_TRUE(fresh->gameObject()->activeInHierarchy());
    EXPECT_TRUE(fresh->visible);
    // Show ran the pending creation step first, so the motion starts from the hidden place and not
    // from (5, 5, 5).
    EXPECT_VEC3_NEAR(Where(fresh), kHidden, 1e-6f);
    Frames(5);
    EXPECT_VEC3_NEAR(Where(fresh), kShown, 1e-6f);

    // Switched off after use.
    fresh->Hide(0);
    Frames(5);
    fresh->gameObject()->SetActive(false);
    fresh->Show(0.1f);
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
    // A delay of 0.1 s and a motion of 0.5 s make six frames.
    Frames(6);
    EXPECT_VEC3_NEAR(Where(fresh), kShown, 1e-6f);
}

TEST_F(PanelSpriteTest, MovesTheLinkedTransformWhenOneIsSet) {
    engine::GameObject* content = world->CreateGameObject("Content");
    SimpleAnimationPositionSprite* panel = nullptr;
    {
        engine::World::CreationBatch batch(*world);
        engine::GameObject* object = world->CreateGameObject("Panel");
        panel = object->AddComponent<SimpleAnimationPositionSprite>();
        // A link set before the batch ends is kept. The creation step must not replace it with the
        // panel's own transform.
        panel->tr = content->transform();
        panel->hiddenPosition = kHidden;
        panel->visiblePosition = kShown;
        panel->showTime = 0.2f;
    }
    EXPECT_VEC3_NEAR(content->transform()->localPosition(), kHidden, 1e-6f);
    panel->Show(0);
    Frames(2);
    EXPECT_VEC3_NEAR(content->transform()->localPosition(), kShown, 1e-6f);
    // The panel's own transform stays at the origin, since only the linked one is moved.
    EXPECT_VEC3_NEAR(panel->transform()->localPosition(), engine::Vector3{}, 1e-6f);
}

// A later motion takes over from the one running: the panel ends where the later one takes
// it, and the overtaken motion reports no arrival.
TEST_F(PanelSpriteTest, ShowDuringHideTakesOverAndTheHideNeverReportsArrival) {
    SimpleAnimationPositionSprite* panel = MakePanel(1, 1, engine::Ease::Linear);
    panel->Show(0);
    Frames(10);
    trace.clear();
    panel->Hide(0);
    Frames(5);
    const engine::Vector3 halfway = Where(panel);
    EXPECT_VEC3_NEAR(halfway, Between(kShown, kHidden, engine::Ease::Linear, 0.5f), 1e-4f);
    panel->Show(0);
    Frames(1);  // the hide's last step, then the show carries on from there
    const engine::Vector3 handOver = Between(kShown, kHidden, engine::Ease::Linear, 0.6f);
    // The hide's last step takes y from -4 to -4.4. The show then starts from there and covers a
    // tenth of the way to -2, which gives -4.16.
    EXPECT_VEC3_NEAR(Where(panel), Between(handOver, kShown, engine::Ease::Linear, 0.1f), 1e-4f);
    // Twenty frames have now passed since the second Show, well beyond the point where the
    // overtaken hide would have ended. Its "hidden" must still be missing from the trace.
    Frames(19);
    EXPECT_VEC3_NEAR(Where(panel), kShown, 1e-6f);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(trace, (std::vector<std::string>{"hide", "show", "shown"}));
}

TEST_F(PanelSpriteTest, AShortHideDuringALongShowDecidesTheEnd) {
    SimpleAnimationPositionSprite* panel = MakePanel(2, 0.5f, engine::Ease::Linear);
    panel->Show(0);
    Frames(2);
    panel->Hide(0);
    Frames(5);  // the hide has arrived
    EXPECT_VEC3_NEAR(Where(panel), kHidden, 1e-6f);
    EXPECT_FALSE(panel->visible);
    // The show would have ended 2 s after its start and this runs to 2.7 s. If it were still alive
    // underneath, it would pull the panel back to the visible place and add "shown".
    Frames(20);  // long past the end of the show
    EXPECT_VEC3_NEAR(Where(panel), kHidden, 1e-6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"show", "hide", "hidden"}));
}

// The shuffle message: hide now, show after 1 s, a one-time hide hook, hide again after 3.5 s.
// The hook runs when the first hide arrives; the panel is visible while the message shows.
TEST_F(PanelSpriteTest, QueuedShowAndHideWithAOneTimeHookPlayInOrder) {
    SimpleAnimationPositionSprite* panel = MakePanel(0.5f, 0.5f, engine::Ease::Linear);
    panel->Show(0);
    Frames(5);
    int unlocked = 0;
    double unlockedAt = -1;
    // Times are measured from here, after the preparing show has arrived: hide from 0 to 0.5 s,
    // show from 1 to 1.5 s, hide from 3.5 to 4 s.
    const double start = world->time().timeAsDouble();
    panel->Hide(0);
    panel->Show(1);
    // The hook is set after Hide(0) was called and still has to run for it, so the event must be
    // looked up at arrival and not when the motion is ordered.
    panel->onHideAnimationEnd.Set([&] {
        ++unlocked;
        unlockedAt = world->time().timeAsDouble() - start;
        // The hook empties the event that is calling it at that moment. This is what makes it
        // one-time: the second hide arrives at 4 s and unlocked stays 1.
        panel->onHideAnimationEnd.Clear();
    });
    panel->Hide(3.5f);

    Frames(5);  // 0.5 s: the first hide has arrived
    EXPECT_EQ(unlocked, 1);
    EXPECT_NEAR(unlockedAt, 0.5, 1e-4);
    EXPECT_VEC3_NEAR(Where(panel), kHidden, 1e-6f);
    // The first hide's arrival must not clear visible while a later show is waiting.
    EXPECT_TRUE(panel->visible);  // the show is on its way
    Frames(10);                   // 1.5 s
    EXPECT_VEC3_NEAR(Where(panel), kShown, 1e-6f);
    Frames(20);  // 3.5 s
    EXPECT_VEC3_NEAR(Where(panel), kShown, 1e-6f);
    EXPECT_TRUE(panel->visible);
    Frames(5);  // 4.0 s
    EXPECT_VEC3_NEAR(Where(panel), kHidden, 1e-6f);
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(unlocked, 1);
}

TEST_F(PanelSpriteTest, TheHideEndHookMayShowThePanelAgain) {
    SimpleAnimationPositionSprite* panel = MakePanel(0.2f, 0.2f, engine::Ease::Linear);
    // The hide has to clear visible before it calls this hook. In the other order it would
    // overwrite the true that the Show in here has just set.
    panel->onHideAnimationEnd.Add([panel] { panel->Show(0); });
    // The panel is already at its hidden place, yet the hide still takes its 0.2 s and reports its
    // arrival.
    panel->Hide(0);
    Frames(2);
    EXPECT_TRUE(panel->visible);  // the hook's Show keeps it
    Frames(2);
    EXPECT_VEC3_NEAR(Where(panel), kShown, 1e-6f);
}

class PanelTablesTest : public PanelSpriteTest {
  protected:
    PanelTablesTest() {
        // The log listener is shared by the whole process, so the earlier one is kept and put back
        // afterwards. Only errors are collected, because other kinds of message do not matter to
        // these tests.
        previousListener = Log::SetListener([this](Log::Kind kind, std::string_view text) {
            if (kind == Log::Kind::Error) errors.emplace_back(text);
        });
    }
    // This body runs before the errors list is destroyed and before the base fixture takes down
    // the world. Messages logged during that teardown therefore no longer reach the list.
    ~PanelTablesTest() override { Log::SetListener(previousListener); }

    TableUnwrapperSprite* MakeTable(const std::string& name) {
        // The links and sizes must be set before the table's first steps read them, so everything
        // is made in one batch.
        engine::World::CreationBatch batch(*world);
        engine::GameObject* object = world->CreateGameObject(name);
        auto* sprite =
            world->CreateGameObject("Sprite", object)->AddComponent<engine::SlicedSprite>();
        auto* t = object->AddComponent<TableUnwrapperSprite>();
        t->sprTable = sprite;
        t->tableContent = world->CreateGameObject("Content", object)->transform();
        t->leftPart = world->CreateGameObject("Left", object)->transform();
        t->rightPart = world->CreateGameObject("Right", object)->transform();
        t->startWrapped = true;
        t->wrappedSize = 20;
        t->unwrappedSize = 300;
        t->height = 60;
        t->duration = 0.4f;
        return t;
    }
    std::vector<std::string> errors;
    Log::Listener previousListener;
};

TEST_F(PanelTablesTest, ShowAllChildUnfoldsEveryTableAndHideAllChildOnlyLogs) {
    SimpleAnimationPositionSprite* panel = MakePanel(0.5f, 0.5f, engine::Ease::Linear);
    TableUnwrapperSprite* first = MakeTable("Table1");
    TableUnwrapperSprite* second = MakeTable("Table2");
    panel->childAnimations = {first, second};
    Frames(1);  // the tables' start steps
    panel->ShowAllChild();
    // Four frames are the tables' full 0.4 s.
    Frames(4);
    for (const TableUnwrapperSprite* t : {first, second}) {
        EXPECT_NEAR(t->sprTable->dimensions.x, 300, 1e-3f);
        EXPECT_NEAR(t->sprTable->dimensions.y, 90, 1e-3f);
        // A side part sits at half the width divided by 100: 300 / 2 / 100 = 1.5 when open, and 20
        // / 2 / 100 = 0.1 when folded.
        EXPECT_NEAR(t->rightPart->localPosition().x, 1.5f, 1e-5f);
    }
    panel->HideAllChild();
    // This ends 1.5 s in, before the unfold that the start step ordered with its 3 s delay, so any
    // change seen here would come from HideAllChild.
    Frames(10);
    // There is one message for each table, and the sizes below show that nothing folded.
    EXPECT_EQ(errors, (std::vector<std::string>{"Not implemented!", "Not implemented!"}));
    for (const TableUnwrapperSprite* t : {first, second}) {
        EXPECT_NEAR(t->sprTable->dimensions.x, 300, 1e-3f);
        EXPECT_NEAR(t->leftPart->localPosition().x, -1.5f, 1e-5f);
        EXPECT_NEAR(t->tableContent->localScale().x, 1, 1e-5f);
    }
}

TEST_F(PanelTablesTest, ATableStartsFoldedAndUnfoldsThreeSecondsAfterItsSceneStarts) {
    TableUnwrapperSprite* table = MakeTable("Table");
    Frames(1);  // start step
    EXPECT_EQ(table->sprTable->dimensions, (engine::Vector2{20, 60}));
    EXPECT_VEC3_NEAR(table->tableContent->localScale(), (engine::Vector3{0, 1, 1}), 1e-6f);
    EXPECT_VEC3_NEAR(table->leftPart->localPosition(), (engine::Vector3{-0.1f, 0, 0}), 1e-6f);
    EXPECT_VEC3_NEAR(table->rightPart->localPosition(), (engine::Vector3{0.1f, 0, 0}), 1e-6f);
    // The unfold begins 3 s after the start step, which ran in the first frame (whose tween
    // step already counted one frame).
    Frames(29);
    EXPECT_NEAR(table->sprTable->dimensions.x, 20, 1e-3f);
    EXPECT_NEAR(table->sprTable->dimensions.y, 60, 1e-3f);
    for (int k = 1; k <= 4; ++k) {
        Frames(1);
        // The first frame is a quarter of the 0.4 s and the fourth is the end, where e is 1.
        // OutElastic goes beyond 1 on the way, so the width may swing past 300 before it settles.
        const float e = engine::Evaluate(engine::Ease::OutElastic, k * kFrame / 0.4f);
        EXPECT_NEAR(table->sprTable->dimensions.x, uitest::Lerp(20, 300, e), 1e-2f) << k;
        EXPECT_NEAR(table->sprTable->dimensions.y, uitest::Lerp(60, 90, e), 1e-2f) << k;
        EXPECT_NEAR(table->leftPart->localPosition().x, uitest::Lerp(-0.1f, -1.5f, e), 1e-4f);
        EXPECT_NEAR(table->rightPart->localPosition().x, uitest::Lerp(0.1f, 1.5f, e), 1e-4f);
        // The content's x scale runs from 0 to 1, so it equals the eased share itself.
        EXPECT_NEAR(table->tableContent->localScale().x, e, 1e-4f) << k;
        EXPECT_NEAR(table->tableContent->localScale().y, 1, 1e-6f);
    }
}

TEST_F(PanelTablesTest, AnUnfoldedTableStartsOpenAndItsShowDropsTheContentAtOnce) {
    TableUnwrapperSprite* table = MakeTable("Table");
    // The batch has ended but no frame has run, so the start step in the next frame still reads
    // this value.
    table->startWrapped = false;
    Frames(1);
    EXPECT_EQ(table->sprTable->dimensions, (engine::Vector2{300, 60}));
    EXPECT_VEC3_NEAR(table->rightPart->localPosition(), (engine::Vector3{1.5f, 0, 0}), 1e-6f);
    // Show(3) from the start step set the content's x scale to 0 at once.
    EXPECT_VEC3_NEAR(table->tableContent->localScale(), (engine::Vector3{0, 1, 1}), 1e-6f);
    // With the first frame this makes 34, or 3.4 s: the 3 s delay and the whole 0.4 s unfold. The
    // width stays at 300 while the height grows from 60 to 90.
    Frames(33);
    EXPECT_EQ(table->sprTable->dimensions, (engine::Vector2{300, 90}));
    EXPECT_VEC3_NEAR(table->tableContent->localScale(), (engine::Vector3{1, 1, 1}), 1e-6f);
}

TEST_F(PanelTablesTest, DestroyingTheTableSpriteStopsItsTween) {
    TableUnwrapperSprite* table = MakeTable("Table");
    Frames(1);
    table->Show(0);
    // One frame gets the unfold going, so the sprite is destroyed in the middle of its tween.
    Frames(1);
    world->Destroy(table->sprTable->gameObject());
    table->sprTable = nullptr;
    Frames(5);  // no write to the destroyed sprite (ASan would see it)
    // The side part's motion carries on to its end although the sprite is gone.
    EXPECT_NEAR(table->rightPart->localPosition().x, 1.5f, 1e-5f);
}

}  // namespace
