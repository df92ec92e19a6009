/*
 * Converts points between world, viewport (0 to 1 across the view) and screen pixels, and builds
 * the matching matrices. World to screen goes through the viewport, and the way back reverses the
 * same steps. Everything is worked out on each call from the transform, the orthographic size and
 * the pixel rectangle, so nothing cached can go stale. The pixel rectangle also sets the aspect,
 * and through it the view's width, unless an aspect was fixed.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {

const Screen* Camera::screen() const {
    const World* w = world();
    return w != nullptr ? &w->screen() : nullptr;
}

Rect Camera::pixelRect() const {
    // An override is in pixels and bypasses both `rect` and the screen size, so it does not follow
    // a resolution change.
    if (pixelRectOverride_) return *pixelRectOverride_;
    const Screen* s = screen();
    const float w = s != nullptr ? static_cast<float>(s->width()) : 1280.0f;
    const float h = s != nullptr ? static_cast<float>(s->height()) : 720.0f;
    // Each edge is clamped by itself, so a rectangle hanging off the screen is cut, not shifted: x
    // -0.25 with width 0.5 on a 1280-pixel screen gives 0 to 320.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

void Camera::SetPixelRect(Rect pixels) {
    pixelRectOverride_ = pixels;
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width + 0.5f);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height + 0.5f);
}

float Camera::aspect() const {
    if (aspectOverride_) return *aspectOverride_;
    const Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

// The inverse of the camera's pose: the move to the origin applies first, then the inverse turn.
// Swapping the factors would turn points about the world origin instead of the camera.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return Matrix4x4::Rotate(t->rotation().Inverse()) * Matrix4x4::Translate(-t->position());
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 p;
    const float halfWidth = orthographicWidth();
    p.m[0][0] = halfWidth != 0 ? 1.0f / halfWidth : 0.0f;
    p.m[1][1] = orthographicSize != 0 ? 1.0f / orthographicSize : 0.0f;
    const float depthRange = farClipPlane - nearClipPlane;
    // With the offset below, depth becomes (z - near) / (far - near): 0 at the near plane, 1 at
    // the far plane. An empty range gives 0 instead of dividing by zero.
    p.m[2][2] = depthRange != 0 ? 1.0f / depthRange : 0.0f;
    p.m[2][3] = -nearClipPlane * p.m[2][2];
    return p;
}

// With orthographicSize 5, a point 2.5 above the camera's centre line gets y (0.5 + 1) * 0.5 =
// 0.75. Points outside the view are not clamped, and z stays a distance in world units. A view
// with no extent maps to the middle, 0.5.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    const Vector3 c = t->rotation().Inverse() * (world - t->position());
    const float halfWidth = orthographicWidth();
    return {halfWidth != 0 ? (c.x / halfWidth + 1) * 0.5f : 0.5f,
            orthographicSize != 0 ? (c.y / orthographicSize + 1) * 0.5f : 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* t = transform();
    const Vector3 c{(viewport.x * 2 - 1) * orthographicWidth(),
                    (viewport.y * 2 - 1) * orthographicSize, viewport.z};
    return t->position() + t->rotation() * c;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    const Vector3 v{r.width != 0 ? (screen.x - r.x) / r.width : 0.5f,
                    r.height != 0 ? (screen.y - r.y) / r.height : 0.5f, screen.z};
    return ViewportToWorldPoint(v);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return Ray(ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), transform()->forward());
}

bool Camera::Draws(const GameObject& object) const {
    const int layer = object.layer();
    // The range test comes first because shifting by a negative count or by 32 is undefined. A
    // mask of 5 draws layers 0 and 2.
    return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0;
}

bool Camera::ContainsScreenPoint(Vector2 screen) const {
    return pixelRect().Contains(screen);
}

std::vector<Camera*> Camera::AllCameras(World& world) {
    std::vector<Camera*> cameras;
    for (Scene* scene : {world.activeScene(), &world.persistentScene()}) {
        if (scene == nullptr) continue;
        for (GameObject* root : scene->GetRootGameObjects()) {
            for (Camera* camera : root->GetComponentsInChildren<Camera>()) {
                if (camera->enabled() && !camera->pendingDestroy()) cameras.push_back(camera);
            }
        }
    }
    // A stable sort keeps cameras of equal depth in the order they were gathered, active scene
    // before persistent scene, so their drawing order does not flicker between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace engine
