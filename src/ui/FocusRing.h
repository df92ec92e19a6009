#pragma once

#include "engine/Component.h"

namespace engine {
class Sprite;
class Transform;
}  // namespace engine

// The keyboard focus drawn over what it rests on: a ring picture that follows its target every
// frame (position, turn and scale, so it stays on a tile that shakes or a board that zooms) and
// breathes gently so that it reads as a live cursor, not as part of the art.
class FocusRing final : public engine::Cloneable<FocusRing> {
  public:
    static constexpr float kBreathSeconds = 1.2f;
    static constexpr float kLowAlpha = 0.7f;

    // --- scene settings ---
    engine::Sprite* ring = nullptr;
    // How far in front of its target the ring is drawn (world units, towards the camera).
    float lift = 0.03f;

    // Puts the ring on `target` (a scale of 1 on it matches the ring's own picture size); a null
    // target hides it.
    void Show(engine::Transform* target);
    void Hide() { Show(nullptr); }
    engine::Transform* target() const { return target_; }
    bool shown() const { return target_ != nullptr; }

  protected:
    void Awake() override;
    void LateUpdate() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void Follow();

    engine::Transform* target_ = nullptr;
    float breath_ = 0;
};
