#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

// One key of a curve: its time and value and the slopes (value per unit of time) on either side.
// An infinite tangent makes the segment on that side a step: the value holds until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A keyframed curve, evaluated by cubic Hermite interpolation between its keys and held at the
// first and last values outside them. Scenes use curves as custom easings: the tween's
// normalised time (0 to 1) goes in, its progress comes out, which need not end at 1 (a curve
// that returns to 0 brings the value back to its start).
class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Points (time, value) joined smoothly: each inner key's tangent is the slope between its two
    // neighbours, each end key takes the slope towards its one neighbour (so two points make a
    // straight line).
    explicit AnimationCurve(const std::vector<Vector2>& points);

    // A straight line between two keys.
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    // Flat at both keys: slow start and slow end.
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);

    float Evaluate(float time) const;

    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
