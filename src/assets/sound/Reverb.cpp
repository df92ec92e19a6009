/*
 * Adds a room's echo to a signal, computed at half its sample rate. Process joins input samples
 * into pairs, Run cuts the half-rate signal into blocks, and ProcessBlock takes each block through
 * pre-delay, parallel combs and serial all-passes; Process then interpolates the result and adds
 * it to the caller's buffers. Delay lines, comb memories and an unfinished pair carry over between
 * calls, so the pieces of one signal must come in order, and another signal needs its own Reverb.
 */
#include "assets/sound/Reverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/sound/Dsp.h"

namespace sound {
namespace {

constexpr int kRoomRate = kSampleRate / 2;

// Mutually prime delays (samples at the room's 24 kHz) between about 29 and 41 ms keep the
// echoes from lining up into a pitched ring.
constexpr std::array<std::size_t, 6> kCombDelays = {701, 757, 821, 863, 937, 991};
constexpr std::array<std::size_t, 2> kAllpassDelays = {283, 109};
// Lengthens the right side's combs by 19 samples (701 becomes 720) and its all-passes by half
// that, rounded down (283 becomes 292).
constexpr std::size_t kStereoSpread = 19;
constexpr float kAllpassGain = 0.6f;
constexpr float kInputGain = 0.12f;

}  // namespace

// Copies the n oldest samples from pos on without advancing; Write then replaces those same slots,
// so Read has to come first. n may not exceed the buffer size. With 109 slots, pos 96 and n 96, 13
// samples come from the end and 83 from the front.
void Reverb::Line::Read(float* out, std::size_t n) const {
    const std::size_t first = std::min(n, buffer.size() - pos);
    std::memcpy(out, buffer.data() + pos, first * sizeof(float));
    std::memcpy(out + first, buffer.data(), (n - first) * sizeof(float));
}

void Reverb::Line::Write(const float* in, std::size_t n) {
    const std::size_t first = std::min(n, buffer.size() - pos);
    std::memcpy(buffer.data() + pos, in, first * sizeof(float));
    std::memcpy(buffer.data(), in + first, (n - first) * sizeof(float));
    pos = (pos + n) % buffer.size();
}

// damp_ is the previous sample's weight in the combs' two-tap average: 5000 Hz gives 0.5 *
// exp(-0.625), about 0.27.
Reverb::Reverb(const Settings& settings)
    : damp_(static_cast<float>(0.5 * std::exp(-settings.dampHz / 8000.0))) {
    for (std::size_t i = 0; i < kCombs; ++i) {
        const std::size_t delay =
            kCombDelays[i % kCombsPerSide] + (i < kCombsPerSide ? 0 : kStereoSpread);
        combs_[i].buffer.assign(delay, 0.0f);
        // Each trip round a comb costs its share of the 60 dB: 701 samples at 24 kHz and 2 s give
        // 10^-0.0438, about 0.90. Longer delays get less feedback, so the combs die away together.
        // The 0.05 s floor keeps a zero or negative time from dividing by zero or pushing the gain
        // above 1.
        feedback_[i] =
            static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(delay) /
                                                  (std::max(settings.seconds, 0.05) * kRoomRate)));
    }
    for (std::size_t i = 0; i < allpasses_.size(); ++i) {
        const std::size_t delay =
            kAllpassDelays[i % kAllpassesPerSide] + (i < kAllpassesPerSide ? 0 : kStereoSpread / 2);
        allpasses_[i].buffer.assign(delay, 0.0f);
    }
    lastOut_.fill(0.0f);
    // The block scheme needs every delay, the pre-delay included, to be at least a block.
    const auto preDelay = static_cast<std::size_t>(settings.preDelay * kRoomRate + 0.5);
    preDelay_.buffer.assign(std::max(kBlock, preDelay), 0.0f);
}

// Overwrites left and right rather than adding to them. n must be from 1 to kBlock, since d[0] and
// d[n - 1] are used unconditionally.
void Reverb::ProcessBlock(const float* in, float* left, float* right, std::size_t n) {
    // Mono output needs only the left side's combs and all-passes.
    const std::size_t sides = right != nullptr ? 2 : 1;

    float x[kBlock];
    preDelay_.Read(x, n);
    preDelay_.Write(in, n);
    for (std::size_t t = 0; t < n; ++t)
        x[t] *= kInputGain;

    float sum[2][kBlock] = {};
    const float keep = damp_;
    const float take = 1.0f - damp_;
    for (std::size_t c = 0; c < sides * kCombsPerSide; ++c) {
        float d[kBlock], w[kBlock];
        combs_[c].Read(d, n);
        const float feedback = feedback_[c];
        // The first sample's neighbour lies in the block before, so it comes from lastOut_. As
        // take and keep add up to 1, the lowest frequencies decay by the feedback alone.
        w[0] = x[0] + feedback * (take * d[0] + keep * lastOut_[c]);
        for (std::size_t t = 1; t < n; ++t) {
            w[t] = x[t] + feedback * (take * d[t] + keep * d[t - 1]);
        }
        lastOut_[c] = d[n - 1];
        combs_[c].Write(w, n);
        float* s = sum[c / kCombsPerSide];
        for (std::size_t t = 0; t < n; ++t)
            s[t] += d[t];
    }

    for (std::size_t side = 0; side < sides; ++side) {
        float* s = sum[side];
        for (std::size_t a = 0; a < kAllpassesPerSide; ++a) {
            Line& line = allpasses_[side * kAllpassesPerSide + a];
            float d[kBlock], w[kBlock];
            line.Read(d, n);
            for (std::size_t t = 0; t < n; ++t) {
                // w must be computed before s is overwritten with the output, which uses w and
                // then feeds the next all-pass. The matching gains of opposite sign keep the level
                // equal at all frequencies.
                w[t] = s[t] + kAllpassGain * d[t];
                s[t] = d[t] - kAllpassGain * w[t];
            }
            line.Write(w, n);
        }
        std::memcpy(side == 0 ? left : right, s, n * sizeof(float));
    }
}

void Reverb::Run(const float* in, float* left, float* right, std::size_t n) {
    for (std::size_t at = 0; at < n; at += kBlock) {
        const std::size_t count = std::min(kBlock, n - at);
        ProcessBlock(in + at, left + at, right != nullptr ? right + at : nullptr, count);
    }
}

void Reverb::Process(const float* in, float* left, float* right, std::size_t n) {
    if (!havePending_ && n % 2 == 0) {
        ProcessPairs(in, left, right, n);
        return;
    }
    // Down to half rate: each pair of input samples becomes one, through a small triangular
    // low-pass (x[2m-1] + 2 x[2m] + x[2m+1]) / 4.
    const bool startPending = havePending_;
    // A sample left waiting by the last call counts too: 5 samples make 2 pairs and leave one
    // over, then 3 more make 2 pairs.
    halfIn_.resize((n + (havePending_ ? 1 : 0)) / 2);
    std::size_t produced = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!havePending_) {
            pending_ = in[i];
            havePending_ = true;
        } else {
            halfIn_[produced++] = 0.25f * previousInput_ + 0.5f * pending_ + 0.25f * in[i];
            previousInput_ = in[i];
            havePending_ = false;
        }
    }
    halfLeft_.resize(halfIn_.size());
    if (right != nullptr) halfRight_.resize(halfIn_.size());
    Run(halfIn_.data(), halfLeft_.data(), right != nullptr ? halfRight_.data() : nullptr,
        halfIn_.size());

    // Back up by linear interpolation, a sample and a half late (nobody hears that in a room).
    bool pending = startPending;
    // Repeats the pairing of the first loop from the same starting state, so m advances exactly
    // where a half-rate sample was produced and stays within halfLeft_.
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!pending) {
            left[i] += lastLeft_;
            if (right != nullptr) right[i] += lastRight_;
            pending = true;
        } else {
            const float l = halfLeft_[m];
            left[i] += 0.5f * (lastLeft_ + l);
            lastLeft_ = l;
            if (right != nullptr) {
                const float r = halfRight_[m];
                right[i] += 0.5f * (lastRight_ + r);
                lastRight_ = r;
            }
            ++m;
            pending = false;
        }
    }
}

// The common case, a whole number of pairs: the same arithmetic as below in straight loops.
void Reverb::ProcessPairs(const float* in, float* left, float* right, std::size_t n) {
    const std::size_t half = n / 2;
    halfIn_.resize(half);
    float previous = previousInput_;
    for (std::size_t m = 0; m < half; ++m) {
        halfIn_[m] = 0.25f * previous + 0.5f * in[2 * m] + 0.25f * in[2 * m + 1];
        previous = in[2 * m + 1];
    }
    previousInput_ = previous;
    halfLeft_.resize(half);
    if (right != nullptr) halfRight_.resize(half);
    Run(halfIn_.data(), halfLeft_.data(), right != nullptr ? halfRight_.data() : nullptr, half);
    // With last at 0.2 and y[0] at 0.4, the pair gets 0.2 and 0.3, and 0.4 starts the next. The
    // returned value must be kept for the next call, or the output would jump there.
    auto upsample = [half](const float* y, float last, float* out) {
        for (std::size_t m = 0; m < half; ++m) {
            out[2 * m] += last;
            out[2 * m + 1] += 0.5f * (last + y[m]);
            last = y[m];
        }
        return last;
    };
    lastLeft_ = upsample(halfLeft_.data(), lastLeft_, left);
    if (right != nullptr) lastRight_ = upsample(halfRight_.data(), lastRight_, right);
}

void Reverb::Process(std::span<const float> in, std::span<float> left, std::span<float> right) {
    Process(in.data(), left.data(), right.data(), std::min({in.size(), left.size(), right.size()}));
}

void Reverb::Process(std::span<const float> in, std::span<float> out) {
    Process(in.data(), out.data(), nullptr, std::min(in.size(), out.size()));
}

}  // namespace sound
