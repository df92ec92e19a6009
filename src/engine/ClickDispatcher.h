#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class ClickTarget;
class World;

// Turns a pointer press and release on the same control into its click. The control under the
// pointer is found through the cameras, topmost camera (highest depth) first: the nearest
// collider that camera draws under the point wins, and the first camera with any collider
// there ends the search, so a panel's collider shields whatever lies behind it. A click needs
// the control to be active, enabled and interactable at the press and at the release.
//
// One dispatcher per world is enough; put it on a persistent object (or in every scene).
class ClickDispatcher final : public Cloneable<ClickDispatcher> {
  public:
    // The control that would take a click at the screen point: nullptr when nothing, or
    // something that is not a control, covers the point.
    static ClickTarget* TargetAt(World& world, Vector2 screen);

  protected:
    void Update() override;

  private:
    Weak<Component> pressed_;
};

}  // namespace engine
