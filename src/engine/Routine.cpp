/*
 * Decides which coroutine runs next without resuming it here: awaiting or ending a child sets the
 * task's `next` for the scheduler's loop, while a timed wait leaves it empty, so the loop stops.
 */
#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace engine {

void ChildRoutineAwaiter::await_suspend(Routine::Handle parent) {
    Routine::promise_type& p = child.handle_.promise();
    p.task = parent.promise().task;
    p.continuation = parent;
    p.awaitedBy = &child;
    p.task->next = child.handle_;
}

void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A started routine has no continuation, so its end leaves `next` empty.
    if (p.continuation && p.task) p.task->next = p.continuation;
}

void ChildRoutineAwaiter::await_resume() {
    // An invalid child never suspends the parent but still gets here.
    if (child.valid() && child.handle_.promise().exception) {
        std::rethrow_exception(child.handle_.promise().exception);
    }
}

namespace wait {

void Wait::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    task->scheduler->Suspend(*task, h, *this);
}

}  // namespace wait

}  // namespace engine
