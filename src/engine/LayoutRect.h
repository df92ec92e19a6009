#pragma once

#include "engine/Math.h"

namespace engine {

// What interface motions need of a layout rectangle: its anchored position (relative to its
// anchors) and its size, both in the parent rectangle's units. The layout-rectangle component
// implements this next to its Component base, so that GetComponent<LayoutRect>() finds it.
class LayoutRect {
  public:
    virtual ~LayoutRect() = default;
    virtual Vector2 LayoutPosition() const = 0;
    virtual void SetLayoutPosition(Vector2 position) = 0;
    // The rectangle's current width and height.
    virtual Vector2 LayoutSize() const = 0;
    // Sets width and height, keeping the anchors.
    virtual void SetLayoutSize(Vector2 size) = 0;
};

}  // namespace engine
