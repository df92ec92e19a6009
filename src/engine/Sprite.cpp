#include "engine/Sprite.h"

#include "engine/TransformTweens.h"
#include "engine/Tweens.h"

namespace engine {

Tween DOColor(Sprite& sprite, Color to, float duration) {
    TweenManager* manager = TweenManagerOf(sprite);
    if (!manager) return Tween();
    Sprite* s = &sprite;
    return Tweens::To(
               *manager, [s] { return s->color; }, [s](Color c) { s->color = c; }, to, duration)
        .SetTarget(s);
}

Tween DOFade(Sprite& sprite, float alpha, float duration) {
    TweenManager* manager = TweenManagerOf(sprite);
    if (!manager) return Tween();
    Sprite* s = &sprite;
    return Tweens::ToAlpha(
               *manager, [s] { return s->color; }, [s](Color c) { s->color = c; }, alpha, duration)
        .SetTarget(s);
}

}  // namespace engine
