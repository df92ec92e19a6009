#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Sprite;
class Transform;
}  // namespace engine

// The keyboard focus drawn over what it rests on: a ring picture that follows its target every
// frame (position, turn and scale, so it stays on a tile that shakes or a board that zooms) and
// breathes gently so that it reads as a live cursor, not as part of the art. Around a box (a
// panel's button) it fits the box instead of taking its target's scale alone.
class FocusRing final : public engine::Cloneable<FocusRing> {
  public:
    static constexpr float kBreathSeconds = 1.2f;
    static constexpr float kLowAlpha = 0.7f;

    // --- scene settings ---
    engine::Sprite* ring = nullptr;
    // How far in front of its target the ring is drawn (world units, towards the camera).
    float lift = 0.03f;

    // For ShowAround: the ring's picture is a square `outlinePixels` across (pixels of its
    // collection, `pixelsPerUnit` to a world unit) drawn round a circle `outlineMargin` pixels
    // inside its edge. Sliced just short of its middle (a SlicedSprite), it also stands round a
    // box wider or taller than it is round, its curve kept at the box's shorter side.
    float outlinePixels = 0;
    float outlineMargin = 0;
    float pixelsPerUnit = 100;

    // Puts the ring on `target` (a scale of 1 on it matches the ring's own picture size); a null
    // target hides it.
    void Show(engine::Transform* target);
    // Puts the ring round the box `extent` (in `target`'s own units, centred on it): the circle
    // inside the picture meets the box's shorter side. Needs outlinePixels.
    void ShowAround(engine::Transform* target, engine::Vector2 extent);
    void Hide() { Show(nullptr); }
    engine::Transform* target() const { return target_; }
    bool shown() const { return target_ != nullptr; }

  protected:
    void Awake() override;
    void LateUpdate() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void Place(engine::Transform* target, std::optional<engine::Vector2> extent);
    void Follow();

    engine::Transform* target_ = nullptr;
    std::optional<engine::Vector2> extent_;
    float breath_ = 0;
};
