/*
 * Measuring helpers for the sound tests: they split channels and turn samples into levels, slopes,
 * percentiles and pitch. They are pure functions without shared state, and inline so that several
 * test files can include them.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "assets/sound/PcmClip.h"

namespace soundtest {

// Picks one channel from interleaved samples: in stereo, frame 3 of channel 1 is samples[7]. The
// channel must be below clip.channels.
inline std::vector<float> Channel(const sound::PcmClip& clip, int channel) {
    std::vector<float> out(clip.Frames());
    const auto width = static_cast<std::size_t>(clip.channels);
    for (std::size_t n = 0; n < out.size(); ++n) {
        out[n] = clip.samples[n * width + static_cast<std::size_t>(channel)];
    }
    return out;
}

// Takes its values by copy because nth_element reorders them.
inline double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    // Rounds down: a share of 0.99 over 101 values picks index 99.
    const auto k = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

inline double RmsDb(std::span<const float> x) {
    double sum = 0.0;
    for (float v : x)
        sum += static_cast<double>(v) * v;
    const double rms = x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
    // The floor keeps silence and empty input from giving minus infinity.
    return rms > 1e-9 ? 20.0 * std::log10(rms) : -180.0;
}

// The first difference: a crude high band, to compare the brightness on both sides of a point.
inline std::vector<float> Slope(std::span<const float> x) {
    // Avoids unsigned wrap-around for empty input.
    std::vector<float> d(x.size() > 0 ? x.size() - 1 : 0);
    for (std::size_t n = 0; n + 1 < x.size(); ++n)
        d[n] = x[n + 1] - x[n];
    return d;
}

// Fundamental frequency near `expectedHz` (within ±10 %), from the autocorrelation peak with a
// parabolic fit between lags.
inline double EstimatePitch(std::span<const float> x, double expectedHz, int sampleRate) {
    const double expectedLag = sampleRate / expectedHz;
    const auto minLag = static_cast<std::size_t>(expectedLag / 1.1);
    const auto maxLag = static_cast<std::size_t>(expectedLag * 1.1) + 2;
    // The same number of products for each lag keeps sums comparable; x must be longer than maxLag
    // + 1.
    const std::size_t n = x.size() - maxLag - 1;
    auto corr = [&](std::size_t lag) {
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            sum += static_cast<double>(x[i]) * x[i + lag];
        return sum;
    };
    std::size_t best = minLag;
    double bestValue = corr(minLag);
    for (std::size_t lag = minLag + 1; lag <= maxLag; ++lag) {
        const double v = corr(lag);
        if (v > bestValue) {
            bestValue = v;
            best = lag;
        }
    }
    const double left = corr(best - 1), right = corr(best + 1);
    const double denom = left - 2.0 * bestValue + right;
    // Vertex of the parabola through three points, in fractions of a lag.
    const double shift = denom != 0.0 ? 0.5 * (left - right) / denom : 0.0;
    return sampleRate / (static_cast<double>(best) + shift);
}

// 100 cents make a semitone; positive means sharp.
inline double Cents(double hz, double reference) {
    return 1200.0 * std::log2(hz / reference);
}

}  // namespace soundtest
