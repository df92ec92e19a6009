/*
 * Works out a rectangle from its anchors, sizeDelta and pivot, and places the object's Transform
 * to match. Sizes are not cached: each query asks the parent's rectangle again, which in turn asks
 * its own parent. Only Layout writes to the Transform, so after a plain change of the fields, as
 * the tweens here make, the object moves at the next Layout.
 */
#include "engine/RectTransform.h"

#include "engine/Canvas.h"
#include "engine/Tweens.h"

namespace engine {

// Recurses through rect() and size() up to the first ancestor that has no RectTransform; that one
// counts as a rectangle of zero size, so a gap in the chain cuts off everything above it.
Rect RectTransform::parentRect() const {
    const Transform* parent = transform()->parent();
    if (parent == nullptr) return {};
    if (const auto* p = parent->GetComponent<RectTransform>()) return p->rect();
    return {};
}

Vector2 RectTransform::size() const {
    const Rect parent = parentRect();
    return {(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
}

void RectTransform::SetLayoutPosition(Vector2 position) {
    anchoredPosition = position;
    Layout();
}

void RectTransform::SetLayoutSize(Vector2 size) {
    // The anchors' span stays; only the part the size adds to it changes.
    const Rect parent = parentRect();
    // The inverse of size(): in a parent 200 wide with anchors 0.25 and 0.75, a wanted width of
    // 120 gives a sizeDelta of 20.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.width,
                 size.y - (anchorMax.y - anchorMin.y) * parent.height};
    Layout();
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::Layout() {
    Transform* t = transform();
    if (t == nullptr) return;
    // A canvas places its own rectangle.
    if (GetComponent<Canvas>() != nullptr) return;
    const Rect parent = parentRect();
    const Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // Where the two anchors coincide the pivot has no say here; where they differ it picks a point
    // between them. A parent from -100 to 100 with anchors 0 and 1 and pivot 0.25 gives -50.
    const Vector2 reference{Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
    const Vector2 place = reference + anchoredPosition;
    const Vector3 current = t->localPosition();
    if (current.x != place.x || current.y != place.y)
        t->SetLocalPosition({place.x, place.y, current.z});
}

void RectTransform::LayoutTree(GameObject& root) {
    // An object without a RectTransform is passed over, but its children are still visited.
    if (auto* r = root.GetComponent<RectTransform>()) r->Layout();
    for (int i = 0; i < root.childCount(); ++i)
        LayoutTree(*root.GetChild(i));
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The anchors already span the whole parent, so the insets are taken off as a negative
    // sizeDelta. In a parent from -100 to 100, insets of 10 left and 30 right give width 160 and,
    // with pivot 0.5, an offset of -10: the rectangle runs from -90 to 70.
    sizeDelta = {-(left + right), -(bottom + top)};
    // The pivot's reference point lies between the anchors; the insets move it.
    anchoredPosition = {Lerp(left, -right, pivot.x), Lerp(bottom, -top, pivot.y)};
    Layout();
}

Tween DOAnchorPos(RectTransform& r, Vector2 to, float duration) {
    RectTransform* p = &r;
    return Tweens::To(
        Tweens::On(r), [p] { return p->anchoredPosition; },
        [p](Vector2 v) { p->anchoredPosition = v; }, to, duration);
}

Tween DOAnchorPosX(RectTransform& r, float to, float duration) {
    RectTransform* p = &r;
    return Tweens::To(
        Tweens::On(r), [p] { return p->anchoredPosition.x; },
        [p](float v) { p->anchoredPosition.x = v; }, to, duration);
}

Tween DOAnchorPosY(RectTransform& r, float to, float duration) {
    RectTransform* p = &r;
    return Tweens::To(
        Tweens::On(r), [p] { return p->anchoredPosition.y; },
        [p](float v) { p->anchoredPosition.y = v; }, to, duration);
}

Tween DOSizeDelta(RectTransform& r, Vector2 to, float duration) {
    RectTransform* p = &r;
    return Tweens::To(
        Tweens::On(r), [p] { return p->sizeDelta; }, [p](Vector2 v) { p->sizeDelta = v; }, to,
        duration);
}

Tween DOAnchorMax(RectTransform& r, Vector2 to, float duration) {
    RectTransform* p = &r;
    return Tweens::To(
        Tweens::On(r), [p] { return p->anchorMax; }, [p](Vector2 v) { p->anchorMax = v; }, to,
        duration);
}

Tween DOPunchAnchorPos(RectTransform& r, Vector2 punch, float duration, int vibrato,
                       float elasticity, bool snapping) {
    // Punch works on Vector3 values, so the position is widened for it and the z is dropped again
    // on the way back.
    RectTransform* p = &r;
    return Tweens::Punch(
        Tweens::On(r), [p] { return Vector3(p->anchoredPosition); },
        [p](Vector3 v) { p->anchoredPosition = v.xy(); }, Vector3(punch), duration, vibrato,
        elasticity, snapping);
}

}  // namespace engine
