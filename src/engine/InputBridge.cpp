/*
 * Translates queued platform events into calls on the world's Input, and passes focus, pause,
 * resize and quit on to the World. Deliver empties the queue and sends each event in arrival order
 * through Apply, which picks a handler by the event's type. Pointer and touch positions are
 * flipped there to a bottom-left origin. fingers_ ties a platform finger id to a small number from
 * its Began until its end or a loss of focus, so the events of one finger reach Input under the
 * same id.
 */
#include "engine/InputBridge.h"

#include <variant>

#include "engine/World.h"

namespace engine {

namespace {

// Inherits the call operators of several lambdas as one overload set, so std::visit selects the
// handler that matches the event type.
template <class... F>
struct Visitor : F... {
    using F::operator()...;
};
template <class... F>
Visitor(F...) -> Visitor<F...>;

int ButtonIndex(PointerButton b) {
    switch (b) {
        case PointerButton::Left:
            return 0;
        case PointerButton::Right:
            return 1;
        case PointerButton::Middle:
            return 2;
        case PointerButton::Other:
            break;
    }
    // Apply drops presses and releases with a negative index, so other buttons do not reach Input.
    return -1;
}

}  // namespace

// Maps a platform key to the game's code, or to None when there is no counterpart. Escape and Back
// share one code, which is what Input::backPressed looks for.
KeyCode InputBridge::ToKeyCode(Key key) {
    switch (key) {
        case Key::Escape:
        case Key::Back:
            return KeyCode::Escape;
        case Key::F11:
            return KeyCode::F11;
        case Key::Space:
            return KeyCode::Space;
        case Key::Enter:
            return KeyCode::Return;
        case Key::Backspace:
            return KeyCode::Backspace;
        case Key::Tab:
            return KeyCode::Tab;
        case Key::Left:
            return KeyCode::LeftArrow;
        case Key::Right:
            return KeyCode::RightArrow;
        case Key::Up:
            return KeyCode::UpArrow;
        case Key::Down:
            return KeyCode::DownArrow;
        case Key::PageUp:
            return KeyCode::PageUp;
        case Key::PageDown:
            return KeyCode::PageDown;
        case Key::Unknown:
            return KeyCode::None;
        default:
            break;
    }
    // The offset carries over from one enum to the other: Key::C lies two past Key::A and so
    // becomes KeyCode::C. Both enums must therefore list the letters without gaps and in the same
    // order.
    if (key >= Key::A && key <= Key::Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) +
                                    (static_cast<int>(key) - static_cast<int>(Key::A)));
    }
    // Works like the letters: Num7 is seven past Num0 and gives Alpha7.
    if (key >= Key::Num0 && key <= Key::Num9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) +
                                    (static_cast<int>(key) - static_cast<int>(Key::Num0)));
    }
    return KeyCode::None;
}

Key InputBridge::ToKey(KeyCode code) {
    // Without this check, None would match the first platform key that has no counterpart.
    if (code == KeyCode::None) return Key::Unknown;
    // Inverts ToKeyCode by trying the keys in turn, so the two cannot drift apart. Where two keys
    // share a code, as Escape and Back do, the one declared first is returned. Keys declared after
    // Num9 would not be searched.
    for (int k = static_cast<int>(Key::Unknown) + 1; k <= static_cast<int>(Key::Num9); ++k) {
        if (ToKeyCode(static_cast<Key>(k)) == code) return static_cast<Key>(k);
    }
    return Key::Unknown;
}

int InputBridge::FingerId(std::int64_t platformId, bool create) {
    const auto it = fingers_.find(platformId);
    if (it != fingers_.end()) return it->second;
    // Callers must drop this value: Input uses -1 as the finger id of the simulated mouse touch.
    if (!create) return -1;
    // The smallest id not in use, as phones number their fingers.
    int id = 0;
    // Tries 0, 1, 2 and so on until no entry uses the number. With 0 and 2 in use, 0 is taken and
    // 1 is free, and the break leaves before the increment, so id stays 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [platform, used] : fingers_) {
            if (used == id) taken = true;
        }
        if (!taken) break;
    }
    fingers_[platformId] = id;
    return id;
}

void InputBridge::Deliver(World& world) {
    // Taking the whole queue first means that an event queued while these are applied waits for
    // the next Deliver instead of disturbing the loop. The clear is needed because a moved-from
    // vector has no guaranteed content.
    std::vector<PlatformEvent> events = std::move(queue_);
    queue_.clear();
    for (const PlatformEvent& e : events)
        Apply(world, e);
}

void InputBridge::Apply(World& world, const PlatformEvent& event) {
    Input& input = world.input();
    // Read again for each event, so a resize earlier in the queue counts for the positions after
    // it. At height 720 a platform y of 100 becomes 620.
    const float height = static_cast<float>(world.screen().height());
    auto toScreen = [height](Vector2 p) { return Vector2{p.x, height - p.y}; };
    std::visit(Visitor{
                   [&](const PointerEvent& p) {
                       // Input already drives the pointer from the first touch; letting these
                       // through as well would mark the pointer as a mouse.
                       if (p.fromTouch) return;
                       const Vector2 at = toScreen(p.position);
                       const int button = ButtonIndex(p.button);
                       switch (p.action) {
                           case PointerAction::Down:
                               if (button >= 0) input.PushPointerDown(at, button);
                               break;
                           case PointerAction::Up:
                               if (button >= 0) input.PushPointerUp(at, button);
                               break;
                           case PointerAction::Move:
                               input.PushPointerMove(at);
                               break;
                       }
                   },
                   [&](const TouchEvent& t) {
                       const Vector2 at = toScreen(t.position);
                       switch (t.phase) {
                           case engine::TouchEventPhase::Began:
                               input.PushTouchDown(FingerId(t.fingerId, true), at);
                               break;
                           case engine::TouchEventPhase::Moved: {
                               // A finger with no entry is ignored, such as one still on the
                               // screen after a loss of focus cleared the map.
                               const int id = FingerId(t.fingerId, false);
                               if (id >= 0) input.PushTouchMove(id, at);
                               break;
                           }
                           case engine::TouchEventPhase::Ended:
                           case engine::TouchEventPhase::Canceled: {
                               const int id = FingerId(t.fingerId, false);
                               if (id < 0) break;
                               if (t.phase == engine::TouchEventPhase::Ended) {
                                   input.PushTouchUp(id, at);
                               } else {
                                   input.PushTouchCancel(id);
                               }
                               // Erased after the push, which needed the id. The number is free
                               // for the next finger at once, even while Input still reports the
                               // old touch's end.
                               fingers_.erase(t.fingerId);
                               break;
                           }
                       }
                   },
                   [&](const KeyEvent& k) {
                       if (k.repeat) return;
                       // Control and Shift arrive as modifiers of the keys pressed with them.
                       const std::pair<bool, KeyCode> held[] = {
                           {k.modifiers.ctrl, KeyCode::LeftControl},
                           {k.modifiers.shift, KeyCode::LeftShift}};
                       // Brings the modifiers in line before the key itself is pushed, so code
                       // that sees the key go down can already read Control or Shift as held. A
                       // press without the modifier releases it.
                       for (const auto& [down, code] : held) {
                           if (k.down && down != input.GetKey(code)) input.PushKey(code, down);
                       }
                       const KeyCode code = ToKeyCode(k.key);
                       if (code != KeyCode::None) input.PushKey(code, k.down);
                   },
                   [&](const WheelEvent& w) {
                       input.PushWheel({w.dx, w.dy});
                   },
                   [&](const WindowEvent& w) {
                       switch (w.kind) {
                           case WindowEventKind::FocusLost:
                               // Held input is canceled before the world learns of the lost focus.
                               // Clearing the map afterwards makes later moves and ends of those
                               // fingers count as unknown.
                               input.ReleaseAll();
                               fingers_.clear();
                               world.SetApplicationFocus(false);
                               break;
                           case WindowEventKind::FocusGained:
                               world.SetApplicationFocus(true);
                               break;
                           case WindowEventKind::Paused:
                               world.SetApplicationPause(true);
                               break;
                           case WindowEventKind::Resumed:
                               world.SetApplicationPause(false);
                               break;
                           case WindowEventKind::Resized:
                               // An empty size is ignored, so the last usable height remains for
                               // flipping positions.
                               if (w.width > 0 && w.height > 0)
                                   world.screen().SetSize(w.width, w.height);
                               break;
                           case WindowEventKind::Exposed:
                               break;
                       }
                   },
                   [&](const QuitEvent&) { world.RequestQuit(); },
               },
               event);
}

}  // namespace engine
