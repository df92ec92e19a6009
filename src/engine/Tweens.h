#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/TweenOwner.h"
#include "engine/TweenPath.h"

namespace engine {

// How a rotation tween turns to Euler angles.
enum class RotateMode {
    Fast,  // the shortest way to the end rotation, never more than half a turn
    Full,  // the Euler angles themselves are interpolated: 359 turns by 359 degrees, 720 twice
};

namespace detail {

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>;

// Made for float, int, Vector2, Vector3, Color and Quaternion.
template <class T>
Tween MakeValue(const TweenOwner& owner, std::function<T()> getter, std::function<void(T)> setter,
                const T* from, T end, float duration);

}  // namespace detail

// The constructor functions. Each takes the tween's owner first (see TweenOwner: a component,
// a scene object or a transform, whose destruction kills the tween; or a bare manager outside a
// scene); the tween runs in the owner's world's manager. Without a manager, or for an owner
// already destroyed, the tween does not run (a log line says so) and its handle is inert. A new
// tween runs from the manager's next Update, reads its start value through the getter once its
// delay is over, and sets the value through the setter on every update after that, the last time
// with exactly the end value (or exactly the start value, when the easing ends there: a curve back
// to 0, an even flash count, an even number of yoyo loops).
//
// A tween of a component's property is made with Tweens::On(component) as its owner, which also
// makes the component its target; every shortcut (DOLocalMove, DOColor, DOFade...) is written so.
namespace Tweens {

// The owner for a tween that drives a property of `part` (a component or a transform): it runs
// in the part's world, dies with the part (with its object, for a transform) and has the part as
// target, so that TweenManager::Kill(&part) stops it. A shortcut for a component reads
//
//     Tween DOColor(Sprite& sprite, Color to, float duration) {
//         Sprite* s = &sprite;
//         return Tweens::To(Tweens::On(sprite), [s] { return s->color; },
//                           [s](Color c) { s->color = c; }, to, duration);
//     }
template <class Part>
TweenOwner On(const Part& part) {
    return TweenOwner(part).WithTarget(&part);
}
// For a value that `holder` keeps (a material in its renderer): the value is the target, the
// holder the owner.
template <class Value, class Holder>
TweenOwner On(const Value& value, const Holder& holder) {
    return TweenOwner(holder).WithTarget(&value);
}

// The property's value type, from its getter.
template <class G>
using ValueOf = std::decay_t<std::invoke_result_t<G&>>;

// Tweens a property to `end` over `duration` seconds. The property type comes from the getter:
// float, int (interpolated as a real and rounded), Vector2, Vector3, Color or Quaternion (the
// shortest way). SetRelative makes `end` an offset from the start (a Quaternion is composed).
template <class G, class S>
Tween To(const TweenOwner& owner, G getter, S setter, ValueOf<G> end, float duration) {
    using T = ValueOf<G>;
    static_assert(detail::kTweenable<T>,
                  "tweenable types: float, int, Vector2, Vector3, Color, Quaternion");
    return detail::MakeValue<T>(owner, std::function<T()>(std::move(getter)),
                                std::function<void(T)>(std::move(setter)), nullptr, end, duration);
}

// From a given start value instead of the property's: no getter needed.
template <class T, class S>
Tween FromTo(const TweenOwner& owner, S setter, T from, T to, float duration) {
    static_assert(detail::kTweenable<T>,
                  "tweenable types: float, int, Vector2, Vector3, Color, Quaternion");
    return detail::MakeValue<T>(owner, nullptr, std::function<void(T)>(std::move(setter)), &from,
                                to, duration);
}

// Tweens only the alpha of a colour property. Every update reads the colour again and replaces
// its alpha, so a colour tween running at the same time keeps its red, green and blue.
Tween ToAlpha(const TweenOwner& owner, std::function<Color()> getter,
              std::function<void(Color)> setter, float alpha, float duration);

// Rotates a property to Euler angles in degrees (see Quaternion::Euler for the order).
// SetRelative turns by the angles about the rotation's own axes instead.
Tween Rotate(const TweenOwner& owner, std::function<Quaternion()> getter,
             std::function<void(Quaternion)> setter, Vector3 eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);

// Kicks a value out by `punch` and lets it swing back to its start, where it ends exactly.
// `vibrato`: swings per second (at least one swing in all); `elasticity` (0 to 1): how far each
// swing goes past the start, relative to the swing before it (0: it never passes the start).
// The swings shrink evenly towards the end. Eased Linear unless set otherwise.
Tween Punch(const TweenOwner& owner, std::function<Vector3()> getter,
            std::function<void(Vector3)> setter, Vector3 punch, float duration, int vibrato = 10,
            float elasticity = 1, bool snapping = false);
// The same on a rotation; `punchDegrees` are Euler angles about the rotation's own axes.
Tween PunchRotation(const TweenOwner& owner, std::function<Quaternion()> getter,
                    std::function<void(Quaternion)> setter, Vector3 punchDegrees, float duration,
                    int vibrato = 10, float elasticity = 1);

// Shakes a value around its start by random offsets of at most `strength` on each axis and ends
// exactly on the start. `vibrato`: shakes per second (at least one); `randomness` (0 to 180
// degrees): how far each shake's direction may stray from the opposite of the one before;
// `snapping` rounds the value to whole numbers; `fadeOut` shrinks the shakes towards the end.
// The offsets are drawn from engine::Random when the tween starts. Eased Linear unless set
// otherwise.
Tween Shake(const TweenOwner& owner, std::function<Vector3()> getter,
            std::function<void(Vector3)> setter, float duration, Vector3 strength, int vibrato = 10,
            float randomness = 90, bool snapping = false, bool fadeOut = true);
// The same on a rotation; `strength` in degrees about the rotation's own axes.
Tween ShakeRotation(const TweenOwner& owner, std::function<Quaternion()> getter,
                    std::function<void(Quaternion)> setter, float duration, Vector3 strength,
                    int vibrato = 10, float randomness = 90, bool fadeOut = true);

// Moves a position along a path from where it is when the tween starts through `waypoints`,
// ending exactly on the last. SetRelative makes the waypoints offsets from the start.
Tween Path(const TweenOwner& owner, std::function<Vector3()> getter,
           std::function<void(Vector3)> setter, std::vector<Vector3> waypoints, float duration,
           PathOptions options = {});

// Calls `fn` after `delay` seconds (a tween without a value: target, real time and kill apply).
Tween DelayedCall(const TweenOwner& owner, float delay, std::function<void()> fn);

// An empty sequence to fill with Append, Join, Insert and the rest. The tweens put in it keep
// their own owners: one whose owner goes is left out, and the sequence plays on without it.
Sequence NewSequence(const TweenOwner& owner);

}  // namespace Tweens

}  // namespace engine
