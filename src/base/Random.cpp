/*
 * All draws come from one generator, seeded from the clock at first use. After Seed, the same
 * calls in the same order give the same results.
 */
#include "base/Random.h"

#include <chrono>

namespace engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return generator;
}

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    // Also keeps `span` from being 0 in the modulo below.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection sampling keeps the draw uniform and the same on every standard library.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // The largest usable multiple of `span`: for 10 it is 4294967290, so draws up to 4294967289
    // give each remainder equally often and the last six are drawn again.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    std::uint32_t draw = 0;
    do {
        draw = static_cast<std::uint32_t>(Generator()());
    } while (draw >= limit);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(minInclusive) + draw % span);
}

float Random::Value() {
    // Both ends can occur: draw 0 gives 0 and 4294967295 gives 1.
    return static_cast<float>(static_cast<double>(Generator()()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
