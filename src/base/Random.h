#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The platform's global random source (fly-in timings, music choice, flower and season
// numbers). Seeded from the clock on first use; tests seed it for reproducible runs.
class Random {
  public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static void Seed(std::uint32_t seed);
    static std::mt19937& Generator();
};

}  // namespace engine
