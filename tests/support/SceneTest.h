#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/Random.h"
#include "engine/SceneHarness.h"

namespace scenetest {

// A screen that stands for a desktop or browser window of this size, which the game cannot
// resize.
inline engine::SceneHarness::Options WindowOf(int width, int height) {
    engine::SceneHarness::Options o;
    o.screenWidth = width;
    o.screenHeight = height;
    o.windowSized = true;
    return o;
}

// Fails the running test once for every error the harness's world reported that the test did
// not expect (SceneHarness::ExpectError), and once for every expected error that never came.
inline void CheckErrors(const engine::SceneHarness& harness) {
    for (const std::string& line : harness.UnexpectedErrors())
        ADD_FAILURE() << "unexpected error: " << line;
    for (const std::string& fragment : harness.MissingErrors())
        ADD_FAILURE() << "expected an error containing \"" << fragment << "\", none came";
}

// Seeds the platform's random source before a scene is built, from MAHJONG_TEST_SEED when set
// and from the clock otherwise, so that a failure seen once can be run again with its seed.
struct TestSeed {
    TestSeed() : value(Pick()) { engine::Random::Seed(value); }
    static std::uint32_t Pick() {
        if (const char* text = std::getenv("MAHJONG_TEST_SEED"))
            return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
        return static_cast<std::uint32_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    }
    std::uint32_t value;
};

// The fixture of scene tests: a harness whose errors fail the test unless it expects them.
class SceneTest : public ::testing::Test {
  protected:
    SceneTest() = default;
    explicit SceneTest(engine::SceneHarness::Options options) : harness(options) {}

    void TearDown() override {
        CheckErrors(harness);
        if (HasFailure())
            std::cerr << "random seed " << seed.value << " (MAHJONG_TEST_SEED=" << seed.value
                      << " runs it again)\n";
    }
    void ExpectError(std::string fragment) { harness.ExpectError(std::move(fragment)); }

    TestSeed seed;  // before the harness, which may draw from the source while it builds
    engine::SceneHarness harness;
};

}  // namespace scenetest
