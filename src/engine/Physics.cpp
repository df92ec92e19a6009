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

bool OnMask(const BoxCollider& collider, int layerMask) {
    const int layer = collider.gameObject()->layer();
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
    std::optional<RaycastHit> best;
    for (const BoxCollider* collider : colliders_) {
        if (collider == nullptr || !collider->castable() || !OnMask(*collider, layerMask)) continue;
        const float limit = best ? best->distance : maxDistance;
        auto hit = Physics::Intersect(*collider, ray, limit);
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    }
    return best;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(const Ray& ray, float maxDistance,
                                                 int layerMask) const {
    std::vector<RaycastHit> hits;
    for (const BoxCollider* collider : colliders_) {
        if (collider == nullptr || !collider->castable() || !OnMask(*collider, layerMask)) continue;
        if (auto hit = Physics::Intersect(*collider, ray, maxDistance)) hits.push_back(*hit);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

// --- Physics -----------------------------------------------------------------------------------

std::optional<RaycastHit> Physics::Intersect(const BoxCollider& collider, const Ray& ray,
                                             float maxDistance) {
    const Transform* transform = collider.transform();
    if (transform == nullptr) return std::nullopt;
    float inv[3][4];
    if (!InvertAffine(transform->localToWorldMatrix(), inv)) return std::nullopt;
    // The ray in the box's own space. The map is affine, so the line parameter t is the same
    // on both sides: with a unit world direction it is the world distance.
    const Vector3 o = ray.origin, d = ray.direction;
    const Vector3 localOrigin{inv[0][0] * o.x + inv[0][1] * o.y + inv[0][2] * o.z + inv[0][3],
                              inv[1][0] * o.x + inv[1][1] * o.y + inv[1][2] * o.z + inv[1][3],
                              inv[2][0] * o.x + inv[2][1] * o.y + inv[2][2] * o.z + inv[2][3]};
    const Vector3 localDirection{inv[0][0] * d.x + inv[0][1] * d.y + inv[0][2] * d.z,
                                 inv[1][0] * d.x + inv[1][1] * d.y + inv[1][2] * d.z,
                                 inv[2][0] * d.x + inv[2][1] * d.y + inv[2][2] * d.z};
    const Vector3 half{std::fabs(collider.size.x) * 0.5f, std::fabs(collider.size.y) * 0.5f,
                       std::fabs(collider.size.z) * 0.5f};
    const auto t = IntersectRayBox(localOrigin, localDirection, collider.center - half,
                                   collider.center + half);
    if (!t || *t > maxDistance) return std::nullopt;
    return RaycastHit{const_cast<BoxCollider*>(&collider), ray.GetPoint(*t), *t};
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
