/*
 * Gives the physics scene a box to test and tells whether it may be hit. The collider is
 * registered from Awake to OnDestroy; disabling it leaves it registered, so castable() has to be
 * asked at the time of a query.
 */
#include "engine/BoxCollider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace engine {

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    if (t == nullptr) return {center, size};
    const Matrix4x4& m = t->localToWorldMatrix();
    const Vector3 c = m.MultiplyPoint3x4(center);
    const Vector3 h = size * 0.5f;
    // Half-size of the box around the turned box: sum of the absolute axis contributions.
    Vector3 e;
    // A 2 x 2 box turned 45 degrees about z gives 0.707 + 0.707 = 1.414 here, so the result is
    // 2.83 wide.
    e.x = std::fabs(m.m[0][0] * h.x) + std::fabs(m.m[0][1] * h.y) + std::fabs(m.m[0][2] * h.z);
    e.y = std::fabs(m.m[1][0] * h.x) + std::fabs(m.m[1][1] * h.y) + std::fabs(m.m[1][2] * h.z);
    e.z = std::fabs(m.m[2][0] * h.x) + std::fabs(m.m[2][1] * h.y) + std::fabs(m.m[2][2] * h.z);
    return {c, e * 2.0f};
}

bool BoxCollider::castable() const {
    const GameObject* owner = gameObject();
    return enabled() && owner != nullptr && owner->activeInHierarchy() && !pendingDestroy();
}

void BoxCollider::Awake() {
    world()->physics().Add(*this);
}

void BoxCollider::OnDestroy() {
    world()->physics().Remove(*this);
}

}  // namespace engine
