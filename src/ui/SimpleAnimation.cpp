/*
 * Supplies what the layout motions share: the rectangle lookup, the tween target, cleanup and
 * calls to child animations. Show and Hide here only record the request and ignore the delay.
 */
#include "ui/SimpleAnimation.h"

#include "base/PlatformLog.h"
#include "engine/GameObject.h"

void SimpleAnimation::Awake() {
    r = GetComponent<engine::LayoutRect>();
    if (!r) {
        engine::PlatformLog::Write("Panel motion on \"" + gameObject()->name() +
                                   "\" has no layout rectangle: it will not move");
    }
}

void SimpleAnimation::OnDestroy() {
    // Subclass tweens can hold callbacks that capture this object, so they are stopped when it is
    // destroyed.
    motions_.KillAll();
}

void SimpleAnimation::RemapLinks(const engine::CloneMap& map) {
    map.Remap(childAnimations);
}

// Falls back to this object when there is no rectangle or it is not a component.
const void* SimpleAnimation::RectTarget() const {
    if (const auto* owner = dynamic_cast<const engine::Component*>(r)) return owner;
    return this;
}

void SimpleAnimation::Show(float delay) {
    (void)delay;
    objectVisible = true;
}

void SimpleAnimation::Hide(float delay) {
    (void)delay;
    objectVisible = false;
}

void SimpleAnimation::ShowAllChild() {
    // A child's Show may change the list (hooks); walk a copy.
    const std::vector<SimpleAnimation*> children = childAnimations;
    for (SimpleAnimation* child : children) {
        if (child) child->Show(0);
    }
}

void SimpleAnimation::HideAllChild() {
    const std::vector<SimpleAnimation*> children = childAnimations;
    for (SimpleAnimation* child : children) {
        if (child) child->Hide(0);
    }
}
