#pragma once

#include <memory>
#include <string>

#include "engine/Platform.h"

namespace engine {

struct SdlPlatformOptions {
    std::string title = "Mahjong";
    bool fullscreen = false;
    // Window size in window units; 0 x 0 picks 16:9 at about 80% of the usable desktop.
    int width = 0;
    int height = 0;
    bool vsync = true;
    bool hidden = false;  // for tests: no window on screen, drawing still works
    bool audio = true;    // false: the silent stand-in, without trying a device
};

// The platform with a real window: SDL2 for video, input, fonts and sound. Nothing of SDL shows
// in this header, so the program's main can pick it without including SDL.
// F11 and Alt+Enter toggle full screen (the key events are still passed on).
class SdlPlatform final : public Platform {
  public:
    // Nothing, with the reason in `error`, when no window or renderer can be made. No sound is
    // not an error: the platform runs silent and logs why.
    static std::unique_ptr<SdlPlatform> Create(const SdlPlatformOptions& options,
                                               std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    RenderDevice& Renderer() override;
    TextRasterizer& Text() override;
    AudioDevice& Audio() override;

    void PollEvents(std::vector<PlatformEvent>& out) override;
    bool WaitEvents(std::vector<PlatformEvent>& out, double timeoutSeconds) override;
    void SetFullscreen(bool fullscreen) override;
    bool Fullscreen() const override;
    bool HasVsync() const override;
    double Now() const override;
    void Sleep(double seconds) override;

    // The renderer in use ("opengl" or "opengles2").
    std::string RendererName() const;
    // The video driver in use ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;
    PixelSize WindowSize() const;

  private:
    struct Impl;
    explicit SdlPlatform(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
