#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The named easings. Each maps a tween's normalised time t in [0, 1] to its progress, 0 at t = 0
// and exactly 1 at t = 1; Back and Elastic overshoot in between. The flash family is the one
// exception: it flashes back and forth a number of times and, for an even count, lands back on 0
// (the start value).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// The Back overshoot that gives about 10 % of overshoot.
inline constexpr float kBackOvershoot = 1.70158f;

// Shape parameters of an easing. Their meaning depends on the family:
// - Back: `overshootOrAmplitude` is the overshoot (default 1.70158); `period` is unused.
// - Elastic: `overshootOrAmplitude` is the amplitude (default 1; values below 1 count as 1);
//   `period` is the oscillation period as a fraction of the duration (0 picks the usual 0.3, or
//   0.45 for InOutElastic).
// - Flash family: `overshootOrAmplitude` is the number of flashes, rounded, at least 1 (default
//   3, odd so that the tween ends on its end value); `period` in [-1, 1] biases the decay: 0 keeps
//   every flash at full strength, towards 1 later flashes fade towards the final value, towards -1
//   earlier flashes are weaker and grow.
// - Every other easing ignores both.
struct EaseParams {
    float overshootOrAmplitude = kBackOvershoot;
    float period = 0;

    static EaseParams Default(Ease ease);
};

// Progress of `ease` at normalised time t (clamped to [0, 1]) with explicit parameters.
float Evaluate(Ease ease, float t, EaseParams params);
// Progress with the easing's default parameters.
float Evaluate(Ease ease, float t);

// Name as written in scene data ("OutBack"); empty for values outside the enum.
std::string_view EaseName(Ease ease);
// Looks a name up (exact case); nothing when it names no easing.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
