#pragma once

#include <string_view>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/PlatformEvent.h"
#include "engine/RenderDevice.h"
#include "engine/TextRasterizer.h"

namespace engine {

// The host the game runs in: its window (or none), events, clock and devices. The executable's
// main picks one (SDL, or headless for tests and tools).
class Platform {
  public:
    virtual ~Platform() = default;

    virtual RenderDevice& Renderer() = 0;
    virtual TextRasterizer& Text() = 0;
    virtual AudioDevice& Audio() = 0;

    // Appends the events that arrived since the last call; never blocks.
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    // Blocks until an event arrives or `timeoutSeconds` pass, then appends what arrived.
    // True when anything did.
    virtual bool WaitEvents(std::vector<PlatformEvent>& out, double timeoutSeconds) = 0;

    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool Fullscreen() const = 0;

    // Whether presenting a frame waits for the display's refresh.
    virtual bool HasVsync() const = 0;
    // Monotonic seconds since an arbitrary start.
    virtual double Now() const = 0;
    virtual void Sleep(double seconds) = 0;
};

}  // namespace engine
