#pragma once

// Where HUD pictures, texts and tap boxes stand on screen, for layout tests.

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"

namespace scenetest {

// A box in the camera's viewport: 0..1 across the screen.
struct Box {
    float minX, minY, maxX, maxY;
    bool Meets(const Box& o) const {
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
    bool Inside(float slack) const {
        return minX > -slack && minY > -slack && maxX < 1 + slack && maxY < 1 + slack;
    }
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.minX << ", " << b.minY << " .. " << b.maxX << ", " << b.maxY << "]";
}

// The viewport box of the world box from `low` to `high` (the pictures here are not turned).
inline Box ViewBox(const engine::Camera& camera, engine::Vector3 low, engine::Vector3 high) {
    const engine::Vector3 a = camera.WorldToViewportPoint(low);
    const engine::Vector3 b = camera.WorldToViewportPoint(high);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A sliced sprite's box as the camera shows it.
inline Box ViewBox(const engine::Camera& camera, const engine::SlicedSprite& sprite) {
    const engine::Transform& t = *sprite.transform();
    const engine::Vector3 at = t.position(), scale = t.lossyScale();
    const float hx = sprite.dimensions.x / 200 * scale.x, hy = sprite.dimensions.y / 200 * scale.y;
    return ViewBox(camera, {at.x - hx, at.y - hy, at.z}, {at.x + hx, at.y + hy, at.z});
}

// A label's box as the camera shows it.
inline Box ViewBox(const engine::Camera& camera, const engine::Label& label) {
    const engine::Transform& t = *label.transform();
    const engine::Vector3 at = t.position(), scale = t.lossyScale();
    const engine::Rect r = label.box();
    return ViewBox(camera, {at.x + r.x * scale.x, at.y + r.y * scale.y, at.z},
                   {at.x + (r.x + r.width) * scale.x, at.y + (r.y + r.height) * scale.y, at.z});
}

// The box a button takes taps in, as the camera shows it.
inline Box TapBox(const engine::Camera& camera, const engine::BoxCollider& collider) {
    const engine::Bounds b = collider.bounds();
    return ViewBox(camera, b.min(), b.max());
}

inline std::vector<engine::SlicedSprite*> Pictures(engine::Transform* part) {
    if (part == nullptr) return {};
    return part->gameObject()->GetComponentsInChildren<engine::SlicedSprite>(true);
}

}  // namespace scenetest
