/*
 * Turns keyboard input into focus moves and presses on a panel's buttons. Each Step first collects
 * the usable buttons and repairs the focus if its button is no longer among them, then handles
 * Escape, then the walking keys, then Enter or Space. Presses go through PressAsTap, which clicks
 * a control only if a tap at its centre would reach it. The focused button and whether the ring is
 * shown are kept between calls until Reset.
 */
#include "ui/PanelKeys.h"

#include <algorithm>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ClickDispatcher.h"
#include "engine/ClickTarget.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "ui/FocusRing.h"

using engine::KeyCode;

namespace {

// A control on the button itself wins over one below it.
engine::ClickTarget* ControlOf(const engine::GameObject& button) {
    if (auto* target = button.GetComponent<engine::ClickTarget>()) return target;
    return button.GetComponentInChildren<engine::ClickTarget>();
}

// The ring sits on the control itself, round the box a tap can hit (a round button's circle, a
// text switch's line); on a control without one, at the control's own scale.
void ShowRingOn(FocusRing& ring, engine::GameObject* button) {
    if (button == nullptr) {
        ring.Hide();
        return;
    }
    // The cast crosses from the click interface to the component behind it. It gives null for a
    // null control, and the button's own transform is used then.
    auto* control = dynamic_cast<engine::Component*>(ControlOf(*button));
    engine::Transform* target = control != nullptr ? control->transform() : button->transform();
    const auto* box = target->gameObject()->GetComponent<engine::BoxCollider>();
    if (box != nullptr)
        ring.ShowAround(target, box->size.xy());
    else
        ring.Show(target);
}

// Whether the control takes clicks is not asked here, so such a button can still hold the focus;
// PressAsTap is what refuses it.
bool Usable(const engine::GameObject* button) {
    return button != nullptr && button->activeInHierarchy() && ControlOf(*button) != nullptr;
}

}  // namespace

bool PressAsTap(engine::World& world, engine::GameObject& button) {
    engine::ClickTarget* control = ControlOf(button);
    const auto* component = dynamic_cast<const engine::Component*>(control);
    if (component == nullptr || !component->isActiveAndEnabled() || !control->interactable())
        return false;
    const engine::GameObject& object = *component->gameObject();
    const auto* collider = object.GetComponent<engine::BoxCollider>();
    if (collider == nullptr || !collider->enabled()) return false;
    const engine::Vector3 centre = collider->bounds().center;
    // The topmost camera that draws the control: a tap there is what a finger would give.
    const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(world);
    // Walks the list from its back. The first active camera that draws the control and contains
    // the point decides: if something else is hit there, the press fails and no further camera is
    // tried.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const engine::Camera* camera = *it;
        if (!camera->gameObject()->activeInHierarchy() || !camera->Draws(object)) continue;
        const engine::Vector2 screen = camera->WorldToScreenPoint(centre).xy();
        if (!camera->ContainsScreenPoint(screen)) continue;
        if (engine::ClickDispatcher::TargetAt(world, screen) != control) return false;
        control->OnClick();
        return true;
    }
    return false;
}

bool PanelKeys::Step(engine::World& world, const PanelButtons& panel, FocusRing* ring) {
    const engine::Input& input = world.input();
    std::vector<engine::GameObject*> usable;
    for (engine::GameObject* b : panel.buttons) {
        if (Usable(b)) usable.push_back(b);
    }
    auto at = [&panel](int index) -> engine::GameObject* {
        return index >= 0 && index < static_cast<int>(panel.buttons.size()) ? panel.buttons[index]
                                                                            : nullptr;
    };
    // A button that went away (or off) loses the focus; the ring follows what is left.
    if (std::find(usable.begin(), usable.end(), focused_) == usable.end()) {
        // The default button is preferred, then the first usable one, then none. An index outside
        // the list counts as no button.
        focused_ = Usable(at(panel.defaultIndex)) ? at(panel.defaultIndex)
                   : usable.empty()               ? nullptr
                                                  : usable.front();
        if (ring != nullptr) ShowRingOn(*ring, shown_ ? focused_ : nullptr);
    }
    if (input.GetKeyDown(KeyCode::Escape)) {
        engine::GameObject* cancel = at(panel.cancelIndex);
        // Without a usable cancel button the key is left to the caller. With one it counts as
        // used, even when the press is refused.
        if (!Usable(cancel)) return false;
        PressAsTap(world, *cancel);
        return true;
    }
    const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
    int step = 0;
    if (input.GetKeyDown(KeyCode::Tab)) step = shift ? -1 : 1;
    // Later lines override earlier ones: an arrow beats Tab, and Left beats Right.
    if (input.GetKeyDown(KeyCode::RightArrow)) step = 1;
    if (input.GetKeyDown(KeyCode::LeftArrow)) step = -1;
    const bool press = input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Space);
    if (usable.empty() || (step == 0 && !press)) return false;
    if (step != 0) {
        if (shown_) {
            const auto here = std::find(usable.begin(), usable.end(), focused_) - usable.begin();
            const auto count = static_cast<long>(usable.size());
            // Adding count before the second remainder keeps the index from going negative: with 3
            // buttons, a step of -1 from index 0 gives (-1 + 3) % 3 = 2, the last one.
            focused_ = usable[static_cast<std::size_t>(((here + step) % count + count) % count)];
        }
        shown_ = true;
        if (ring != nullptr) ShowRingOn(*ring, focused_);
        return true;
    }
    // focused_ cannot be null here: usable is not empty, and the check above has put the focus on
    // one of its buttons.
    PressAsTap(world, *focused_);
    return true;
}

// With the focus cleared, the next Step finds it missing from the usable buttons and picks the
// default again.
void PanelKeys::Reset(FocusRing* ring) {
    focused_ = nullptr;
    if (shown_ && ring != nullptr) ring->Hide();
    shown_ = false;
}
