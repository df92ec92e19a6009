#pragma once

#include <functional>
#include <memory>

#include "engine/AnimationCurve.h"
#include "engine/Easing.h"

namespace engine {

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop runs backwards, from the end to the start
};

// A light reference to a tween. The tween belongs to its TweenManager (or to the sequence it was
// put in), which runs it and drops it when it ends; a handle never keeps it running. Once the
// tween has completed or was killed, queries still answer (not active, complete or not) and every
// call is a no-op, so a handle may be kept and used at any time. A default-made handle refers to
// nothing and behaves like one of a killed tween. Settings made after the tween has started take
// effect from its next update.
class TweenHandle {
  public:
    TweenHandle() = default;

    // Exists, has not completed and was not killed. Paused tweens and tweens still waiting out
    // their delay are active. A routine waits for a tween with `co_await wait::completion(t)`
    // (TweenWait.h).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Reached its end, by playing or through Complete() / a completing kill.
    bool IsComplete() const;

    // Seconds played after the delay, over all loops.
    float Elapsed() const;
    // One loop's duration, or with `includeLoops` all loops' (infinity when endless).
    float Duration(bool includeLoops = false) const;
    float Delay() const;
    int CompletedLoops() const;
    const void* Target() const;

    void Pause();
    void Play();
    // Stops the tween; with `complete` it first jumps to its end value and fires its completion.
    void Kill(bool complete = false);
    // Jumps to the end value, fires the completion and stops. An endless tween ends at the end of
    // a forward loop.
    void Complete() { Kill(true); }

  protected:
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    void ApplyDelay(float seconds);
    void ApplyEase(Ease ease, EaseParams params);
    void ApplyCurve(AnimationCurve curve);
    void ApplyLoops(int loops, LoopType type);
    void ApplyRelative(bool relative);
    void ApplyTarget(const void* target);
    void ApplyIgnoreTimeScale(bool ignore);
    void ApplyOnStart(std::function<void()> fn);
    void ApplyOnUpdate(std::function<void()> fn);
    void ApplyOnComplete(std::function<void()> fn);

    // Shared with the owner so that the state outlives it for queries; the owner strips it of
    // every getter, setter and callback when the tween ends.
    std::shared_ptr<detail::TweenCore> core_;

    friend class Sequence;
};

// The fluent settings, shared by single tweens and sequences:
// `t.SetDelay(0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).OnComplete(fn)`.
template <class Self>
class BasicTween : public TweenHandle {
  public:
    Self& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return Me();
    }
    Self& SetEase(Ease ease) {
        ApplyEase(ease, EaseParams::Default(ease));
        return Me();
    }
    // See EaseParams for what the two numbers mean for each easing.
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0) {
        ApplyEase(ease, EaseParams{overshootOrAmplitude, period});
        return Me();
    }
    // A keyframed curve as the easing: normalised time in, progress out.
    Self& SetEase(AnimationCurve curve) {
        ApplyCurve(std::move(curve));
        return Me();
    }
    // `loops` passes in all (1 = play once); -1 loops without end. The delay is waited once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        ApplyLoops(loops, type);
        return Me();
    }
    // The end value is an offset from the start value read when the tween starts.
    Self& SetRelative(bool relative = true) {
        ApplyRelative(relative);
        return Me();
    }
    // The object this tween animates, for TweenManager::Kill(target).
    Self& SetTarget(const void* target) {
        ApplyTarget(target);
        return Me();
    }
    // True: advanced by unscaled (real) time, not affected by the time scale.
    Self& SetUpdate(bool ignoreTimeScale) {
        ApplyIgnoreTimeScale(ignoreTimeScale);
        return Me();
    }
    // Fires once, when the delay is over and the start value has been read.
    Self& OnStart(std::function<void()> fn) {
        ApplyOnStart(std::move(fn));
        return Me();
    }
    // Fires after every update that set the value, the last one included.
    Self& OnUpdate(std::function<void()> fn) {
        ApplyOnUpdate(std::move(fn));
        return Me();
    }
    // Fires once, after the final value has been set.
    Self& OnComplete(std::function<void()> fn) {
        ApplyOnComplete(std::move(fn));
        return Me();
    }

  protected:
    BasicTween() = default;
    using TweenHandle::TweenHandle;

  private:
    Self& Me() { return static_cast<Self&>(*this); }
};

// A single tween (value, punch, shake or path); made by the functions in Tweens.h.
class Tween : public BasicTween<Tween> {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : BasicTween(std::move(core)) {}
};

// Tweens and callbacks laid out on one timeline; itself a tween (delay, loops, easing of its
// timeline, callbacks, target, real time). The tweens put in it are driven by the sequence from
// then on, not by the manager; they keep their own delay, easing and loops (an endless tween
// counts as one loop), and read their start values when the sequence reaches them. Only tweens
// that have not started yet can be added, and only before the sequence itself has started.
// A sequence's own easing defaults to Linear.
class Sequence : public BasicTween<Sequence> {
  public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the tween appended or inserted last.
    Sequence& Join(const TweenHandle& tween);
    // At `time` seconds from the start of the timeline.
    Sequence& Insert(float time, const TweenHandle& tween);
    // Lengthens the timeline by `seconds`.
    Sequence& AppendInterval(float seconds);
    // A call at the end of the timeline.
    Sequence& AppendCallback(std::function<void()> fn);
    // A call at `time` seconds from the start of the timeline. Calls fire every time the
    // playhead passes them, in either direction.
    Sequence& InsertCallback(float time, std::function<void()> fn);

    operator Tween() const { return Tween(core_); }  // NOLINT: a sequence is a tween

  private:
    detail::SequenceCore* Core() const;
    Sequence& Add(int kind, double time, const TweenHandle* tween, std::function<void()> fn);
};

}  // namespace engine
