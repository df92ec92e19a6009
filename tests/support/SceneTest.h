#pragma once

#include <gtest/gtest.h>

#include "engine/SceneHarness.h"

namespace scenetest {

// Fails the running test once for every error the harness's world reported that the test did
// not expect (SceneHarness::ExpectError), and once for every expected error that never came.
inline void CheckErrors(const engine::SceneHarness& harness) {
    for (const std::string& line : harness.UnexpectedErrors())
        ADD_FAILURE() << "unexpected error: " << line;
    for (const std::string& fragment : harness.MissingErrors())
        ADD_FAILURE() << "expected an error containing \"" << fragment << "\", none came";
}

// The fixture of scene tests: a harness whose errors fail the test unless it expects them.
class SceneTest : public ::testing::Test {
  protected:
    SceneTest() = default;
    explicit SceneTest(engine::SceneHarness::Options options) : harness(options) {}

    void TearDown() override { CheckErrors(harness); }
    void ExpectError(std::string fragment) { harness.ExpectError(std::move(fragment)); }

    engine::SceneHarness harness;
};

}  // namespace scenetest
