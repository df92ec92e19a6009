#pragma once

#include "engine/Component.h"

namespace engine {

// A full-screen blur, switched on and off with the component's enabled flag. Strength is the
// number of blur passes (each doubles the radius; 0 draws no blur). On a camera's object it
// blurs everything drawn up to and including that camera, so cameras of higher depth (the HUD,
// overlay canvases) draw sharp over it; elsewhere it blurs what the world cameras drew, before
// the overlay canvases.
class BlurEffect final : public Cloneable<BlurEffect> {
  public:
    int strength = 3;

    void SetStrength(int value) { strength = value; }
    // Switched on and set to blur.
    bool active() const { return isActiveAndEnabled() && strength > 0; }
};

}  // namespace engine
