#pragma once

#include "engine/Math.h"
#include "ui/SimpleAnimation.h"

// Slides a layout rectangle between a hidden and a visible anchored position. Hidden after
// creation; moves only on request.
class SimpleAnimationPosition final
    : public engine::Cloneable<SimpleAnimationPosition, SimpleAnimation> {
  public:
    engine::Vector2 hiddenPosition;
    engine::Vector2 visiblePosition;

    // Runs onShowAnimation now and onShowAnimationEnd on arrival (likewise for Hide).
    void Show(float delay) override;
    void Hide(float delay) override;

  protected:
    void Awake() override;

  private:
    void Move(PanelMotions::Kind kind, engine::Vector2 to, float duration, float delay);
};
