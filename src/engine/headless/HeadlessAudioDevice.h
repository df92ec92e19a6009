#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/AudioDevice.h"

namespace engine {

// Sound output that keeps the books without making a sound: clips know their length, players
// know whether their clip would still be playing. Time comes from a clock function, or (when
// none is given) from Advance, so tests step it exactly. The SDL backend also falls back to
// this, with the wall clock, when no audio device can be opened.
class HeadlessAudioDevice final : public AudioDevice {
  public:
    using Clock = std::function<double()>;

    struct OneShot {
        AudioClipHandle clip;
        float volume = 1;
        double time = 0;
    };

    explicit HeadlessAudioDevice(Clock clock = {});

    // Moves the manual clock on; ignored when a clock function was given.
    void Advance(double seconds);
    double Now() const;

    AudioClipHandle CreateClip(std::span<const float> samples, int sampleRate,
                               int channels) override;
    AudioClipHandle CreateClip(std::span<const std::int16_t> samples, int sampleRate,
                               int channels) override;
    AudioClipHandle CreateClip(std::shared_ptr<PcmStream> stream) override;
    // Any readable file makes a clip; WAV files get their real length, others a length of 0.
    AudioClipHandle LoadClip(const std::filesystem::path& file) override;
    void DestroyClip(AudioClipHandle clip) override;
    double ClipSeconds(AudioClipHandle clip) const override;

    AudioPlayerHandle CreatePlayer() override;
    void DestroyPlayer(AudioPlayerHandle player) override;
    void SetClip(AudioPlayerHandle player, AudioClipHandle clip) override;
    AudioClipHandle Clip(AudioPlayerHandle player) const override;
    // Takes effect at the next Play, as with a real mixer.
    void SetLoop(AudioPlayerHandle player, bool loop) override;
    bool Loop(AudioPlayerHandle player) const override;
    void SetVolume(AudioPlayerHandle player, float volume) override;
    void FadeVolume(AudioPlayerHandle player, float volume, double seconds) override;
    float Volume(AudioPlayerHandle player) const override;
    void Play(AudioPlayerHandle player) override;
    void Stop(AudioPlayerHandle player) override;
    bool IsPlaying(AudioPlayerHandle player) const override;
    void PlayOneShot(AudioClipHandle clip, float volume) override;
    void SetPaused(bool paused) override;
    bool HasOutput() const override { return false; }

    const std::vector<OneShot>& OneShots() const { return oneShots_; }
    bool Paused() const { return paused_; }
    std::size_t LiveClipCount() const { return clips_.size(); }

  private:
    struct PlayerState {
        AudioClipHandle clip;
        bool loop = false;
        float volume = 1;
        bool playing = false;
        bool loopingNow = false;  // the loop flag as it was when Play started the clip
        double startedAt = 0;     // on the playback clock
    };

    AudioClipHandle AddClip(double seconds);
    // Time that passes only while not paused.
    double PlaybackTime() const;
    PlayerState* Find(AudioPlayerHandle player);
    const PlayerState* Find(AudioPlayerHandle player) const;

    Clock clock_;
    double manualTime_ = 0;
    bool paused_ = false;
    double pausedSince_ = 0;
    double pausedTotal_ = 0;
    std::unordered_map<std::uint32_t, double> clips_;
    std::unordered_map<std::uint32_t, PlayerState> players_;
    std::uint32_t nextClip_ = 1;
    std::uint32_t nextPlayer_ = 1;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
