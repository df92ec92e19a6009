#pragma once

#include "ui/SimpleAnimation.h"

// Unfolds a layout rectangle sideways: its width springs from `wrappedWidth` to
// `unWrappedWidth` (0.6 s, OutElastic) and snaps back (0.3 s, InElastic); the height stays as
// it was at creation. Ignores the inherited durations, easing and hooks.
class TableUnwrapper final : public engine::Cloneable<TableUnwrapper, SimpleAnimation> {
  public:
    static constexpr float kShowSeconds = 0.6f;
    static constexpr float kHideSeconds = 0.3f;

    float wrappedWidth = 25;
    float unWrappedWidth = 100;
    bool startWrapped = true;
    // Taken from the rectangle at creation.
    float tableHeight = 0;

    void Show(float delay) override;
    void Hide(float delay) override;

  protected:
    void Awake() override;

  private:
    void Resize(PanelMotions::Kind kind, float width, float duration, engine::Ease easing,
                float delay);
};
