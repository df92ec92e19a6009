/*
 * Switches a canvas tool button between its active and inactive objects and plays click and shake
 * animations one at a time. A request made while IS_DOING is set goes into actionPool. When an
 * animation completes, it clears the flag, restores the rest pose and lets CheckActionPool start
 * the oldest waiting action.
 */
#include "gametools/ToolButtons.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/TransformTweens.h"
#include "engine/UIImage.h"

void ToolButtons::Awake() {
    if (button == nullptr) button = GetComponent<engine::Button>();
}

void ToolButtons::Activate(bool dirty) {
    // A button already active is left untouched unless `dirty` forces the parts to be set again.
    if (activeGo != nullptr && activeGo->activeSelf() && !dirty) return;
    if (button != nullptr) button->SetInteractable(true);
    if (inactiveGo != nullptr) inactiveGo->SetActive(false);
    if (activeGo != nullptr) activeGo->SetActive(true);
}

void ToolButtons::Activate(const std::string& count, bool dirty) {
    // The text is set afterwards even when this call returns early, so the count can change on an
    // active button.
    Activate(dirty);
    SetText(count);
}

void ToolButtons::Deactivate(bool dirty) {
    if (inactiveGo != nullptr && inactiveGo->activeSelf() && !dirty) return;
    if (button != nullptr) button->SetInteractable(false);
    if (inactiveGo != nullptr) inactiveGo->SetActive(true);
    if (activeGo != nullptr) activeGo->SetActive(false);
}

void ToolButtons::SetText(const std::string& count) {
    if (txtCount != nullptr) txtCount->SetText(count);
}

void ToolButtons::SetFill(float amount, bool interactable) {
    if (button != nullptr && button->interactable() != interactable)
        button->SetInteractable(interactable);
    // The inactive object is shown alongside the partly filled sprite; activeGo keeps its state.
    if (inactiveGo != nullptr && !inactiveGo->activeSelf()) inactiveGo->SetActive(true);
    if (activeSpr != nullptr) activeSpr->fillAmount = amount;
}

// Queues an action while another animation runs; true when it had to wait (or was dropped).
bool ToolButtons::Queue(int action) {
    // An action waits at most once: three clicks during a shake lead to a single click afterwards.
    if (!IS_DOING) return false;
    if (std::find(actionPool.begin(), actionPool.end(), action) == actionPool.end())
        actionPool.push_back(action);
    return true;
}

void ToolButtons::Clicked() {
    if (Queue(kClick) || activeSprTr == nullptr) return;
    IS_DOING = true;
    engine::Transform* t = activeSprTr->transform();
    engine::DOPunchScale(*t, {-0.1f, -0.1f, -0.1f}, 0.1f, 10, 1).OnComplete([this, t] {
        // Has to be cleared before CheckActionPool, or the next action would see the flag and
        // queue itself again instead of playing.
        IS_DOING = false;
        t->SetLocalScale({1, 1, 1});
        CheckActionPool();
    });
}

void ToolButtons::Shake() {
    if (Queue(kShake) || activeSprTr == nullptr) return;
    IS_DOING = true;
    engine::RectTransform* r = activeSprTr;
    engine::DOPunchAnchorPos(*r, {-10, 0}, 0.5f, 20, 1, false).OnComplete([this, r] {
        IS_DOING = false;
        r->SetLayoutPosition({0, 0});
        CheckActionPool();
    });
}

void ToolButtons::CheckActionPool() {
    if (actionPool.empty()) return;
    const int next = actionPool.front();
    if (next != kClick && next != kShake) return;
    // Taken out before it starts, otherwise its own completion would find it at the front and
    // replay it.
    actionPool.erase(actionPool.begin());
    if (next == kShake)
        Shake();
    else
        Clicked();
}

void ToolButtons::RemapLinks(const engine::CloneMap& map) {
    map.Remap(button);
    map.Remap(inactiveGo);
    map.Remap(activeGo);
    map.Remap(activeSprTr);
    map.Remap(activeSpr);
    map.Remap(txtCount);
}
