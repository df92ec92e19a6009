/*
 * Keeps clip, loop flag and volume in the component, so they hold without a device or player.
 * Setters store the value and then push it through EnsurePlayer, which makes a missing player and
 * gives it all stored settings. Stop and isPlaying use only a player that already exists.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/Tweens.h"

namespace engine {

// player_ is left out on purpose: with a shared handle, both destructors would destroy the same
// player.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      device_(other.device_),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_) {}

AudioSource::~AudioSource() {
    if (device_ && player_) device_->DestroyPlayer(player_);
}

void AudioSource::SetDevice(AudioDevice* device) {
    if (device == device_) return;
    // The handle means something only to the old device, so it is freed there before device_
    // changes.
    if (device_ && player_) device_->DestroyPlayer(player_);
    player_ = {};
    device_ = device;
}

AudioPlayerHandle AudioSource::EnsurePlayer() {
    if (!device_) return {};
    if (!player_) {
        player_ = device_->CreatePlayer();
        device_->SetClip(player_, clip_);
        device_->SetLoop(player_, loop_);
        device_->SetVolume(player_, volume_);
    }
    return player_;
}

void AudioSource::SetClip(AudioClipHandle clip) {
    clip_ = clip;
    if (AudioPlayerHandle p = EnsurePlayer()) device_->SetClip(p, clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioPlayerHandle p = EnsurePlayer()) device_->SetLoop(p, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioPlayerHandle p = EnsurePlayer()) device_->SetVolume(p, volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    if (AudioPlayerHandle p = EnsurePlayer()) device_->Play(p);
}

void AudioSource::Stop() {
    if (device_ && player_) device_->Stop(player_);
}

bool AudioSource::isPlaying() const {
    return device_ && player_ && device_->IsPlaying(player_);
}

void AudioSource::PlayOneShot(AudioClipHandle clip, float volumeScale) {
    if (!device_ || !clip || !isActiveAndEnabled()) return;
    // Volume 0.5 with scale 3 gives 1.5, clamped to 1. The sound does not use player_, so Stop
    // does not address it.
    device_->PlayOneShot(clip, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

void AudioSource::OnDisable() {
    Stop();
}

Tween DOFade(AudioSource& source, float to, float duration) {
    // The lambdas hold this bare pointer, so the tween must not outlive the source; Tweens::On
    // ties the two.
    AudioSource* a = &source;
    return Tweens::To(
        Tweens::On(source), [a] { return a->volume(); }, [a](float v) { a->SetVolume(v); }, to,
        duration);
}

}  // namespace engine
