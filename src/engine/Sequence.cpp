/*
 * Plays tweens, pauses and callbacks along one timeline that is itself a tween and can be nested
 * in another. Sequence is a thin handle whose calls go to SequenceCore::Add, which stores an item
 * and lays all of them out again. While playing, Render turns time into a pass number and a place
 * within it, and WalkTo moves tau_ there through Forward or Backward. An item's passed flag says
 * whether the walk has reached it. Callbacks can end the sequence in mid-walk, so the walks check
 * Alive after the items they run.
 */
#include <algorithm>
#include <cmath>

#include "base/PlatformLog.h"
#include "engine/SequenceCore.h"
#include "engine/Tween.h"

namespace engine {

namespace detail {

namespace {

// Pass boundaries walked in one update at most; only a tiny duration with a huge time step
// comes near it.
constexpr int kMaxPassCrossings = 10000;

}  // namespace

SequenceCore::SequenceCore() {
    ease = Ease::Linear;
    easeParams = EaseParams::Default(Ease::Linear);
}

bool SequenceCore::Add(ItemKind kind, double time, std::shared_ptr<TweenCore> tween,
                       std::function<void()> callback) {
    if (started || !Alive()) {
        PlatformLog::Write("Tween sequence: nothing can be added once it has started or ended.");
        return false;
    }
    const bool needsTween =
        kind == ItemKind::Append || kind == ItemKind::Join || kind == ItemKind::Insert;
    if (needsTween) {
        if (!tween) return false;  // an empty handle: nothing to add
        bool refused = tween->started || !tween->Alive() || tween->parent;
        // Going up the parents refuses a sequence that would contain itself, whose layout and
        // playing would have no end.
        for (const TweenCore* c = this; c && !refused; c = c->parent)
            refused = c == tween.get();
        if (refused) {
            PlatformLog::Write(
                "Tween sequence: a tween can be added only before it starts and to one sequence.");
            return false;
        }
        tween->LeaveManager();
        tween->parent = this;
        // Inside a timeline an endless tween would never let the ones after it be reached.
        if (tween->Endless()) tween->loops = 1;
    }
    Item item;
    item.kind = kind;
    item.time = std::max(0.0, time);
    item.tween = needsTween ? std::move(tween) : nullptr;
    item.callback = std::move(callback);
    items_.push_back(std::move(item));
    Layout();
    return true;
}

// Append starts at the current end, Join together with the last tween placed, Insert at its own
// time. Append of 2 s, Join of 3 s, Append of 1 s: starts 0, 0 and 3, duration 4.
void SequenceCore::Layout() {
    double end = 0;
    double lastStart = 0;
    for (Item& it : items_) {
        switch (it.kind) {
            case ItemKind::Append:
                it.start = end;
                lastStart = it.start;
                break;
            case ItemKind::Join:
                it.start = lastStart;
                break;
            case ItemKind::Insert:
                it.start = it.time;
                lastStart = it.start;
                break;
            case ItemKind::Interval:
                it.start = end;
                break;
            case ItemKind::AppendCallback:
                it.start = end;
                break;
            case ItemKind::InsertCallback:
                it.start = it.time;
                break;
        }
        it.span =
            it.tween ? it.tween->SequenceSpan() : (it.kind == ItemKind::Interval ? it.time : 0.0);
        end = std::max(end, it.start + it.span);
    }
    order_.resize(items_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    // Stable, so items with the same start run in the order they were added.
    std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return items_[a].start < items_[b].start;
    });
    duration = end;
}

void SequenceCore::Begin() {
    // Laid out again: the nested tweens' delays and durations may have changed since they were
    // added.
    Layout();
    pass_ = 0;
    tau_ = 0;
}

// Passes between the last update and this one are walked to their ends, so that a long step still
// runs their callbacks. With duration 2 and local 5, passes is 2 and t is (5 - 4) / 2 = 0.5.
void SequenceCore::Render(double local, bool atEnd) {
    int targetPass = 0;
    double t = 1;
    if (atEnd) {
        targetPass = Endless() ? pass_ + (BackwardPass(pass_) ? 1 : 0) : loops - 1;
    } else if (duration <= 0) {
        targetPass = pass_ + 1;  // endless and empty: one pass per update
    } else {
        const double passes = std::floor(local / duration);
        // Capped before the cast, as a double beyond int's range has no defined conversion.
        targetPass = static_cast<int>(std::min(passes, 2.0e9));
        t = std::clamp((local - passes * duration) / duration, 0.0, 1.0);
    }

    int crossings = 0;
    while (pass_ < targetPass && Alive()) {
        WalkTo(BackwardPass(pass_) ? 0.0 : duration);
        if (!Alive()) return;
        ++pass_;
        // Restart puts the items back without running callbacks; with another loop type the next
        // pass goes on from where this one ended.
        if (loopType == LoopType::Restart) RewindAll();
        if (++crossings >= kMaxPassCrossings) pass_ = targetPass;
    }
    // Played backwards across pass boundaries (a sequence nested in a yoyo).
    while (pass_ > targetPass && Alive()) {
        WalkTo(BackwardPass(pass_) ? duration : 0.0);
        if (!Alive()) return;
        --pass_;
        if (loopType == LoopType::Restart) WalkTo(duration);
        if (++crossings >= kMaxPassCrossings) pass_ = targetPass;
    }
    if (!Alive()) return;
    const double passTime = BackwardPass(targetPass) ? 1 - t : t;
    WalkTo(static_cast<double>(EaseAt(passTime)) * duration);
}

void SequenceCore::WalkTo(double tau) {
    if (tau >= tau_) {
        Forward(tau);
    } else {
        Backward(tau);
    }
    tau_ = tau;
}

void SequenceCore::Forward(double to) {
    for (std::size_t k = 0; k < order_.size(); ++k) {
        Item& it = items_[order_[k]];
        if (it.start > to + kTimeEpsilon) break;
        if (it.tween) {
            TweenCore& c = *it.tween;
            if (!c.Alive()) continue;  // killed, or already at its end in this pass
            it.passed = true;
            // A nested tween gets its own time: with start 3 and to 3.5 it goes to 0.5.
            c.GoTo(to - it.start);
        } else if (!it.passed) {
            // Marked before the call, so a callback that leads back in here is not run twice.
            it.passed = true;
            if (it.callback) it.callback();
        }
        if (!Alive()) return;
    }
}

// Undoes items from the latest start to the earliest. For a tween that starts at 1 and spans 2,
// going back to 2 puts it at 1 and keeps it passed; going back to 0.5 puts it at 0 and clears the
// flag.
void SequenceCore::Backward(double to) {
    for (std::size_t k = order_.size(); k-- > 0;) {
        Item& it = items_[order_[k]];
        if (!it.passed) continue;
        if (it.tween) {
            TweenCore& c = *it.tween;
            if (c.Stopped()) continue;
            if (it.start + it.span < to - kTimeEpsilon) continue;  // still wholly behind
            if (c.complete) c.Rewind();
            const double local = to - it.start;
            if (local <= kTimeEpsilon) {
                it.passed = false;
                c.GoTo(0);
            } else {
                c.GoTo(local);
            }
        } else if (it.start >= to - kTimeEpsilon) {
            // A callback runs when crossed backwards too, and the flag is cleared so that it runs
            // again on the way forward.
            it.passed = false;
            if (it.callback) it.callback();
        }
        if (!Alive()) return;
    }
}

// Latest first, so where two tweens change the same value the earlier one's start is what remains.
// Callbacks are unmarked but not run.
void SequenceCore::RewindAll() {
    for (std::size_t k = order_.size(); k-- > 0;) {
        Item& it = items_[order_[k]];
        const bool wasPassed = it.passed;
        it.passed = false;
        if (wasPassed && it.tween && !it.tween->Stopped()) {
            if (it.tween->complete) it.tween->Rewind();
            it.tween->GoTo(0);
        }
        if (!Alive()) return;
    }
    tau_ = 0;
}

// A match stops whole and counts as one, without a search among its own nested tweens; the others
// are searched inside.
int SequenceCore::KillNested(const void* target, bool complete) {
    int stopped = 0;
    for (Item& it : items_) {
        if (!it.tween || !it.tween->Alive()) continue;
        TweenCore& c = *it.tween;
        if (c.target == target) {
            if (complete) {
                c.CompleteNow();
            } else {
                c.Kill();
            }
            ++stopped;
        } else {
            stopped += c.KillNested(target, complete);
        }
        if (!Alive()) break;
    }
    return stopped;
}

bool SequenceCore::Animates(const void* t) const {
    if (target == t) return true;
    for (const Item& it : items_) {
        if (it.tween && it.tween->Alive() && it.tween->Animates(t)) return true;
    }
    return false;
}

void SequenceCore::Release() {
    TweenCore::Release();
    // Done before items_ is cleared, which drops this sequence's shares in the nested tweens.
    for (Item& it : items_) {
        if (it.tween && it.tween->parent == this) it.tween->Release();
    }
    items_.clear();
    order_.clear();
}

}  // namespace detail

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : BasicTween(std::move(core)) {}

detail::SequenceCore* Sequence::Core() const {
    return static_cast<detail::SequenceCore*>(core_.get());
}

// Returns itself even when there is no core or the item is refused, so a chain of calls goes on.
Sequence& Sequence::Add(int kind, double time, const TweenHandle* tween, std::function<void()> fn) {
    if (detail::SequenceCore* core = Core()) {
        core->Add(static_cast<detail::SequenceCore::ItemKind>(kind), time,
                  tween ? tween->core_ : nullptr, std::move(fn));
    }
    return *this;
}

using Kind = detail::SequenceCore::ItemKind;

Sequence& Sequence::Append(const TweenHandle& tween) {
    return Add(static_cast<int>(Kind::Append), 0, &tween, {});
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    return Add(static_cast<int>(Kind::Join), 0, &tween, {});
}

Sequence& Sequence::Insert(float time, const TweenHandle& tween) {
    return Add(static_cast<int>(Kind::Insert), time, &tween, {});
}

Sequence& Sequence::AppendInterval(float seconds) {
    return Add(static_cast<int>(Kind::Interval), seconds, nullptr, {});
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return Add(static_cast<int>(Kind::AppendCallback), 0, nullptr, std::move(fn));
}

// A time past the end lengthens the sequence: 5 in one of 3 s makes it 5 s. A later Join is not
// affected, as Layout leaves lastStart alone here.
Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    return Add(static_cast<int>(Kind::InsertCallback), time, nullptr, std::move(fn));
}

}  // namespace engine
