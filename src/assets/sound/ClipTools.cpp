#include "assets/sound/ClipTools.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/Dsp.h"

namespace sound {
namespace {

// The K-weighting pair at 48 kHz, in double precision (its poles sit close to the unit circle).
class KWeighting {
public:
    double Process(double x) {
        const double shelf = Section(x, kShelf, s1_, s2_);
        return Section(shelf, kLowCut, h1_, h2_);
    }

private:
    struct Coefs {
        double b0, b1, b2, a1, a2;
    };
    static constexpr Coefs kShelf = {1.53512485958697, -2.69169618940638, 1.19839281085285,
                                     -1.69065929318241, 0.73248077421585};
    static constexpr Coefs kLowCut = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};

    static double Section(double x, const Coefs& c, double& z1, double& z2) {
        const double y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }

    double s1_ = 0, s2_ = 0, h1_ = 0, h2_ = 0;
};

// Squares of the K-weighted signal per frame, summed over the channels (mono counted twice).
std::vector<double> WeightedPower(const PcmClip& clip) {
    const std::size_t frames = clip.Frames();
    std::vector<double> power(frames, 0.0);
    if (clip.channels <= 0) return power;
    const auto channels = static_cast<std::size_t>(clip.channels);
    const double monoFactor = channels == 1 ? 2.0 : 1.0;
    for (std::size_t c = 0; c < channels; ++c) {
        KWeighting weighting;
        for (std::size_t n = 0; n < frames; ++n) {
            const double y = weighting.Process(clip.samples[n * channels + c]);
            power[n] += monoFactor * y * y;
        }
    }
    return power;
}

double PowerToLufs(double meanSquare) {
    return meanSquare > 1e-20 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

}  // namespace

float PeakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (float x : samples) peak = std::max(peak, std::fabs(x));
    return peak;
}

double RmsOf(std::span<const float> samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (float x : samples) sum += static_cast<double>(x) * x;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double AmplitudeToDb(double amplitude) {
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

double DbToAmplitude(double db) { return std::pow(10.0, db / 20.0); }

double IntegratedLoudness(const PcmClip& clip) {
    const std::vector<double> power = WeightedPower(clip);
    if (power.empty()) return -200.0;
    double sum = 0.0;
    for (double p : power) sum += p;
    return PowerToLufs(sum / static_cast<double>(power.size()));
}

double MomentaryLoudnessMax(const PcmClip& clip) {
    const std::vector<double> power = WeightedPower(clip);
    if (power.empty()) return -200.0;
    const std::size_t window = SecondsToFrames(0.1);
    if (power.size() <= window) {
        double sum = 0.0;
        for (double p : power) sum += p;
        // A clip shorter than the window is heard as if padded with silence.
        return PowerToLufs(sum / static_cast<double>(window));
    }
    double sum = 0.0;
    for (std::size_t n = 0; n < window; ++n) sum += power[n];
    double best = sum;
    for (std::size_t n = window; n < power.size(); ++n) {
        sum += power[n] - power[n - window];
        best = std::max(best, sum);
    }
    return PowerToLufs(best / static_cast<double>(window));
}

void ApplyGain(PcmClip& clip, float gain) {
    for (float& x : clip.samples) x *= gain;
}

float NormalizeLoudness(PcmClip& clip, double measured, double target, double peakCeilingDb) {
    const float peak = PeakOf(clip.samples);
    if (peak <= 0.0f || measured <= -199.0) return 1.0f;
    double gain = DbToAmplitude(target - measured);
    const double ceiling = DbToAmplitude(peakCeilingDb);
    if (peak * gain > ceiling) gain = ceiling / peak;
    ApplyGain(clip, static_cast<float>(gain));
    return static_cast<float>(gain);
}

void FadeIn(std::span<float> mono, std::size_t frames) {
    frames = std::min(frames, mono.size());
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / static_cast<double>(frames);
        mono[n] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * t));
    }
}

void FadeOut(std::span<float> mono, std::size_t frames) {
    frames = std::min(frames, mono.size());
    const std::size_t start = mono.size() - frames;
    for (std::size_t n = 0; n < frames; ++n) {
        // Reaches exactly zero on the last sample.
        const double t = static_cast<double>(n + 1) / static_cast<double>(frames);
        mono[start + n] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * t));
    }
}

std::size_t AudibleFrames(std::span<const float> mono, double belowPeakDb) {
    const float threshold = PeakOf(mono) * static_cast<float>(DbToAmplitude(-belowPeakDb));
    for (std::size_t n = mono.size(); n-- > 0;) {
        if (std::fabs(mono[n]) > threshold) return n + 1;
    }
    return 0;
}

void FoldTail(std::vector<float>& channel, std::size_t loopFrames) {
    if (loopFrames == 0 || channel.size() <= loopFrames) {
        channel.resize(loopFrames, 0.0f);
        return;
    }
    for (std::size_t n = loopFrames; n < channel.size(); ++n) {
        channel[n % loopFrames] += channel[n];
    }
    channel.resize(loopFrames);
}

std::vector<float> Interleave(std::span<const float> left, std::span<const float> right) {
    const std::size_t frames = std::min(left.size(), right.size());
    std::vector<float> out(frames * 2);
    for (std::size_t n = 0; n < frames; ++n) {
        out[2 * n] = left[n];
        out[2 * n + 1] = right[n];
    }
    return out;
}

}  // namespace sound
