#pragma once

#include <type_traits>

#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine::wait {

// Until the tween (or sequence) has completed or was killed: `co_await wait::completion(t);`.
// Polled like wait::until, so the routine resumes at the routine step of the frame after the
// tween ended (the tweens advance after the routines in a frame).
//
// Takes a named handle only: g++ 12 destroys a temporary with a non-trivial destructor inside a
// co_await operand twice, and a handle holds a shared pointer.
template <class H>
Wait completion(H&& tween) {
    static_assert(std::is_base_of_v<TweenHandle, std::remove_cvref_t<H>>,
                  "wait::completion takes a Tween or a Sequence");
    static_assert(std::is_lvalue_reference_v<H>,
                  "wait::completion: name the tween first; g++ 12 destroys a temporary handle "
                  "inside co_await twice");
    const TweenHandle handle = tween;
    auto ended = [handle] { return !handle.IsActive(); };
    return until(ended);
}

}  // namespace engine::wait
