#pragma once

#include <cstddef>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A box that ray casts can hit: `center` and `size` in the object's local space, so the box
// turns and stretches with the object. Hit only while the component is enabled and its object
// is active.
class BoxCollider final : public Cloneable<BoxCollider> {
  public:
    Vector3 center;
    Vector3 size = Vector3::one();

    // The world-space axis-aligned box around the turned and scaled box.
    Bounds bounds() const;
    // Can a ray hit it now?
    bool castable() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    friend class PhysicsScene;
    std::size_t slot_ = static_cast<std::size_t>(-1);  // place in the world's collider list
};

}  // namespace engine
