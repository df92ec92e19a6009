#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Tween.h"

namespace engine {

enum class ImageType {
    Simple,  // the frame stretched over the rectangle
    Sliced,  // nine-slice: the frame's borders keep their size
};

// A picture on a layout rectangle (the canvas-style image): frame `spriteId` of `collection`
// over the object's RectTransform rectangle (or `size` around the centre without one), tinted by
// `color` times `tint` (the tint is the state colour a Button sets). fillAmount (0..1) shows only
// the left part of the picture, for bars that fill horizontally. (engine::Image is the pixel
// picture; this is the component.)
class UIImage final : public Cloneable<UIImage, Renderer> {
  public:
    std::string collection;
    int spriteId = 0;
    Color color = Color::white();
    Color tint = Color::white();
    ImageType type = ImageType::Simple;
    float fillAmount = 1;
    // Sliced borders are the frame's pixels times this, in local units.
    float borderScale = 1;
    Vector2 size{100, 100};

    void SetSprite(int id) { spriteId = id; }
    Rect rect() const;

    void Draw(RenderContext& context) const override;
};

// Image tweens; they die with the image and have it as target.
Tween DOColor(UIImage& image, Color to, float duration);
Tween DOFade(UIImage& image, float alpha, float duration);
Tween DOFillAmount(UIImage& image, float to, float duration);

}  // namespace engine
