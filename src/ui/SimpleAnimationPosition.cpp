#include "ui/SimpleAnimationPosition.h"

#include "engine/TransformTweens.h"
#include "engine/Tweens.h"

void SimpleAnimationPosition::Awake() {
    SimpleAnimation::Awake();
    if (r) r->SetAnchoredPosition(hiddenPosition);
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
    engine::TweenManager* manager = engine::TweenManagerOf(*this);
    if (!rect || !manager) return;
    const bool show = kind == PanelMotions::Kind::Show;
    const int motion = motions_.Begin(kind);
    motions_.Add(motion,
                 engine::Tweens::To(
                     *manager, [rect] { return rect->anchoredPosition(); },
                     [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); }, to, duration)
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
