#include "menu/MenuButton.h"

#include "engine/ClickDispatcher.h"
#include "engine/Sprite.h"
#include "engine/World.h"

void MenuButton::Update() {
    const engine::Input& input = world()->input();
    bool pressed = pressed_;
    if (input.GetMouseButtonDown(0)) {
        pressed = engine::ClickDispatcher::TargetAt(*world(), input.mousePosition()) == this;
    } else if (!input.GetMouseButton(0)) {
        pressed = false;
    }
    if (pressed != pressed_) Tint(pressed);
}

void MenuButton::OnDisable() {
    if (pressed_) Tint(false);
}

// Only on a change, so a colour the scene gives the picture stays while nobody presses.
void MenuButton::Tint(bool pressed) {
    pressed_ = pressed;
    if (graphic) graphic->color = pressed ? pressedColor : normalColor;
}
