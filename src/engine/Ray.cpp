/*
 * Finds where a line enters an axis-aligned box by the slab method: each axis narrows the interval
 * from tNear to tFar in which the line lies between that axis's two faces, and an empty interval
 * is a miss.
 */
#include "engine/Ray.h"

#include <limits>
#include <utility>

namespace engine {

std::optional<float> IntersectRayBox(Vector3 origin, Vector3 direction, Vector3 boxMin,
                                     Vector3 boxMax) {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {boxMin.x, boxMin.y, boxMin.z};
    const float hi[3] = {boxMax.x, boxMax.y, boxMax.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0) {
            // Parallel to this pair of faces: inside the slab or never.
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[axis];
        float t0 = (lo[axis] - o[axis]) * inv;
        float t1 = (hi[axis] - o[axis]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // The latest entry and the earliest exit count: origin 0, direction 2 and faces at 4 and 6
        // give t0 = 2 and t1 = 3.
        if (t0 > tNear) tNear = t0;
        if (t1 < tFar) tFar = t1;
        if (tNear > tFar) return std::nullopt;
    }
    if (tNear < 0) return std::nullopt;  // behind, or starting inside
    return tNear;
}

}  // namespace engine
