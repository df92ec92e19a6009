/*
 * Works out the coefficients of the filters, the resonator and the envelope once, so that the
 * filters' per-sample calls only multiply and add. The four Biquad designs share AnglesOf and
 * divide by a0, because Process takes that coefficient as 1. An envelope reaches Done through
 * StartRelease, called at once for an empty gate or later from Next.
 */
#include "assets/sound/Dsp.h"

#include <algorithm>

namespace sound {

Biquad::Biquad(double b0, double b1, double b2, double a1, double a2)
    : b0_(static_cast<float>(b0)),
      b1_(static_cast<float>(b1)),
      b2_(static_cast<float>(b2)),
      a1_(static_cast<float>(a1)),
      a2_(static_cast<float>(a2)) {}

namespace {

struct Angles {
    double cosw;
    double alpha;
};

Angles AnglesOf(double hz, double q) {
    // The clamp keeps w strictly between 0 and pi, so its sine is positive; with the floor on q,
    // alpha stays above zero and a0 above 1.
    const double w = kTwoPi * std::clamp(hz, 10.0, kSampleRate * 0.49) / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

Biquad Biquad::LowPass(double hz, double q) {
    const Angles a = AnglesOf(hz, q);
    const double a0 = 1.0 + a.alpha;
    const double b1 = (1.0 - a.cosw) / a0;
    return Biquad(b1 * 0.5, b1, b1 * 0.5, -2.0 * a.cosw / a0, (1.0 - a.alpha) / a0);
}

Biquad Biquad::HighPass(double hz, double q) {
    const Angles a = AnglesOf(hz, q);
    const double a0 = 1.0 + a.alpha;
    const double b1 = -(1.0 + a.cosw) / a0;
    return Biquad(-b1 * 0.5, b1, -b1 * 0.5, -2.0 * a.cosw / a0, (1.0 - a.alpha) / a0);
}

Biquad Biquad::BandPass(double hz, double q) {
    const Angles a = AnglesOf(hz, q);
    const double a0 = 1.0 + a.alpha;
    return Biquad(a.alpha / a0, 0.0, -a.alpha / a0, -2.0 * a.cosw / a0, (1.0 - a.alpha) / a0);
}

Biquad Biquad::Peak(double hz, double q, double gainDb) {
    const Angles a = AnglesOf(hz, q);
    // Half the decibels, since the numerator is scaled by gain and the denominator by its inverse:
    // at the centre +6 dB gives 1.41 * 1.41, about 2.
    const double gain = std::pow(10.0, gainDb / 40.0);
    const double a0 = 1.0 + a.alpha / gain;
    return Biquad((1.0 + a.alpha * gain) / a0, -2.0 * a.cosw / a0, (1.0 - a.alpha * gain) / a0,
                  -2.0 * a.cosw / a0, (1.0 - a.alpha / gain) / a0);
}

Resonator::Resonator(double hz, double t60) {
    const double w = kTwoPi * std::clamp(hz, 1.0, kSampleRate * 0.49) / kSampleRate;
    const double r = DecayPerSample(t60);
    c1_ = static_cast<float>(2.0 * r * std::cos(w));
    c2_ = static_cast<float>(r * r);
    // The impulse response is sin(w (n + 1)) r^n / sin(w) without this scale.
    inputGain_ = static_cast<float>(std::sin(w));
}

Envelope::Envelope(const Shape& shape, double gateSeconds)
    : shape_(shape),
      gateFrames_(SecondsToFrames(gateSeconds)),
      attackFrames_(SecondsToFrames(shape.attack)),
      releaseFrames_(SecondsToFrames(shape.release)) {
    // 99 % of the way to the sustain level after `decay` seconds.
    decayCoef_ = shape.decay > 0.0 ? std::exp(-4.6 / (shape.decay * kSampleRate)) : 0.0;
    // The level is still 0 here, so StartRelease goes straight to Done.
    if (gateFrames_ == 0) StartRelease();
}

void Envelope::StartRelease() {
    stage_ = Stage::Release;
    // Aiming a little below zero makes the exponential curve land on zero in finite time.
    releaseTarget_ = -0.01 * level_;
    // From level 0.8 the target is -0.008 and the distance 0.808; releaseFrames_ steps shrink that
    // to 0.008, which puts the level at 0.
    releaseCoef_ = releaseFrames_ > 0 ? std::exp(std::log(0.01 / 1.01) / releaseFrames_) : 0.0;
    if (releaseFrames_ == 0 || level_ <= 0.0) {
        level_ = 0.0;
        stage_ = Stage::Done;
    }
}

}  // namespace sound
