/*
 * Fits an orthographic camera, and optionally a background, to the screen's shape. Start does the
 * first fit, and Update repeats it only when the pixel size differs from the last one fitted.
 */
#include "app/ViewFit.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/World.h"

float ViewFit::SizeToHold(float width, float height, float aspect) {
    // The larger need wins: 10 x 10 at aspect 0.5 needs 5 for height but 5 / 0.5 = 10 for width.
    return std::max(height * 0.5f, aspect > 0 ? width * 0.5f / aspect : height * 0.5f);
}

void ViewFit::Start() {
    // Each fit scales from this saved value, so repeated resizes don't compound.
    if (background != nullptr) backgroundScale_ = background->localScale();
    Fit();
}

void ViewFit::Update() {
    const engine::Screen& screen = world()->screen();
    if (screen.width() != width_ || screen.height() != height_) Fit();
}

void ViewFit::Fit() {
    const engine::Screen& screen = world()->screen();
    width_ = screen.width();
    height_ = screen.height();
    if (camera == nullptr) return;
    const float aspect = camera->aspect();
    const bool tall = IsTall(aspect) && tallContent.x > 0 && tallContent.y > 0;
    const engine::Vector2 fit = tall ? tallContent : content;
    camera->orthographicSize = std::max(minOrthographicSize, SizeToHold(fit.x, fit.y, aspect));
    if (background == nullptr || backgroundSize.x <= 0 || backgroundSize.y <= 0) return;
    // One factor for both axes, so the picture keeps its proportions.
    const float viewHeight = 2 * camera->orthographicSize, viewWidth = viewHeight * aspect;
    // A 20 x 10 view over a 16 x 10 picture gives 1.25; the 1.0 stops it shrinking.
    const float cover = std::max({1.0f, viewWidth / (backgroundSize.x * backgroundScale_.x),
                                  viewHeight / (backgroundSize.y * backgroundScale_.y)});
    background->SetLocalScale(
        {backgroundScale_.x * cover, backgroundScale_.y * cover, backgroundScale_.z});
}
