/*
 * Feeds platform events through the bridge into a world and reads them back from its input and
 * screen. Each test calls Frame, which queues a batch of events and steps the world once; the
 * event hook set by the fixture makes the bridge deliver them during that step. Events in one
 * batch therefore share a frame, and pressed or released edges must be checked before the next
 * call.
 */
#include <gtest/gtest.h>

#include "../engine/EngineTestSupport.h"
#include "engine/InputBridge.h"
#include "engine/World.h"

namespace {

using engine::InputBridge;
using engine::PointerAction;
using engine::PointerButton;
using engine::PointerEvent;
using engine::Vector2;
using engine::WindowEvent;
using engine::WindowEventKind;

// Platform events go in with drawable pixels (top-left origin); the world's input reads screen
// points (bottom-left origin) in the frame the events were delivered in.
class InputBridgeTest : public ::testing::Test {
  protected:
    InputBridgeTest() {
        world.screen().SetSize(1280, 720);
        world.SetEventHook([this](engine::World& w) { bridge.Deliver(w); });
    }
    // The hook captures this fixture, and the bridge, declared after the world, is destroyed
    // before it. Clearing the hook first keeps the world from calling into a bridge that is gone.
    ~InputBridgeTest() override { world.SetEventHook(nullptr); }

    void Frame(std::initializer_list<engine::PlatformEvent> events) {
        for (const auto& e : events)
            bridge.Queue(e);
        world.Step(1.0f / 60);
    }

    enginetest::Journal journal;  // outlives the world, whose components write to it
    engine::World world;
    InputBridge bridge;
};

TEST_F(InputBridgeTest, PointerPositionsFlipToScreenPointsAndButtonsMap) {
    // On a screen 720 high, y 20 from the top becomes 720 - 20 = 700 from the bottom.
    Frame({PointerEvent{PointerAction::Down, PointerButton::Left, {100, 20}, {}, false}});
    const engine::Input& in = world.input();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), (Vector2{100, 700}));
    Frame({PointerEvent{PointerAction::Up, PointerButton::Left, {100, 20}, {}, false},
           PointerEvent{PointerAction::Down, PointerButton::Right, {300, 400}, {}, false}});
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(in.GetMouseButton(1)) << "right button";
    // The delta flips its sign along with the axis: -10 towards the top of the window becomes +10.
    Frame({PointerEvent{PointerAction::Move, PointerButton::Left, {320, 390}, {20, -10}, false}});
    EXPECT_EQ(in.mousePositionDelta(), (Vector2{20, 10})) << "a right drag, y up";
    Frame({PointerEvent{PointerAction::Down, PointerButton::Middle, {320, 390}, {}, false}});
    EXPECT_TRUE(in.GetMouseButton(2)) << "middle button";
}

TEST_F(InputBridgeTest, MouseEventsMadeFromTouchesAreSkipped) {
    // The platform's finger id does not fit in 32 bits, yet the input reports finger 0. The mouse
    // event's last flag marks it as made from the touch, so it is dropped.
    Frame({engine::TouchEvent{12345678901LL, engine::TouchEventPhase::Began, {50, 70}, {}, 1},
           PointerEvent{PointerAction::Down, PointerButton::Left, {50, 70}, {}, true}});
    const engine::Input& in = world.input();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0) << "fingers get small ids";
    EXPECT_EQ(in.GetTouch(0).position, (Vector2{50, 650}));
    EXPECT_TRUE(in.GetMouseButtonDown(0)) << "the first finger drives the pointer, once";
    // The finger lifts at a different x than it went down, which shows that the pointer takes its
    // position from the ending touch as well.
    Frame({engine::TouchEvent{12345678901LL, engine::TouchEventPhase::Ended, {60, 70}, {}, 1},
           PointerEvent{PointerAction::Up, PointerButton::Left, {60, 70}, {}, true}});
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.mousePosition(), (Vector2{60, 650}));
}

TEST_F(InputBridgeTest, FocusLossLetsGoOfEverythingWithoutAClick) {
    world.CreateGameObject("Recorder")->AddComponent<enginetest::Recorder>(&journal, "r");
    Frame({PointerEvent{PointerAction::Down, PointerButton::Left, {10, 10}, {}, false},
           engine::KeyEvent{engine::Key::Space, true, false, {}}});
    // Both must be held beforehand, or finding them released after the focus loss would prove
    // nothing.
    ASSERT_TRUE(world.input().GetMouseButton(0));
    ASSERT_TRUE(world.input().GetKey(engine::KeyCode::Space));
    // Discards what was recorded so far, so that the lines taken later belong to the focus loss.
    journal.Take();
    Frame({WindowEvent{WindowEventKind::FocusLost, 0, 0}});
    EXPECT_FALSE(world.input().GetMouseButton(0));
    // The button is let go without a release edge, which the game could otherwise take for a
    // finished click.
    EXPECT_FALSE(world.input().GetMouseButtonUp(0));
    EXPECT_FALSE(world.input().GetKey(engine::KeyCode::Space));
    const auto lines = journal.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "r:Blur"), lines.end());
    // Two window events in one frame must both reach the components; neither replaces the other.
    Frame({WindowEvent{WindowEventKind::Paused, 0, 0},
           WindowEvent{WindowEventKind::FocusGained, 0, 0}});
    const auto more = journal.Take();
    EXPECT_NE(std::find(more.begin(), more.end(), "r:Pause"), more.end());
    EXPECT_NE(std::find(more.begin(), more.end(), "r:Focus"), more.end());
}

TEST_F(InputBridgeTest, KeysWheelAndResize) {
    Frame({engine::KeyEvent{engine::Key::Back, true, false, {}},
           engine::KeyEvent{engine::Key::B, true, false, {}}, engine::WheelEvent{0, 2, {}}});
    const engine::Input& in = world.input();
    EXPECT_TRUE(in.backPressed()) << "the back button is the escape key";
    EXPECT_TRUE(in.GetKeyDown(engine::KeyCode::B));
    EXPECT_EQ(in.mouseScrollDelta(), (Vector2{0, 2}));
    // B is still down from the frame before, and the second flag marks this event as a repeat.
    Frame({engine::KeyEvent{engine::Key::B, true, true, {}}});
    EXPECT_FALSE(in.GetKeyDown(engine::KeyCode::B)) << "key repeats are no new presses";

    Frame({WindowEvent{WindowEventKind::Resized, 800, 600}});
    EXPECT_EQ(world.screen().width(), 800);
    EXPECT_EQ(world.screen().height(), 600);
    // The top edge gives 600 - 0 = 600; with the old height it would be 720.
    Frame({PointerEvent{PointerAction::Down, PointerButton::Left, {0, 0}, {}, false}});
    EXPECT_EQ(in.mousePosition(), (Vector2{0, 600})) << "flipped by the new height";
}

// Control and Shift have no key events of their own here: a key pressed with them carries them
// as modifiers, and the game reads them as held keys (Ctrl+Z undoes, Shift+Tab walks back).
TEST_F(InputBridgeTest, ModifiersOfAKeyAreHeldWhileItIsPressed) {
    const engine::Input& in = world.input();
    // The first modifier flag is Shift and the second Control, while the expected values list
    // Control first.
    const struct {
        engine::KeyModifiers modifiers;
        bool ctrl, shift;
    } cases[] = {
        {{true, false, false}, false, true},
        {{false, true, false}, true, false},
        {{true, true, false}, true, true},
        {{false, false, false}, false, false},
    };
    // The last case has no modifiers and follows one with both, so it also shows that neither key
    // stays held from an earlier press.
    for (const auto& c : cases) {
        Frame({engine::KeyEvent{engine::Key::Tab, true, false, c.modifiers}});
        EXPECT_TRUE(in.GetKeyDown(engine::KeyCode::Tab));
        EXPECT_EQ(in.GetKey(engine::KeyCode::LeftShift), c.shift);
        EXPECT_EQ(in.GetKey(engine::KeyCode::LeftControl), c.ctrl);
        // Releases Tab before the next case; if it stayed down, the next press would not count as
        // a new one.
        Frame({engine::KeyEvent{engine::Key::Tab, false, false, c.modifiers}});
    }
}

}  // namespace
