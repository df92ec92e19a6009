/*
 * Builds the engine's tweens: value changes, rotations, punches, shakes, paths, bare timers and
 * empty sequences. A creating function fills a core object with its getter, setter and settings,
 * then registers it under an owner. The core's Begin later reads the start through the getter and
 * works out whatever needs it, and Render turns elapsed time into an eased fraction and hands the
 * resulting value to the setter. Settings used by Begin, such as relative, therefore count as they
 * stand at that moment, not at creation.
 */
#include "engine/Tweens.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Random.h"
#include "engine/SequenceCore.h"
#include "engine/TweenCore.h"

namespace engine {

namespace detail {

namespace {

// A rotation as an angle (degrees) about a unit axis, the shortest way between two rotations.
struct Arc {
    Vector3 axis{0, 1, 0};
    float degrees = 0;
};

// Finds the turn d in the frame of `from`, so that from * d gives `to`; callers must multiply it
// on the right. Both inputs are normalized first, because the angle is read from w.
Arc ShortestArc(Quaternion from, Quaternion to) {
    Quaternion d =
        Quaternion::Normalize(Quaternion::Normalize(from).Inverse() * Quaternion::Normalize(to));
    // A quaternion and its negative are the same rotation, but w >= 0 picks the shorter turn. With
    // w = -0.5 the angle would be 240 degrees; negated, it is 120 about the opposite axis.
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    Arc arc;
    // Rounding can push w just past 1, where acos returns NaN.
    const float w = std::clamp(d.w, -1.0f, 1.0f);
    arc.degrees = 2.0f * std::acos(w) * kRad2Deg;
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // For almost no turn the division would blow up rounding noise, so the default axis stays;
    // with an angle near zero its direction hardly matters.
    if (s > 1e-6f) arc.axis = Vector3{d.x / s, d.y / s, d.z / s};
    return arc;
}

float Blend(float a, float b, float e) {
    return a + (b - a) * e;
}
Vector2 Blend(Vector2 a, Vector2 b, float e) {
    return a + (b - a) * e;
}
Vector3 Blend(Vector3 a, Vector3 b, float e) {
    return a + (b - a) * e;
}
Color Blend(Color a, Color b, float e) {
    return a + (b - a) * e;
}
int Blend(int a, int b, float e) {
    // Works in double, so large ints keep their precision and b - a cannot overflow as an int.
    // From 0 to 10 at e = 0.25 gives 2.5, which lround takes to 3, halves going away from zero.
    return static_cast<int>(std::lround(static_cast<double>(a) +
                                        (static_cast<double>(b) - a) * static_cast<double>(e)));
}

template <class T>
T Offset(T start, T by) {
    if constexpr (std::is_same_v<T, Quaternion>) {
        // Multiplying on the right turns about the start's own axes, not the world's.
        return start * by;
    } else {
        return start + by;
    }
}

template <class T>
class ValueCore final : public TweenCore {
  public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    // When set, the getter is not consulted for the start.
    std::optional<T> from;
    T value{};

    // Dropping the closures frees what they captured. Render tests the setter first, so it does
    // nothing from then on.
    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

  protected:
    void Begin() override {
        start_ = from ? *from : (getter ? getter() : T{});
        end_ = relative ? Offset(start_, value) : value;
        // Must follow both assignments above, as the arc is measured between the final start and
        // end.
        if constexpr (std::is_same_v<T, Quaternion>) arc_ = ShortestArc(start_, end_);
    }

    void Render(double local, bool atEnd) override {
        if (!setter) return;
        const float e = EaseAt(PassTime(local, atEnd));
        // The two ends pass the stored values on unchanged, so a finished tween shows no rounding
        // error from the blend. An e beyond 0 to 1 falls through to the blend and extrapolates.
        if (e == 0.0f) {
            setter(start_);
        } else if (e == 1.0f) {
            setter(end_);
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            setter(start_ * Quaternion::AngleAxis(arc_.degrees * e, arc_.axis));
        } else {
            setter(Blend(start_, end_, e));
        }
    }

  private:
    T start_{};
    T end_{};
    Arc arc_;
};

class RotateCore final : public TweenCore {
  public:
    std::function<Quaternion()> getter;
    std::function<void(Quaternion)> setter;
    Vector3 euler;
    RotateMode mode = RotateMode::Fast;

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

  protected:
    void Begin() override {
        start_ = getter ? getter() : Quaternion::identity();
        end_ = relative ? start_ * Quaternion::Euler(euler) : Quaternion::Euler(euler);
        // Full needs the start as angles, since a quaternion cannot tell 720 degrees from none;
        // Fast needs only the arc between the two orientations.
        if (mode == RotateMode::Full) {
            startEuler_ = start_.eulerAngles();
        } else {
            arc_ = ShortestArc(start_, end_);
        }
    }

    void Render(double local, bool atEnd) override {
        if (!setter) return;
        const float e = EaseAt(PassTime(local, atEnd));
        if (e == 0.0f) {
            setter(start_);
        } else if (e == 1.0f) {
            setter(end_);
        } else if (mode == RotateMode::Fast) {
            setter(start_ * Quaternion::AngleAxis(arc_.degrees * e, arc_.axis));
        } else if (relative) {
            // Scaling the angles keeps whole turns: 720 about one axis at e = 0.25 is half a turn,
            // and at e = 1 the object faces as it did at the start.
            setter(start_ * Quaternion::Euler(euler * e));
        } else {
            // Each angle runs straight from its start number to its target number. If the start
            // reads 350 and the target is 10, it goes back through 340 degrees rather than on
            // through 20.
            setter(Quaternion::Euler(Vector3::Lerp(startEuler_, euler, e)));
        }
    }

  private:
    Quaternion start_;
    Quaternion end_;
    Vector3 startEuler_;
    Arc arc_;
};

// Punch and shake: the value moves through offsets from its start at equal time steps, the first
// and last offsets being zero, and rests exactly on the start at both ends.
template <class T>
class VibrationCore final : public TweenCore {
  public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    // A punch fills this before it is registered, a shake in Begin. With fewer than two entries
    // Render just holds the start.
    std::vector<Vector3> offsets;
    bool smooth = false;  // sine-shaped swings (punch) instead of straight jerks (shake)
    bool snapping = false;
    // For a shake: drawn when the tween starts.
    bool shake = false;
    // Also selects the axes: one with zero strength is removed from the random directions, not
    // merely scaled to nothing.
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

  protected:
    void Begin() override {
        start_ = getter ? getter() : T{};
        if (shake) DrawShake();
    }

    void Render(double local, bool atEnd) override {
        if (!setter) return;
        const float e = EaseAt(PassTime(local, atEnd));
        // Written as a negated comparison so that a NaN also lands on the start. Easings that
        // leave 0 to 1 are cut off here, because there are no offsets beyond the ends.
        if (!(e > 0.0f) || e >= 1.0f || offsets.size() < 2) {
            setter(start_);
            return;
        }
        // Splits the position into a segment i and a fraction u within it. With 12 offsets there
        // are 11 steps, so e = 0.5 gives x = 5.5, halfway from offset 5 to offset 6. The min keeps
        // i + 1 inside the list.
        const float x = e * static_cast<float>(offsets.size() - 1);
        const std::size_t i = std::min(offsets.size() - 2, static_cast<std::size_t>(x));
        float u = x - static_cast<float>(i);
        // Half a cosine wave slows the motion at each offset and speeds it up between them: u =
        // 0.25 becomes about 0.15, while 0.5 stays.
        if (smooth) u = 0.5f - 0.5f * std::cos(u * kPi);
        const Vector3 offset = Vector3::Lerp(offsets[i], offsets[i + 1], u);
        if constexpr (std::is_same_v<T, Quaternion>) {
            setter(start_ * Quaternion::Euler(offset));
        } else {
            Vector3 v = start_ + offset;
            // Rounds the sum, not the offset, so the value is whole even when the start is not. At
            // both ends the start itself is set unrounded.
            if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
            setter(v);
        }
    }

  private:
    // A random unit direction in the axes that have a strength.
    Vector3 Masked(Vector3 v) const {
        // Removing an axis shortens the vector, hence the new normalization. Callers compare the
        // length with 0.5 to tell a usable direction from none.
        return Vector3{strength.x != 0 ? v.x : 0, strength.y != 0 ? v.y : 0,
                       strength.z != 0 ? v.z : 0}
            .Normalized();
    }

    // Uniform height plus uniform angle covers the sphere evenly; a uniform latitude would crowd
    // directions at the poles.
    static Vector3 RandomUnit() {
        const float z = Random::Range(-1.0f, 1.0f);
        const float phi = Random::Range(0.0f, 2.0f * kPi);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(phi), r * std::sin(phi), z};
    }

    // The opposite of `v`, turned by up to `randomness` degrees about a random perpendicular.
    Vector3 Deviate(Vector3 v) const {
        const Vector3 back = -v;
        Vector3 axis = Vector3::Cross(back, RandomUnit());
        // If the random vector lies almost along `back`, the cross product is too short to give an
        // axis, so a fixed vector is tried instead.
        if (axis.Length() < 1e-4f) axis = Vector3::Cross(back, Vector3{0.3f, 0.5f, 0.8f});
        axis = axis.Normalized();
        const float a = Random::Range(-randomness, randomness) * kDeg2Rad;
        // Rodrigues' rotation formula without its third term, which is zero because the axis is
        // perpendicular to `back`.
        const Vector3 turned = back * std::cos(a) + Vector3::Cross(axis, back) * std::sin(a);
        const Vector3 masked = Masked(turned);
        // With strength on x alone, a 60 degree turn of (-1, 0, 0) has x = -0.5 and normalizes to
        // (-1, 0, 0) again. If masking leaves nothing, the plain opposite is used.
        return masked.Length() > 0.5f ? masked : back;
    }

    void DrawShake() {
        // Ten per second over 0.5 seconds makes 5 shakes, and the list then holds 7 entries with
        // the zero at each end.
        const int shakes = std::max(1, static_cast<int>(std::lround(vibrato * duration)));
        offsets.assign(1, Vector3{});
        Vector3 direction;
        // A draw is repeated when masking leaves no direction. The limit of eight ends the loop
        // when strength is zero on all axes.
        for (int tries = 0; tries < 8 && direction.Length() < 0.5f; ++tries) {
            direction = Masked(RandomUnit());
        }
        for (int i = 1; i <= shakes; ++i) {
            if (i > 1) direction = Deviate(direction);
            // The first shake has full size and the last is still above zero: 5 shakes get 1, 0.8,
            // 0.6, 0.4 and 0.2.
            const float size =
                fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(shakes) : 1.0f;
            offsets.push_back(Vector3::Scale(direction, strength) * size);
        }
        offsets.push_back(Vector3{});
    }

    T start_{};
};

// Odd swings go out along the punch, even ones go back scaled by elasticity. A punch of 10 over 1
// second with vibrato 4 and elasticity 0.5 gives 0, 10, -3.75, 5, -1.25, 0.
std::vector<Vector3> PunchOffsets(Vector3 punch, float duration, int vibrato, float elasticity) {
    const int swings = std::max(1, static_cast<int>(std::lround(vibrato * duration)));
    const float back = -std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vector3> offsets(1, Vector3{});
    for (int i = 1; i <= swings; ++i) {
        const float size = 1.0f - static_cast<float>(i - 1) / static_cast<float>(swings);
        offsets.push_back(punch * (size * (i % 2 == 1 ? 1.0f : back)));
    }
    offsets.push_back(Vector3{});
    return offsets;
}

class PathCore final : public TweenCore {
  public:
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    std::vector<Vector3> waypoints;
    PathOptions options;

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

  protected:
    void Begin() override {
        // The start is known only now, so the path is built here and not at creation. Relative
        // waypoints are each measured from this start, not from the waypoint before.
        const Vector3 start = getter ? getter() : Vector3{};
        std::vector<Vector3> points;
        points.reserve(waypoints.size() + 1);
        points.push_back(start);
        for (const Vector3& w : waypoints)
            points.push_back(relative ? start + w : w);
        path_ = TweenPath(std::move(points), options.type, options.resolution);
    }

    void Render(double local, bool atEnd) override {
        if (!setter) return;
        setter(path_.Evaluate(EaseAt(PassTime(local, atEnd)), options.constantSpeed));
    }

  private:
    TweenPath path_;
};

// A tween without a value: a timer for its callbacks.
class EmptyCore final : public TweenCore {
  protected:
    void Render(double, bool) override {}
};

// The argument order matters: a NaN compares false and so yields 0 as well.
float NonNegative(float seconds) {
    return std::max(0.0f, seconds);
}

}  // namespace

template <class T>
Tween MakeValue(const TweenOwner& owner, std::function<T()> getter, std::function<void(T)> setter,
                const T* from, T end, float duration) {
    auto core = std::make_shared<ValueCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    // Copies the value, because FromTo passes the address of its own parameter, which is gone
    // before the tween begins.
    if (from) core->from = *from;
    core->value = end;
    core->duration = NonNegative(duration);
    return Register(owner, std::move(core));
}

// The template body is visible only here, so the header's To and FromTo link to these
// instantiations. A new type needs a line here, an entry in kTweenable and a Blend overload.
template Tween MakeValue<float>(const TweenOwner&, std::function<float()>,
                                std::function<void(float)>, const float*, float, float);
template Tween MakeValue<int>(const TweenOwner&, std::function<int()>, std::function<void(int)>,
                              const int*, int, float);
template Tween MakeValue<Vector2>(const TweenOwner&, std::function<Vector2()>,
                                  std::function<void(Vector2)>, const Vector2*, Vector2, float);
template Tween MakeValue<Vector3>(const TweenOwner&, std::function<Vector3()>,
                                  std::function<void(Vector3)>, const Vector3*, Vector3, float);
template Tween MakeValue<Color>(const TweenOwner&, std::function<Color()>,
                                std::function<void(Color)>, const Color*, Color, float);
template Tween MakeValue<Quaternion>(const TweenOwner&, std::function<Quaternion()>,
                                     std::function<void(Quaternion)>, const Quaternion*, Quaternion,
                                     float);

}  // namespace detail

namespace Tweens {

Tween ToAlpha(const TweenOwner& owner, std::function<Color()> getter,
              std::function<void(Color)> setter, float alpha, float duration) {
    std::function<float()> readAlpha;
    if (getter) readAlpha = [getter] { return getter().a; };
    std::function<void(float)> writeAlpha;
    // Writing needs the getter too, for the other three channels; without it the tween runs but
    // sets nothing.
    if (setter && getter) {
        writeAlpha = [getter, setter](float a) {
            Color c = getter();
            c.a = a;
            setter(c);
        };
    }
    return detail::MakeValue<float>(owner, std::move(readAlpha), std::move(writeAlpha), nullptr,
                                    alpha, duration);
}

Tween Rotate(const TweenOwner& owner, std::function<Quaternion()> getter,
             std::function<void(Quaternion)> setter, Vector3 eulerDegrees, float duration,
             RotateMode mode) {
    auto core = std::make_shared<detail::RotateCore>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    // Kept as angles, not as a quaternion, so that Full can still count turns beyond 360.
    core->euler = eulerDegrees;
    core->mode = mode;
    core->duration = detail::NonNegative(duration);
    return detail::Register(owner, std::move(core));
}

namespace {

// Returns the core unregistered, so callers can fill in the remaining settings first.
template <class T>
std::shared_ptr<detail::VibrationCore<T>> Vibration(std::function<T()> getter,
                                                    std::function<void(T)> setter, float duration) {
    auto core = std::make_shared<detail::VibrationCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->duration = detail::NonNegative(duration);
    // The swings make the shape; an easing would only bunch them up.
    core->ease = Ease::Linear;
    core->easeParams = EaseParams::Default(Ease::Linear);
    return core;
}

}  // namespace

Tween Punch(const TweenOwner& owner, std::function<Vector3()> getter,
            std::function<void(Vector3)> setter, Vector3 punch, float duration, int vibrato,
            float elasticity, bool snapping) {
    auto core = Vibration<Vector3>(std::move(getter), std::move(setter), duration);
    // Uses the clamped duration, so a negative one counts as 0 and still gives one swing.
    core->offsets = detail::PunchOffsets(punch, core->duration, vibrato, elasticity);
    core->smooth = true;
    core->snapping = snapping;
    return detail::Register(owner, std::move(core));
}

Tween PunchRotation(const TweenOwner& owner, std::function<Quaternion()> getter,
                    std::function<void(Quaternion)> setter, Vector3 punchDegrees, float duration,
                    int vibrato, float elasticity) {
    auto core = Vibration<Quaternion>(std::move(getter), std::move(setter), duration);
    core->offsets = detail::PunchOffsets(punchDegrees, core->duration, vibrato, elasticity);
    core->smooth = true;
    return detail::Register(owner, std::move(core));
}

Tween Shake(const TweenOwner& owner, std::function<Vector3()> getter,
            std::function<void(Vector3)> setter, float duration, Vector3 strength, int vibrato,
            float randomness, bool snapping, bool fadeOut) {
    auto core = Vibration<Vector3>(std::move(getter), std::move(setter), duration);
    core->shake = true;
    core->strength = strength;
    core->vibrato = vibrato;
    // At 0 each shake goes exactly opposite to the one before; at 180 it may turn all the way
    // round.
    core->randomness = std::clamp(randomness, 0.0f, 180.0f);
    core->snapping = snapping;
    core->fadeOut = fadeOut;
    return detail::Register(owner, std::move(core));
}

Tween ShakeRotation(const TweenOwner& owner, std::function<Quaternion()> getter,
                    std::function<void(Quaternion)> setter, float duration, Vector3 strength,
                    int vibrato, float randomness, bool fadeOut) {
    auto core = Vibration<Quaternion>(std::move(getter), std::move(setter), duration);
    core->shake = true;
    core->strength = strength;
    core->vibrato = vibrato;
    core->randomness = std::clamp(randomness, 0.0f, 180.0f);
    core->fadeOut = fadeOut;
    return detail::Register(owner, std::move(core));
}

Tween Path(const TweenOwner& owner, std::function<Vector3()> getter,
           std::function<void(Vector3)> setter, std::vector<Vector3> waypoints, float duration,
           PathOptions options) {
    auto core = std::make_shared<detail::PathCore>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->waypoints = std::move(waypoints);
    core->options = options;
    core->duration = detail::NonNegative(duration);
    return detail::Register(owner, std::move(core));
}

Tween DelayedCall(const TweenOwner& owner, float delay, std::function<void()> fn) {
    auto core = std::make_shared<detail::EmptyCore>();
    // The whole wait is the delay, and the callback is the completion callback, so killing the
    // tween during the wait means its end is not reached.
    core->delay = detail::NonNegative(delay);
    core->onComplete = std::move(fn);
    return detail::Register(owner, std::move(core));
}

Sequence NewSequence(const TweenOwner& owner) {
    auto core = std::make_shared<detail::SequenceCore>();
    // Registers a copy of the pointer, because the handle returned below needs the same core.
    detail::Register(owner, core);
    return Sequence(std::move(core));
}

}  // namespace Tweens

}  // namespace engine
