#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

// A picture drawn at its object's place: frame `spriteId` of the sprite collection
// `collection`, tinted by `color`, whose alpha is the opacity. Renderers draw it; game code only
// chooses what is shown and how.
class Sprite : public Cloneable<Sprite> {
  public:
    std::string collection;
    int spriteId = 0;
    Color color = Color::white();
};

// A sprite drawn as a nine-slice panel: the corners keep their size while the edges and the
// middle stretch to `dimensions` (in the collection's pixels).
class SlicedSprite final : public Cloneable<SlicedSprite, Sprite> {
  public:
    Vector2 dimensions{100, 100};
};

// Sprite tweens: the sprite is the target, so TweenManager::Kill(&sprite) stops them and
// destroying its object kills them.
Tween DOColor(Sprite& sprite, Color to, float duration);
// Only the alpha; a colour tween running at the same time keeps its red, green and blue.
Tween DOFade(Sprite& sprite, float alpha, float duration);

}  // namespace engine
