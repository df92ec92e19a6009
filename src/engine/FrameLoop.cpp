#include "engine/FrameLoop.h"

#include <variant>

namespace engine {

namespace {

// How long a minimised window sleeps between frames: slow enough to cost nothing, fast enough
// that music fades and the like still finish.
constexpr double kMinimisedWait = 0.25;

}  // namespace

FrameLoop::FrameLoop(Platform& platform, Hooks hooks)
    : platform_(platform), hooks_(std::move(hooks)) {}

void FrameLoop::SetWaitForEvents(bool on, double maxWaitSeconds) {
    waitForEvents_ = on;
    maxWait_ = maxWaitSeconds > 0 ? maxWaitSeconds : 0;
}

bool FrameLoop::RunFrame() {
    if (quit_) return false;
    events_.clear();
    const bool idle = started_ && (waitForEvents_ || minimised_);
    lastWait_ = 0;
    if (idle) {
        lastWait_ = minimised_ && !waitForEvents_ ? kMinimisedWait : maxWait_;
        platform_.WaitEvents(events_, lastWait_);
    } else {
        platform_.PollEvents(events_);
    }
    const double frameBegin = platform_.Now();

    for (const PlatformEvent& e : events_) {
        if (std::holds_alternative<QuitEvent>(e)) quit_ = true;
        if (const auto* w = std::get_if<WindowEvent>(&e)) {
            if (w->kind == WindowEventKind::Paused) minimised_ = true;
            if (w->kind == WindowEventKind::Resumed) minimised_ = false;
        }
        if (hooks_.event) hooks_.event(e);
    }
    if (quit_) return false;

    const double dt = timed_ ? frameBegin - lastUpdate_ : 0.0;
    lastUpdate_ = frameBegin;
    timed_ = true;
    if (!started_) deadline_ = frameBegin;
    started_ = true;
    if (hooks_.update) hooks_.update(dt);

    // Nothing came in, nothing moves: the picture on screen is still right.
    const bool unchanged = idle && events_.empty() && waitForEvents_ && !redraw_;
    lastDrawn_ = !minimised_ && !unchanged;
    if (lastDrawn_) {
        redraw_ = false;
        list_.Reset();
        if (hooks_.render) hooks_.render(list_);
        platform_.Renderer().Submit(list_);
    }
    lastWork_ = platform_.Now() - frameBegin;

    if (lastDrawn_) Pace(frameBegin);
    return !quit_;
}

void FrameLoop::CountFromNow() {
    lastUpdate_ = platform_.Now();
    timed_ = true;
}

void FrameLoop::Run() {
    while (RunFrame()) {
    }
}

void FrameLoop::Pace(double frameBegin) {
    if (targetFps_ <= 0) return;
    const double period = 1.0 / targetFps_;
    // Keep a steady schedule while frames keep up; after a stall or an idle wait start anew.
    deadline_ = frameBegin - deadline_ < period ? deadline_ + period : frameBegin + period;
    const double now = platform_.Now();
    // A present that waited for the display has taken most of the period already.
    if (platform_.HasVsync() && now - frameBegin >= period * 0.5) return;
    if (now < deadline_) platform_.Sleep(deadline_ - now);
}

}  // namespace engine
