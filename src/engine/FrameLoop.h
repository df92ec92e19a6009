#pragma once

#include <functional>
#include <vector>

#include "engine/Platform.h"
#include "engine/PlatformEvent.h"
#include "engine/RenderList.h"

namespace engine {

// The outer loop of a program with a window: events, one update with the real time that passed,
// one RenderList drawn and shown, then pacing to the target frame rate. Presenting waits for the
// display where vsync works; otherwise (or where vsync is claimed but does not hold the frame
// back) the loop sleeps out the rest of the frame.
class FrameLoop {
  public:
    struct Hooks {
        std::function<void(const PlatformEvent&)> event;
        std::function<void(double realSeconds)> update;
        std::function<void(RenderList&)> render;
    };

    FrameLoop(Platform& platform, Hooks hooks);

    // Frames per second to hold to; 0 or less: as fast as presenting allows.
    void SetTargetFrameRate(int fps) { targetFps_ = fps; }
    int TargetFrameRate() const { return targetFps_; }

    // Idle mode: while on, each frame starts by blocking until an event arrives or
    // `maxWaitSeconds` pass, so a still screen costs next to no CPU. Whoever knows that nothing
    // moves (no tween, no animation, no routine waiting on time) switches it on, and off again
    // when something starts moving. An idle frame that woke without events still updates (so
    // timers run) but draws nothing, unless its update switched idle mode off or asked for a
    // redraw. A minimised window idles the same way and draws nothing until restored.
    void SetWaitForEvents(bool on, double maxWaitSeconds = 1.0);
    bool WaitForEvents() const { return waitForEvents_; }
    // Draw the next frame even if it is idle (a picture changed without anything moving).
    void RequestRedraw() { redraw_ = true; }

    // One frame. False once the platform reported quit or RequestQuit was called; the frame
    // that sees the quit event still passes it to the event hook but updates and draws nothing.
    bool RunFrame();
    // Frames until quit.
    void Run();
    // Times the next frame from now instead of giving the first frame no time: for a driver
    // that moves the platform's clock by each frame's time before running it.
    void CountFromNow();
    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    bool Minimised() const { return minimised_; }
    // Seconds spent on the last frame's update, drawing and presenting (without idle waits and
    // pacing sleeps).
    double LastWorkSeconds() const { return lastWork_; }
    // When the last frame began (after its events came in), on the platform's clock.
    double LastFrameBegin() const { return lastUpdate_; }
    // Whether the last frame was drawn.
    bool LastFrameDrawn() const { return lastDrawn_; }
    // The longest the last frame's start waited for events (0 when it did not wait): the time a
    // waited frame hands to its update is that wait, not a stall.
    double LastWaitTimeout() const { return lastWait_; }
    const RenderList& LastList() const { return list_; }

  private:
    void Pace(double frameBegin);

    Platform& platform_;
    Hooks hooks_;
    RenderList list_;
    std::vector<PlatformEvent> events_;
    int targetFps_ = 60;
    bool waitForEvents_ = false;
    double maxWait_ = 1.0;
    bool quit_ = false;
    bool minimised_ = false;
    bool started_ = false;
    bool timed_ = false;  // lastUpdate_ holds the moment the next frame's time counts from
    bool redraw_ = false;
    bool lastDrawn_ = false;
    double lastUpdate_ = 0;
    double deadline_ = 0;
    double lastWork_ = 0;
    double lastWait_ = 0;
};

}  // namespace engine
