#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

// AudioDevice on SDL2_mixer: 48 kHz float stereo. Each player owns a reserved mixer channel
// whose volume is applied by a per-sample ramp, so per-frame volume changes and fades never
// step or click; one-shots share a pool of further channels.
class SdlAudioDevice final : public AudioDevice {
  public:
    // Nothing, with the reason in `error`, when no output can be opened; what the sound
    // drivers print about the failure is held back (the reason says it).
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    // This device, or when it cannot open a silent stand-in that keeps time by the wall clock;
    // the reason is logged in one line.
    static std::unique_ptr<AudioDevice> OpenOrSilent();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    AudioClipHandle CreateClip(std::span<const float> samples, int sampleRate,
                               int channels) override;
    AudioClipHandle CreateClip(std::span<const std::int16_t> samples, int sampleRate,
                               int channels) override;
    // At the device's rate the stream is read as it plays (by players and one-shots alike);
    // at another, it is converted whole. 16-bit samples at the device's rate are kept so too.
    AudioClipHandle CreateClip(std::shared_ptr<PcmStream> stream) override;
    AudioClipHandle LoadClip(const std::filesystem::path& file) override;
    void DestroyClip(AudioClipHandle clip) override;
    double ClipSeconds(AudioClipHandle clip) const override;

    AudioPlayerHandle CreatePlayer() override;
    void DestroyPlayer(AudioPlayerHandle player) override;
    void SetClip(AudioPlayerHandle player, AudioClipHandle clip) override;
    AudioClipHandle Clip(AudioPlayerHandle player) const override;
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
    // Closes the output after a few seconds with nothing playing (its thread otherwise mixes
    // silence every buffer); the next sound opens it again.
    std::optional<double> SuspendIfSilent() override;
    bool HasOutput() const override { return true; }

    int SampleRate() const { return rate_; }

  private:
    struct Gain;    // volume ramp state shared with the mixer thread
    struct Cursor;  // where a player is in a streamed clip, for the mixer thread
    struct ClipRecord {
        std::vector<std::uint8_t> pcm;  // the mixer plays straight from it (no copy)
        Mix_Chunk* chunk = nullptr;     // none for a streamed clip
        std::shared_ptr<PcmStream> stream;
        double seconds = 0;
    };
    struct PlayerRecord {
        int channel = -1;
        AudioClipHandle clip;
        bool loop = false;
        float volume = 1.0f;
        std::unique_ptr<Gain> gain;
        std::unique_ptr<Cursor> cursor;
    };

    SdlAudioDevice(int rate, std::uint16_t format, int channels);
    // Mixer-thread effect on a player's channel: applies its volume, ramped sample by sample.
    static void ApplyGain(int channel, void* stream, int len, void* gain);
    // Mixer-thread effect that writes a streamed clip over the silence its channel plays.
    static void ReadStream(int channel, void* stream, int len, void* cursor);
    AudioClipHandle Convert(const void* data, std::size_t bytes, std::uint16_t format,
                            int sampleRate, int channels);
    AudioClipHandle AddClip(ClipRecord record);
    PlayerRecord* Find(AudioPlayerHandle player);
    const PlayerRecord* Find(AudioPlayerHandle player) const;
    const ClipRecord* RecordOf(AudioClipHandle clip) const;
    Mix_Chunk* ChunkOf(AudioClipHandle clip) const;
    // Halts a channel (-1: all) while the output is open.
    void Halt(int channel);
    // Before anything plays: `seconds` of sound start now; the output opens again after
    // SuspendIfSilent closed it.
    void Sounding(double seconds);

    int rate_;
    std::uint16_t format_;
    int channels_;
    std::unordered_map<std::uint32_t, ClipRecord> clips_;
    std::unordered_map<std::uint32_t, PlayerRecord> players_;
    std::vector<bool> channelInUse_;
    // Where each one-shot channel is in the clip it plays, for clips kept as 16-bit samples.
    std::vector<std::unique_ptr<Cursor>> oneShotCursors_;
    // One buffer of silence, looped on a channel that plays a streamed clip.
    std::vector<std::uint8_t> silencePcm_;
    Mix_Chunk* silence_ = nullptr;
    bool suspended_ = false;     // the output is closed until something plays
    bool reopenFailed_ = false;  // logged once
    double silentAt_ = -1e9;     // when the sounds started so far end (SDL seconds), loops aside
    double pausedAt_ = 0;        // while SetPaused holds the sound
    std::uint32_t nextClip_ = 1;
    std::uint32_t nextPlayer_ = 1;
};

}  // namespace engine
