/*
 * Switches a tool button between its usable and greyed looks, and sets its count and whether it
 * takes taps.
 */
#include "play/ToolButtonLook.h"

#include <string>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Label.h"

void ShowToolCount(engine::GameObject* button, std::int32_t count) {
    if (button == nullptr) return;
    const bool usable = count > 0;
    // A part the button does not have is passed over.
    auto show = [button](const char* part, bool on) {
        if (engine::Transform* t = button->transform()->Find(part)) t->gameObject()->SetActive(on);
    };
    show(toolbutton::kActive, usable);
    show(toolbutton::kInactive, !usable);
    show(toolbutton::kCountActive, usable);
    show(toolbutton::kCountInactive, !usable);
    show(toolbutton::kCount, usable);
    if (engine::Transform* t = button->transform()->Find(toolbutton::kCount)) {
        if (auto* label = t->GetComponent<engine::Label>()) label->SetText(std::to_string(count));
    }
    // The collider follows the look, so a greyed button cannot be hit through it.
    if (auto* collider = button->GetComponent<engine::BoxCollider>()) collider->SetEnabled(usable);
}
