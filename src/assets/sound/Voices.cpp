#include "assets/sound/Voices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sound {
namespace {

constexpr double kEndFadeSeconds = 0.02;

// Linear fade over the last frames of a voice, so a cut-off tail never clicks.
class EndFade {
public:
    EndFade(std::size_t total, double seconds)
        : total_(total), fade_(std::min(total, SecondsToFrames(seconds))) {}
    float At(std::size_t n) const {
        if (fade_ == 0 || n + fade_ < total_) return 1.0f;
        return static_cast<float>(total_ - n) / static_cast<float>(fade_);
    }

private:
    std::size_t total_;
    std::size_t fade_;
};

std::size_t Clamp(std::span<float> out, std::size_t frames) { return std::min(out.size(), frames); }

// Naive saw minus its band-limiting correction around the wrap (polynomial step).
float BlepSaw(float t, float dt) {
    float saw = 2.0f * t - 1.0f;
    if (t < dt) {
        const float x = t / dt;
        saw -= x + x - x * x - 1.0f;
    } else if (t > 1.0f - dt) {
        const float x = (t - 1.0f) / dt;
        saw -= x * x + x + x + 1.0f;
    }
    return saw;
}

constexpr float kPhaseToUnit = 1.0f / 4294967296.0f;

}  // namespace

std::size_t PluckFrames(const PluckVoice& v) { return SecondsToFrames(v.seconds); }

void AddPluck(std::span<float> out, const PluckVoice& v) {
    const std::size_t frames = Clamp(out, PluckFrames(v));
    if (frames == 0 || v.hz <= 0.0) return;

    const double period = kSampleRate / std::clamp(v.hz, 20.0, 8000.0);
    // The loss filter's weight is also its delay, in samples.
    const double lossWeight = 0.5 - 0.42 * std::clamp<double>(v.brightness, 0.0, 1.0);
    const auto length = static_cast<std::size_t>(std::max(2.0, std::floor(period - lossWeight - 0.1)));
    const double frac = period - lossWeight - static_cast<double>(length);
    const auto allpass = static_cast<float>((1.0 - frac) / (1.0 + frac));
    const auto loopGain = static_cast<float>(std::pow(10.0, -3.0 * period / (kSampleRate * v.t60)));
    const auto s = static_cast<float>(lossWeight);

    // The excitation: a noise burst, softened for a duller pick, without DC, with the notch
    // pattern of the pluck point.
    std::vector<float> string(length);
    Noise noise(v.seed);
    OnePole pick(1200.0 + 9000.0 * v.brightness);
    double mean = 0.0;
    for (float& x : string) {
        x = pick.Low(noise.Next());
        mean += x;
    }
    mean /= static_cast<double>(length);
    for (float& x : string) x -= static_cast<float>(mean);
    const auto offset = static_cast<std::size_t>(
        std::clamp<double>(v.position, 0.02, 0.5) * static_cast<double>(length));
    for (std::size_t i = length; i-- > offset;) string[i] -= string[i - offset];
    float peak = 1e-6f;
    for (float x : string) peak = std::max(peak, std::fabs(x));
    const float scale = 1.0f / peak;
    for (float& x : string) x *= scale;

    const EndFade fade(frames, kEndFadeSeconds);
    float previous = 0.0f, apIn = 0.0f, apOut = 0.0f;
    std::size_t index = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        const float x = string[index];
        const float lowpassed = (1.0f - s) * x + s * previous;
        previous = x;
        const float tuned = allpass * lowpassed + apIn - allpass * apOut;
        apIn = lowpassed;
        apOut = tuned;
        string[index] = loopGain * tuned;
        index = index + 1 == length ? 0 : index + 1;
        out[n] += v.gain * fade.At(n) * x;
    }
}

std::size_t BellFrames(const BellVoice& v) { return SecondsToFrames(v.t60 + v.attack); }

void AddBell(std::span<float> out, const BellVoice& v) {
    const std::size_t frames = Clamp(out, BellFrames(v));
    if (frames == 0) return;
    const std::uint32_t carrierStep = PhaseStep(v.hz);
    const std::uint32_t twinStep = PhaseStep(v.hz * std::exp2(v.shimmerCents / 1200.0));
    const std::uint32_t modStep = PhaseStep(v.hz * v.ratio);
    const bool twin = v.shimmerCents > 0.0f;
    const float decay = DecayPerSample(v.t60);
    const float indexDecay = DecayPerSample(v.indexT60);
    const std::size_t attackFrames = std::max<std::size_t>(1, SecondsToFrames(v.attack));
    const EndFade fade(frames, 0.01);

    std::uint32_t carrier = 0, twinPhase = 0, modulator = 0;
    float level = 1.0f, index = v.index;
    const float gain = twin ? 0.5f * v.gain : v.gain;
    for (std::size_t n = 0; n < frames; ++n) {
        const float attack =
            n < attackFrames ? static_cast<float>(n) / static_cast<float>(attackFrames) : 1.0f;
        const std::uint32_t mod = PhaseOfRadians(index * SineOfPhase(modulator));
        float y = SineOfPhase(carrier + mod);
        if (twin) y += SineOfPhase(twinPhase + mod);
        out[n] += gain * attack * level * fade.At(n) * y;
        carrier += carrierStep;
        twinPhase += twinStep;
        modulator += modStep;
        level *= decay;
        index *= indexDecay;
    }
}

std::size_t FluteFrames(const FluteVoice& v) { return SecondsToFrames(v.seconds + v.release); }

void AddFlute(std::span<float> out, const FluteVoice& v) {
    Envelope env({v.attack, 0.2, 0.85, v.release}, v.seconds);
    const std::size_t frames = Clamp(out, env.TotalFrames());
    if (frames == 0) return;
    Noise noise(v.seed);
    Biquad breathBand = Biquad::BandPass(v.hz * 2.0, 1.5);
    OnePole chiffTone(4000.0);
    const std::uint32_t vibratoStep = PhaseStep(v.vibratoHz);
    const std::size_t vibratoStart = SecondsToFrames(v.vibratoDelay);
    const std::size_t vibratoRamp = SecondsToFrames(0.3);
    const std::size_t chiffFrames = SecondsToFrames(0.03);
    const double glideRatio = v.fromHz > 0.0 ? v.fromHz / v.hz : 1.0;
    const double glideCoef = std::exp(-1.0 / std::max(1.0, v.glideSeconds * kSampleRate * 0.25));
    const double baseStep = static_cast<double>(PhaseStep(v.hz));

    std::uint32_t phase = 0, vibrato = 0;
    double glide = glideRatio - 1.0;
    for (std::size_t n = 0; n < frames; ++n) {
        float depth = 0.0f;
        if (n > vibratoStart) {
            depth = v.vibratoDepth *
                    std::min(1.0f, static_cast<float>(n - vibratoStart) /
                                       static_cast<float>(std::max<std::size_t>(1, vibratoRamp)));
        }
        const double ratio = (1.0 + glide) * (1.0 + depth * SineOfPhase(vibrato));
        glide *= glideCoef;
        const float tone =
            SineOfPhase(phase) + 0.16f * SineOfPhase(2 * phase) + 0.05f * SineOfPhase(3 * phase);
        const float level = env.Next();
        float breath = v.breath * breathBand.Process(noise.Next()) * 2.5f;
        if (n < chiffFrames) {
            breath += 0.25f * chiffTone.Low(noise.Next()) *
                      (1.0f - static_cast<float>(n) / static_cast<float>(chiffFrames));
        }
        out[n] += v.gain * level * (tone + breath);
        phase += static_cast<std::uint32_t>(baseStep * ratio);
        vibrato += vibratoStep;
    }
}

std::size_t StrikeFrames(const StrikeVoice& v) {
    float longest = 0.0f;
    for (const Mode& m : v.modes) longest = std::max(longest, m.t60);
    return SecondsToFrames(longest * v.decay + 0.005);
}

void AddStrike(std::span<float> out, const StrikeVoice& v) {
    const std::size_t frames = Clamp(out, StrikeFrames(v));
    if (frames == 0) return;
    constexpr std::size_t kMaxModes = 8;
    std::array<Resonator, kMaxModes> bank{Resonator(1.0, 0.0), Resonator(1.0, 0.0),
                                          Resonator(1.0, 0.0), Resonator(1.0, 0.0),
                                          Resonator(1.0, 0.0), Resonator(1.0, 0.0),
                                          Resonator(1.0, 0.0), Resonator(1.0, 0.0)};
    std::array<float, kMaxModes> gains{};
    const std::size_t count = std::min(v.modes.size(), kMaxModes);
    for (std::size_t i = 0; i < count; ++i) {
        bank[i] = Resonator(v.modes[i].hz * v.pitch, v.modes[i].t60 * v.decay);
        gains[i] = v.modes[i].gain;
    }
    const float hardness = std::clamp(v.hardness, 0.0f, 1.0f);
    const std::size_t burst = std::max<std::size_t>(2, SecondsToFrames(0.004 - 0.0032 * hardness));
    Noise noise(v.seed);
    OnePole burstTone(1500.0 + 12000.0 * hardness);
    const EndFade fade(frames, 0.005);
    for (std::size_t n = 0; n < frames; ++n) {
        float excite = 0.0f;
        if (n < burst) {
            const float shape = 1.0f - static_cast<float>(n) / static_cast<float>(burst);
            excite = burstTone.Low(noise.Next()) * shape;
            if (n == 0) excite += 1.0f;
        }
        float y = v.click * excite;
        for (std::size_t i = 0; i < count; ++i) y += gains[i] * bank[i].Process(excite);
        out[n] += v.gain * fade.At(n) * y;
    }
}

std::size_t ThumpFrames(const ThumpVoice& v) { return SecondsToFrames(v.t60 + 0.001); }

void AddThump(std::span<float> out, const ThumpVoice& v) {
    const std::size_t frames = Clamp(out, ThumpFrames(v));
    if (frames == 0) return;
    Noise noise(v.seed);
    Biquad skin = Biquad::LowPass(v.noiseHz, 0.8);
    const float decay = DecayPerSample(v.t60);
    const float noiseDecay = DecayPerSample(v.t60 * 0.3);
    const double sweepCoef = std::exp(-1.0 / std::max(1.0, v.sweep * kSampleRate));
    const std::size_t attack = SecondsToFrames(0.001);
    const EndFade fade(frames, 0.01);
    double excess = v.fromHz - v.toHz;
    std::uint32_t phase = 0;
    float level = 1.0f, noiseLevel = v.noise;
    for (std::size_t n = 0; n < frames; ++n) {
        const float ramp =
            n < attack ? static_cast<float>(n) / static_cast<float>(attack) : 1.0f;
        const float y = SineOfPhase(phase) * level + skin.Process(noise.Next()) * noiseLevel;
        out[n] += v.gain * ramp * fade.At(n) * y;
        phase += PhaseStep(v.toHz + excess);
        excess *= sweepCoef;
        level *= decay;
        noiseLevel *= noiseDecay;
    }
}

void AddWhoosh(std::span<float> out, const WhooshVoice& v) {
    const std::size_t frames = Clamp(out, SecondsToFrames(v.seconds));
    if (frames == 0) return;
    Noise noise(v.seed);
    Biquad band = Biquad::BandPass(v.fromHz, v.q);
    const double logFrom = std::log(v.fromHz);
    const double logSpan = std::log(v.toHz) - logFrom;
    const float peak = std::clamp(v.peakAt, 0.05f, 0.95f);
    constexpr std::size_t kRetuneEvery = 32;
    // A narrow band passes less of the noise; keep the swell's loudness independent of q.
    const auto makeUp = static_cast<float>(std::sqrt(std::max(v.q, 0.3)) * 1.5);
    for (std::size_t n = 0; n < frames; ++n) {
        const float t = static_cast<float>(n) / static_cast<float>(frames);
        if (n % kRetuneEvery == 0) {
            band.Retune(Biquad::BandPass(std::exp(logFrom + logSpan * t), v.q));
        }
        float shape = 0.0f;
        if (t < peak) {
            shape = std::sin(0.5f * static_cast<float>(kPi) * t / peak);
        } else {
            shape = std::cos(0.5f * static_cast<float>(kPi) * (t - peak) / (1.0f - peak));
        }
        out[n] += v.gain * makeUp * shape * shape * band.Process(noise.Next());
    }
}

void AddTone(std::span<float> out, const ToneVoice& v) {
    Envelope env(v.shape, v.seconds);
    const std::size_t frames = Clamp(out, env.TotalFrames());
    if (frames == 0) return;
    const std::size_t glideFrames = std::max<std::size_t>(1, SecondsToFrames(v.glideSeconds));
    const double logFrom = std::log(v.fromHz);
    const double logSpan = std::log(v.toHz) - logFrom;
    const std::uint32_t vibratoStep = PhaseStep(v.vibratoHz);
    std::uint32_t phase = 0, vibrato = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = std::min(1.0, static_cast<double>(n) / static_cast<double>(glideFrames));
        // A raised-cosine path: the glide starts and ends without a kink.
        const double bend = 0.5 - 0.5 * std::cos(kPi * t);
        double hz = std::exp(logFrom + logSpan * bend);
        hz *= 1.0 + v.vibratoDepth * SineOfPhase(vibrato);
        float y = 0.0f;
        for (std::size_t h = 0; h < v.harmonics.size(); ++h) {
            if (v.harmonics[h] != 0.0f) {
                y += v.harmonics[h] * SineOfPhase(static_cast<std::uint32_t>(h + 1) * phase);
            }
        }
        out[n] += v.gain * env.Next() * y;
        phase += PhaseStep(hz);
        vibrato += vibratoStep;
    }
}

std::size_t PadFrames(const PadVoice& v) { return SecondsToFrames(v.seconds + v.release); }

void AddPad(std::span<float> out, const PadVoice& v) {
    Envelope env({v.attack, 0.5, 0.9, v.release}, v.seconds);
    const std::size_t frames = Clamp(out, env.TotalFrames());
    if (frames == 0) return;
    const double spread = std::exp2(v.detuneCents / 1200.0);
    const std::uint32_t stepA = PhaseStep(v.hz * spread);
    const std::uint32_t stepB = PhaseStep(v.hz / spread);
    const float dtA = static_cast<float>(stepA) * kPhaseToUnit;
    const float dtB = static_cast<float>(stepB) * kPhaseToUnit;
    Biquad tone = Biquad::LowPass(v.cutoffHz, 0.6);
    // Different start phases keep the two saws from adding into one spike at the onset.
    std::uint32_t a = 0, b = 0x80000000u;
    for (std::size_t n = 0; n < frames; ++n) {
        const float y = BlepSaw(static_cast<float>(a) * kPhaseToUnit, dtA) +
                        BlepSaw(static_cast<float>(b) * kPhaseToUnit, dtB);
        out[n] += v.gain * env.Next() * tone.Process(0.5f * y);
        a += stepA;
        b += stepB;
    }
}

}  // namespace sound
