/*
 * Feeds hand-made pointer, touch, key and wheel events into engine::Input and checks what its
 * queries answer. BeginFrame opens a frame, the Push calls add events to it, and the getters are
 * read straight away, so the order of calls is itself part of what is tested. Presses, releases,
 * deltas and scroll belong to a single frame and are expected to be gone after the next
 * BeginFrame, while held buttons, held keys and resting touches carry over. Mouse, touches and
 * keys share one Input, so several tests check how one source affects what another reports.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Input.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

TEST(InputTest, PointerPressIsReportedInItsFrameOnly) {
    Input input;
    input.BeginFrame();
    input.PushPointerDown({100, 200});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), (Vector2{100, 200}));

    // A new frame drops the press but not the hold: GetMouseButtonDown turns false while
    // GetMouseButton stays true until the pointer goes up.
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    input.PushPointerUp({110, 200});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));

    // A click that starts and ends inside one frame still shows its press.
    input.BeginFrame();
    input.PushPointerDown({5, 5});
    input.PushPointerUp({5, 5});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));

    EXPECT_FALSE(input.GetMouseButtonDown(7));  // no such button
}

TEST(InputTest, TouchPhasesAndDeltasOverFrames) {
    // One row per frame: the moves are pushed in order, then the optional lift, and the remaining
    // fields are what the touch must report before the next frame begins.
    struct Frame {
        // Must not be empty in a row that lifts, because the lift takes its position from the last
        // move.
        std::vector<Vector2> moves;
        bool lift;
        int count;
        TouchPhase phase;
        // The delta runs from where the finger stood at the end of the previous frame. In the
        // second row it goes from {10, 10} through {20, 10} to {40, 15}, so {30, 5} is expected
        // and not the last step {20, 5}.
        Vector2 position, delta;
    };
    Input input;
    input.BeginFrame();
    input.PushTouchDown(4, {10, 10});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 4);

    // The rows share one Input and one finger, so each starts where the row before it ended and
    // they cannot be reordered.
    const Frame frames[] = {
        {{}, false, 1, TouchPhase::Stationary, {10, 10}, {0, 0}},
        {{{20, 10}, {40, 15}}, false, 1, TouchPhase::Moved, {40, 15}, {30, 5}},  // accumulated
        {{{40, 15}}, false, 1, TouchPhase::Stationary, {40, 15}, {0, 0}},        // moved nowhere
        {{{41, 35}}, true, 1, TouchPhase::Ended, {41, 35}, {1, 20}},
        {{}, false, 0, TouchPhase::Began, {}, {}},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        // The touch went down in frame 1 above, so row 0 is frame 2.
        SCOPED_TRACE("frame " + std::to_string(i + 2));
        const Frame& f = frames[i];
        input.BeginFrame();
        for (Vector2 p : f.moves)
            input.PushTouchMove(4, p);
        if (f.lift) input.PushTouchUp(4, f.moves.back());
        ASSERT_EQ(input.touchCount(), f.count);
        // A row without touches has only filler in its phase, position and delta.
        if (f.count == 0) continue;
        EXPECT_EQ(input.GetTouch(0).phase, f.phase);
        EXPECT_EQ(input.GetTouch(0).position, f.position);
        EXPECT_EQ(input.GetTouch(0).deltaPosition, f.delta);
    }
}

// Code that polls once per frame would miss a tap whose end replaced its beginning, so Ended is
// expected one frame late. The pointer's press and release are not delayed: both show in the first
// frame.
TEST(InputTest, TouchThatBeginsAndEndsInOneFrameIsSeenBeganThenEnded) {
    Input input;
    input.BeginFrame();
    input.PushTouchDown(1, {50, 60});
    input.PushTouchMove(1, {52, 61});
    input.PushTouchUp(1, {52, 61});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // The finger moved by {2, 1} in this frame, yet a touch that has just begun reports no delta.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{0, 0}));
    EXPECT_TRUE(input.GetMouseButtonDown(0));  // the first touch presses the pointer
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{52, 61}));
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputTest, OnlyTheFirstTouchDrivesThePointer) {
    Input input;
    input.BeginFrame();
    input.PushTouchDown(1, {100, 100});
    input.BeginFrame();
    input.PushTouchDown(2, {300, 300});
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), (Vector2{100, 100}));
    ASSERT_EQ(input.touchCount(), 2);
    // GetTouch takes a position in the list, not a finger id: finger 2 is at index 1.
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    input.PushTouchMove(2, {320, 300});
    input.PushTouchMove(1, {90, 100});
    EXPECT_EQ(input.mousePosition(), (Vector2{90, 100}));
    input.BeginFrame();
    input.PushTouchUp(2, {320, 300});
    // Lifting the second finger leaves the button held; it is released when finger 1 lifts.
    EXPECT_TRUE(input.GetMouseButton(0));
    input.PushTouchUp(1, {90, 100});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.GetTouch(5).phase, TouchPhase::Began);  // out of range: a default touch
}

TEST(InputTest, MultiTouchOffReportsTheFirstFingerOnly) {
    Input input;
    input.SetMultiTouchEnabled(false);
    input.BeginFrame();
    input.PushTouchDown(1, {10, 10});
    input.PushTouchDown(2, {20, 20});
    EXPECT_EQ(input.touchCount(), 1);
    input.BeginFrame();
    input.PushTouchUp(1, {10, 10});
    input.PushTouchMove(2, {25, 20});  // the refused finger stays refused
    ASSERT_EQ(input.touchCount(), 1);
    // The lifted finger still fills the list for its Ended frame, and the id shows that finger 2
    // has not taken its place.
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    input.BeginFrame();
    input.PushTouchMove(2, {30, 20});
    EXPECT_EQ(input.touchCount(), 0);
    // The refused finger is still down until here, so its lift has to come before finger 3 lands.
    input.PushTouchUp(2, {30, 20});
    input.PushTouchDown(3, {40, 40});  // a new finger once the screen is free
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);

    // Switching it off with two fingers down keeps the first.
    Input both;
    both.BeginFrame();
    both.PushTouchDown(7, {1, 1});
    both.PushTouchDown(8, {2, 2});
    // Takes effect within the current frame, with no BeginFrame before the count is read.
    both.SetMultiTouchEnabled(false);
    ASSERT_EQ(both.touchCount(), 1);
    EXPECT_EQ(both.GetTouch(0).fingerId, 7);
}

TEST(InputTest, KeysWheelAndSecondaryButtonDrag) {
    Input input;
    input.BeginFrame();
    input.PushKey(KeyCode::Escape, true);
    EXPECT_TRUE(input.backPressed());
    EXPECT_TRUE(input.anyKeyDown());
    input.BeginFrame();
    input.PushKey(KeyCode::Escape, true);  // a repeat is no new press
    // backPressed follows the press of Escape and not its hold, so it is false here although
    // GetKey is still true.
    EXPECT_FALSE(input.backPressed());
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    input.PushKey(KeyCode::Escape, false);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));

    input.BeginFrame();
    input.PushWheel({0, 1});
    input.PushWheel({0, 2});
    EXPECT_EQ(input.mouseScrollDelta(), (Vector2{0, 3}));
    input.PushPointerDown({100, 100}, 1);
    input.PushPointerMove({130, 90});
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    input.BeginFrame();
    EXPECT_EQ(input.mouseScrollDelta(), (Vector2{0, 0}));
    input.PushPointerMove({150, 95});
    EXPECT_TRUE(input.GetMouseButton(1));
    // Measured from the last position of the previous frame, {130, 90}, and not from the press at
    // {100, 100}, which would give {50, -5}.
    EXPECT_EQ(input.mousePositionDelta(), (Vector2{20, 5}));
    EXPECT_EQ(input.touchCount(), 0);  // buttons make no touches unless asked to
}

TEST(InputTest, MouseCanActAsATouchAndFocusLossReleasesEverything) {
    Input input;
    input.SetSimulateTouchWithMouse(true);
    input.BeginFrame();
    input.PushPointerDown({10, 10});
    input.PushKey(KeyCode::Space, true);
    // A real finger joins the simulated touch; the mouse pressed first and therefore keeps index
    // 0.
    input.PushTouchDown(3, {50, 50});
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, Input::kMouseFingerId);
    input.BeginFrame();
    input.PushPointerMove({30, 10});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{20, 0}));

    // Buttons and keys drop at once without an up event, whereas touches stay listed as Canceled
    // until the next frame so that their end can be seen.
    input.ReleaseAll();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));  // a cancel, not a release
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

}  // namespace

TEST(InputTest, ThePointerIsAMouseUntilAFingerComesDown) {
    // The steps run in order on one Input, and `mouse` is the expected answer after `act`, so a
    // step that pushes no mouse event also checks that the earlier answer persists.
    struct Step {
        const char* name;
        std::function<void(engine::Input&)> act;
        bool mouse;
    };
    const Step steps[] = {
        {"nothing has moved yet", [](engine::Input&) {}, false},
        {"a mouse moves",
         [](engine::Input& in) {
             in.PushPointerMove({10, 10});
         },
         true},
        {"a finger comes down",
         [](engine::Input& in) {
             in.PushTouchDown(0, {20, 20});
         },
         false},
        {"the finger moves and lifts",
         [](engine::Input& in) {
             in.PushTouchMove(0, {30, 30});
             // Lifting the finger does not hand the pointer back to the mouse; that takes a mouse
             // event, as in the next step.
             in.PushTouchUp(0, {30, 30});
         },
         false},
        {"a mouse button goes down",
         [](engine::Input& in) {
             in.PushPointerDown({5, 5});
         },
         true},
        {"the mouse's simulated touch keeps it a mouse",
         [](engine::Input& in) {
             in.SetSimulateTouchWithMouse(true);
             // The button is still down from the step before, so it goes up first; the new press
             // then happens with simulation on, and the touch it makes must not count as a finger.
             in.PushPointerUp({5, 5});
             in.PushPointerDown({6, 6});
         },
         true},
    };
    engine::Input input;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        input.BeginFrame();
        step.act(input);
        EXPECT_EQ(input.pointerIsMouse(), step.mouse);
    }
}
