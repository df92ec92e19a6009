/*
 * Stores a box as centre and full size and derives the corners when asked. Growing goes through
 * the corners: both Encapsulate overloads end in FromMinMax, which turns them back into centre and
 * size.
 */
#pragma once

#include <algorithm>

#include "engine/Math.h"

namespace engine {

// An axis-aligned box: its centre and its full size.
struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size_) : center(center_), size(size_) {}
    // Corners 1 and 5 on an axis give centre 3 and size 4.
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
        return {(min + max) * 0.5f, max - min};
    }

    constexpr Vector3 extents() const { return size * 0.5f; }
    constexpr Vector3 min() const { return center - extents(); }
    constexpr Vector3 max() const { return center + extents(); }

    // Points on a face count as inside; a negative size puts lo above hi, so nothing is contained.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // Grows the box to hold `p` / `other` as well.
    void Encapsulate(Vector3 p) {
        const Vector3 lo = min(), hi = max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    // Two opposite corners are enough because both boxes are axis-aligned.
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
