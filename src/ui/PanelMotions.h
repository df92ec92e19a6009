#pragma once

#include <functional>
#include <vector>

#include "engine/Tween.h"

// The running and waiting motions of one panel. Every Show or Hide begins a motion made of one
// or more tweens that share its delay. The motion that starts last (its delay over) takes the
// panel over: motions that had started before it stop where they are, without their end steps.
// So the panel ends where the latest motion to start takes it, a motion that was overtaken
// never reports an arrival that did not happen, and a delayed motion does not disturb the one
// still running until its own delay is over.
class PanelMotions {
  public:
    enum class Kind { Show, Hide };

    PanelMotions() = default;
    // A copy (a cloned panel) starts without motions.
    PanelMotions(const PanelMotions&) {}
    PanelMotions& operator=(const PanelMotions&) = delete;
    // Stops every motion, so no callback reaches the panel once it is gone.
    ~PanelMotions() { KillAll(); }

    // A new motion; pass its id to Add.
    int Begin(Kind kind);
    // Adds a tween that has not started yet to motion `id`. Takes over the tween's start
    // callback.
    void Add(int id, engine::Tween tween);
    // A motion of `kind` is waiting out its delay.
    bool Pending(Kind kind) const;
    // Stops every motion without completing it.
    void KillAll();

  private:
    struct Motion {
        int id = 0;
        Kind kind = Kind::Show;
        bool started = false;
        std::vector<engine::Tween> tweens;
        bool Active() const;
    };

    void Started(int id);
    void Prune();

    std::vector<Motion> motions_;
    int nextId_ = 1;
};
