/*
 * Loops a scale tween on the selector while enabled; without a selector it does nothing.
 */
#include "ui/SelectorBounce.h"

#include "engine/TransformTweens.h"
#include "engine/TweenManager.h"

void SelectorBounce::OnEnable() {
    if (!selector) return;
    engine::DOScale(*selector, 1.0f, kPulseSeconds)
        .SetEase(bounceCurve)
        .SetLoops(-1, engine::LoopType::Restart);
}

void SelectorBounce::OnDisable() {
    if (!selector) return;
    // The loop has no end of its own, so it is killed first; otherwise it could overwrite the rest
    // scale.
    if (engine::TweenManager* manager = engine::TweenManagerOf(*selector))
        manager->Kill(selector, false);
    selector->SetLocalScale({kRestScale, kRestScale, kRestScale});
}

void SelectorBounce::RemapLinks(const engine::CloneMap& map) {
    map.Remap(selector);
}
