/*
 * Draws the keyboard focus by moving, scaling and fading a ring sprite over a target transform.
 * Show and ShowAround both go through Place, which stores the target and the optional box and
 * calls Follow at once, so the ring is already in place when it appears. From then on LateUpdate
 * advances the pulse clock and calls Follow again, until a null target switches the sprite off.
 */
#include "ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/World.h"

void FocusRing::Awake() {
    if (ring == nullptr) ring = GetComponent<engine::Sprite>();
    if (ring != nullptr) ring->SetEnabled(false);
}

void FocusRing::RemapLinks(const engine::CloneMap& map) {
    map.Remap(ring);
    map.Remap(target_);
}

void FocusRing::Show(engine::Transform* target) {
    Place(target, std::nullopt);
}

void FocusRing::ShowAround(engine::Transform* target, engine::Vector2 extent) {
    Place(target, extent);
}

void FocusRing::Place(engine::Transform* target, std::optional<engine::Vector2> extent) {
    // Asking again for the same target keeps the pulse running without a jump; a new one starts at
    // full opacity.
    if (target != target_) breath_ = 0;
    target_ = target;
    extent_ = target != nullptr ? extent : std::nullopt;
    if (ring != nullptr) ring->SetEnabled(target != nullptr);
    Follow();
}

void FocusRing::LateUpdate() {
    if (target_ == nullptr) return;
    breath_ += world()->time().unscaledDeltaTime();
    Follow();
}

void FocusRing::Follow() {
    if (target_ == nullptr || ring == nullptr) return;
    engine::Transform& self = *transform();
    const engine::Vector3 at = target_->position();
    self.SetPositionAndRotation({at.x, at.y, at.z - lift}, target_->rotation());
    const engine::Vector3 scale = target_->lossyScale();
    // The parent's scale multiplies the local one, so it is divided out below; a zero parent scale
    // leaves the value undivided.
    const engine::Vector3 parent =
        self.parent() != nullptr ? self.parent()->lossyScale() : engine::Vector3{1, 1, 1};
    auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
    // Round a box, the picture's inner circle takes the box's shorter side, and a sliced picture
    // stretches between its curves along the longer one.
    float fit = 1;
    const float inner = outlinePixels - 2 * outlineMargin;
    if (extent_ && inner > 0) {
        const float shorter = std::min(extent_->x, extent_->y);
        // With outlinePixels 100, outlineMargin 10 and 100 pixels per unit, inner is 80. A 3.2 by
        // 1.6 box gives fit 2 and sliced dimensions 180 by 100.
        fit = shorter > 0 ? shorter * pixelsPerUnit / inner : 1;
        if (auto* sliced = dynamic_cast<engine::SlicedSprite*>(ring)) {
            sliced->dimensions = {extent_->x * pixelsPerUnit / fit + 2 * outlineMargin,
                                  extent_->y * pixelsPerUnit / fit + 2 * outlineMargin};
        }
    }
    self.SetLocalScale({ratio(scale.x * fit, parent.x), ratio(scale.y * fit, parent.y), 1});
    const float wave =
        0.5f + 0.5f * std::cos(2 * std::numbers::pi_v<float> * breath_ / kBreathSeconds);
    ring->color.a = kLowAlpha + (1 - kLowAlpha) * wave;
}
