#pragma once

namespace engine {

// Runs every live tween of a world. The world advances it once per frame after the timed
// routines, and kills the tweens of an object when the object is destroyed.
// (Interface placeholder: the tween library fills it in.)
class TweenManager {
public:
    // Advances scaled tweens by deltaTime and real-time tweens by unscaledDeltaTime.
    void Update(float deltaTime, float unscaledDeltaTime) {
        (void)deltaTime;
        (void)unscaledDeltaTime;
    }
    // Stops every tween whose target is `target`, jumping to its end first when `complete`.
    // Returns how many were stopped.
    int Kill(const void* target, bool complete = false) {
        (void)target;
        (void)complete;
        return 0;
    }
    void KillAll() {}
    int ActiveCount() const { return 0; }
};

}  // namespace engine
