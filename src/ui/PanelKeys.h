#pragma once

#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

class FocusRing;

// The buttons of the panel that is up, for the keyboard: the one Enter presses while the focus
// has not moved, and the one Escape presses (none leaves Escape to the caller).
struct PanelButtons {
    std::vector<engine::GameObject*> buttons;
    int defaultIndex = 0;
    int cancelIndex = -1;
};

// Keys on a panel of buttons. Enter (or Space) presses the focused button, the default one until
// the focus moves; Escape presses the cancel one; Left/Right or Tab (Shift+Tab back) walk a focus
// ring between the buttons, the first of these keys only showing it. Buttons that are off are
// skipped. A press goes where a tap on the button would go, so a blocker in front, or a button
// that takes no clicks now, takes it as it would take a finger's.
class PanelKeys {
  public:
    // Runs this frame's keys; true when one was used (the caller then leaves the keys alone).
    bool Step(engine::World& world, const PanelButtons& panel, FocusRing* ring);
    // The panel went away: the ring hides and the next panel starts on its default button.
    void Reset(FocusRing* ring);
    // The button the ring is on, or null while it is put away.
    engine::GameObject* focused() const { return shown_ ? focused_ : nullptr; }

  private:
    engine::GameObject* focused_ = nullptr;
    bool shown_ = false;
};

// Presses `button` (an object with a clickable control on it or below it) as a tap on it would:
// only when that control is what a tap there reaches and it takes clicks now. True when pressed.
bool PressAsTap(engine::World& world, engine::GameObject& button);
