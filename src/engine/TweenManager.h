#pragma once

#include <memory>
#include <vector>

namespace engine {

class TweenHandle;

namespace detail {
class TweenCore;
}

// Owns and runs every live tween of a world. The world advances it once per frame after the
// timed routines. A tween dies with its owner (TweenOwner) and is dropped at the next Update;
// the world also kills the tweens that target an object or a component being destroyed.
//
// Tweens run in the order they were made. A tween made while the manager is updating (from a
// callback) joins from the next Update. Callbacks may make, kill and complete tweens, the one
// being updated included; finished tweens are dropped after their completion callback.
class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances scaled tweens by deltaTime and real-time tweens by unscaledDeltaTime.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Stops every tween whose target is `target`, jumping to its end first when `complete`.
    // Tweens inside sequences are stopped too (the sequence goes on without them). Returns how
    // many were stopped; a null target stops nothing.
    int Kill(const void* target, bool complete = false);
    // Stops every tween without completing it.
    void KillAll();
    // Tweens and sequences it runs that are still active (a sequence counts once).
    int ActiveCount() const;
    // Whether an active tween of `target` runs here (at the top level or in a sequence).
    bool IsTweening(const void* target) const;

    // The manager of the world being stepped or built, set by the world; null when there is none.
    // TweenManagerOf falls back on it for a scene part without a world.
    static TweenManager* Current();
    static void SetCurrent(TweenManager* manager);

    // Makes a manager current for a scope and restores the previous one after.
    class CurrentScope {
      public:
        explicit CurrentScope(TweenManager& manager);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

      private:
        TweenManager* previous_;
    };

    // Used by the tween constructors (Tweens.h) to hand a new tween over.
    void Add(std::shared_ptr<detail::TweenCore> tween);

  private:
    friend class detail::TweenCore;
    friend class TweenHandle;

    // Holds off dropping finished tweens while callbacks may run, so that no tween is released
    // under a running callback; the outermost guard drops them.
    class Guard {
      public:
        explicit Guard(TweenManager* manager);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

      private:
        TweenManager* manager_;
    };

    void MarkDirty() { dirty_ = true; }
    void Flush();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    std::vector<std::shared_ptr<detail::TweenCore>> added_;  // made during an update or kill
    int depth_ = 0;                                          // updates and kills in progress
    bool dirty_ = false;                                     // something finished or left
};

}  // namespace engine
