#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Tween.h"

namespace engine {

struct SpriteFrame;

// A picture drawn at its object's place: frame `spriteId` of the sprite collection
// `collection`, tinted by `color`, whose alpha is the opacity. Renderers draw it; game code only
// chooses what is shown and how. Its size in the world is the frame's pixel size divided by the
// frame's pixels per unit, times the object's scale; the frame's pivot sits on the object's
// position. Seen from behind it still shows (mirrored).
class Sprite : public Cloneable<Sprite, Renderer> {
  public:
    std::string collection;
    int spriteId = 0;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // Shows another frame of the same collection.
    void SetSprite(int id) { spriteId = id; }
    void SetSprite(std::string collectionName, int id) {
        collection = std::move(collectionName);
        spriteId = id;
    }

    void Draw(RenderContext& context) const override;

  protected:
    // The frame shown, or nullptr (logged by the registry) when it is missing.
    const SpriteFrame* FrameIn(RenderContext& context) const;
};

// A sprite drawn as a nine-slice panel: the corners keep their size while the edges and the
// middle stretch to `dimensions` (in the collection's pixels). Dimensions smaller than the two
// borders together shrink the borders in proportion, so a bar can be drawn down to nothing.
class SlicedSprite final : public Cloneable<SlicedSprite, Sprite> {
  public:
    Vector2 dimensions{100, 100};
    // Off: only the borders are drawn (a frame, or a shadow whose middle lies under its tile,
    // which saves drawing the pixels nobody sees).
    bool fillCenter = true;

    void Draw(RenderContext& context) const override;
};

// Sprite tweens: the sprite is the target, so TweenManager::Kill(&sprite) stops them and
// destroying its object kills them.
Tween DOColor(Sprite& sprite, Color to, float duration);
// Only the alpha; a colour tween running at the same time keeps its red, green and blue.
Tween DOFade(Sprite& sprite, float alpha, float duration);
// The size of a sliced sprite, in the collection's pixels.
Tween DODimensions(SlicedSprite& sprite, Vector2 to, float duration);

}  // namespace engine
