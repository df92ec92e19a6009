#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace sound {

// A small stereo room: parallel damped combs into series all-passes per side, with slightly
// different delays left and right for width. Linear and time-invariant, which is what lets the
// music render its loop tail and fold it back onto the head.
//
// The room runs at half the sample rate: its damping takes the highs out anyway, and half the
// rate is half the work. It works in blocks shorter than every delay: within a block no comb or
// all-pass reads what the same block writes, so every line is read and written as a whole run.
// The combs damp with a two-tap average of their output, which, unlike a one-pole filter,
// needs nothing from the sample before within the same run.
class Reverb {
  public:
    struct Settings {
        double seconds = 2.0;    // time to fall by 60 dB
        double dampHz = 5000.0;  // the lower, the faster the highs die, as in a wooden room
        double preDelay = 0.012;
    };

    explicit Reverb(const Settings& settings);

    // Adds the room's answer to `in` into left and right (n frames each). Can be called for
    // successive pieces of a signal of any length.
    void Process(const float* in, float* left, float* right, std::size_t n);
    void Process(std::span<const float> in, std::span<float> left, std::span<float> right);
    // Mono: the left side only, at half the cost.
    void Process(std::span<const float> in, std::span<float> out);

  private:
    static constexpr std::size_t kCombsPerSide = 6;
    static constexpr std::size_t kCombs = 2 * kCombsPerSide;  // left ones first
    static constexpr std::size_t kAllpassesPerSide = 2;
    static constexpr std::size_t kBlock = 96;  // half-rate frames; below the shortest delay

    // A delay line read and written in runs of up to kBlock samples.
    struct Line {
        std::vector<float> buffer;
        std::size_t pos = 0;
        void Read(float* out, std::size_t n) const;
        void Write(const float* in, std::size_t n);
    };

    void ProcessBlock(const float* in, float* left, float* right, std::size_t n);
    void Run(const float* in, float* left, float* right, std::size_t n);
    void ProcessPairs(const float* in, float* left, float* right, std::size_t n);

    std::array<Line, kCombs> combs_;
    std::array<float, kCombs> feedback_{};
    std::array<float, kCombs> lastOut_{};  // each comb's previous output, for its damping
    std::array<Line, 2 * kAllpassesPerSide> allpasses_;
    Line preDelay_;
    float damp_ = 0.0f;

    // Rate conversion: the full-rate input sample waiting for its pair, the filter's memory,
    // and the last half-rate outputs to interpolate from.
    bool havePending_ = false;
    float pending_ = 0.0f;
    float previousInput_ = 0.0f;
    float lastLeft_ = 0.0f;
    float lastRight_ = 0.0f;
    std::vector<float> halfIn_, halfLeft_, halfRight_;
};

}  // namespace sound
