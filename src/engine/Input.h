#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen in this frame. Positions are screen pixels with the origin
// at the bottom-left corner and y growing upwards (see Screen).
struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Keys the game and the tools may ask for. Escape is the platform's back key.
enum class KeyCode : std::uint8_t {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    PageUp,
    PageDown,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Plus,
    Minus,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Per-frame input state: the primary pointer (mouse buttons 0 left, 1 right, 2 middle),
// touches, keys and the mouse wheel. A backend (or a test) pushes the platform's events; the
// world calls BeginFrame before each frame's events, which clears the "this frame" flags and
// moves touches on to their next phase.
//
// Rules the game relies on:
// - The first touch also drives the pointer: it presses button 0 where it begins, moves the
//   pointer and releases it where it ends. Later fingers leave the pointer alone.
// - A press and a release inside one frame still show the press: GetMouseButtonDown and
//   GetMouseButtonUp are both true in that frame; a touch that begins and ends inside one frame
//   is reported Began in that frame and Ended in the next.
// - Each touch has one phase per frame: Began in its first frame, Moved in a frame it moved,
//   Stationary otherwise, Ended or Canceled in its last frame.
// - With multi-touch off, a finger that comes down while another is on the screen is never
//   reported, even after the first one lifts.
class Input {
  public:
    static constexpr int kMouseButtons = 3;

    // --- frame ---
    void BeginFrame();

    // --- feeding (backends and tests) ---
    void PushPointerDown(Vector2 position, int button = 0);
    void PushPointerMove(Vector2 position);
    void PushPointerUp(Vector2 position, int button = 0);
    void PushTouchDown(int fingerId, Vector2 position);
    void PushTouchMove(int fingerId, Vector2 position);
    void PushTouchUp(int fingerId, Vector2 position);
    void PushTouchCancel(int fingerId);
    void PushKey(KeyCode key, bool down);
    // Wheel steps: positive y scrolls away from the player (zoom in), positive x to the right.
    void PushWheel(Vector2 delta);
    // Everything held is let go (focus lost), so nothing stays stuck down while the game
    // cannot see the release: touches are canceled, buttons and keys stop being held. No
    // release is reported for them (GetMouseButtonUp stays false): a cancel is no click.
    void ReleaseAll();

    // --- pointer ---
    bool GetMouseButtonDown(int button) const;  // pressed this frame
    bool GetMouseButtonUp(int button) const;    // released this frame
    bool GetMouseButton(int button) const;      // held now
    Vector2 mousePosition() const { return pointerPosition_; }
    // Pointer movement during this frame (a right- or middle-button drag reads it).
    Vector2 mousePositionDelta() const { return pointerDelta_; }
    Vector2 mouseScrollDelta() const { return wheel_; }
    // The pointer was last driven by a mouse, not by a finger: hover effects are for a mouse
    // only (a finger's pointer rests where it lifted). False until a mouse has moved.
    bool pointerIsMouse() const { return pointerIsMouse_; }

    // --- touches ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The touch at `index` in order of arrival; a default touch when out of range.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void SetMultiTouchEnabled(bool enabled);
    // When on, the left mouse button also acts as a touch (finger id kMouseFingerId), so that
    // code reading touches (map scrolling, board drag) works with a mouse. Off by default.
    static constexpr int kMouseFingerId = -1;
    bool simulateTouchWithMouse() const { return simulateTouch_; }
    void SetSimulateTouchWithMouse(bool on) { simulateTouch_ = on; }

    // --- keys ---
    bool GetKeyDown(KeyCode key) const { return keysDown_.test(Index(key)); }
    bool GetKeyUp(KeyCode key) const { return keysUp_.test(Index(key)); }
    bool GetKey(KeyCode key) const { return keysHeld_.test(Index(key)); }
    bool anyKeyDown() const { return keysDown_.any(); }
    // The back key went down this frame.
    bool backPressed() const { return GetKeyDown(KeyCode::Escape); }

  private:
    struct TrackedTouch {
        Touch touch;
        bool endPending = false;  // ended during its Began frame; reported Ended next frame
        TouchPhase endPhase = TouchPhase::Ended;
        Vector2 frameStart;  // position when this frame began
        bool drivesPointer = false;
    };

    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    static bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }
    TrackedTouch* Find(int fingerId);
    void BeginTouch(int fingerId, Vector2 position, bool fromMouse);
    void MoveTouch(int fingerId, Vector2 position, bool fromMouse);
    void EndTouch(int fingerId, Vector2 position, TouchPhase phase, bool fromMouse);
    void MovePointer(Vector2 position);
    void RebuildTouchList();

    std::vector<TrackedTouch> tracked_;
    std::vector<Touch> touches_;       // what this frame reports, rebuilt after every change
    std::vector<int> ignoredFingers_;  // fingers refused while multi-touch is off

    Vector2 pointerPosition_;
    Vector2 pointerDelta_;
    Vector2 wheel_;
    bool buttonsDown_[kMouseButtons] = {};
    bool buttonsUp_[kMouseButtons] = {};
    bool buttonsHeld_[kMouseButtons] = {};

    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keysDown_, keysUp_, keysHeld_;

    bool multiTouchEnabled_ = true;
    bool simulateTouch_ = false;
    bool pointerIsMouse_ = false;
};

}  // namespace engine
