#include "assets/sound/Voices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace sound {
namespace {

constexpr double kEndFadeSeconds = 0.02;

// Adds gain × sample() for `frames` samples into out, ramping up over the first `rise` samples
// and down to zero over the last `fall` (so a cut-off tail never clicks). Three loops keep the
// tests out of the body.
template <class Sample>
void AddShaped(std::span<float> out, std::size_t frames, std::size_t rise, std::size_t fall,
               float gain, Sample&& sample) {
    frames = std::min(frames, out.size());
    rise = std::min(rise, frames);
    fall = std::min(fall, frames - rise);
    const std::size_t bodyEnd = frames - fall;
    std::size_t n = 0;
    for (; n < rise; ++n) {
        out[n] += gain * (static_cast<float>(n) / static_cast<float>(rise)) * sample();
    }
    for (; n < bodyEnd; ++n)
        out[n] += gain * sample();
    for (; n < frames; ++n) {
        out[n] += gain * (static_cast<float>(frames - n) / static_cast<float>(fall)) * sample();
    }
}

std::size_t Clamp(std::span<float> out, std::size_t frames) {
    return std::min(out.size(), frames);
}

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

float PeakOfRun(const float* x, std::size_t n) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

}  // namespace

std::size_t PluckFrames(const PluckVoice& v) {
    return SecondsToFrames(v.seconds);
}

void AddPluck(std::span<float> out, const PluckVoice& v) {
    const std::size_t frames = Clamp(out, PluckFrames(v));
    if (frames == 0 || v.hz <= 0.0) return;

    // The string: every sample is a filtered copy of the samples one period earlier,
    //   y[n] = t0 y[n-M] + t1 y[n-M-1] + t2 y[n-M-2] + t3 y[n-M-3],
    // the taps being a symmetric loss filter (c, 1-2c, c), which darkens the tone as it rings,
    // and a linear fractional delay (1-f, f) that tunes the loop to P = M + 1 + f exactly.
    // Nothing within one period depends on anything else within it, so each period-long run
    // is computed as a straight, vectorisable loop.
    const double period = kSampleRate / std::clamp(v.hz, 20.0, 4000.0);
    const auto whole = static_cast<std::size_t>(std::floor(period));
    const std::size_t lag = whole - 1;  // M
    const double f = period - static_cast<double>(whole);
    const double c = 0.25 * (1.0 - std::clamp<double>(v.brightness, 0.0, 1.0));
    const double g = std::pow(10.0, -3.0 * period / (kSampleRate * v.t60));
    const auto t0 = static_cast<float>(g * (1.0 - f) * c);
    const auto t1 = static_cast<float>(g * ((1.0 - f) * (1.0 - 2.0 * c) + f * c));
    const auto t2 = static_cast<float>(g * ((1.0 - f) * c + f * (1.0 - 2.0 * c)));
    const auto t3 = static_cast<float>(g * f * c);

    // The excitation fills the first lag + 3 samples: a noise burst, softened for a duller
    // pick, without DC, with the notch pattern of the pluck point.
    const std::size_t head = std::min(frames, lag + 3);
    std::vector<float> y(frames, 0.0f);
    Noise noise(v.seed);
    OnePole pick(1200.0 + 9000.0 * v.brightness);
    double mean = 0.0;
    for (std::size_t n = 0; n < head; ++n) {
        y[n] = pick.Low(noise.Next());
        mean += y[n];
    }
    mean /= static_cast<double>(head);
    for (std::size_t n = 0; n < head; ++n)
        y[n] -= static_cast<float>(mean);
    const auto offset = static_cast<std::size_t>(std::clamp<double>(v.position, 0.02, 0.5) *
                                                 static_cast<double>(head));
    for (std::size_t n = head; n-- > offset;)
        y[n] -= y[n - offset];
    // The pluck point's notches leave an offset of their own; the string would keep it ringing.
    double offsetMean = 0.0;
    for (std::size_t n = 0; n < head; ++n)
        offsetMean += y[n];
    offsetMean /= static_cast<double>(head);
    for (std::size_t n = 0; n < head; ++n)
        y[n] -= static_cast<float>(offsetMean);
    const float peak = std::max(1e-6f, PeakOfRun(y.data(), head));
    for (std::size_t n = 0; n < head; ++n)
        y[n] /= peak;

    for (std::size_t start = head; start < frames; start += lag) {
        const std::size_t len = std::min(lag, frames - start);
        float* __restrict dst = y.data() + start;
        const float* __restrict src = y.data() + start - lag - 3;
        for (std::size_t k = 0; k < len; ++k) {
            dst[k] = t3 * src[k] + t2 * src[k + 1] + t1 * src[k + 2] + t0 * src[k + 3];
        }
    }
    std::size_t n = 0;
    // A third of a millisecond of rise: still a crisp pick, but no step from silence.
    AddShaped(out, frames, SecondsToFrames(0.0003), SecondsToFrames(kEndFadeSeconds), v.gain,
              [&] { return y[n++]; });
}

std::size_t BellFrames(const BellVoice& v) {
    return SecondsToFrames(v.t60 + v.attack);
}

namespace {

// Four phasors of one decaying sine, for samples n .. n + 3; each step turns all four on by
// four samples. (Vectors of four floats in the compilers' own notation: no intrinsics.)
class Ringer {
  public:
    using Lanes = float __attribute__((vector_size(16)));

    Ringer(double hz, double t60, float amplitude) {
        const double w = kTwoPi * hz / kSampleRate;
        const double r = DecayPerSample(t60);
        for (int k = 0; k < 4; ++k) {
            const double mag = amplitude * std::pow(r, k);
            re_[k] = static_cast<float>(mag * std::cos(w * k));
            im_[k] = static_cast<float>(mag * std::sin(w * k));
        }
        const double r4 = std::pow(r, 4);
        cr_ = static_cast<float>(r4 * std::cos(4.0 * w));
        ci_ = static_cast<float>(r4 * std::sin(4.0 * w));
    }
    const Lanes& Samples() const { return im_; }
    void Step() {
        const Lanes nr = re_ * cr_ - im_ * ci_;
        im_ = re_ * ci_ + im_ * cr_;
        re_ = nr;
    }

  private:
    Lanes re_, im_;
    float cr_, ci_;
};

bool Audible(double hz) {
    return hz > 0.0 && hz < kSampleRate * 0.49;
}

void AddLanes(float* o, const Ringer::Lanes& x) {
    Ringer::Lanes sum;
    std::memcpy(&sum, o, sizeof sum);
    sum += x;
    std::memcpy(o, &sum, sizeof sum);
}

}  // namespace

void AddRinging(std::span<float> out, double hz, double t60, float amplitude) {
    if (out.empty() || !Audible(hz)) return;
    Ringer ring(hz, t60, amplitude);
    const std::size_t n = out.size();
    float* o = out.data();
    std::size_t at = 0;
    for (; at + 4 <= n; at += 4) {
        AddLanes(o + at, ring.Samples());
        ring.Step();
    }
    for (int k = 0; at < n; ++at, ++k)
        o[at] += ring.Samples()[k];
}

namespace {

// Two sines into the same buffer at once, the second no longer than the first: their
// recursions are independent, so they overlap in the pipeline.
void AddRingingPair(std::span<float> out, double hzA, double t60A, float amplitudeA,
                    std::size_t framesB, double hzB, double t60B, float amplitudeB) {
    framesB = std::min(framesB, out.size());
    if (!Audible(hzA) || !Audible(hzB)) {
        AddRinging(out, hzA, t60A, amplitudeA);
        AddRinging(out.first(framesB), hzB, t60B, amplitudeB);
        return;
    }
    Ringer a(hzA, t60A, amplitudeA), b(hzB, t60B, amplitudeB);
    float* o = out.data();
    std::size_t at = 0;
    for (; at + 4 <= framesB; at += 4) {
        AddLanes(o + at, a.Samples() + b.Samples());
        a.Step();
        b.Step();
    }
    // The last few samples of the second sine, then the first one goes on alone from the same
    // lane.
    std::size_t lane = 0;
    for (; at < framesB; ++at, ++lane)
        o[at] += a.Samples()[lane] + b.Samples()[lane];
    if (lane != 0) {
        for (; lane < 4 && at < out.size(); ++lane, ++at)
            o[at] += a.Samples()[lane];
        a.Step();
    }
    for (; at + 4 <= out.size(); at += 4) {
        AddLanes(o + at, a.Samples());
        a.Step();
    }
    for (lane = 0; at < out.size(); ++at, ++lane)
        o[at] += a.Samples()[lane];
}

}  // namespace

namespace {

struct Partial {
    float ratio;
    float level;  // at brightness 1 for the upper partials
    float life;   // share of the bell's t60
    bool upper;   // scaled by brightness
};

constexpr Partial kTemple[] = {{0.5f, 0.2f, 1.3f, false},   {1.0f, 1.0f, 1.0f, false},
                               {1.19f, 0.3f, 0.7f, true},   {1.5f, 0.2f, 0.6f, true},
                               {2.0f, 0.45f, 0.5f, true},   {2.74f, 0.3f, 0.35f, true},
                               {3.76f, 0.18f, 0.25f, true}, {5.1f, 0.1f, 0.15f, true}};
constexpr Partial kGlass[] = {{1.0f, 1.0f, 1.0f, false},
                              {2.756f, 0.45f, 0.45f, true},
                              {5.404f, 0.25f, 0.25f, true},
                              {8.933f, 0.12f, 0.15f, true}};
constexpr Partial kSoft[] = {{1.0f, 1.0f, 1.0f, false},
                             {2.0f, 0.3f, 0.5f, true},
                             {3.0f, 0.12f, 0.3f, true},
                             {4.0f, 0.05f, 0.2f, true}};

std::span<const Partial> PartialsOf(BellKind kind) {
    switch (kind) {
        case BellKind::Temple:
            return kTemple;
        case BellKind::Glass:
            return kGlass;
        case BellKind::Soft:
            return kSoft;
    }
    return kSoft;
}

}  // namespace

void AddBell(std::span<float> out, const BellVoice& v) {
    const std::size_t frames = Clamp(out, BellFrames(v));
    if (frames == 0) return;
    // Each partial only for as long as it rings, longest first, two at a time.
    struct Ring {
        double hz, t60;
        float level;
        std::size_t frames;
    };
    std::array<Ring, 10> rings{};
    std::size_t count = 0;
    for (const Partial& p : PartialsOf(v.kind)) {
        const float level = p.upper ? p.level * v.brightness : p.level;
        if (level <= 0.0f || count == rings.size()) continue;
        const double life = v.t60 * p.life;
        rings[count++] = {v.hz * p.ratio, life, level, std::min(frames, SecondsToFrames(life))};
    }
    if (v.shimmerCents > 0.0f && count < rings.size()) {
        rings[count++] = {v.hz * std::exp2(v.shimmerCents / 1200.0), v.t60, 0.5f, frames};
    }
    for (std::size_t i = 1; i < count; ++i) {  // insertion sort, longest first
        for (std::size_t k = i; k > 0 && rings[k - 1].frames < rings[k].frames; --k) {
            std::swap(rings[k - 1], rings[k]);
        }
    }
    std::vector<float> ring(frames, 0.0f);
    for (std::size_t i = 0; i < count; i += 2) {
        const Ring& a = rings[i];
        std::span<float> span = std::span<float>(ring).first(a.frames);
        if (i + 1 < count) {
            const Ring& b = rings[i + 1];
            AddRingingPair(span, a.hz, a.t60, a.level, b.frames, b.hz, b.t60, b.level);
        } else {
            AddRinging(span, a.hz, a.t60, a.level);
        }
    }
    std::size_t n = 0;
    AddShaped(out, frames, std::max<std::size_t>(1, SecondsToFrames(v.attack)),
              SecondsToFrames(0.01), 0.5f * v.gain, [&] { return ring[n++]; });
}

std::size_t FluteFrames(const FluteVoice& v) {
    return SecondsToFrames(v.seconds + v.release);
}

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
    for (const Mode& m : v.modes)
        longest = std::max(longest, m.t60);
    return SecondsToFrames(longest * v.decay + 0.005);
}

void AddStrike(std::span<float> out, const StrikeVoice& v) {
    const std::size_t frames = Clamp(out, StrikeFrames(v));
    if (frames == 0) return;
    constexpr std::size_t kMaxModes = 8;
    std::array<Resonator, kMaxModes> bank{
        Resonator(1.0, 0.0), Resonator(1.0, 0.0), Resonator(1.0, 0.0), Resonator(1.0, 0.0),
        Resonator(1.0, 0.0), Resonator(1.0, 0.0), Resonator(1.0, 0.0), Resonator(1.0, 0.0)};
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
    std::size_t n = 0;
    AddShaped(out, frames, 0, SecondsToFrames(0.005), v.gain, [&] {
        float excite = 0.0f;
        if (n < burst) {
            const float shape = 1.0f - static_cast<float>(n) / static_cast<float>(burst);
            excite = burstTone.Low(noise.Next()) * shape;
            if (n == 0) excite += 1.0f;
        }
        ++n;
        float y = v.click * excite;
        for (std::size_t i = 0; i < count; ++i)
            y += gains[i] * bank[i].Process(excite);
        return y;
    });
}

std::size_t ThumpFrames(const ThumpVoice& v) {
    return SecondsToFrames(v.t60 + 0.001);
}

void AddThump(std::span<float> out, const ThumpVoice& v) {
    const std::size_t frames = Clamp(out, ThumpFrames(v));
    if (frames == 0) return;
    Noise noise(v.seed);
    Biquad skin = Biquad::LowPass(v.noiseHz, 0.8);
    const float decay = DecayPerSample(v.t60);
    const float noiseDecay = DecayPerSample(v.t60 * 0.3);
    const double sweepCoef = std::exp(-1.0 / std::max(1.0, v.sweep * kSampleRate));
    double excess = v.fromHz - v.toHz;
    std::uint32_t phase = 0;
    float level = 1.0f, noiseLevel = v.noise;
    // A decaying sine that starts at zero leans to one side: the blocker takes that offset out.
    DcBlocker dc;
    AddShaped(out, frames, SecondsToFrames(0.001), SecondsToFrames(0.01), v.gain, [&] {
        const float y =
            dc.Process(SineOfPhase(phase) * level + skin.Process(noise.Next()) * noiseLevel);
        phase += PhaseStep(v.toHz + excess);
        excess *= sweepCoef;
        level *= decay;
        noiseLevel *= noiseDecay;
        return y;
    });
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
    // The pitch moves slowly next to the sample rate: working it out every 32 samples is
    // inaudible and saves an exponential and a cosine per sample.
    constexpr std::size_t kPitchEvery = 32;
    std::uint32_t phase = 0, vibrato = 0;
    double hz = v.fromHz;
    for (std::size_t n = 0; n < frames; ++n) {
        if (n % kPitchEvery == 0) {
            const double t =
                std::min(1.0, static_cast<double>(n) / static_cast<double>(glideFrames));
            // A raised-cosine path: the glide starts and ends without a kink.
            const double bend = 0.5 - 0.5 * std::cos(kPi * t);
            hz = std::exp(logFrom + logSpan * bend);
        }
        float y = 0.0f;
        for (std::size_t h = 0; h < v.harmonics.size(); ++h) {
            if (v.harmonics[h] != 0.0f) {
                y += v.harmonics[h] * SineOfPhase(static_cast<std::uint32_t>(h + 1) * phase);
            }
        }
        out[n] += v.gain * env.Next() * y;
        phase += PhaseStep(hz * (1.0 + v.vibratoDepth * SineOfPhase(vibrato)));
        vibrato += vibratoStep;
    }
}

std::size_t PadFrames(const PadVoice& v) {
    return SecondsToFrames(v.seconds + v.release);
}

void AddPad(std::span<float> out, const PadVoice& v) {
    // The pad is dark (its low-pass sits near 1.5 kHz), so it is made at half the sample rate
    // and interpolated up: half the work for the longest notes of the music. At half rate a
    // second of the envelope and the oscillators' steps are counted in half as many frames.
    Envelope env({v.attack / 2, 0.25, 0.9, v.release / 2}, v.seconds / 2);
    const std::size_t frames = Clamp(out, 2 * env.TotalFrames());
    if (frames == 0) return;
    const std::size_t half = frames / 2 + 1;
    const double spread = std::exp2(v.detuneCents / 1200.0);
    constexpr std::size_t kSaws = 6;
    std::array<std::uint32_t, kSaws> steps{};
    std::array<float, kSaws> widths{};
    std::array<std::uint32_t, kSaws> phases{};
    std::size_t saws = 0;
    for (double hz : v.hz) {
        if (hz <= 0.0) continue;
        for (double detune : {spread, 1.0 / spread}) {
            steps[saws] = PhaseStep(2.0 * hz * detune);
            widths[saws] = static_cast<float>(steps[saws]) * kPhaseToUnit;
            // Spread start phases keep the saws from adding into one spike at the onset.
            phases[saws] = static_cast<std::uint32_t>(saws) * 0x2AAAAAABu;
            ++saws;
        }
    }
    if (saws == 0) return;
    Biquad tone = Biquad::LowPass(2.0 * v.cutoffHz, 0.6);
    const float scale = v.gain / static_cast<float>(saws);
    std::vector<float> y(half + 1, 0.0f);
    for (std::size_t m = 0; m < half; ++m) {
        float sum = 0.0f;
        for (std::size_t s = 0; s < saws; ++s) {
            sum += BlepSaw(static_cast<float>(phases[s]) * kPhaseToUnit, widths[s]);
            phases[s] += steps[s];
        }
        y[m] = env.Next() * tone.Process(scale * sum);
    }
    for (std::size_t n = 0; n < frames; ++n) {
        const std::size_t m = n / 2;
        out[n] += (n % 2 == 0) ? y[m] : 0.5f * (y[m] + y[m + 1]);
    }
}

}  // namespace sound
