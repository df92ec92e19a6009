#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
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
Tween MakeValue(TweenManager* manager, std::function<T()> getter, std::function<void(T)> setter,
                const T* from, T end, float duration);

}  // namespace detail

// The constructor functions. Every tween is made with an explicit manager or, in the overloads
// without one, with TweenManager::Current() (the world being stepped); without any manager the
// tween does not run (a log line says so) and its handle is inert. A new tween runs from the
// manager's next Update, reads its start value through the getter once its delay is over, and
// sets the value through the setter on every update after that, the last time with exactly the
// end value (or exactly the start value, when the easing ends there: a curve back to 0, an even
// flash count, an even number of yoyo loops).
//
// Shortcuts for a component (transforms: TransformTweens.h) are free functions that build one of
// these with a getter and setter on the component, in the component's world's manager
// (TweenManagerOf), with the component as target, so that TweenManager::Kill(&component) stops
// them and destroying the object kills them. See TransformTweens.h for the pattern.
namespace Tweens {

// The property's value type, from its getter.
template <class G>
using ValueOf = std::decay_t<std::invoke_result_t<G&>>;

// Tweens a property to `end` over `duration` seconds. The property type comes from the getter:
// float, int (interpolated as a real and rounded), Vector2, Vector3, Color or Quaternion (the
// shortest way). SetRelative makes `end` an offset from the start (a Quaternion is composed).
template <class G, class S>
Tween To(TweenManager& manager, G getter, S setter, ValueOf<G> end, float duration) {
    using T = ValueOf<G>;
    static_assert(detail::kTweenable<T>,
                  "tweenable types: float, int, Vector2, Vector3, Color, Quaternion");
    return detail::MakeValue<T>(&manager, std::function<T()>(std::move(getter)),
                                std::function<void(T)>(std::move(setter)), nullptr, end, duration);
}

template <class G, class S>
Tween To(G getter, S setter, ValueOf<G> end, float duration) {
    using T = ValueOf<G>;
    static_assert(detail::kTweenable<T>,
                  "tweenable types: float, int, Vector2, Vector3, Color, Quaternion");
    return detail::MakeValue<T>(TweenManager::Current(), std::function<T()>(std::move(getter)),
                                std::function<void(T)>(std::move(setter)), nullptr, end, duration);
}

// From a given start value instead of the property's: no getter needed.
template <class T, class S>
Tween FromTo(TweenManager& manager, S setter, T from, T to, float duration) {
    static_assert(detail::kTweenable<T>,
                  "tweenable types: float, int, Vector2, Vector3, Color, Quaternion");
    return detail::MakeValue<T>(&manager, nullptr, std::function<void(T)>(std::move(setter)), &from,
                                to, duration);
}

template <class T, class S>
Tween FromTo(S setter, T from, T to, float duration) {
    static_assert(detail::kTweenable<T>,
                  "tweenable types: float, int, Vector2, Vector3, Color, Quaternion");
    return detail::MakeValue<T>(TweenManager::Current(), nullptr,
                                std::function<void(T)>(std::move(setter)), &from, to, duration);
}

// Tweens only the alpha of a colour property. Every update reads the colour again and replaces
// its alpha, so a colour tween running at the same time keeps its red, green and blue.
Tween ToAlpha(TweenManager& manager, std::function<Color()> getter,
              std::function<void(Color)> setter, float alpha, float duration);
Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
              float duration);

// Rotates a property to Euler angles in degrees (see Quaternion::Euler for the order).
// SetRelative turns by the angles about the rotation's own axes instead.
Tween Rotate(TweenManager& manager, std::function<Quaternion()> getter,
             std::function<void(Quaternion)> setter, Vector3 eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween Rotate(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
             Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);

// Kicks a value out by `punch` and lets it swing back to its start, where it ends exactly.
// `vibrato`: swings per second (at least one swing in all); `elasticity` (0 to 1): how far each
// swing goes past the start, relative to the swing before it (0: it never passes the start).
// The swings shrink evenly towards the end. Eased Linear unless set otherwise.
Tween Punch(TweenManager& manager, std::function<Vector3()> getter,
            std::function<void(Vector3)> setter, Vector3 punch, float duration, int vibrato = 10,
            float elasticity = 1, bool snapping = false);
Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
            float duration, int vibrato = 10, float elasticity = 1, bool snapping = false);
// The same on a rotation; `punchDegrees` are Euler angles about the rotation's own axes.
Tween PunchRotation(TweenManager& manager, std::function<Quaternion()> getter,
                    std::function<void(Quaternion)> setter, Vector3 punchDegrees, float duration,
                    int vibrato = 10, float elasticity = 1);
Tween PunchRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Vector3 punchDegrees, float duration, int vibrato = 10, float elasticity = 1);

// Shakes a value around its start by random offsets of at most `strength` on each axis and ends
// exactly on the start. `vibrato`: shakes per second (at least one); `randomness` (0 to 180
// degrees): how far each shake's direction may stray from the opposite of the one before;
// `snapping` rounds the value to whole numbers; `fadeOut` shrinks the shakes towards the end.
// The offsets are drawn from engine::Random when the tween starts. Eased Linear unless set
// otherwise.
Tween Shake(TweenManager& manager, std::function<Vector3()> getter,
            std::function<void(Vector3)> setter, float duration, Vector3 strength, int vibrato = 10,
            float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
            Vector3 strength, int vibrato = 10, float randomness = 90, bool snapping = false,
            bool fadeOut = true);
// The same on a rotation; `strength` in degrees about the rotation's own axes.
Tween ShakeRotation(TweenManager& manager, std::function<Quaternion()> getter,
                    std::function<void(Quaternion)> setter, float duration, Vector3 strength,
                    int vibrato = 10, float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// Moves a position along a path from where it is when the tween starts through `waypoints`,
// ending exactly on the last. SetRelative makes the waypoints offsets from the start.
Tween Path(TweenManager& manager, std::function<Vector3()> getter,
           std::function<void(Vector3)> setter, std::vector<Vector3> waypoints, float duration,
           PathOptions options = {});
Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
           std::vector<Vector3> waypoints, float duration, PathOptions options = {});

// Calls `fn` after `delay` seconds (a tween without a value: target, real time and kill apply).
Tween DelayedCall(TweenManager& manager, float delay, std::function<void()> fn);
Tween DelayedCall(float delay, std::function<void()> fn);

// An empty sequence to fill with Append, Join, Insert and the rest.
Sequence NewSequence(TweenManager& manager);
Sequence NewSequence();

}  // namespace Tweens

}  // namespace engine
