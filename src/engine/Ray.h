#pragma once

#include <optional>

#include "engine/Math.h"

namespace engine {

// A half-line: an origin and a direction of unit length.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Where the line origin + t * direction (direction of any length) enters the axis-aligned box
// [boxMin, boxMax]: the smallest t >= 0, or nothing when it misses or
// starts inside the box (a ray that starts inside a collider does not hit it).
std::optional<float> IntersectRayBox(Vector3 origin, Vector3 direction, Vector3 boxMin,
                                     Vector3 boxMax);

}  // namespace engine
