#pragma once

#include "engine/Component.h"

namespace engine {
class Transform;
}
class ObjectAABB;

// Keeps the remaining tiles centred and lets the board grow step by step as tiles leave, so a
// nearly cleared board fills the screen. A pinch switches it off for the rest of the level.
class AutoZoomCamera final : public engine::Cloneable<AutoZoomCamera> {
  public:
    static constexpr float kFixedHalfWidth = 7.39712f;
    static constexpr float kFixedHalfHeight = 4.196667f;
    static constexpr float kTweenSeconds = 0.25f;

    engine::Transform* tr = nullptr;
    ObjectAABB* boundingBox = nullptr;
    // One switch for the level in play: set by SetDefaultOffset, cleared by a pinch. A member
    // rather than a static: the game scene has one board view, and nothing outlives it.
    bool useAutozoom = true;
    float defaultOffsetY = 0;
    float defaultOffsetX = 0;
    float defaultWidth = 0;
    float defaultHeight = 0;
    // The half sizes the board may grow to along the side that did not limit its fit: the
    // constants, or less where the window leaves less room (tall windows).
    float fixedHalfWidth = kFixedHalfWidth;
    float fixedHalfHeight = kFixedHalfHeight;

    // Takes the board's extent and centre as the reference; widthOrHeight 1 when the screen
    // height limited the fit, 0 when the width did.
    void SetDefaultOffset(int widthOrHeight);
    void ZoomIn();
    void MoveIn();

  protected:
    void RemapLinks(const engine::CloneMap& map) override;
};
