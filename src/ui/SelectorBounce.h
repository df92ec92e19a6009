#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Transform.h"

// Pulses a selector while its object is on: the selector's scale runs to 1 over 2 s shaped by
// `bounceCurve`, again and again from the scale it had when the pulse began. Switched off, the
// selector's tweens stop where they are and it rests at scale 0.85.
class SelectorBounce final : public engine::Cloneable<SelectorBounce> {
  public:
    static constexpr float kPulseSeconds = 2;
    static constexpr float kRestScale = 0.85f;

    engine::Transform* selector = nullptr;
    engine::AnimationCurve bounceCurve;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapLinks(const engine::CloneMap& map) override;
};
