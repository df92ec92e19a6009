#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "ui/PanelMotions.h"

// Unfolds a table of a sprite scene: the sliced table sprite widens, its left and right ends
// move apart with it and the content grows in sideways. Every table unfolds 3 s after its
// scene starts. Sprite sizes are in pixels; local offsets are pixels / 200.
class TableUnwrapperSprite final : public engine::Cloneable<TableUnwrapperSprite> {
  public:
    static constexpr float kStartDelay = 3;
    // The unfolded table's sprite height, whatever `height` says.
    static constexpr float kUnwrappedHeight = 90;
    static constexpr float kPixelsPerUnit = 200;

    engine::SlicedSprite* sprTable = nullptr;
    engine::Transform* tableContent = nullptr;
    engine::Transform* leftPart = nullptr;
    engine::Transform* rightPart = nullptr;
    bool startWrapped = true;
    float wrappedSize = 25;     // pixels
    float unwrappedSize = 100;  // pixels
    float height = 90;          // pixels
    float duration = 0.6f;      // seconds

    // After `delay` seconds, over `duration`, easing OutElastic. The content's x scale drops to
    // 0 at once and grows back to 1.
    void Show(float delay);
    // The tables have no fold-up motion: passes "Not implemented!" to Log::Error; nothing moves.
    void Hide(float delay);

  protected:
    void Start() override;
    void OnDestroy() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    PanelMotions motions_;
};
