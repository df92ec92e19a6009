#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/PlatformLog.h"
#include "engine/Component.h"

namespace engine {

namespace {
// A frame that lands within a microsecond of a wait's end counts as reaching it, so 50 frames
// of 0.02 s finish a 1 s wait despite rounding in the sums.
constexpr double kWakeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // Owners are gone by now; only the coroutine frames are left to free.
    for (auto& task : tasks_) {
        task->owner = nullptr;
        Finish(*task);
    }
}

void RoutineScheduler::ReportFailure(const RoutineTask& task,
                                     const std::exception_ptr& error) const {
    const std::string owner = task.owner ? task.owner->typeName() : std::string("?");
    errors_.Report("Routine of " + owner + " failed: " + ErrorLog::Describe(error));
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto task = std::make_unique<RoutineTask>();
    task->scheduler = this;
    task->id = nextId_++;
    task->owner = owner;
    task->root = h;
    task->waiting = h;
    h.promise().task = task.get();
    if (owner) ++owner->routineCount_;
    RoutineTask& t = *tasks_.emplace_back(std::move(task));
    Resume(t);
    const RoutineHandle handle{t.finished ? 0 : t.id};
    if (depth_ == 0) Compact();
    return handle;
}

RoutineTask* RoutineScheduler::FindTask(RoutineHandle handle) const {
    if (!handle) return nullptr;
    for (const auto& task : tasks_) {
        if (task->id == handle.id) return task->finished ? nullptr : task.get();
    }
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle, const Component* owner) {
    RoutineTask* task = FindTask(handle);
    if (!task || (owner && task->owner != owner)) return;
    if (task->running > 0) {
        task->stopRequested = true;
    } else {
        Finish(*task);
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    // Finishing a routine runs destructors in its frame, which may start or stop others:
    // walk by index and re-read the size.
    for (std::size_t i = 0; i < tasks_.size() && owner->routineCount_ > 0; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished || task.owner != owner) continue;
        if (task.running > 0) {
            task.stopRequested = true;
        } else {
            Finish(task);
        }
    }
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return FindTask(handle) != nullptr;
}

int RoutineScheduler::count() const {
    return static_cast<int>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void RoutineScheduler::Suspend(RoutineTask& task, Routine::Handle waiting, const wait::Wait& w) {
    task.waiting = waiting;
    task.kind = w.kind;
    task.waitFrame = time_.frameCount();
    task.waitAfterEndOfFrame = endOfFrameStarted_;
    task.condition = w.kind == wait::Kind::Until ? &w.condition : nullptr;
    if (w.kind == wait::Kind::Seconds) task.wakeAt = time_.timeAsDouble() + w.duration;
    if (w.kind == wait::Kind::Realtime) task.wakeAt = time_.unscaledTimeAsDouble() + w.duration;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.next = std::exchange(task.waiting, {});
    task.kind = wait::Kind::None;
    task.condition = nullptr;
    ++task.running;
    ++depth_;
    // The driver loop: a child's start and a parent's return come back here instead of
    // nesting on the stack.
    // A routine stopped from inside goes no further than its next hand-off.
    while (task.next && !task.stopRequested)
        std::exchange(task.next, {}).resume();
    task.next = {};
    --depth_;
    --task.running;
    AfterResume(task);
}

void RoutineScheduler::AfterResume(RoutineTask& task) {
    if (task.finished || task.running > 0) return;
    if (task.root.done()) {
        if (task.root.promise().exception) ReportFailure(task, task.root.promise().exception);
        Finish(task);
    } else if (task.stopRequested) {
        Finish(task);
    }
}

void RoutineScheduler::Finish(RoutineTask& task) {
    if (task.finished) return;
    task.finished = true;
    task.kind = wait::Kind::None;
    task.condition = nullptr;
    if (task.owner) --task.owner->routineCount_;
    needsCompact_ = true;
    Routine::Handle root = std::exchange(task.root, {});
    Routine::Handle h = std::exchange(task.waiting, {});
    // Locals of the routine are destroyed here and may call back into the scheduler.
    ++depth_;
    // Innermost first, up the chain of awaiting parents, without recursion: each child is cut
    // from the parent's link before its frame goes, so the parent does not free it again.
    while (h && h != root) {
        const Routine::Handle parent = h.promise().continuation;
        if (Routine* link = h.promise().awaitedBy) (void)link->Release();
        h.destroy();
        h = parent;
    }
    root.destroy();
    --depth_;
}

void RoutineScheduler::Compact() {
    if (!needsCompact_ || depth_ != 0) return;
    needsCompact_ = false;
    std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

void RoutineScheduler::ResumeFrame() {
    const int frame = time_.frameCount();
    const double now = time_.timeAsDouble();
    const double real = time_.unscaledTimeAsDouble();
    ++depth_;
    // Routines started during this pass wait from this frame on and are not due yet.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished || task.running > 0 || task.waitFrame >= frame) continue;
        bool due = false;
        switch (task.kind) {
            case wait::Kind::NextFrame:
                due = true;
                break;
            case wait::Kind::Seconds:
                due = now + kWakeSlack >= task.wakeAt;
                break;
            case wait::Kind::Realtime:
                due = real + kWakeSlack >= task.wakeAt;
                break;
            case wait::Kind::Until:
                try {
                    due = !task.condition || !*task.condition || (*task.condition)();
                } catch (...) {
                    ReportFailure(task, std::current_exception());
                    Finish(task);
                    continue;
                }
                break;
            default:
                break;
        }
        if (due && !task.finished) Resume(task);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const int frame = time_.frameCount();
    endOfFrameStarted_ = true;
    ++depth_;
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished || task.running > 0 || task.kind != wait::Kind::EndOfFrame) continue;
        if (task.waitFrame < frame || !task.waitAfterEndOfFrame) Resume(task);
    }
    --depth_;
    Compact();
}

}  // namespace engine
