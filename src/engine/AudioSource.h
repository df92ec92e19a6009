#pragma once

#include "engine/AudioDevice.h"
#include "engine/Component.h"
#include "engine/Tween.h"

namespace engine {

// A player on a scene object: one clip at a time with its loop flag and volume, plus one-shot
// sounds that overlap it. It plays through an AudioDevice that the scene builder gives it and
// that must outlive it; its device player is made on first use and freed with the component.
//
// Only an enabled source on an active object plays: Play and PlayOneShot do nothing otherwise,
// and switching it off (or its object) stops its clip. Switching it on again does not resume.
class AudioSource final : public Cloneable<AudioSource> {
  public:
    AudioSource() = default;
    explicit AudioSource(AudioDevice* device) : device_(device) {}
    // A clone gets its own device player with the same clip, loop flag and volume.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    AudioDevice* device() const { return device_; }
    // Before the first use; a source without a device keeps its settings and plays nothing.
    void SetDevice(AudioDevice* device);

    AudioClipHandle clip() const { return clip_; }
    // Another clip (or none) stops the current one.
    void SetClip(AudioClipHandle clip);
    bool loop() const { return loop_; }
    // Applies from the next Play.
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);

    // Starts the clip from its beginning.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays `clip` once at volume() * volumeScale, overlapping whatever plays.
    void PlayOneShot(AudioClipHandle clip, float volumeScale = 1);

    // The device player, made on demand (empty without a device); for tests and diagnostics.
    AudioPlayerHandle player() const { return player_; }

  protected:
    void OnDisable() override;

  private:
    AudioPlayerHandle EnsurePlayer();

    AudioDevice* device_ = nullptr;
    AudioPlayerHandle player_;
    AudioClipHandle clip_;
    bool loop_ = false;
    float volume_ = 1;
};

// Tweens the source's volume; the tween dies with the source and has it as target.
Tween DOFade(AudioSource& source, float to, float duration);

}  // namespace engine
