#pragma once

#include "engine/Math.h"

namespace engine {

// A scene part with a settable two-dimensional size: a sliced sprite's dimensions in pixels.
// The component that has one implements this next to its Component base, so that
// GetComponent<Sized2D>() finds it and size tweens can stop when that component goes.
class Sized2D {
  public:
    virtual ~Sized2D() = default;
    virtual Vector2 size() const = 0;
    virtual void SetSize(Vector2 size) = 0;
};

}  // namespace engine
