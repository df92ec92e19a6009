/*
 * Runs one clip at a time. Triggers wait as names until Advance takes the whole queue, starts
 * their clips through Play, then moves time_ and lets the clip write its values. current_ is an
 * index into the public clips vector, so it keeps its meaning only while the entries keep their
 * positions.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "base/PlatformLog.h"
#include "engine/World.h"

namespace engine {

int Animator::Find(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger set twice before the next step is queued once.
    if (!HasPendingTrigger(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [name](const std::string& t) { return t == name; });
}

bool Animator::HasPendingTrigger(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::Play(std::string_view clip) {
    const int index = Find(clip);
    if (index < 0) return false;
    current_ = index;
    time_ = 0;
    // Shows the starting pose at once instead of at the next step.
    if (gameObject() != nullptr) clips[static_cast<std::size_t>(index)].Apply(*gameObject(), 0);
    return true;
}

bool Animator::IsPlaying() const {
    if (current_ < 0) return false;
    const AnimationClip& clip = clips[static_cast<std::size_t>(current_)];
    return clip.loop || time_ < clip.length;
}

const std::string& Animator::currentClip() const {
    static const std::string kNone;
    return current_ >= 0 ? clips[static_cast<std::size_t>(current_)].name : kNone;
}

void Animator::Advance(float seconds) {
    // The queue is emptied first, so a trigger set while these are handled waits for the next
    // call. Of several triggers, the last one with a clip stays current.
    const std::vector<std::string> triggers = std::move(triggers_);
    triggers_.clear();
    for (const std::string& trigger : triggers) {
        if (!Play(trigger)) {
            PlatformLog::Write("Animator on \"" + (gameObject() ? gameObject()->name() : "") +
                               "\": no clip for trigger \"" + trigger + "\"");
        }
    }
    if (current_ < 0 || current_ >= static_cast<int>(clips.size())) return;
    const AnimationClip& clip = clips[static_cast<std::size_t>(current_)];
    const float step = seconds * speed;
    if (step <= 0 && triggers.empty()) return;
    if (!clip.loop && time_ >= clip.length && triggers.empty()) return;
    time_ += std::max(0.0f, step);
    if (clip.loop && clip.length > 0) {
        // With length 1.6, time 1.5 and step 0.3 wrap to 0.2.
        time_ = std::fmod(time_, clip.length);
    } else {
        // Stops exactly at the end, so the last values are applied once. A looping clip of length
        // 0 also comes here, avoiding fmod by zero.
        time_ = std::min(time_, clip.length);
    }
    clip.Apply(*gameObject(), time_);
}

void Animator::Update() {
    Advance(world()->time().deltaTime());
}

}  // namespace engine
