#pragma once

// Internal to the tween library: the state behind a Sequence handle.

#include <functional>
#include <memory>
#include <vector>

#include "engine/TweenCore.h"

namespace engine::detail {

// A timeline of tweens and calls. Its own local time (after its delay, per pass, eased) is the
// playhead `tau`; each update walks the playhead from where it was to where it is now, crossing
// pass boundaries one by one, and moves every nested tween the walk touches to the matching
// time of its own. Walking backwards (yoyo passes) plays the nested tweens backwards; a restart
// pass first sets them back to their start values, latest first.
class SequenceCore final : public TweenCore {
  public:
    enum class ItemKind { Append, Join, Insert, Interval, AppendCallback, InsertCallback };

    SequenceCore();

    // Adds one entry; false (and a log line) when the sequence has started or the tween cannot
    // be taken.
    bool Add(ItemKind kind, double time, std::shared_ptr<TweenCore> tween,
             std::function<void()> callback);

    int KillNested(const void* target, bool complete) override;
    bool Animates(const void* target) const override;
    void Release() override;

  protected:
    void Begin() override;
    void Render(double local, bool atEnd) override;

  private:
    struct Item {
        ItemKind kind = ItemKind::Append;
        double time = 0;  // the time of an insert, the length of an interval
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        double start = 0;  // place on the timeline, from Layout
        double span = 0;
        bool passed = false;  // the playhead has reached it in the current direction
    };

    void Layout();
    bool BackwardPass(int pass) const { return loopType == LoopType::Yoyo && pass % 2 == 1; }
    void WalkTo(double tau);
    void Forward(double to);
    void Backward(double to);
    void RewindAll();

    std::vector<Item> items_;
    std::vector<std::size_t> order_;  // items by start time, then by when they were added
    int pass_ = 0;
    double tau_ = 0;
};

}  // namespace engine::detail
