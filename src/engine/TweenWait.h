#pragma once

#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine::wait {

// Until the tween (or sequence) has completed or was killed: `co_await wait::completion(t);`.
// Polled like wait::until, so the routine resumes at the routine step of the frame after the
// tween ended (the tweens advance after the routines in a frame).
inline Wait completion(TweenHandle tween) {
    return until([tween = std::move(tween)] { return !tween.IsActive(); });
}

}  // namespace engine::wait
