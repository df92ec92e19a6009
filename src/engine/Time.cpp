#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Fixed steps and frame counts meet float sums such as 0.05 - 2 * 0.02; a nanosecond of slack
// keeps exact multiples of the fixed step from losing a step to rounding.
constexpr double kStepSlack = 1e-9;
constexpr double kSmoothing = 0.2;  // weight of the newest frame in smoothDeltaTime
}  // namespace

float Time::deltaTime() const {
    return inFixedStep_ ? fixedDelta_ : static_cast<float>(delta_);
}

float Time::time() const {
    return static_cast<float>(inFixedStep_ ? fixedTime_ : time_);
}

void Time::SetTimeScale(float scale) {
    timeScale_ = scale > 0 ? scale : 0.0f;
}

void Time::SetFixedDeltaTime(float seconds) {
    // A zero step would loop forever; keep a sane floor.
    fixedDelta_ = std::max(seconds, 0.0001f);
}

void Time::SetMaximumDeltaTime(float seconds) {
    maximumDelta_ = std::max(seconds, 0.0001f);
}

int Time::BeginFrame(double realSeconds) {
    if (!(realSeconds > 0) || !std::isfinite(realSeconds)) realSeconds = 0;
    ++frameCount_;
    unscaledDelta_ = realSeconds;
    delta_ = std::min(realSeconds, static_cast<double>(maximumDelta_)) * timeScale_;
    smoothDelta_ = frameCount_ == 1 ? delta_ : smoothDelta_ + (delta_ - smoothDelta_) * kSmoothing;
    time_ += delta_;
    unscaledTime_ += realSeconds;
    realtime_ += realSeconds;

    fixedAccumulator_ += delta_;
    int steps = 0;
    while (fixedAccumulator_ + kStepSlack >= fixedDelta_) {
        fixedAccumulator_ -= fixedDelta_;
        ++steps;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    return steps;
}

void Time::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDelta_;
}

}  // namespace engine
