#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/sdl/SdlPlatform.h"

namespace sdltest {

// SDL's offscreen video driver draws with OpenGL through EGL and needs no display; a caller
// may still pick another driver through SDL_VIDEODRIVER.
inline void UseHeadlessDrivers() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A hidden 320x240 window without vsync or sound.
class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseHeadlessDrivers();
        engine::SdlPlatformOptions options;
        options.width = 320;
        options.height = 240;
        options.hidden = true;
        options.vsync = false;
        options.audio = false;
        std::string error;
        platform = engine::SdlPlatform::Create(options, error);
        ASSERT_TRUE(platform) << error;
    }

    engine::RenderDevice& Device() { return platform->Renderer(); }

    std::unique_ptr<engine::SdlPlatform> platform;
};

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string Text(engine::Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

}  // namespace sdltest
