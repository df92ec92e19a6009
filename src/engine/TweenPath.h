#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PathType {
    Linear,      // straight lines between the points
    CatmullRom,  // a smooth curve through every point
};

struct PathOptions {
    PathType type = PathType::CatmullRom;
    // Points sampled on each segment between two waypoints (at least 1).
    int resolution = 10;
    // True: the tween moves at constant speed, by arc length over the sampled points. False:
    // every segment takes the same time whatever its length.
    bool constantSpeed = true;
};

// A path through points in 3D, sampled for arc-length lookups. It passes through every point and
// reaches the last one exactly at t = 1.
class TweenPath {
  public:
    TweenPath() = default;
    TweenPath(std::vector<Vector3> points, PathType type = PathType::CatmullRom,
              int resolution = 10);

    // Position at t in [0, 1] (clamped). By arc length over the samples when `constantSpeed`,
    // otherwise by equal time per segment on the exact curve.
    Vector3 Evaluate(float t, bool constantSpeed = true) const;

    // Length of the sampled polyline.
    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    const std::vector<Vector3>& Points() const { return points_; }
    // Every sample in order; the waypoints are among them.
    const std::vector<Vector3>& Samples() const { return samples_; }

    // Uniform Catmull-Rom between p1 (u = 0) and p2 (u = 1).
    static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u);

  private:
    Vector3 Segment(std::size_t segment, float u) const;

    std::vector<Vector3> points_;
    PathType type_ = PathType::CatmullRom;
    int resolution_ = 10;
    std::vector<Vector3> samples_;
    std::vector<float> lengths_;  // arc length from the start to each sample
};

}  // namespace engine
