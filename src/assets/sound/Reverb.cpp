#include "assets/sound/Reverb.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/Dsp.h"

namespace sound {
namespace {

// Mutually prime delays (samples at 48 kHz) between about 29 and 41 ms keep the echoes from
// lining up into a pitched ring.
constexpr std::array<std::size_t, 6> kCombDelays = {1399, 1511, 1637, 1723, 1867, 1979};
constexpr std::array<std::size_t, 2> kAllpassDelays = {557, 181};
constexpr std::size_t kStereoSpread = 37;
constexpr float kAllpassGain = 0.6f;
constexpr float kInputGain = 0.12f;

}  // namespace

Reverb::Reverb(const Settings& settings)
    : preDelay_(std::max<std::size_t>(1, SecondsToFrames(settings.preDelay)), 0.0f),
      damp_(static_cast<float>(std::exp(-kTwoPi * settings.dampHz / kSampleRate))) {
    auto build = [&](Side& side, std::size_t spread) {
        for (std::size_t i = 0; i < kCombs; ++i) {
            Comb& c = side.combs[i];
            const std::size_t delay = kCombDelays[i] + spread;
            c.buffer.assign(delay, 0.0f);
            c.feedback = static_cast<float>(
                std::pow(10.0, -3.0 * static_cast<double>(delay) /
                                   (std::max(settings.seconds, 0.05) * kSampleRate)));
        }
        for (std::size_t i = 0; i < kAllpasses; ++i) {
            side.allpasses[i].buffer.assign(kAllpassDelays[i] + spread / 2, 0.0f);
        }
    };
    build(left_, 0);
    build(right_, kStereoSpread);
}

float Reverb::Side::Process(float x, float damp) {
    float sum = 0.0f;
    for (Comb& c : combs) {
        const float y = c.buffer[c.pos];
        c.state = y * (1.0f - damp) + c.state * damp;
        c.buffer[c.pos] = x + c.state * c.feedback;
        c.pos = c.pos + 1 == c.buffer.size() ? 0 : c.pos + 1;
        sum += y;
    }
    for (Allpass& a : allpasses) {
        const float delayed = a.buffer[a.pos];
        const float w = sum + kAllpassGain * delayed;
        a.buffer[a.pos] = w;
        a.pos = a.pos + 1 == a.buffer.size() ? 0 : a.pos + 1;
        sum = delayed - kAllpassGain * w;
    }
    return sum;
}

void Reverb::Process(std::span<const float> in, std::span<float> left, std::span<float> right) {
    const std::size_t n = std::min({in.size(), left.size(), right.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const float x = preDelay_[prePos_] * kInputGain;
        preDelay_[prePos_] = in[i];
        prePos_ = prePos_ + 1 == preDelay_.size() ? 0 : prePos_ + 1;
        left[i] += left_.Process(x, damp_);
        right[i] += right_.Process(x, damp_);
    }
}

void Reverb::Process(std::span<const float> in, std::span<float> out) {
    const std::size_t n = std::min(in.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        const float x = preDelay_[prePos_] * kInputGain;
        preDelay_[prePos_] = in[i];
        prePos_ = prePos_ + 1 == preDelay_.size() ? 0 : prePos_ + 1;
        out[i] += left_.Process(x, damp_);
    }
}

}  // namespace sound
