#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera;

enum class CanvasRenderMode {
    // Drawn over everything the world cameras draw, in screen units scaled to the screen.
    ScreenSpaceOverlay,
    // A rectangle in the world, drawn by the world's cameras like any other object.
    WorldSpace,
};

// The root of a canvas-style interface. Its own RectTransform is the canvas rectangle, and the
// layout rectangles below it are placed within it.
//
// An overlay canvas measures its rectangle in reference pixels: the screen size divided by the
// scale factor, which (with scaleWithScreen) makes the reference resolution fit the screen,
// matched by width (0), height (1) or a blend between. It is drawn and clicked through a camera
// of its own (the child "Canvas Camera", made when it wakes) that draws after the world
// cameras; the canvas puts itself on a plane far behind the world cameras, so that no world
// camera sees or hits it and its camera sees and hits nothing else. Objects below it are drawn only
// by that camera, in hierarchy order. Overlay canvases must be roots; canvases with different
// sortingOrder lie on different planes and draw in that order.
class Canvas final : public Cloneable<Canvas> {
  public:
    static constexpr float kOverlayPlaneZ = -100000;
    static constexpr float kPlaneSpacing = 2000;
    static constexpr float kCameraDepthBase = 100;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1280, 720};
    bool scaleWithScreen = true;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units.
    Vector2 size() const;
    // The camera that draws an overlay canvas (nullptr for a world-space canvas).
    Camera* overlayCamera() const { return camera_; }

    // Sizes the rectangle to the screen, places the canvas and its camera, and lays out every
    // layout rectangle below it. Runs every frame after the frame steps, and before drawing.
    void Refresh();

  protected:
    void Awake() override;
    void LateUpdate() override { Refresh(); }
    void RemapLinks(const CloneMap& map) override;

  private:
    Camera* camera_ = nullptr;
};

}  // namespace engine
