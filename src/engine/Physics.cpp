#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {

// The inverse of an affine matrix (rotation, scale, translation, also skew from parents), in
// a third of the work of a general 4x4 inverse. False when a scale of zero makes it singular.
bool InvertAffine(const Matrix4x4& m, float inv[3][4]) {
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    const float A = e * i - f * h, B = f * g - d * i, C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    if (!(std::fabs(det) > 1e-20f)) return false;
    const float s = 1.0f / det;
    inv[0][0] = A * s;
    inv[0][1] = (c * h - b * i) * s;
    inv[0][2] = (b * f - c * e) * s;
    inv[1][0] = B * s;
    inv[1][1] = (a * i - c * g) * s;
    inv[1][2] = (c * d - a * f) * s;
    inv[2][0] = C * s;
    inv[2][1] = (b * g - a * h) * s;
    inv[2][2] = (a * e - b * d) * s;
    const float tx = m.m[0][3], ty = m.m[1][3], tz = m.m[2][3];
    for (int r = 0; r < 3; ++r) {
        inv[r][3] = -(inv[r][0] * tx + inv[r][1] * ty + inv[r][2] * tz);
    }
    return true;
}

// A ray with what every box test needs from it worked out once.
struct PreparedRay {
    float origin[3];
    float direction[3];
    float inverse[3];  // 1 / direction, 0 where the direction is 0
    const Ray& ray;

    explicit PreparedRay(const Ray& r) : ray(r) {
        const float o[3] = {r.origin.x, r.origin.y, r.origin.z};
        const float d[3] = {r.direction.x, r.direction.y, r.direction.z};
        for (int axis = 0; axis < 3; ++axis) {
            origin[axis] = o[axis];
            direction[axis] = d[axis];
            inverse[axis] = d[axis] != 0 ? 1.0f / d[axis] : 0.0f;
        }
    }
};

// Whether the ray passes through the world-aligned box (also from inside) within maxDistance.
// Loose by a small margin, so it never turns away a box the exact test would hit.
bool RayMeetsHull(const PreparedRay& ray, const float lo[3], const float hi[3], float maxDistance) {
    float tNear = 0, tFar = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float margin = 1e-4f * (1 + std::fabs(lo[axis]) + std::fabs(hi[axis]));
        const float a = lo[axis] - margin, b = hi[axis] + margin;
        if (ray.direction[axis] == 0) {
            if (ray.origin[axis] < a || ray.origin[axis] > b) return false;
            continue;
        }
        float t0 = (a - ray.origin[axis]) * ray.inverse[axis];
        float t1 = (b - ray.origin[axis]) * ray.inverse[axis];
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    return true;
}

std::optional<RaycastHit> IntersectPrepared(const BoxCollider& collider, const PreparedRay& ray,
                                            float maxDistance) {
    const Transform* transform = collider.transform();
    if (transform == nullptr) return std::nullopt;
    const Matrix4x4& m = transform->localToWorldMatrix();
    const float half[3] = {std::fabs(collider.size.x) * 0.5f, std::fabs(collider.size.y) * 0.5f,
                           std::fabs(collider.size.z) * 0.5f};
    const float centre[3] = {collider.center.x, collider.center.y, collider.center.z};
    // Most boxes are far off the ray: the world-aligned hull around the box turns them away
    // before the exact test needs the inverse.
    float lo[3], hi[3];
    for (int r = 0; r < 3; ++r) {
        const float c =
            m.m[r][0] * centre[0] + m.m[r][1] * centre[1] + m.m[r][2] * centre[2] + m.m[r][3];
        const float e = std::fabs(m.m[r][0]) * half[0] + std::fabs(m.m[r][1]) * half[1] +
                        std::fabs(m.m[r][2]) * half[2];
        lo[r] = c - e;
        hi[r] = c + e;
    }
    if (!RayMeetsHull(ray, lo, hi, maxDistance)) return std::nullopt;

    float inv[3][4];
    if (!InvertAffine(m, inv)) return std::nullopt;
    // The ray in the box's own space. The map is affine, so the line parameter t is the same
    // on both sides: with a unit world direction it is the world distance.
    const float* o = ray.origin;
    const float* d = ray.direction;
    const Vector3 localOrigin{inv[0][0] * o[0] + inv[0][1] * o[1] + inv[0][2] * o[2] + inv[0][3],
                              inv[1][0] * o[0] + inv[1][1] * o[1] + inv[1][2] * o[2] + inv[1][3],
                              inv[2][0] * o[0] + inv[2][1] * o[1] + inv[2][2] * o[2] + inv[2][3]};
    const Vector3 localDirection{inv[0][0] * d[0] + inv[0][1] * d[1] + inv[0][2] * d[2],
                                 inv[1][0] * d[0] + inv[1][1] * d[1] + inv[1][2] * d[2],
                                 inv[2][0] * d[0] + inv[2][1] * d[1] + inv[2][2] * d[2]};
    const Vector3 h{half[0], half[1], half[2]};
    const auto t =
        IntersectRayBox(localOrigin, localDirection, collider.center - h, collider.center + h);
    if (!t || *t > maxDistance) return std::nullopt;
    return RaycastHit{const_cast<BoxCollider*>(&collider), ray.ray.GetPoint(*t), *t};
}

// Cheap checks first; whether the object is active or going away is asked last.
bool Candidate(const BoxCollider* collider, int layerMask) {
    if (collider == nullptr || !collider->enabled()) return false;
    const int layer = collider->gameObject()->layer();
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

// --- PhysicsScene ------------------------------------------------------------------------------

void PhysicsScene::Add(BoxCollider& collider) {
    if (collider.slot_ < colliders_.size() && colliders_[collider.slot_] == &collider) return;
    collider.slot_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsScene::Remove(BoxCollider& collider) {
    if (collider.slot_ >= colliders_.size() || colliders_[collider.slot_] != &collider) return;
    colliders_[collider.slot_] = nullptr;
    collider.slot_ = static_cast<std::size_t>(-1);
    // Compact now and then; order (creation order) is kept, so ties resolve the same way.
    if (++holes_ > 64 && holes_ * 2 > colliders_.size()) {
        std::erase(colliders_, nullptr);
        for (std::size_t k = 0; k < colliders_.size(); ++k)
            colliders_[k]->slot_ = k;
        holes_ = 0;
    }
}

int PhysicsScene::colliderCount() const {
    return static_cast<int>(colliders_.size() - holes_);
}

std::optional<RaycastHit> PhysicsScene::Raycast(const Ray& ray, float maxDistance,
                                                int layerMask) const {
    const PreparedRay prepared(ray);
    std::optional<RaycastHit> best;
    for (const BoxCollider* collider : colliders_) {
        if (!Candidate(collider, layerMask)) continue;
        auto hit = IntersectPrepared(*collider, prepared, best ? best->distance : maxDistance);
        if (hit && (!best || hit->distance < best->distance) && collider->castable()) best = hit;
    }
    return best;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(const Ray& ray, float maxDistance,
                                                 int layerMask) const {
    const PreparedRay prepared(ray);
    std::vector<RaycastHit> hits;
    for (const BoxCollider* collider : colliders_) {
        if (!Candidate(collider, layerMask)) continue;
        auto hit = IntersectPrepared(*collider, prepared, maxDistance);
        if (hit && collider->castable()) hits.push_back(*hit);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

// --- Physics -----------------------------------------------------------------------------------

std::optional<RaycastHit> Physics::Intersect(const BoxCollider& collider, const Ray& ray,
                                             float maxDistance) {
    return IntersectPrepared(collider, PreparedRay(ray), maxDistance);
}

std::optional<RaycastHit> Physics::Raycast(const World& world, const Ray& ray, float maxDistance,
                                           int layerMask) {
    return world.physics().Raycast(ray, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const World& world, const Ray& ray, float maxDistance,
                                            int layerMask) {
    return world.physics().RaycastAll(ray, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    const World* world = World::Current();
    return world ? Raycast(*world, ray, maxDistance, layerMask) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    const World* world = World::Current();
    return world ? RaycastAll(*world, ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

}  // namespace engine
