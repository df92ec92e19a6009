#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace sound {

// A small stereo room: parallel damped combs into series all-passes per side, with slightly
// different delays left and right for width. Linear and time-invariant, which is what lets the
// music render its loop tail and fold it back onto the head.
class Reverb {
public:
    struct Settings {
        double seconds = 2.0;    // time to fall by 60 dB
        double dampHz = 5000.0;  // highs above this die faster, as in a wooden room
        double preDelay = 0.012;
    };

    explicit Reverb(const Settings& settings);

    // Adds the room's answer to `in` into left and right (all three the same length).
    void Process(std::span<const float> in, std::span<float> left, std::span<float> right);
    // Mono: the left side only.
    void Process(std::span<const float> in, std::span<float> out);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t pos = 0;
        float feedback = 0.0f;
        float state = 0.0f;
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t pos = 0;
    };
    static constexpr std::size_t kCombs = 6;
    static constexpr std::size_t kAllpasses = 2;
    struct Side {
        std::array<Comb, kCombs> combs;
        std::array<Allpass, kAllpasses> allpasses;
        float Process(float x, float damp);
    };

    Side left_;
    Side right_;
    std::vector<float> preDelay_;
    std::size_t prePos_ = 0;
    float damp_ = 0.0f;
};

}  // namespace sound
