/*
 * Draws a sprite's current frame into the render context and starts the tweens that change its
 * colour or dimensions. Both Draw methods look the frame up by collection and number on every
 * call, so a changed number shows at the next draw. The tweens write straight into the fields that
 * Draw reads.
 */
#include "engine/Sprite.h"

#include "engine/NineSlice.h"
#include "engine/RenderContext.h"
#include "engine/SpriteCollections.h"
#include "engine/Tweens.h"

namespace engine {

const SpriteFrame* Sprite::FrameIn(RenderContext& context) const {
    return context.collections().Frame(collection, spriteId);
}

void Sprite::Draw(RenderContext& context) const {
    if (color.a <= 0) return;
    const SpriteFrame* frame = FrameIn(context);
    if (frame == nullptr) return;
    const Transform* t = transform();
    // The returns above come first, so a transparent sprite or a missing frame opens no item.
    context.BeginItem(context.DepthOf(t->position()), sortingOrder);
    const Vector2 size = frame->WorldSize();
    // Puts the pivot on the local origin: 200 by 100 pixels at 100 per unit, pivot (0.5, 0.5),
    // gives a corner at (-1, -0.5) and a size of 2 by 1.
    const Rect local{-frame->pivot.x * size.x, -frame->pivot.y * size.y, size.x, size.y};
    context.PushFrameRect(*frame, t->localToWorldMatrix(), local, {0, 0, 1, 1}, ToColor32(color),
                          BlendMode::Alpha, flipX, flipY);
}

void SlicedSprite::Draw(RenderContext& context) const {
    if (color.a <= 0) return;
    const SpriteFrame* frame = FrameIn(context);
    // The scale is a divisor below, so it must be positive.
    if (frame == nullptr || frame->pixelsPerUnit <= 0) return;
    const Transform* t = transform();
    context.BeginItem(context.DepthOf(t->position()), sortingOrder);
    const float ppu = frame->pixelsPerUnit;
    const Vector2 size = dimensions / ppu;
    const Rect local{-frame->pivot.x * size.x, -frame->pivot.y * size.y, size.x, size.y};
    DrawNineSlice(context, *frame, t->localToWorldMatrix(), local, frame->borderLeft / ppu,
                  frame->borderBottom / ppu, frame->borderRight / ppu, frame->borderTop / ppu,
                  ToColor32(color), 1, fillCenter);
}

Tween DOColor(Sprite& sprite, Color to, float duration) {
    // The lambdas hold this bare pointer, so they may run only while the sprite lives.
    Sprite* s = &sprite;
    return Tweens::To(
        Tweens::On(sprite), [s] { return s->color; }, [s](Color c) { s->color = c; }, to, duration);
}

Tween DOFade(Sprite& sprite, float alpha, float duration) {
    Sprite* s = &sprite;
    return Tweens::ToAlpha(
        Tweens::On(sprite), [s] { return s->color; }, [s](Color c) { s->color = c; }, alpha,
        duration);
}

Tween DODimensions(SlicedSprite& sprite, Vector2 to, float duration) {
    SlicedSprite* s = &sprite;
    return Tweens::To(
        Tweens::On(sprite), [s] { return s->dimensions; }, [s](Vector2 d) { s->dimensions = d; },
        to, duration);
}

}  // namespace engine
