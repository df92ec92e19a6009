/*
 * Draws a tinted sprite frame over a layout rectangle and creates tweens for the image's colour,
 * alpha and fill. The tween functions change only the public fields; Draw reads those afresh on
 * each call, so nothing has to be marked as changed.
 */
#include "engine/UIImage.h"

#include "engine/NineSlice.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/SpriteCollections.h"
#include "engine/Tweens.h"

namespace engine {

Rect UIImage::rect() const {
    if (const auto* r = GetComponent<RectTransform>()) return r->rect();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

void UIImage::Draw(RenderContext& context) const {
    const Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    const float fill = Clamp01(fillAmount);
    // Skips invisible images before the frame lookup and before an item is begun.
    if (c.a <= 0 || fill <= 0) return;
    const SpriteFrame* frame = context.collections().Frame(collection, spriteId);
    if (frame == nullptr) return;
    const Transform* t = transform();
    const Rect r = rect();
    context.BeginItem(context.DepthOf(t->position()), sortingOrder);
    if (type == ImageType::Sliced && frame->HasBorders()) {
        DrawNineSlice(context, *frame, t->localToWorldMatrix(), r, frame->borderLeft * borderScale,
                      frame->borderBottom * borderScale, frame->borderRight * borderScale,
                      frame->borderTop * borderScale, ToColor32(c), fill);
    } else {
        // Rectangle and texture range shrink together, so the picture is cropped, not squeezed: at
        // fill 0.25 a rectangle from -100 to 100 is drawn from -100 to -50 with the left quarter
        // of the frame.
        context.PushFrameRect(*frame, t->localToWorldMatrix(), {r.x, r.y, r.width * fill, r.height},
                              {0, 0, fill, 1}, ToColor32(c));
    }
}

Tween DOColor(UIImage& image, Color to, float duration) {
    UIImage* i = &image;
    return Tweens::To(
        Tweens::On(image), [i] { return i->color; }, [i](Color c) { i->color = c; }, to, duration);
}

Tween DOFade(UIImage& image, float alpha, float duration) {
    UIImage* i = &image;
    return Tweens::ToAlpha(
        Tweens::On(image), [i] { return i->color; }, [i](Color c) { i->color = c; }, alpha,
        duration);
}

// The value is stored unclamped; Draw limits it to 0 to 1.
Tween DOFillAmount(UIImage& image, float to, float duration) {
    UIImage* i = &image;
    return Tweens::To(
        Tweens::On(image), [i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, to,
        duration);
}

}  // namespace engine
