/*
 * Finds the control under the pointer and turns a press and release on it into OnClick. Update
 * remembers the pressed control across frames and runs the same search again at the release, so
 * both ends must agree. Button uses TargetAt too, which keeps its pressed look in line with what a
 * click would hit.
 */
#include "engine/ClickDispatcher.h"

#include "engine/Camera.h"
#include "engine/ClickTarget.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace engine {

namespace {

bool Accepts(ClickTarget* target) {
    if (target == nullptr || !target->interactable()) return false;
    // ClickTarget is not itself a Component, so this casts across to the object's other base; a
    // target that is no Component is refused.
    const auto* component = dynamic_cast<const Component*>(target);
    return component != nullptr && component->isActiveAndEnabled() && !component->pendingDestroy();
}

}  // namespace

ClickTarget* ClickDispatcher::TargetAt(World& world, Vector2 screen) {
    const std::vector<Camera*> cameras = Camera::AllCameras(world);
    // AllCameras sorts lowest depth first, so walking backwards asks the topmost camera first.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Camera* camera = *it;
        if (!camera->gameObject()->activeInHierarchy() || !camera->ContainsScreenPoint(screen)) {
            continue;
        }
        const auto hit =
            world.physics().Raycast(camera->ScreenPointToRay(screen), camera->farClipPlane,
                                    camera->cullingMask & Physics::kDefaultRaycastLayers);
        // Returns even when no parent is a ClickTarget: the null result is what lets a plain panel
        // block the controls behind it.
        if (hit) return hit->gameObject()->GetComponentInParent<ClickTarget>();
    }
    return nullptr;
}

void ClickDispatcher::Update() {
    World& w = *world();
    const Input& input = w.input();
    // The press is handled before the release, so a tap that begins and ends within one frame
    // still clicks.
    if (input.GetMouseButtonDown(0)) {
        ClickTarget* target = TargetAt(w, input.mousePosition());
        pressed_.Reset(Accepts(target) ? dynamic_cast<Component*>(target) : nullptr);
    }
    if (!input.GetMouseButton(0) && !input.GetMouseButtonUp(0)) {
        pressed_.Reset();  // let go without a release (focus lost)
        return;
    }
    if (input.GetMouseButtonUp(0)) {
        Component* pressed = pressed_.get();
        // Cleared before OnClick runs, so no old press is left behind whatever the handler does.
        pressed_.Reset();
        if (pressed == nullptr) return;
        ClickTarget* target = TargetAt(w, input.mousePosition());
        // Sliding onto another control, or the control being switched off during the hold, cancels
        // the click.
        if (target != nullptr && dynamic_cast<Component*>(target) == pressed && Accepts(target)) {
            target->OnClick();
        }
    }
}

}  // namespace engine
