/*
 * Builds keyframe curves and samples them. The constructors sort keys_ by time and AddKey inserts
 * in place, because Evaluate finds its segment by binary search and needs that order. Tangents are
 * settled when a key is made, so adding a key later leaves its neighbours' slopes as they were.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

AnimationCurve::AnimationCurve(const std::vector<Vector2>& points) {
    keys_.reserve(points.size());
    for (const Vector2& p : points)
        keys_.push_back({p.x, p.y, 0, 0});
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
    const std::size_t n = keys_.size();
    auto slope = [this](std::size_t a, std::size_t b) {
        const float dt = keys_[b].time - keys_[a].time;
        // Two points at the same time get slope 0 instead of a division by zero.
        return dt > 0 ? (keys_[b].value - keys_[a].value) / dt : 0.0f;
    };
    for (std::size_t i = 0; i < n && n > 1; ++i) {
        float m = 0;
        if (i == 0) {
            m = slope(0, 1);
        } else if (i + 1 == n) {
            m = slope(n - 2, n - 1);
        } else {
            // Points (0,0), (1,1), (2,0) give the middle key slope 0, level at its peak, and the
            // ends 1 and -1.
            m = slope(i - 1, i + 1);
        }
        keys_[i].inTangent = m;
        keys_[i].outTangent = m;
    }
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    const float dt = time1 - time0;
    const float m = dt != 0 ? (value1 - value0) / dt : 0.0f;
    return AnimationCurve(std::vector<Keyframe>{{time0, value0, 0, m}, {time1, value1, m, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
    return AnimationCurve(std::vector<Keyframe>{{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Written as a negation so that a NaN time also ends here and never reaches the search.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // First key strictly after `time`; the segment runs from the key before it.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0, 0, 0}, EarlierKey);
    // The two checks above put time strictly inside the keys, so next is neither begin nor end.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (!(dt > 0)) return k1.value;
    // Must come before the sum below, where an infinite tangent times a zero weight would give
    // NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // dt turns slopes per unit of time into slopes per segment. With flat tangents from 0 to 1, s
    // = 0.25 gives 0.15625 and s = 0.5 gives 0.5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
