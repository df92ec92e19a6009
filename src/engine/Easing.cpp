/*
 * Turns a tween's normalised time into progress along a named curve, and converts between easings
 * and their names. Evaluate pins both ends first, so the formulas below it see only times strictly
 * between 0 and 1. The simple curves are computed in its switch, while the bounce, elastic and
 * flash families go to helpers. Most in-out curves double t and join two halves at progress 0.5.
 */
#include "engine/Easing.h"

#include <array>
#include <cmath>

#include "engine/Math.h"

namespace engine {

namespace {

constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness, each shifted to its own centre and raised so that neighbours
// meet at 1. The second is centred on 1.5 / 2.75 with its low point at 0.75; half a unit to either
// side adds 7.5625 * (0.5 / 2.75)^2 = 0.25, which gives 1 again.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// OutBounce turned around in both time and value, so the small bounces come first.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Phase shift of an elastic wave: with the amplitude at 1 the wave starts at a quarter period.
float ElasticShift(float& amplitude, float period) {
    // The amplitude is a reference so that the caller also multiplies by the raised value. Below 1
    // the asin argument would exceed 1 and give NaN. An amplitude of 2 gives asin(0.5), a shift of
    // period / 12.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float t, float a, float p) {
    if (p <= 0) p = 0.3f;
    const float s = ElasticShift(a, p);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
    if (p <= 0) p = 0.3f;
    const float s = ElasticShift(a, p);
    // The shift makes the sine equal -1 / a at t = 0, so the curve starts at 0 for whatever
    // amplitude: with a = 2 it is 2 * -0.5 + 1.
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    if (p <= 0) p = 0.3f * 1.5f;
    const float s = ElasticShift(a, p);
    // Time now runs from -1 to 1. At 0 both halves give 0.5, so growing and fading waves meet
    // without a jump.
    t = t * 2.0f - 1.0f;
    if (t < 0) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
}

// One flash step's shape from its start (0) to its far end (1).
float FlashShape(Ease ease, float s) {
    switch (ease) {
        case Ease::InFlash:
            return s * s;
        case Ease::OutFlash:
            return 1.0f - (1.0f - s) * (1.0f - s);
        case Ease::InOutFlash:
            return s < 0.5f ? 2.0f * s * s : 1.0f - 2.0f * (1.0f - s) * (1.0f - s);
        default:
            return s;
    }
}

int FlashCount(float count) {
    const long n = std::lround(count);
    // std::lround rounds halves away from zero, so 2.5 flashes become 3.
    return n < 1 ? 1 : static_cast<int>(n);
}

// The value runs 0 -> 1 -> 0 ... in `count` equal steps, each shaped by FlashShape, so it ends
// on 1 for an odd count and on 0 for an even one. The decay envelope keeps both ends fixed:
// fading flashes close in on the final value, growing ones start close to the start value.
float FlashEase(Ease ease, float t, float count, float period) {
    const int n = FlashCount(count);
    const float x = t * static_cast<float>(n);
    // A time exactly on a boundary belongs to the step that ends there. The clamps keep step
    // within 1..n should x round out of range.
    int step = static_cast<int>(std::ceil(x));
    if (step < 1) step = 1;
    if (step > n) step = n;
    const float s = FlashShape(ease, x - static_cast<float>(step - 1));
    const float raw = (step % 2 == 1) ? s : 1.0f - s;
    const float final = (n % 2 == 1) ? 1.0f : 0.0f;
    const float p = std::fmax(-1.0f, std::fmin(1.0f, period));
    // With Ease::Flash, t = 0.4 and 3 flashes, x is 1.2, so step 2 is 0.2 done and raw is 0.8. A
    // period of 0.5 shrinks the distance to the final value: 1 - 0.2 * 0.8 = 0.84. A period of -1
    // scales raw itself by 1 - 0.6, giving 0.32.
    if (p >= 0) return final + (raw - final) * (1.0f - p * t);
    return raw * (1.0f + p * (1.0f - t));
}

bool IsFlash(Ease ease) {
    return ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash ||
           ease == Ease::InOutFlash;
}

// Must keep the order of the Ease enum, since EaseName indexes it by the enum value and ParseEase
// casts the index back. Too few names would still compile and leave empty entries at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",    "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",     "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",  "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",   "OutBounce",
    "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

}  // namespace

EaseParams EaseParams::Default(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            // A period of 0 is replaced by the elastic helpers, as InOutElastic uses a longer one
            // than the other two.
            return {1.0f, 0.0f};
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return {3.0f, 0.0f};
        default:
            return {kBackOvershoot, 0.0f};
    }
}

float Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, EaseParams::Default(ease));
}

// The start test is written as a negation so that a NaN time also yields 0 instead of spreading
// through the formulas.
float Evaluate(Ease ease, float t, EaseParams params) {
    // The ends are pinned so that a tween lands exactly on its start and end values; several
    // formulas miss them by a rounding error in float.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) {
        if (IsFlash(ease)) return FlashCount(params.overshootOrAmplitude) % 2 == 1 ? 1.0f : 0.0f;
        return 1.0f;
    }
    const float o = params.overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t;
            t -= 1.0f;
            // For t = 0.75 the shifted time is 0.5, and -0.5 * (0.5 * -1.5 - 1) gives 0.875.
            return -0.5f * (t * (t - 2.0f) - 1.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1.0f;
            return t * t * t + 1.0f;
        case Ease::InOutCubic:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1.0f;
            return -(t * t * t * t - 1.0f);
        case Ease::InOutQuart:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1.0f;
            return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            // Approaches only 1 - 2^-10, about 0.999, as t nears 1; the pinned end supplies the
            // exact 1.
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
        case Ease::InCirc:
            return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc:
            t -= 1.0f;
            return std::sqrt(1.0f - t * t);
        case Ease::InOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
        case Ease::InElastic:
            return InElastic(t, o, params.period);
        case Ease::OutElastic:
            return OutElastic(t, o, params.period);
        case Ease::InOutElastic:
            return InOutElastic(t, o, params.period);
        case Ease::InBack:
            // Goes negative while t is below o / (o + 1): with the default overshoot, t = 0.5
            // gives about -0.088.
            return t * t * ((o + 1.0f) * t - o);
        case Ease::OutBack:
            t -= 1.0f;
            return t * t * ((o + 1.0f) * t + o) + 1.0f;
        case Ease::InOutBack: {
            // The overshoot is scaled up for the two half-size curves; the default becomes about
            // 2.595.
            const float s = o * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
            t -= 2.0f;
            return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
            // The second half squeezes OutBounce into 0.5..1: t = 0.75 uses OutBounce(0.5), about
            // 0.766, and returns about 0.883.
            return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashEase(ease, t, o, params.period);
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    if (i < 0 || i >= kEaseCount) return {};
    return kNames[static_cast<std::size_t>(i)];
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine
