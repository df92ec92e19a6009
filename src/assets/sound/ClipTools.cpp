#include "assets/sound/ClipTools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "assets/sound/Dsp.h"

namespace sound {
namespace {

// The K-weighting pair at 48 kHz, in double precision (its poles sit close to the unit circle).
// Direct form I: each output waits on one multiply and one subtraction of the output before,
// the shortest chain a second-order recursion allows.
class KWeighting {
  public:
    double Process(double x) {
        const double shelf = shelf_.Process(x, kShelf);
        return lowCut_.Process(shelf, kLowCut);
    }

  private:
    struct Coefs {
        double b0, b1, b2, a1, a2;
    };
    static constexpr Coefs kShelf = {1.53512485958697, -2.69169618940638, 1.19839281085285,
                                     -1.69065929318241, 0.73248077421585};
    static constexpr Coefs kLowCut = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};

    struct Section {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Process(double x, const Coefs& c) {
            const double early = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a2 * y2;
            const double y = early - c.a1 * y1;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    Section shelf_;
    Section lowCut_;
};

double PowerToLufs(double meanSquare) {
    return meanSquare > 1e-20 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

}  // namespace

float PeakOf(std::span<const float> samples) {
    // Eight running maxima, so the loop is not held up by one chain of comparisons.
    std::array<float, 8> peaks{};
    const std::size_t n = samples.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        for (std::size_t k = 0; k < 8; ++k) {
            peaks[k] = std::max(peaks[k], std::fabs(samples[i + k]));
        }
    }
    for (; i < n; ++i)
        peaks[0] = std::max(peaks[0], std::fabs(samples[i]));
    return *std::max_element(peaks.begin(), peaks.end());
}

double RmsOf(std::span<const float> samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (float x : samples)
        sum += static_cast<double>(x) * x;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double AmplitudeToDb(double amplitude) {
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

double DbToAmplitude(double db) {
    return std::pow(10.0, db / 20.0);
}

double IntegratedLoudness(const PcmClip& clip) {
    const std::size_t frames = clip.Frames();
    if (frames == 0 || clip.channels <= 0) return -200.0;
    const auto channels = static_cast<std::size_t>(clip.channels);
    double sum = 0.0;
    for (std::size_t c = 0; c < channels; ++c) {
        KWeighting weighting;
        for (std::size_t n = 0; n < frames; ++n) {
            const double y = weighting.Process(clip.samples[n * channels + c]);
            sum += y * y;
        }
    }
    if (channels == 1) sum *= 2.0;
    return PowerToLufs(sum / static_cast<double>(frames));
}

namespace {

// The loudest `window` frames of K-weighted power. The filters are locals, so their state stays
// in registers instead of being reloaded after every store into the ring.
template <std::size_t Channels>
double LoudestWindow(const PcmClip& clip, std::size_t window) {
    const std::size_t frames = clip.Frames();
    std::array<KWeighting, Channels> weighting{};
    std::vector<double> ring(window, 0.0);
    double sum = 0.0, best = 0.0;
    std::size_t slot = 0;
    const float* samples = clip.samples.data();
    for (std::size_t n = 0; n < frames; ++n) {
        double power = 0.0;
        for (std::size_t c = 0; c < Channels; ++c) {
            const double y = weighting[c].Process(samples[n * Channels + c]);
            power += y * y;
        }
        sum += power - ring[slot];
        ring[slot] = power;
        slot = slot + 1 == window ? 0 : slot + 1;
        best = std::max(best, sum);
    }
    // A mono clip plays on both speakers.
    return Channels == 1 ? 2.0 * best : best;
}

}  // namespace

double MomentaryLoudnessMax(const PcmClip& clip) {
    if (clip.Frames() == 0) return -200.0;
    const std::size_t window = SecondsToFrames(0.1);
    double best = 0.0;
    if (clip.channels == 1) {
        best = LoudestWindow<1>(clip, window);
    } else if (clip.channels == 2) {
        best = LoudestWindow<2>(clip, window);
    } else {
        return -200.0;
    }
    // A clip shorter than the window is heard as if padded with silence.
    return PowerToLufs(best / static_cast<double>(window));
}

void ApplyGain(PcmClip& clip, float gain) {
    for (float& x : clip.samples)
        x *= gain;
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

void LimitPeaks(std::span<float> mono, float ceiling, double releaseSeconds) {
    const std::size_t n = mono.size();
    if (n == 0 || ceiling <= 0.0f || PeakOf(mono) <= ceiling) return;
    const std::size_t reach = SecondsToFrames(0.001);
    std::vector<float> need(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = std::fabs(mono[i]);
        need[i] = a > ceiling ? ceiling / a : 1.0f;
    }
    // The least gain any sample within `reach` needs (a sliding minimum)...
    std::vector<float> least(n);
    std::deque<std::size_t> window;
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t last = std::min(n - 1, i + reach);
        for (; next <= last; ++next) {
            while (!window.empty() && need[window.back()] >= need[next])
                window.pop_back();
            window.push_back(next);
        }
        while (window.front() + reach < i)
            window.pop_front();
        least[i] = need[window.front()];
    }
    // ...averaged over the same reach: every average includes the sample's own need, so the
    // smooth gain never lets a peak through.
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + least[i];
    const float recover = 1.0f - DecayPerSample(releaseSeconds);
    float gain = 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t from = i >= reach ? i - reach : 0;
        const std::size_t to = std::min(n, i + reach + 1);
        const auto smooth =
            static_cast<float>((prefix[to] - prefix[from]) / static_cast<double>(to - from));
        gain = std::min(smooth, gain + (1.0f - gain) * recover);
        mono[i] *= gain;
    }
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
    // Skip quiet stretches a run at a time, then find the last loud sample within the run.
    constexpr std::size_t kRun = 64;
    std::size_t end = mono.size();
    while (end > 0) {
        const std::size_t start = end > kRun ? end - kRun : 0;
        if (PeakOf(mono.subspan(start, end - start)) > threshold) {
            for (std::size_t n = end; n-- > start;) {
                if (std::fabs(mono[n]) > threshold) return n + 1;
            }
        }
        end = start;
    }
    return 0;
}

void FoldTail(std::vector<float>& samples, int channels, std::size_t loopFrames) {
    const auto width = static_cast<std::size_t>(std::max(channels, 1));
    const std::size_t loop = loopFrames * width;
    if (loop == 0 || samples.size() <= loop) {
        samples.resize(loop, 0.0f);
        return;
    }
    for (std::size_t i = loop; i < samples.size(); ++i)
        samples[i % loop] += samples[i];
    samples.resize(loop);
}

}  // namespace sound
