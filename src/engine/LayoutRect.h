#pragma once

#include "engine/Math.h"

namespace engine {

// What interface motions need of a layout rectangle: its position relative to its anchors and
// its size, both in canvas units. The layout-rectangle component implements this next to its
// Component base, so that GetComponent<LayoutRect>() finds it.
class LayoutRect {
  public:
    virtual ~LayoutRect() = default;
    virtual Vector2 anchoredPosition() const = 0;
    virtual void SetAnchoredPosition(Vector2 position) = 0;
    // The rectangle's current width and height.
    virtual Vector2 size() const = 0;
    // Sets width and height, keeping the anchors.
    virtual void SetSize(Vector2 size) = 0;
};

}  // namespace engine
