#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace engine {

bool ChildRoutineAwaiter::await_suspend(Routine::Handle parent) {
    Routine::Handle h = child.handle_;
    Routine::promise_type& p = h.promise();
    p.task = parent.promise().task;
    p.continuation = parent;
    // While this flag is set the child's final step does not resume the parent: we are below
    // the parent on the stack and let it go on by returning false.
    p.resumedInline = true;
    h.resume();
    p.resumedInline = false;
    return !h.done();
}

void ChildRoutineAwaiter::await_resume() {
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
