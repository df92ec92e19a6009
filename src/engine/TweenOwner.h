#pragma once

#include "engine/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class TweenManager;

// What a tween belongs to: the first argument of every tween constructor (Tweens.h). The tween
// runs in its owner's world and dies with it: from the moment the owner is destroyed the tween
// is dead, whatever its kind (a value, a punch, a path, a delayed call, a sequence or a tween
// inside one), and it never calls its getter, setter or callbacks again. A tween made for an
// owner that is already destroyed does not run (a log line says so).
//
// The owner is named at the call site rather than taken from the step that happens to be
// running: tweens are made from scene builders, click handlers and other tweens' callbacks as
// much as from a component's own step, and what has to outlive a tween is what its setter
// writes, which the running step does not know. In a scene the owner is the component or object
// that started the tween or whose property it drives (a transform stands for its object).
//
// Code that runs no scene (tests of the tween library, benchmarks) passes a TweenManager: such
// a tween lives until it ends, is killed, or the manager goes.
class TweenOwner {
  public:
    TweenOwner(const Component& component);  // NOLINT: every scene part converts
    TweenOwner(const GameObject& object);    // NOLINT
    TweenOwner(const Transform& transform);  // NOLINT: its object
    TweenOwner(TweenManager& manager);       // NOLINT: no scene part

    // Also gives the tween a target, for TweenManager::Kill(target); see Tweens::On.
    TweenOwner& WithTarget(const void* target) {
        target_ = target;
        return *this;
    }

    // The manager the tween runs in: the owner's world's; null when there is none.
    TweenManager* manager() const { return manager_; }
    // The scene part whose destruction kills the tween; null for a bare manager.
    const Object* object() const { return object_; }
    const void* target() const { return target_; }

  private:
    TweenManager* manager_ = nullptr;
    const Object* object_ = nullptr;
    const void* target_ = nullptr;
};

}  // namespace engine
