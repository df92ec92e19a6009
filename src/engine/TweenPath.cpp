/*
 * Turns waypoints into a position for a progress value. The constructor samples each segment once
 * and sums the distances between samples. Evaluate then either searches those running lengths, for
 * constant speed, or calls Segment directly, for equal time per segment. Samples and lengths match
 * index for index, which the search relies on.
 */
#include "engine/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type), resolution_(std::max(1, resolution)) {
    if (points_.empty()) return;
    const std::size_t segments = points_.size() - 1;
    const int perSegment = type_ == PathType::Linear ? 1 : resolution_;
    // Three points at resolution 10 give 2 * 10 + 1 = 21 samples; a single point gives just
    // itself, with length 0.
    samples_.reserve(segments * static_cast<std::size_t>(perSegment) + 1);
    samples_.push_back(points_.front());
    for (std::size_t s = 0; s < segments; ++s) {
        for (int i = 1; i <= perSegment; ++i) {
            // The last sample of a segment is its waypoint itself, not a computed copy.
            samples_.push_back(i == perSegment ? points_[s + 1]
                                               : Segment(s, static_cast<float>(i) /
                                                                static_cast<float>(perSegment)));
        }
    }
    lengths_.reserve(samples_.size());
    float total = 0;
    lengths_.push_back(0);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        total += Vector3::Distance(samples_[i - 1], samples_[i]);
        lengths_.push_back(total);
    }
}

Vector3 TweenPath::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 TweenPath::Segment(std::size_t segment, float u) const {
    const Vector3 p1 = points_[segment];
    const Vector3 p2 = points_[segment + 1];
    if (u <= 0) return p1;
    if (u >= 1) return p2;
    if (type_ == PathType::Linear) return Vector3::Lerp(p1, p2, u);
    // Beyond the ends the control points are mirrored, so the curve leaves the first point
    // towards the second and arrives at the last from the one before it.
    const Vector3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
    const Vector3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2 * 2.0f - p1;
    return CatmullRom(p0, p1, p2, p3, u);
}

Vector3 TweenPath::Evaluate(float t, bool constantSpeed) const {
    if (points_.empty()) return {};
    // Written as a negation so that NaN also ends here instead of reaching the index cast below.
    if (!(t > 0)) return points_.front();
    if (t >= 1 || points_.size() == 1) return points_.back();

    if (!constantSpeed || Length() <= 0) {
        const std::size_t segments = points_.size() - 1;
        const float x = t * static_cast<float>(segments);
        // With 4 points, t = 0.5 gives x = 1.5: halfway along segment 1. The min keeps a t just
        // under 1, whose product may round up to the segment count, in the last segment.
        const std::size_t s = std::min(segments - 1, static_cast<std::size_t>(x));
        return Segment(s, x - static_cast<float>(s));
    }
    const float target = t * Length();
    // Finds the first sample at or beyond the target length. With lengths 0, 2, 6 and t = 0.5 the
    // target is 3, so i = 2 and the result lies (3 - 2) / 4 = 0.25 of the way from sample 1 to
    // sample 2.
    const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
    const std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
    if (i == 0) return samples_.front();
    if (i >= samples_.size()) return samples_.back();
    if (lengths_[i] <= target) return samples_[i];
    const float span = lengths_[i] - lengths_[i - 1];
    if (!(span > 0)) return samples_[i];
    return Vector3::Lerp(samples_[i - 1], samples_[i], (target - lengths_[i - 1]) / span);
}

}  // namespace engine
