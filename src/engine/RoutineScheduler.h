#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ErrorLog.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class Component;
class RoutineScheduler;

// The bookkeeping of one started routine: its outermost coroutine (owned), the coroutine that
// waits (the innermost awaited child), and what it waits for.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    Routine::Handle waiting;       // the innermost coroutine, resumed when the wait is over
    std::coroutine_handle<> next;  // the driver loop's next coroutine to resume
    wait::Kind kind = wait::Kind::None;
    double wakeAt = 0;                 // Seconds: scaled time, Realtime: real time
    int waitFrame = 0;                 // frame in which the wait began
    bool waitAfterEndOfFrame = false;  // the wait began during or after that frame's end step
    const std::function<bool()>* condition = nullptr;  // lives in the waiting frame
    int running = 0;                                   // resumes on the stack (nested starts)
    bool stopRequested = false;  // stopped while running: finish once it suspends
    bool finished = false;
};

// Runs the timed routines of one world in start order. The world resumes those waiting for the
// next frame, for seconds or for a condition in its routine step, and those waiting for the end
// of the frame after rendering; the wake-up tests use the frame's time, sampled once, so all
// routines due in a frame wake in the same step.
class RoutineScheduler {
  public:
    RoutineScheduler(const Time& time, const ErrorLog& errors) : time_(time), errors_(errors) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine's first step now; returns an empty handle when it already ended there.
    RoutineHandle Start(Component* owner, Routine routine);
    // With an owner, only a routine of that owner is stopped.
    void Stop(RoutineHandle handle, const Component* owner = nullptr);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int count() const;  // routines that have not ended

    // The world's routine step and end-of-frame step.
    void ResumeFrame();
    void ResumeEndOfFrame();
    // Called by the world when a frame begins, before its events.
    void BeginFrame() { endOfFrameStarted_ = false; }

    // An error that escapes a routine goes to the error log ("Routine of <owner> failed: ...")
    // and ends the routine; the frame goes on.
    void ReportFailure(const RoutineTask& task, const std::exception_ptr& error) const;

  private:
    friend struct wait::Wait;

    void Suspend(RoutineTask& task, Routine::Handle waiting, const wait::Wait& w);
    void Resume(RoutineTask& task);
    void AfterResume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Compact();
    RoutineTask* FindTask(RoutineHandle handle) const;

    const Time& time_;
    const ErrorLog& errors_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;  // start order
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // passes and resumes on the stack; finished tasks are dropped at 0
    bool needsCompact_ = false;
    bool endOfFrameStarted_ = false;
};

}  // namespace engine
