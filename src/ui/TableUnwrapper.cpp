/*
 * Animates a rectangle's width between a wrapped and an unwrapped value. Show and Hide differ only
 * in the recorded state, target width, duration and easing they hand to Resize, which registers
 * the tween with motions_.
 */
#include "ui/TableUnwrapper.h"

#include "engine/Tweens.h"

void TableUnwrapper::Awake() {
    SimpleAnimation::Awake();
    if (!r) return;
    // The height has to be read before any resize, since each later size is built from it. Without
    // startWrapped the rectangle keeps its initial width.
    tableHeight = r->LayoutSize().y;
    if (startWrapped) r->SetLayoutSize({wrappedWidth, tableHeight});
}

void TableUnwrapper::Show(float delay) {
    objectVisible = true;
    Resize(PanelMotions::Kind::Show, unWrappedWidth, kShowSeconds, engine::Ease::OutElastic, delay);
}

void TableUnwrapper::Hide(float delay) {
    objectVisible = false;
    Resize(PanelMotions::Kind::Hide, wrappedWidth, kHideSeconds, engine::Ease::InElastic, delay);
}

void TableUnwrapper::Resize(PanelMotions::Kind kind, float width, float duration,
                            engine::Ease easing, float delay) {
    engine::LayoutRect* rect = r;
    // With no rectangle only objectVisible changes.
    if (!rect) return;
    const int motion = motions_.Begin(kind);
    motions_.Add(motion, engine::Tweens::To(
                             *this, [rect] { return rect->LayoutSize(); },
                             [rect](engine::Vector2 s) { rect->SetLayoutSize(s); },
                             engine::Vector2{width, tableHeight}, duration)
                             .SetDelay(delay)
                             .SetEase(easing)
                             .SetTarget(RectTarget()));
}
