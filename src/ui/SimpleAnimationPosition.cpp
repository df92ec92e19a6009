/*
 * Slides the rectangle between two positions by tween. Show and Hide record the state, run their
 * start hooks at once, even with a delay, and pass the destination to Move, which registers the
 * tween with motions_ so that a later motion can overtake it.
 */
#include "ui/SimpleAnimationPosition.h"

#include "engine/Tweens.h"

void SimpleAnimationPosition::Awake() {
    // The base step comes first because it fetches r.
    SimpleAnimation::Awake();
    if (r) r->SetLayoutPosition(hiddenPosition);
}

void SimpleAnimationPosition::Show(float delay) {
    objectVisible = true;
    onShowAnimation.Run();
    Move(PanelMotions::Kind::Show, visiblePosition, durationToShow, delay);
}

void SimpleAnimationPosition::Hide(float delay) {
    objectVisible = false;
    onHideAnimation.Run();
    Move(PanelMotions::Kind::Hide, hiddenPosition, durationToHide, delay);
}

void SimpleAnimationPosition::Move(PanelMotions::Kind kind, engine::Vector2 to, float duration,
                                   float delay) {
    engine::LayoutRect* rect = r;
    // Without a rectangle the start hooks have already run, but the end hooks never will.
    if (!rect) return;
    const bool show = kind == PanelMotions::Kind::Show;
    const int motion = motions_.Begin(kind);
    motions_.Add(motion,
                 engine::Tweens::To(
                     *this, [rect] { return rect->LayoutPosition(); },
                     [rect](engine::Vector2 p) { rect->SetLayoutPosition(p); }, to, duration)
                     .SetDelay(delay)
                     .SetEase(ease)
                     .SetTarget(RectTarget())
                     .OnComplete([this, show] {
                         if (show) {
                             onShowAnimationEnd.Run();
                         } else {
                             onHideAnimationEnd.Run();
                         }
                     }));
}
