#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"

namespace engine {

// Plays short clips on its object and the objects below it. A trigger starts the clip of the
// same name at the animator's next frame step; triggers fired while the animator is switched
// off wait until it is on again, and a trigger without a clip is dropped with a log line.
// `speed` scales the clip's time (0 holds it; a large value for a moment jumps to a random
// phase). A clip that does not loop holds its last values when it ends.
class Animator final : public Cloneable<Animator> {
  public:
    std::vector<AnimationClip> clips;
    float speed = 1;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Starts a clip now (false when there is none of that name).
    bool Play(std::string_view clip);
    // A clip is running: looping, or not yet at its end.
    bool IsPlaying() const;
    // The clip started last ("" before any).
    const std::string& currentClip() const;
    // Seconds into the current clip.
    float clipTime() const { return time_; }
    bool HasPendingTrigger(std::string_view name) const;

    // Consumes the waiting triggers, then moves the clip on by seconds * speed and applies it.
    void Advance(float seconds);

  protected:
    void Update() override;

  private:
    int Find(std::string_view name) const;

    std::vector<std::string> triggers_;
    int current_ = -1;
    float time_ = 0;
};

}  // namespace engine
