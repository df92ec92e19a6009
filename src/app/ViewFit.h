#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Keeps what a scene shows inside its camera's view whatever the window's shape, from a tall
// window to 21:9: the camera's view grows until `content` (world units, centred on the camera)
// fits, and never shrinks below `minOrthographicSize`; a background picture is scaled to cover
// the whole view. Refits when the screen changes size.
class ViewFit final : public engine::Cloneable<ViewFit> {
  public:
    engine::Camera* camera = nullptr;
    engine::Vector2 content{10, 10};
    // What fits instead in a window taller than wide (a phone held upright), when set.
    engine::Vector2 tallContent;
    float minOrthographicSize = 5;
    // Covers the view when set: `backgroundSize` is its size in world units at scale 1, and it
    // keeps its own scale where that covers already.
    engine::Transform* background = nullptr;
    engine::Vector2 backgroundSize;

    // The half-height of an orthographic view of `aspect` (width / height) that holds a
    // rectangle of `width` x `height`.
    static float SizeToHold(float width, float height, float aspect);
    // Whether a view of `aspect` (width / height) counts as tall: taller than wide.
    static bool IsTall(float aspect) { return aspect > 0 && aspect < 1; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void Fit();

    int width_ = 0, height_ = 0;
    engine::Vector3 backgroundScale_;
};
