/*
 * Runs a tween's clock, callbacks and end, and gives callers a handle to control it. A step goes
 * from Advance to GoTo, which starts the tween once its delay is over, renders the new time and
 * finishes at the end. Callbacks may kill, complete or reconfigure the same tween, so the code
 * checks Alive() after running them and uses busy_ to hold back nested calls. Register ties a new
 * core to its owner and manager; the handle's methods accept an empty handle.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "base/PlatformLog.h"
#include "engine/TweenCore.h"
#include "engine/TweenManager.h"

namespace engine {

namespace detail {

// The result tells whether the tween is still alive. A paused one stays alive with its position
// unchanged.
bool TweenCore::Advance(double dt) {
    if (!Alive()) return false;
    if (!paused) GoTo(position + dt);
    return Alive();
}

// Does not check the delay itself; callers decide that the start is due. With busy_ set, a GoTo
// from the callback is ignored and a CompleteNow is only noted for later.
void TweenCore::StartIfDue() {
    started = true;
    busy_ = true;
    Begin();
    busy_ = false;
    if (onStart && Alive()) {
        // Moved out first, so it runs once and the callback can set a new onStart without
        // destroying the function being run.
        auto fn = std::move(onStart);
        onStart = nullptr;
        busy_ = true;
        fn();
        busy_ = false;
    }
}

void TweenCore::RenderAndNotify(double local, bool atEnd) {
    busy_ = true;
    Render(local, atEnd);
    if (Alive() && onUpdate) onUpdate();
    busy_ = false;
    // onUpdate runs in place, so a replacement set meanwhile waits in pendingOnUpdate_ until the
    // call has returned. The separate flag lets an empty function count as a replacement, which
    // removes the callback.
    if (onUpdateReplaced_) {
        onUpdate = std::move(pendingOnUpdate_);
        pendingOnUpdate_ = nullptr;
        onUpdateReplaced_ = false;
    }
}

// Position counts from the beginning of the delay. With a delay of 0.5, position 0.25 returns
// without starting, and position 2 renders local time 1.5.
void TweenCore::GoTo(double newPosition) {
    if (!Alive() || busy_) return;
    position = newPosition;
    if (!started) {
        if (position < delay - kTimeEpsilon) return;
        StartIfDue();
        if (!Alive()) return;
    }
    double local = std::max(0.0, position - delay);
    bool atEnd = !Endless() && local >= Span() - kTimeEpsilon;
    // A long frame may overshoot; the last render still gets exactly the end time.
    if (atEnd) local = Span();
    RenderAndNotify(local, atEnd);
    if (!Alive()) return;
    if (completeRequested_) {
        // A callback asked for completion while this update ran: finish the jump now.
        completeRequested_ = false;
        if (!atEnd) {
            RenderAndNotify(Endless() ? duration : Span(), true);
            if (!Alive()) return;
        }
        atEnd = true;
    }
    if (duration > 0 && !atEnd) {
        // Capped below the largest int, since converting a larger double would be undefined. Local
        // time 5 with duration 2 gives 2 completed loops.
        completedLoops = static_cast<int>(std::min(local / duration, 2.0e9));
    }
    if (atEnd) Finish();
}

// Jumps to the end, starting the tween first if its delay is still running, so Begin and onStart
// are not skipped. An endless tween has no last loop, so the end of one pass is rendered.
void TweenCore::CompleteNow() {
    if (!Alive()) return;
    if (busy_) {
        completeRequested_ = true;
        return;
    }
    if (!started) {
        StartIfDue();
        if (!Alive()) return;
    }
    // The start callback may have asked for completion as well; this call fulfils that request.
    completeRequested_ = false;
    RenderAndNotify(Endless() ? duration : Span(), true);
    if (!Alive()) return;
    Finish();
}

void TweenCore::Finish() {
    // Set before the callback, so that onComplete already sees the tween as complete.
    complete = true;
    if (!Endless()) completedLoops = loops;
    NotifyManager();
    if (onComplete) {
        // A copy runs: the callback may replace the tween's callbacks while it runs. It stays
        // set for the next pass of a sequence loop that plays the tween again.
        const auto fn = onComplete;
        fn();
    }
}

// Only marks the tween and tells the manager. The callbacks stay in place, because one of them may
// be the caller; onComplete is not run.
void TweenCore::Kill() {
    if (!Alive()) return;
    killed = true;
    NotifyManager();
}

int TweenCore::KillNested(const void*, bool) {
    return 0;
}

void TweenCore::Rewind() {
    complete = false;
}

// Dropping the callbacks breaks ownership cycles: one that captured a handle to this tween would
// otherwise keep it alive forever.
void TweenCore::Release() {
    if (Alive()) killed = true;
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    pendingOnUpdate_ = nullptr;
    manager = nullptr;
    parent = nullptr;
}

// A nested tween counts as active only while each tween enclosing it is alive too.
bool TweenCore::ActiveInTree() const {
    for (const TweenCore* c = this; c; c = c->parent) {
        if (!c->Alive()) return false;
    }
    return true;
}

void TweenCore::LeaveManager() {
    if (manager) manager->MarkDirty();
}

TweenManager* TweenCore::RootManager() const {
    const TweenCore* c = this;
    while (c->parent)
        c = c->parent;
    return c->manager;
}

void TweenCore::SetOnUpdate(std::function<void()> fn) {
    if (busy_) {
        pendingOnUpdate_ = std::move(fn);
        onUpdateReplaced_ = true;
    } else {
        onUpdate = std::move(fn);
    }
}

// A nested tween stays silent here, since its parent is the one that plays it; LeaveManager above
// has no such check.
void TweenCore::NotifyManager() {
    if (!parent && manager) manager->MarkDirty();
}

// Maps local time to 0..1 within the current pass. With duration 2, local time 2.5 lies 0.25 into
// the second pass, which Yoyo plays backward as 0.75.
double TweenCore::PassTime(double local, bool atEnd) const {
    bool backward = false;
    double t = 1;
    if (atEnd) {
        // The end is handled apart because the division would yield 0 there, the start of a pass
        // that never comes. Two Yoyo loops end backward, at 0; three end at 1.
        backward = !Endless() && (loops - 1) % 2 == 1;
    } else if (duration > 0) {
        const double passes = std::floor(local / duration);
        t = std::clamp((local - passes * duration) / duration, 0.0, 1.0);
        backward = std::fmod(passes, 2.0) >= 1.0;
    }
    if (loopType == LoopType::Yoyo && backward) t = 1 - t;
    return t;
}

float TweenCore::EaseAt(double passTime) const {
    const float t = static_cast<float>(passTime);
    // A curve takes precedence over the ease; ApplyEase therefore clears it, so the later of the
    // two calls wins.
    if (curve) return curve->Evaluate(t);
    return Evaluate(ease, t, easeParams);
}

// Returns a handle even on failure. Its core is then released, so the caller can go on chaining
// settings on a tween that never runs.
Tween Register(const TweenOwner& owner, std::shared_ptr<TweenCore> core) {
    const Object* part = owner.object();
    if (part && part->destroyed()) {
        PlatformLog::Write("Tween made for a destroyed owner; it will not run.");
        core->Release();
        return Tween(std::move(core));
    }
    TweenManager* manager = owner.manager();
    if (!manager) {
        PlatformLog::Write("Tween made without a current tween manager; it will not run.");
        core->Release();
        return Tween(std::move(core));
    }
    if (part) {
        // Owner and target are filled in before Add, so the manager receives a finished core.
        core->owner.Reset(part);
        core->owned = true;
    }
    if (owner.target()) core->target = owner.target();
    manager->Add(core);
    return Tween(std::move(core));
}

}  // namespace detail

bool TweenHandle::IsActive() const {
    return core_ && core_->ActiveInTree();
}

bool TweenHandle::IsPlaying() const {
    return IsActive() && !core_->paused;
}

bool TweenHandle::IsComplete() const {
    return core_ && core_->complete;
}

// Time since the delay ended, and 0 while it is still running.
float TweenHandle::Elapsed() const {
    if (!core_) return 0;
    return static_cast<float>(std::max(0.0, core_->position - core_->delay));
}

float TweenHandle::Duration(bool includeLoops) const {
    if (!core_) return 0;
    return static_cast<float>(includeLoops ? core_->Span() : core_->duration);
}

float TweenHandle::Delay() const {
    return core_ ? static_cast<float>(core_->delay) : 0.0f;
}

int TweenHandle::CompletedLoops() const {
    return core_ ? core_->completedLoops : 0;
}

const void* TweenHandle::Target() const {
    return core_ ? core_->target : nullptr;
}

void TweenHandle::Pause() {
    if (core_ && core_->Alive()) core_->paused = true;
}

void TweenHandle::Play() {
    if (core_ && core_->Alive()) core_->paused = false;
}

void TweenHandle::Kill(bool complete) {
    if (!core_ || !core_->Alive()) return;
    if (!complete) {
        core_->Kill();
        return;
    }
    // Keeps the state alive and the manager from dropping anything while the callbacks run.
    const std::shared_ptr<detail::TweenCore> keep = core_;
    TweenManager::Guard guard(keep->RootManager());
    keep->CompleteNow();
}

void TweenHandle::ApplyDelay(float seconds) {
    // Negative values and not-a-number both become 0.
    if (core_) core_->delay = std::max(0.0f, seconds);
}

void TweenHandle::ApplyEase(Ease ease, EaseParams params) {
    if (!core_) return;
    core_->ease = ease;
    core_->easeParams = params;
    core_->curve.reset();
}

void TweenHandle::ApplyCurve(AnimationCurve curve) {
    if (core_) core_->curve = std::make_shared<const AnimationCurve>(std::move(curve));
}

void TweenHandle::ApplyLoops(int loops, LoopType type) {
    if (!core_) return;
    // Any negative count is stored as -1 and 0 as 1, so -3 becomes -1.
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
}

void TweenHandle::ApplyRelative(bool relative) {
    if (core_) core_->relative = relative;
}

void TweenHandle::ApplyTarget(const void* target) {
    if (core_) core_->target = target;
}

void TweenHandle::ApplyIgnoreTimeScale(bool ignore) {
    if (core_) core_->ignoreTimeScale = ignore;
}

void TweenHandle::ApplyOnStart(std::function<void()> fn) {
    // A dead tween takes no new callbacks, as that could bring back the cycles Release has broken.
    if (core_ && core_->Alive()) core_->onStart = std::move(fn);
}

void TweenHandle::ApplyOnUpdate(std::function<void()> fn) {
    if (core_ && core_->Alive()) core_->SetOnUpdate(std::move(fn));
}

void TweenHandle::ApplyOnComplete(std::function<void()> fn) {
    if (core_ && core_->Alive()) core_->onComplete = std::move(fn);
}

}  // namespace engine
