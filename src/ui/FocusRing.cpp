#include "ui/FocusRing.h"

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
    if (target != target_) breath_ = 0;
    target_ = target;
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
    const engine::Vector3 parent =
        self.parent() != nullptr ? self.parent()->lossyScale() : engine::Vector3{1, 1, 1};
    auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
    self.SetLocalScale({ratio(scale.x, parent.x), ratio(scale.y, parent.y), 1});
    const float wave =
        0.5f + 0.5f * std::cos(2 * std::numbers::pi_v<float> * breath_ / kBreathSeconds);
    ring->color.a = kLowAlpha + (1 - kLowAlpha) * wave;
}
