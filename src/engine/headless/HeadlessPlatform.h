#pragma once

#include <deque>

#include "engine/Platform.h"
#include "engine/headless/HeadlessAudioDevice.h"
#include "engine/headless/HeadlessRenderDevice.h"
#include "engine/headless/HeadlessTextRasterizer.h"

namespace engine {

// A platform without a window for tests, tools and headless runs: events are queued by the
// caller, time is simulated (sleeping and waiting move it on at once, or, with a manual clock,
// not at all), the devices keep the books.
class HeadlessPlatform final : public Platform {
  public:
    explicit HeadlessPlatform(PixelSize drawable = {1280, 720});

    HeadlessRenderDevice& Renderer() override { return renderer_; }
    HeadlessTextRasterizer& Text() override { return text_; }
    HeadlessAudioDevice& Audio() override { return audio_; }

    void PollEvents(std::vector<PlatformEvent>& out) override;
    // With nothing queued, moves the clock on by the whole timeout (unless the clock is manual).
    bool WaitEvents(std::vector<PlatformEvent>& out, double timeoutSeconds) override;
    void SetFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
    bool Fullscreen() const override { return fullscreen_; }
    bool HasVsync() const override { return vsync_; }
    double Now() const override { return now_; }
    void Sleep(double seconds) override;

    void Push(PlatformEvent event) { queue_.push_back(std::move(event)); }
    // Time passing outside of sleeps and waits, such as the work of a frame.
    void Advance(double seconds);
    void SetVsync(bool vsync) { vsync_ = vsync; }
    // Only Advance moves a manual clock: sleeps and waits return at once, for a driver that
    // gives each frame its time.
    void SetManualClock(bool manual) { manualClock_ = manual; }

    int WaitCount() const { return waits_; }
    double SleptSeconds() const { return slept_; }

  private:
    double now_ = 0;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool manualClock_ = false;
    int waits_ = 0;
    double slept_ = 0;
    std::deque<PlatformEvent> queue_;
    HeadlessRenderDevice renderer_;
    HeadlessTextRasterizer text_;
    HeadlessAudioDevice audio_;
};

}  // namespace engine
