#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class GameObject;
class Screen;
class World;

// An orthographic camera for the 2D scenes. It looks along its object's forward axis (+z
// unturned), with its object's up axis as screen up; the object's scale plays no part.
//
// Screen points are pixels with the origin at the bottom-left corner of the screen and y
// upwards (see Screen); their z is the distance in front of the camera along its forward axis.
class Camera final : public Cloneable<Camera> {
  public:
    // Half the height of the view in world units.
    float orthographicSize = 5;
    // Cameras draw in increasing depth; a higher one draws over a lower one.
    float depth = 0;
    // Layers drawn: bit n set draws objects on layer n.
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool clearColor = true;  // false: draws over what lower cameras drew
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // The part of the screen the camera draws to, as fractions (0 to 1) of the screen.
    Rect rect{0, 0, 1, 1};

    // width / height of the view: the pixel rectangle's unless SetAspect fixed it.
    float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    // Back to following the screen.
    void ResetAspect() { aspectOverride_.reset(); }
    // The projection always follows the screen as it is now; this is the refresh that code
    // calls after a resolution change, kept so such code reads as it should, and counted.
    void ResetProjectionMatrix() { ++projectionResets_; }
    // How many times ResetProjectionMatrix ran (tests of focus handling read it).
    int projectionResets() const { return projectionResets_; }

    // The pixel rectangle: `rect` applied to the screen.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    void SetPixelRect(Rect pixels);

    // Half the width of the view in world units.
    float orthographicWidth() const { return orthographicSize * aspect(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane under the screen point, along the camera's forward axis.
    Ray ScreenPointToRay(Vector2 screen) const;

    // World to the camera's own axes (x right, y up, z forward), and the projection from the
    // camera's axes to normalised device coordinates (-1 to 1 on x and y, 0 to 1 on z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Whether the camera draws objects on the object's layer.
    bool Draws(const GameObject& object) const;
    // Whether the screen point falls on the camera's pixel rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;

    // Enabled cameras on active objects of the world, lowest depth first (the drawing order).
    static std::vector<Camera*> AllCameras(World& world);

  private:
    const Screen* screen() const;

    std::optional<float> aspectOverride_;
    std::optional<Rect> pixelRectOverride_;
    int projectionResets_ = 0;
};

}  // namespace engine
