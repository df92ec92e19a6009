#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class BoxCollider;
class GameObject;
class Transform;
class World;

// What a ray cast hit: the collider, the point where the ray entered it and the distance
// from the ray's origin to that point.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vector3 point;
    float distance = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
};

// The colliders of one world. Colliders join when they wake and leave when destroyed; a ray
// cast looks at those that are enabled on active objects.
class PhysicsScene {
  public:
    void Add(BoxCollider& collider);
    void Remove(BoxCollider& collider);
    int colliderCount() const;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask) const;

  private:
    std::vector<BoxCollider*> colliders_;  // nullptr where one left
    std::size_t holes_ = 0;
};

// Ray casts against the box colliders of the current world (World::Current()).
// Layers are bit numbers: an object on layer n is hit when bit n of the mask is set.
class Physics {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = -1;
    // Every layer but "ignore ray casts".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance, if any.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = kDefaultRaycastLayers);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);

    static std::optional<RaycastHit> Raycast(const World& world, const Ray& ray,
                                             float maxDistance = kInfinity,
                                             int layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const World& world, const Ray& ray,
                                              float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);

    // Where `ray` enters one collider, whatever its state; nothing when it misses.
    static std::optional<RaycastHit> Intersect(const BoxCollider& collider, const Ray& ray,
                                               float maxDistance = kInfinity);
};

}  // namespace engine
