#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/LayoutRect.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

// A layout rectangle beside an object's Transform, for canvas-style interfaces. The rectangle
// is placed within its parent's rectangle (or the canvas's): its anchors are points of the
// parent rectangle as fractions (0,0 lower-left to 1,1 upper-right); where anchorMin and
// anchorMax differ, the rectangle stretches with the parent. Its size is the anchors' span plus
// sizeDelta; its pivot (a fraction of its own size) sits at anchoredPosition from the anchors'
// reference point. Layout writes the pivot's place into the Transform's local x and y (z and
// rotation and scale stay as they are), so children, colliders and renderers follow.
//
// Units are those of the parent rectangle: canvas units (reference pixels) on a canvas, world
// units elsewhere. Without a parent rectangle the size is sizeDelta and the pivot sits at
// anchoredPosition.
class RectTransform final : public Cloneable<RectTransform>, public LayoutRect {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};  // the upper anchor
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle in the object's local space: its lower-left corner is -pivot * size.
    Rect rect() const;
    Vector2 size() const;
    // The parent's rectangle in the parent's local space (zero size when there is none).
    Rect parentRect() const;
    // The corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // Writes the pivot's place into the Transform now.
    void Layout();
    // Lays out every RectTransform of the object's subtree, parents before children.
    static void LayoutTree(GameObject& root);

    // Sets anchors and size so that the rectangle fills its parent with the given insets.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The panel motions' view of the rectangle; setters lay the object out at once.
    Vector2 LayoutPosition() const override { return anchoredPosition; }
    void SetLayoutPosition(Vector2 position) override;
    Vector2 LayoutSize() const override { return size(); }
    void SetLayoutSize(Vector2 size) override;

  protected:
    void Awake() override { Layout(); }
};

// Layout tweens; they die with the RectTransform and have it as target.
Tween DOAnchorPos(RectTransform& r, Vector2 to, float duration);
Tween DOAnchorPosX(RectTransform& r, float to, float duration);
Tween DOAnchorPosY(RectTransform& r, float to, float duration);
Tween DOSizeDelta(RectTransform& r, Vector2 to, float duration);
// The upper anchor (anchorMax), as a fill bar grows by.
Tween DOAnchorMax(RectTransform& r, Vector2 to, float duration);
Tween DOPunchAnchorPos(RectTransform& r, Vector2 punch, float duration, int vibrato = 10,
                       float elasticity = 1, bool snapping = false);

}  // namespace engine
