#include "menu/MenuDesktopInput.h"

#include "engine/World.h"
#include "menu/LevelPrompt.h"
#include "menu/MenuManager.h"

void MenuDesktopInput::OnEnable() {
    engine::Input& input = world()->input();
    mouseWasTouch_ = input.simulateTouchWithMouse();
    input.SetSimulateTouchWithMouse(true);
}

void MenuDesktopInput::OnDisable() {
    world()->input().SetSimulateTouchWithMouse(mouseWasTouch_);
}

void MenuDesktopInput::RemapLinks(const engine::CloneMap& map) {
    map.Remap(menu);
    map.Remap(prompt);
}

void MenuDesktopInput::Update() {
    if (!menu) return;
    const engine::Input& input = world()->input();
    using engine::KeyCode;
    if (prompt && prompt->visible && input.GetKeyDown(KeyCode::Return)) {
        const engine::GameObject* blocker = prompt->fullscreenBlocker;
        if (!blocker || !blocker->activeSelf()) menu->PlayLevel();
        return;
    }
    int direction = 0;
    if (input.GetKeyDown(KeyCode::RightArrow) || input.GetKeyDown(KeyCode::PageDown)) ++direction;
    if (input.GetKeyDown(KeyCode::LeftArrow) || input.GetKeyDown(KeyCode::PageUp)) --direction;
    // The wheel turned towards the player (or to the right) goes on to the next page.
    const engine::Vector2 wheel = input.mouseScrollDelta();
    const float turn = wheel.x != 0 ? wheel.x : -wheel.y;
    if (turn > 0) ++direction;
    if (turn < 0) --direction;
    if (direction != 0) menu->MovePage(direction > 0 ? 1 : -1);
}
