/*
 * Fits an overlay canvas to the screen and lays out the rectangles below it. Awake makes sure the
 * RectTransform and the overlay camera exist before the first Refresh, which LateUpdate then
 * repeats. Refresh takes its size from size(), which divides the screen by scaleFactor(), and
 * applies it to both the rectangle and the camera so that they agree. A world-space canvas keeps
 * its own rectangle and only has its children laid out.
 */
#include "engine/Canvas.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (!scaleWithScreen || renderMode != CanvasRenderMode::ScreenSpaceOverlay) return 1;
    const Screen& screen = world()->screen();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width() <= 0 ||
        screen.height() <= 0) {
        return 1;
    }
    // Blended in log space, so matching half way between a wide and a tall screen is fair.
    const float byWidth = std::log2(static_cast<float>(screen.width()) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(screen.height()) / referenceResolution.y);
    // A 2560 x 720 screen against 1280 x 720 gives logs 1 and 0; a match of 0.5 yields 2^0.5 =
    // 1.414, hence a canvas of about 1810 x 509.
    return std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::size() const {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay) {
        const auto* r = GetComponent<RectTransform>();
        return r ? r->sizeDelta : Vector2{};
    }
    const Screen& screen = world()->screen();
    const float k = scaleFactor();
    return {static_cast<float>(screen.width()) / k, static_cast<float>(screen.height()) / k};
}

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr) gameObject()->AddComponent<RectTransform>();
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay && camera_ == nullptr) {
        GameObject* holder = world()->CreateGameObject("Canvas Camera", gameObject());
        camera_ = holder->AddComponent<Camera>();
        camera_->clearColor = false;
        camera_->nearClipPlane = 0.3f;
        camera_->farClipPlane = 1000;
    }
    Refresh();
}

void Canvas::RemapLinks(const CloneMap& map) {
    // Without this a clone would go on steering the template's camera in Refresh.
    map.Remap(camera_);
}

void Canvas::Refresh() {
    auto* r = GetComponent<RectTransform>();
    if (r == nullptr) return;
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        const Vector2 s = size();
        r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
        r->sizeDelta = s;
        r->anchoredPosition = {};
        Transform* t = transform();
        // Order 2 lies at z -104000 with its camera 100 behind it. That camera's far plane ends at
        // -103100, short of order 1 at -102000, so raising farClipPlane or shrinking kPlaneSpacing
        // can let neighbouring canvases into view.
        const Vector3 plane{0, 0,
                            kOverlayPlaneZ - kPlaneSpacing * static_cast<float>(sortingOrder)};
        if (t->position() != plane) t->SetPosition(plane);
        if (t->rotation() != Quaternion::identity()) t->SetRotation(Quaternion::identity());
        if (t->localScale() != Vector3::one()) t->SetLocalScale(Vector3::one());
        if (camera_ != nullptr) {
            // Half the canvas height makes the view exactly as tall as the canvas; the width
            // follows from the screen's aspect.
            camera_->orthographicSize = s.y * 0.5f;
            camera_->depth = kCameraDepthBase + static_cast<float>(sortingOrder);
            Transform* ct = camera_->transform();
            if (ct->localPosition() != Vector3{0, 0, -100}) ct->SetLocalPosition({0, 0, -100});
            if (ct->localRotation() != Quaternion::identity()) {
                ct->SetLocalRotation(Quaternion::identity());
            }
        }
    }
    // Comes last because children are placed within the rectangle set above.
    for (int i = 0; i < gameObject()->childCount(); ++i)
        RectTransform::LayoutTree(*gameObject()->GetChild(i));
}

}  // namespace engine
