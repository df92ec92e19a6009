/*
 * Compares the easing curves with known values and checks the rules they share. The named curves
 * are sampled at three times against a table, then checked at their pinned ends. Back, Elastic and
 * Flash also take an EaseParams, and their tests work out the expected value by hand for chosen
 * parameters. The Flash family has its own test because an even flash count brings it back to 0
 * instead of ending at 1.
 */
#include "engine/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Ease;
using engine::EaseParams;
using engine::Evaluate;

// Reference values worked out from the textbook formulas in double precision.
struct EaseCase {
    Ease ease;
    float at20;
    float at50;
    float at85;
};

// The three columns are the curve at times 0.2, 0.5 and 0.85. For InOutQuad they are 2 * 0.2^2 =
// 0.08, then 0.5, then 1 - 2 * 0.15^2 = 0.955. Back and Elastic rows leave the range 0 to 1 on
// purpose, so results must not be clamped to it.
constexpr EaseCase kCases[] = {
    {Ease::Linear, 0.2f, 0.5f, 0.85f},
    {Ease::InSine, 0.0489434837f, 0.292893219f, 0.766554636f},
    {Ease::OutSine, 0.309016994f, 0.707106781f, 0.97236992f},
    {Ease::InOutSine, 0.0954915028f, 0.5f, 0.945503262f},
    {Ease::InQuad, 0.04f, 0.25f, 0.7225f},
    {Ease::OutQuad, 0.36f, 0.75f, 0.9775f},
    {Ease::InOutQuad, 0.08f, 0.5f, 0.955f},
    {Ease::InCubic, 0.008f, 0.125f, 0.614125f},
    {Ease::OutCubic, 0.488f, 0.875f, 0.996625f},
    {Ease::InOutCubic, 0.032f, 0.5f, 0.9865f},
    {Ease::InQuart, 0.0016f, 0.0625f, 0.52200625f},
    {Ease::OutQuart, 0.5904f, 0.9375f, 0.99949375f},
    {Ease::InOutQuart, 0.0128f, 0.5f, 0.99595f},
    {Ease::InQuint, 0.00032f, 0.03125f, 0.443705312f},
    {Ease::OutQuint, 0.67232f, 0.96875f, 0.999924062f},
    {Ease::InOutQuint, 0.00512f, 0.5f, 0.998785f},
    {Ease::InExpo, 0.00390625f, 0.03125f, 0.353553391f},
    {Ease::OutExpo, 0.75f, 0.96875f, 0.997237864f},
    {Ease::InOutExpo, 0.0078125f, 0.5f, 0.99609375f},
    {Ease::InCirc, 0.0202041029f, 0.133974596f, 0.473217312f},
    {Ease::OutCirc, 0.6f, 0.866025404f, 0.988685997f},
    {Ease::InOutCirc, 0.0417424305f, 0.5f, 0.976969601f},
    {Ease::InElastic, -0.001953125f, -0.015625f, -0.353553391f},
    {Ease::OutElastic, 1.125f, 1.015625f, 0.998618932f},
    {Ease::InOutElastic, -0.00390625f, 0.5f, 1.00367067f},
    {Ease::InBack, -0.04645056f, -0.0876975f, 0.429716267f},
    {Ease::OutBack, 0.70580224f, 1.0876975f, 1.02916772f},
    {Ease::InOutBack, -0.092555656f, 0.5f, 1.06823965f},
    {Ease::InBounce, 0.06f, 0.234375f, 0.82984375f},
    {Ease::OutBounce, 0.3025f, 0.765625f, 0.94515625f},
    {Ease::InOutBounce, 0.11375f, 0.5f, 0.9653125f},
};

TEST(EasingTest, NamedEasingsMatchTheirFormulas) {
    for (const EaseCase& c : kCases) {
        // The trace names the curve in a failure message, since the loop runs them all through the
        // same three checks.
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
        EXPECT_NEAR(Evaluate(c.ease, 0.2f), c.at20, 2e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at50, 2e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.85f), c.at85, 2e-6f);
    }
}

TEST(EasingTest, EveryEasingStartsAtZeroAndEndsExactlyAtOne) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        // Exact comparison is intended: a finished tween has to land on its end value without a
        // rounding error.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Out of range times are clamped.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // Just inside the ends the value is already close to them (no jump at the pinned ends).
        EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 1e-2f);
        // The tolerance is wide because some curves do not meet their ends by formula. InExpo is
        // 2^(10(t - 1)), about 0.001 near time 0, and OutExpo is about 0.999 near time 1.
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-6f), 1.0f, 1e-2f);
    }
}

TEST(EasingTest, ShapeParametersChangeBackAndElastic) {
    // A larger overshoot dips further below 0 on the way in.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, EaseParams{3.0f, 0}), Evaluate(Ease::InBack, 0.3f));
    // Without overshoot only the cubic term is left: 1 - 0.5^3 = 0.875.
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, EaseParams{0.0f, 0}), 0.875f, 1e-6f);  // = OutCubic
    // Elastic: amplitude 2 and period 0.4 against the formula.
    const double a = 2, p = 0.4, t = 0.2;
    // This phase shift makes the sine term equal -1/a at time 0, so the curve starts at a * (-1/a)
    // + 1 = 0 for this amplitude.
    const double s = p / (2 * M_PI) * std::asin(1 / a);
    const double expected = a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * M_PI / p) + 1;
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.2f, EaseParams{2.0f, 0.4f}), expected, 2e-6);
    // An amplitude below 1 counts as 1.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutElastic, 0.2f, EaseParams{0.5f, 0}),
                    Evaluate(Ease::OutElastic, 0.2f));
}

TEST(EasingTest, FlashAlternatesAndEvenCountsEndOnTheStart) {
    // Eight flashes without decay: 0 at every even step boundary, 1 at every odd one.
    const EaseParams eight{8, 0};
    // Each flash step is 1/8 of the time long. Odd steps rise from 0 to 1 and even steps fall
    // back, so step k ends at 1 when k is odd.
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(Evaluate(Ease::Flash, k / 8.0f, eight), k % 2 == 1 ? 1.0f : 0.0f, 1e-6f);
    }
    // Halfway through the second step, on the way down.
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.5f / 8.0f, eight), 0.5f, 1e-6f);
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        // The last value depends on whether the count is odd or even; the second parameter, 1 or
        // -1, does not change it.
        EXPECT_EQ(Evaluate(e, 1.0f, EaseParams{8, 1}), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f, EaseParams{5, 1}), 1.0f);
        EXPECT_EQ(Evaluate(e, 1.0f, EaseParams{5, -1}), 1.0f);
    }
    // The in/out shapes bend each step: a quarter into the first step.
    EXPECT_NEAR(Evaluate(Ease::InFlash, 0.25f / 8.0f, eight), 0.0625f, 1e-6f);
    // At a quarter of a step the curves give 0.25^2 = 0.0625 for in, 1 - 0.75^2 = 0.4375 for out
    // and 2 * 0.25^2 = 0.125 for in-out.
    EXPECT_NEAR(Evaluate(Ease::OutFlash, 0.25f / 8.0f, eight), 0.4375f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InOutFlash, 0.25f / 8.0f, eight), 0.125f, 1e-6f);

    // Period 1: the flashes fade out (peak k at height 1 - k/8); period -1: they grow.
    const EaseParams fading{8, 1};
    EXPECT_NEAR(Evaluate(Ease::Flash, 1 / 8.0f, fading), 0.875f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 7 / 8.0f, fading), 0.125f, 1e-6f);
    // Peak k now has height k/8, the mirror image of the fading case.
    const EaseParams growing{8, -1};
    EXPECT_NEAR(Evaluate(Ease::Flash, 1 / 8.0f, growing), 0.125f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 7 / 8.0f, growing), 0.875f, 1e-6f);
}

TEST(EasingTest, NamesRoundTrip) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // ParseEase returns an optional, so a name it does not know fails this comparison too.
        // Names are case-sensitive, as "outback" shows below.
        EXPECT_EQ(engine::ParseEase(engine::EaseName(ease)), ease);
    }
    EXPECT_EQ(engine::EaseName(Ease::OutBack), "OutBack");
    EXPECT_FALSE(engine::ParseEase("outback").has_value());
    EXPECT_FALSE(engine::ParseEase("").has_value());
}

}  // namespace
