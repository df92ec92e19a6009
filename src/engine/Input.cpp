/*
 * Turns pushed events into the state that one frame reports. BeginFrame must run before a frame's
 * events: it drops finished touches, advances the rest and clears the per-frame flags, while held
 * buttons and keys carry over. Touch events and simulated mouse touches meet in BeginTouch,
 * MoveTouch and EndTouch, which edit tracked_ and then rebuild touches_, the list that callers
 * read. The touch that drives the pointer also writes the state of button 0, so mouse-style code
 * works with a finger.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

namespace {

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void Input::BeginFrame() {
    // A touch in its last phase was already reported for a frame, so it goes now.
    std::erase_if(tracked_,
                  [](const TrackedTouch& t) { return IsOver(t.touch.phase) && !t.endPending; });
    for (TrackedTouch& t : tracked_) {
        // A tap that began and ended within the previous frame was shown as Began; it now gets its
        // stored end phase and leaves at the next BeginFrame.
        if (t.endPending) {
            t.touch.phase = t.endPhase;
            t.endPending = false;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
        t.touch.deltaPosition = {};
        // Deltas are measured from here, so movement made during the Began frame does not show up
        // in the next frame's delta.
        t.frameStart = t.touch.position;
    }
    for (int b = 0; b < kMouseButtons; ++b)
        buttonsDown_[b] = buttonsUp_[b] = false;
    pointerDelta_ = {};
    wheel_ = {};
    keysDown_.reset();
    keysUp_.reset();
    RebuildTouchList();
}

// --- pointer -----------------------------------------------------------------------------------

void Input::MovePointer(Vector2 position) {
    // Steps add up over the frame, so several moves between two BeginFrame calls give their total.
    pointerDelta_ += position - pointerPosition_;
    pointerPosition_ = position;
}

void Input::PushPointerDown(Vector2 position, int button) {
    pointerIsMouse_ = true;
    MovePointer(position);
    // The pointer has already moved by now; a repeated press or an unknown button changes no
    // button state.
    if (!ValidButton(button) || buttonsHeld_[button]) return;
    buttonsDown_[button] = true;
    buttonsHeld_[button] = true;
    if (button == 0 && simulateTouch_) BeginTouch(kMouseFingerId, position, true);
}

void Input::PushPointerMove(Vector2 position) {
    pointerIsMouse_ = true;
    MovePointer(position);
    if (simulateTouch_ && buttonsHeld_[0]) MoveTouch(kMouseFingerId, position, true);
}

void Input::PushPointerUp(Vector2 position, int button) {
    pointerIsMouse_ = true;
    MovePointer(position);
    if (!ValidButton(button) || !buttonsHeld_[button]) return;
    buttonsUp_[button] = true;
    buttonsHeld_[button] = false;
    if (button == 0 && simulateTouch_) EndTouch(kMouseFingerId, position, TouchPhase::Ended, true);
}

void Input::PushWheel(Vector2 delta) {
    wheel_ += delta;
}

bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && buttonsDown_[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && buttonsUp_[button];
}
bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && buttonsHeld_[button];
}

// --- touches -----------------------------------------------------------------------------------

Input::TrackedTouch* Input::Find(int fingerId) {
    for (TrackedTouch& t : tracked_) {
        if (t.touch.fingerId == fingerId && !IsOver(t.touch.phase) && !t.endPending) return &t;
    }
    return nullptr;
}

void Input::BeginTouch(int fingerId, Vector2 position, bool fromMouse) {
    if (Find(fingerId) != nullptr) {  // a repeated down: the finger is already on the screen
        MoveTouch(fingerId, position, fromMouse);
        return;
    }
    const bool anyOther = std::any_of(tracked_.begin(), tracked_.end(), [](const TrackedTouch& t) {
        return !IsOver(t.touch.phase) && !t.endPending;
    });
    if (anyOther && !multiTouchEnabled_) {
        // Remembering the finger matters because MoveTouch would otherwise take its next move for
        // a missed down and begin a touch.
        ignoredFingers_.push_back(fingerId);
        return;
    }
    TrackedTouch t;
    t.touch = {fingerId, position, {}, TouchPhase::Began};
    t.frameStart = position;
    // Only a real finger that lands alone, with button 0 free, takes the pointer. A simulated
    // touch must not, since PushPointerDown has already moved the pointer and pressed the button.
    t.drivesPointer = !fromMouse && !anyOther && !buttonsHeld_[0];
    tracked_.push_back(t);
    if (t.drivesPointer) {
        MovePointer(position);
        buttonsDown_[0] = true;
        buttonsHeld_[0] = true;
    }
    RebuildTouchList();
}

void Input::MoveTouch(int fingerId, Vector2 position, bool fromMouse) {
    (void)fromMouse;
    TrackedTouch* t = Find(fingerId);
    if (t == nullptr) {
        if (std::find(ignoredFingers_.begin(), ignoredFingers_.end(), fingerId) ==
            ignoredFingers_.end()) {
            BeginTouch(fingerId, position, fromMouse);  // its down was missed
        }
        return;
    }
    t->touch.position = position;
    // In its first frame a touch keeps Began and a zero delta; only the position follows.
    if (t->touch.phase != TouchPhase::Began) {
        // Measured from the start of the frame, not from the last event: moves from x = 10 to 14
        // and then 17 give a delta of 7, and a return to 10 makes the touch Stationary again.
        t->touch.deltaPosition = position - t->frameStart;
        t->touch.phase = position == t->frameStart ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    if (t->drivesPointer) MovePointer(position);
    RebuildTouchList();
}

void Input::EndTouch(int fingerId, Vector2 position, TouchPhase phase, bool fromMouse) {
    (void)fromMouse;
    TrackedTouch* t = Find(fingerId);
    if (t == nullptr) {
        // A refused finger has lifted, so its id may begin a touch again.
        std::erase(ignoredFingers_, fingerId);
        return;
    }
    t->touch.position = position;
    // Changing the phase at once would hide Began from code that polls once per frame, so the end
    // waits for BeginFrame.
    if (t->touch.phase == TouchPhase::Began) {
        t->endPending = true;
        t->endPhase = phase;
    } else {
        t->touch.deltaPosition = position - t->frameStart;
        t->touch.phase = phase;
    }
    // The button is released at once even when the touch's own end was put off, so a quick tap
    // shows button down and up in the same frame, one frame before the touch reads Ended.
    if (t->drivesPointer && buttonsHeld_[0]) {
        MovePointer(position);
        // A canceled touch lets the button go without a release: a cancel is no click.
        buttonsUp_[0] = phase == TouchPhase::Ended;
        buttonsHeld_[0] = false;
    }
    RebuildTouchList();
}

void Input::PushTouchDown(int fingerId, Vector2 position) {
    pointerIsMouse_ = false;
    BeginTouch(fingerId, position, false);
}
void Input::PushTouchMove(int fingerId, Vector2 position) {
    MoveTouch(fingerId, position, false);
}
void Input::PushTouchUp(int fingerId, Vector2 position) {
    EndTouch(fingerId, position, TouchPhase::Ended, false);
}
void Input::PushTouchCancel(int fingerId) {
    if (TrackedTouch* t = Find(fingerId)) {
        EndTouch(fingerId, t->touch.position, TouchPhase::Canceled, false);
    } else {
        std::erase(ignoredFingers_, fingerId);
    }
}

Touch Input::GetTouch(int index) const {
    return index >= 0 && index < touchCount() ? touches_[static_cast<std::size_t>(index)] : Touch{};
}

void Input::RebuildTouchList() {
    touches_.clear();
    for (const TrackedTouch& t : tracked_)
        touches_.push_back(t.touch);
}

void Input::SetMultiTouchEnabled(bool enabled) {
    multiTouchEnabled_ = enabled;
    if (enabled) return;
    // Fingers beyond the first are dropped as if they had come down while it was off.
    bool first = true;
    std::erase_if(tracked_, [&](const TrackedTouch& t) {
        // Touches already in their last phase stay, so this frame still reports their end.
        if (IsOver(t.touch.phase) && !t.endPending) return false;
        if (first) {
            first = false;
            return false;
        }
        ignoredFingers_.push_back(t.touch.fingerId);
        return true;
    });
    RebuildTouchList();
}

// --- keys and focus ----------------------------------------------------------------------------

void Input::PushKey(KeyCode key, bool down) {
    // Count is one past the last bit of the key sets, where test and set would throw.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    const std::size_t i = Index(key);
    if (down) {
        if (keysHeld_.test(i)) return;  // a key repeat
        keysDown_.set(i);
        keysHeld_.set(i);
    } else if (keysHeld_.test(i)) {
        keysUp_.set(i);
        keysHeld_.reset(i);
    }
}

void Input::ReleaseAll() {
    for (TrackedTouch& t : tracked_) {
        if (!IsOver(t.touch.phase) && !t.endPending) {
            // EndTouch neither adds nor removes entries in tracked_, so calling it inside this
            // loop does not upset the iteration.
            EndTouch(t.touch.fingerId, t.touch.position, TouchPhase::Canceled, false);
        }
    }
    // Cleared directly instead of through PushPointerUp, which would set the released flag.
    for (bool& held : buttonsHeld_)
        held = false;
    keysHeld_.reset();
    ignoredFingers_.clear();
    RebuildTouchList();
}

}  // namespace engine
