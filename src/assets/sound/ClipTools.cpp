#include "assets/sound/ClipTools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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
    // The filters' memory: inputs and outputs of the two sections, the latest first.
    void SetMemory(const std::array<double, 8>& m) {
        shelf_ = {m[0], m[1], m[2], m[3]};
        lowCut_ = {m[4], m[5], m[6], m[7]};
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

// Four K-weighting filters side by side in one vector of floats (the compilers' own vector
// notation, no intrinsics): the same two sections as above, a quarter of the instructions.
class KWeighting4 {
  public:
    using Lanes = float __attribute__((vector_size(16)));
    Lanes Process(Lanes x) { return lowCut_.Process(shelf_.Process(x, kShelf), kLowCut); }
    // One lane's memory, to carry on with a single filter.
    std::array<double, 8> Memory(int lane) const {
        return {shelf_.x1[lane],  shelf_.x2[lane],  shelf_.y1[lane],  shelf_.y2[lane],
                lowCut_.x1[lane], lowCut_.x2[lane], lowCut_.y1[lane], lowCut_.y2[lane]};
    }

  private:
    struct Coefs {
        float b0, b1, b2, a1, a2;
    };
    static constexpr Coefs kShelf = {1.53512485958697f, -2.69169618940638f, 1.19839281085285f,
                                     -1.69065929318241f, 0.73248077421585f};
    static constexpr Coefs kLowCut = {1.0f, -2.0f, 1.0f, -1.99004745483398f, 0.99007225036621f};
    struct Section {
        Lanes x1{}, x2{}, y1{}, y2{};
        Lanes Process(Lanes x, const Coefs& c) {
            const Lanes early = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a2 * y2;
            const Lanes y = early - c.a1 * y1;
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

namespace {

// Calls sink(frame, power) with the K-weighted power of every frame, each channel's power in
// its own call (a mono clip's counted twice: it plays on both speakers), frames in no
// particular order. The clip is cut into four lanes filtered side by side in one vector; each
// lane but the first runs over the 25 ms before it, by which time its filters have forgotten
// their start (their memory fades within milliseconds), so the lanes join within a
// hundred-thousandth of what one long pass would give.
template <class Sink>
void ForEachWeightedPower(const PcmClip& clip, Sink&& sink) {
    const std::size_t frames = clip.Frames();
    const auto channels = static_cast<std::size_t>(clip.channels);
    if (frames == 0 || (channels != 1 && channels != 2)) return;
    const double scale = channels == 1 ? 2.0 : 1.0;
    const float* x = clip.samples.data();
    constexpr std::size_t kLanes = 4;
    const std::size_t segments = kLanes / channels;
    const std::size_t warm = SecondsToFrames(0.025);
    const std::size_t segment = frames / segments;
    if (segment < warm) {  // short: one plain pass per channel
        for (std::size_t c = 0; c < channels; ++c) {
            KWeighting f;
            for (std::size_t n = 0; n < frames; ++n) {
                const double y = f.Process(x[n * channels + c]);
                sink(n, scale * y * y);
            }
        }
        return;
    }
    using Lanes = KWeighting4::Lanes;
    std::array<std::size_t, kLanes> first{}, channel{};
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        channel[lane] = lane % channels;
        first[lane] = (lane / channels) * segment;
    }
    KWeighting4 filters;
    for (std::size_t i = 0; i < warm; ++i) {
        Lanes in;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            // The first segment starts from rest: it is fed silence.
            in[lane] =
                first[lane] == 0 ? 0.0f : x[(first[lane] - warm + i) * channels + channel[lane]];
        }
        filters.Process(in);
    }
    for (std::size_t i = 0; i < segment; ++i) {
        Lanes in;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            in[lane] = x[(first[lane] + i) * channels + channel[lane]];
        }
        const Lanes y = filters.Process(in);
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            sink(first[lane] + i, scale * static_cast<double>(y[lane]) * y[lane]);
        }
    }
    // The frames left over at the end: the last segment's filters carry on one by one.
    for (std::size_t lane = kLanes - channels; lane < kLanes; ++lane) {
        KWeighting f;
        f.SetMemory(filters.Memory(static_cast<int>(lane)));
        for (std::size_t n = first[lane] + segment; n < frames; ++n) {
            const double y = f.Process(x[n * channels + channel[lane]]);
            sink(n, scale * y * y);
        }
    }
}

}  // namespace

double IntegratedLoudness(const PcmClip& clip) {
    if (clip.Frames() == 0) return -200.0;
    double sum = 0.0;
    ForEachWeightedPower(clip, [&sum](std::size_t, double p) { sum += p; });
    return PowerToLufs(sum / static_cast<double>(clip.Frames()));
}

double MomentaryLoudnessMax(const PcmClip& clip) {
    const std::size_t frames = clip.Frames();
    if (frames == 0) return -200.0;
    // Power summed per millisecond; the window then slides a millisecond at a time.
    const std::size_t block = SecondsToFrames(0.001);
    const std::size_t window = 100;  // blocks: 100 ms
    std::vector<double> blocks((frames + block - 1) / block, 0.0);
    ForEachWeightedPower(clip,
                         [&blocks, block](std::size_t n, double p) { blocks[n / block] += p; });
    double sum = 0.0, best = 0.0;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        sum += blocks[k];
        if (k >= window) sum -= blocks[k - window];
        best = std::max(best, sum);
    }
    // A clip shorter than the window is heard as if padded with silence.
    return PowerToLufs(best / static_cast<double>(window * block));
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
    // The least gain any sample within `reach` needs. Only the few samples above the ceiling
    // need anything, so each of them lowers its neighbourhood.
    std::vector<float> least(n, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = std::fabs(mono[i]);
        if (a <= ceiling) continue;
        const float need = ceiling / a;
        const std::size_t from = i >= reach ? i - reach : 0;
        const std::size_t to = std::min(n, i + reach + 1);
        for (std::size_t k = from; k < to; ++k)
            least[k] = std::min(least[k], need);
    }
    // Averaged over the same reach: every average includes the sample's own need, so the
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
