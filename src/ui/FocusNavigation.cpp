/*
 * Picks the next focus target for arrow keys from a list of points, without keeping any state.
 * ArrowPressed turns the input into a direction, NextInDirection finds the best point that way,
 * and NearestPoint finds the closest one whatever the direction. Results are indices into the
 * caller's list, or empty when nothing qualifies.
 */
#include "ui/FocusNavigation.h"

#include <cmath>

#include "engine/Input.h"

using engine::Vector2;

namespace {

Vector2 Unit(FocusDirection direction) {
    switch (direction) {
        case FocusDirection::Left:
            return {-1, 0};
        case FocusDirection::Right:
            return {1, 0};
        case FocusDirection::Up:
            return {0, 1};
        case FocusDirection::Down:
            break;
    }
    return {0, -1};
}

// Less than this far ahead is beside, not ahead: tiles of one column on different layers sit a
// few pixels apart.
constexpr float kAheadPixels = 2;
// One pixel sideways costs as much as two pixels ahead.
constexpr float kSidewaysWeight = 2;

}  // namespace

std::optional<std::size_t> NextInDirection(const std::vector<Vector2>& points, Vector2 from,
                                           FocusDirection direction) {
    const Vector2 d = Unit(direction);
    std::optional<std::size_t> best;
    float bestScore = 0;
    bool bestInCone = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 v = points[i] - from;
        const float along = v.x * d.x + v.y * d.y;
        // This also skips the starting point itself, whose distance ahead is 0, so the list may
        // contain it.
        if (along < kAheadPixels) continue;
        const float sideways = std::fabs(v.x * d.y - v.y * d.x);
        // The cone reaches 45 degrees to either side of the direction.
        const bool inCone = sideways <= along;
        const float score = along + kSidewaysWeight * sideways;
        // A point in the cone beats one outside it whatever the scores. Going right from the
        // origin, (10, 8) scores 26 and (5, 6) scores 17, yet (10, 8) wins because the other lies
        // outside. On equal terms the earlier index stays.
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = i;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    return best;
}

std::optional<std::size_t> NearestPoint(const std::vector<Vector2>& points, Vector2 from) {
    std::optional<std::size_t> best;
    float bestDistance = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float distance = Vector2::Distance(points[i], from);
        // Equal distances keep the earlier index; an empty list gives an empty result.
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<FocusDirection> ArrowPressed(const engine::Input& input) {
    using engine::KeyCode;
    std::optional<FocusDirection> direction;
    // The last match wins: Left and Up pressed in the same frame give Up.
    if (input.GetKeyDown(KeyCode::LeftArrow)) direction = FocusDirection::Left;
    if (input.GetKeyDown(KeyCode::RightArrow)) direction = FocusDirection::Right;
    if (input.GetKeyDown(KeyCode::UpArrow)) direction = FocusDirection::Up;
    if (input.GetKeyDown(KeyCode::DownArrow)) direction = FocusDirection::Down;
    return direction;
}
