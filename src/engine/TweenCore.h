#pragma once

// Internal to the tween library: the state behind every Tween handle. Game code uses Tween.h,
// Tweens.h and TweenManager.h.

#include <functional>
#include <limits>
#include <memory>

#include "engine/AnimationCurve.h"
#include "engine/Easing.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/TweenOwner.h"

namespace engine {
class TweenManager;
}

namespace engine::detail {

// Times within this of a boundary count as having reached it, so that frame times which add up
// to a duration in decimal (3 x 0.1 s for 0.3 s) land on it despite float rounding.
inline constexpr double kTimeEpsilon = 1e-5;

// One tween's settings and play state. The manager (or the sequence that holds it) owns it and,
// when the tween ends, strips it of its getter, setter and callbacks (Release); handles keep the
// stripped state for their queries.
//
// Time model: `position` is the time fed in so far, the delay included. After the delay the
// tween starts (Begin reads its start values) and its local time runs over `loops` passes of
// `duration` each. Render sets the value for a local time; it may run in either direction
// (sequences play their tweens backwards in yoyo loops).
class TweenCore {
  public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Settings.
    double delay = 0;
    double duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    EaseParams easeParams = EaseParams::Default(kDefaultEase);
    std::shared_ptr<const AnimationCurve> curve;
    bool relative = false;
    bool ignoreTimeScale = false;
    const void* target = nullptr;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // Links: the manager that runs it at the top level, the sequence that drives it instead.
    TweenManager* manager = nullptr;
    TweenCore* parent = nullptr;
    // The scene part it dies with (TweenOwner); empty and not `owned` for a bare manager's.
    Weak<const Object> owner;
    bool owned = false;

    // Play state.
    double position = 0;
    int completedLoops = 0;
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool paused = false;

    bool Alive() const { return !complete && !killed && !OwnerGone(); }
    // Its owner was destroyed: the tween is dead, as if killed, from that moment on.
    bool OwnerGone() const { return owned && !owner.get(); }
    // Killed, or dead with its owner.
    bool Stopped() const { return killed || OwnerGone(); }
    // Alive and so is every sequence around it: a tween left unfinished in a sequence that has
    // ended is not active any more.
    bool ActiveInTree() const;
    bool Endless() const { return loops < 0; }
    // Local time of all passes (after the delay); infinite when endless.
    double Span() const {
        return Endless() ? std::numeric_limits<double>::infinity() : duration * loops;
    }
    // The time it takes inside a sequence: delay and all passes, an endless tween counting one.
    double SequenceSpan() const { return delay + duration * (Endless() ? 1 : loops); }
    // True while it, or the sequence driving it, is the one being updated.
    bool Busy() const { return busy_; }

    // Top-level step from the manager; returns false once the tween is finished or killed.
    bool Advance(double dt);
    // Moves to `position` (delay included) in either direction, firing the callbacks.
    void GoTo(double newPosition);
    // Jumps to the end value and completes. Inside the tween's own update the jump happens as
    // soon as that update's callbacks have returned.
    void CompleteNow();
    // Stops without completing (and, for a sequence, everything in it).
    virtual void Kill();
    // Stops the nested tweens of `target` (a sequence's children); returns how many.
    virtual int KillNested(const void* target, bool complete);
    // Whether it, or an active tween nested in it, has `target`.
    virtual bool Animates(const void* target) const { return this->target == target; }
    // Lets a finished nested tween play again (sequence loops and yoyo).
    virtual void Rewind();
    // Drops everything callable and every link; the tween is dead from then on. Only when none
    // of its callbacks is running.
    virtual void Release();
    // The manager of the outermost sequence holding it (its own when it is not nested).
    TweenManager* RootManager() const;

    // Tells the manager that runs it at the top level that it is leaving for a sequence.
    void LeaveManager();

    // Replaces the per-update callback, also from inside that callback.
    void SetOnUpdate(std::function<void()> fn);

  protected:
    // Reads start values; called once, when the delay is over.
    virtual void Begin() {}
    // Shows the tween at local time `local`; `atEnd` when that is the end of its last pass
    // (for an endless tween being completed: the end of a forward pass).
    virtual void Render(double local, bool atEnd) = 0;
    // Normalised time in the current pass, mirrored in the backward passes of a yoyo.
    double PassTime(double local, bool atEnd) const;
    // The easing applied to a pass time.
    float EaseAt(double passTime) const;

  private:
    void StartIfDue();
    void RenderAndNotify(double local, bool atEnd);
    void Finish();
    void NotifyManager();

    bool busy_ = false;
    bool completeRequested_ = false;
    bool onUpdateReplaced_ = false;
    std::function<void()> pendingOnUpdate_;
};

// Shared state of a Tween handle built by a constructor function: gives the core its owner (and
// the owner's target) and adds it to the owner's manager; without a manager, or for an owner that
// is already destroyed, logs and returns a handle of a dead tween.
Tween Register(const TweenOwner& owner, std::shared_ptr<TweenCore> core);

}  // namespace engine::detail
