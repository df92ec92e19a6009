#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
}

// Keeps its object at a point of a camera's view (0,0 the bottom-left corner, 1,1 the top-right)
// plus an offset in world units, whatever the window's shape. The object's own z stays.
class ViewAnchor final : public engine::Cloneable<ViewAnchor> {
  public:
    engine::Camera* camera = nullptr;
    engine::Vector2 viewport{0, 1};
    engine::Vector2 offset;

  protected:
    void Start() override { Place(); }
    void LateUpdate() override { Place(); }
    void RemapLinks(const engine::CloneMap& map) override { map.Remap(camera); }

  private:
    void Place();
};
