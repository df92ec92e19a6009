/*
 * Keeps simulated time and a first-in, first-out event queue; now_ is the one clock, which the
 * audio device also reads through its callback, so sounds end in step with sleeps, waits and
 * advances.
 */
#include "engine/headless/HeadlessPlatform.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(PixelSize drawable)
    : renderer_(drawable), audio_([this] { return now_; }) {}

void HeadlessPlatform::PollEvents(std::vector<PlatformEvent>& out) {
    while (!queue_.empty()) {
        out.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
}

bool HeadlessPlatform::WaitEvents(std::vector<PlatformEvent>& out, double timeoutSeconds) {
    ++waits_;
    if (queue_.empty()) {
        // A timeout of 0.5 adds 0.5 to now_ but nothing to slept_, which counts Sleep alone.
        if (!manualClock_) Advance(timeoutSeconds);
        return false;
    }
    PollEvents(out);
    return true;
}

void HeadlessPlatform::Sleep(double seconds) {
    if (seconds <= 0 || manualClock_) return;
    slept_ += seconds;
    now_ += seconds;
}

void HeadlessPlatform::Advance(double seconds) {
    if (seconds > 0) now_ += seconds;
}

}  // namespace engine
