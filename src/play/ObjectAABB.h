#pragma once

#include "engine/Bounds.h"
#include "engine/Component.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Measures the board: the box around the ground-layer tiles under its object, each at the place
// it rests on the board (its placementPosition, even while it is still flying there), in the
// object's local space, and that box in the world. Keeps the last box until the next
// RecalculateBounds.
class ObjectAABB final : public engine::Cloneable<ObjectAABB> {
  public:
    engine::Bounds bounds;
    engine::Bounds worldBounds;
    // Read by nothing; kept so the scene can name the camera the board is seen through.
    engine::Camera* mainCamera = nullptr;

    // False when the object has no children (the box is then left as it was).
    bool RecalculateBounds();
    engine::Bounds WorldBounds();

  protected:
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    engine::Transform* _transform = nullptr;
};
