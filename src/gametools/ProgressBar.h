#pragma once

#include "engine/Component.h"

namespace engine {
class RectTransform;
}

// A fill bar of a canvas-style interface: the fill rectangle's upper anchor follows the share
// shown. A tweened change asked for while another runs is dropped, not queued.
class ProgressBar final : public engine::Cloneable<ProgressBar> {
  public:
    // The fill's rectangle; the own object's when not set.
    engine::RectTransform* tr = nullptr;
    bool startAt0 = true;
    bool IS_CHANGING = false;

    void SetProgress(float percent);
    // `maxValue` must be above 0.
    void SetProgress(float currentValue, float maxValue);
    void SetProgressTween(float percent, float time);
    void SetProgressTween(float currentValue, float maxValue, float time);

  protected:
    void Awake() override;
    void Start() override;
    void RemapLinks(const engine::CloneMap& map) override;
};
