/*
 * Keeps a button's collider and tint in step with its rectangle and the pointer. Update tracks
 * where a press began, and LateUpdate refits the collider and picks the colour from that state.
 * The click itself arrives separately, through OnClick from ClickDispatcher.
 */
#include "engine/Button.h"

#include "engine/BoxCollider.h"
#include "engine/ClickDispatcher.h"
#include "engine/RectTransform.h"
#include "engine/UIImage.h"
#include "engine/World.h"

namespace engine {

void ClickEvent::Invoke() const {
    // A copy: listeners may change the list while they run.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& listener : listeners) {
        // Calling an empty std::function would throw.
        if (listener) listener();
    }
}

void Button::Awake() {
    if (targetGraphic == nullptr) targetGraphic = GetComponent<UIImage>();
    if (GetComponent<BoxCollider>() == nullptr) gameObject()->AddComponent<BoxCollider>();
    FitCollider();
}

void Button::Update() {
    const Input& input = world()->input();
    if (!interactable_) {
        // Dropping the press here means that a button made interactable again in mid-hold does not
        // look pressed.
        pressed_ = false;
        return;
    }
    if (input.GetMouseButtonDown(0)) {
        pressed_ = ClickDispatcher::TargetAt(*world(), input.mousePosition()) == this;
    } else if (!input.GetMouseButton(0)) {
        pressed_ = false;
    }
}

void Button::LateUpdate() {
    FitCollider();
    if (targetGraphic == nullptr) return;
    if (!interactable_) {
        // pressed_ survives the pointer sliding off, so the tint returns to normal outside and to
        // pressed on coming back. Testing pressed_ first also spares idle buttons the ray cast.
        targetGraphic->tint = disabledColor;
    } else if (pressed_ &&
               ClickDispatcher::TargetAt(*world(), world()->input().mousePosition()) == this) {
        targetGraphic->tint = pressedColor;
    } else {
        targetGraphic->tint = normalColor;
    }
}

void Button::FitCollider() {
    const auto* r = GetComponent<RectTransform>();
    auto* collider = GetComponent<BoxCollider>();
    if (r == nullptr || collider == nullptr) return;
    const Rect rect = r->rect();
    // The rectangle's x and y are its lower corner: (-50, -20) sized 100 x 40 centres the collider
    // on (0, 0).
    collider->center = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0};
    collider->size = {rect.width, rect.height, 1};
}

}  // namespace engine
