#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Input;
}

// Where a keyboard focus goes among points on the screen (the free tiles of the board, the open
// buttons of the level map). Screen points have y growing upwards.
enum class FocusDirection { Left, Right, Up, Down };

// The point an arrow key moves the focus to from `from`: of the points that lie that way, the
// one nearest along the direction, with a sideways step weighing twice a step along it. Points
// within a quarter turn of the direction are preferred; only when there are none does any
// point ahead count, so a key always finds the next row even far to the side. Nothing when no
// point lies that way. Ties go to the earlier point.
std::optional<std::size_t> NextInDirection(const std::vector<engine::Vector2>& points,
                                           engine::Vector2 from, FocusDirection direction);

// The point nearest to `from` (the earlier one of equals); nothing for no points.
std::optional<std::size_t> NearestPoint(const std::vector<engine::Vector2>& points,
                                        engine::Vector2 from);

// The arrow key pressed this frame, as a direction (the last of several in Left, Right, Up, Down
// order).
std::optional<FocusDirection> ArrowPressed(const engine::Input& input);
