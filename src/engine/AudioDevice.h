#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "base/PcmStream.h"

namespace engine {

// A sound held by an AudioDevice. Zero is "no clip".
struct AudioClipHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const AudioClipHandle&) const = default;
};

// A player: one clip at a time, with its own loop flag and volume (the music players and the
// effect player of the game are three of these). Zero is "no player".
struct AudioPlayerHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const AudioPlayerHandle&) const = default;
};

// Sound output. Volumes are 0..1 (clamped). Calls with unknown handles do nothing.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Clips from interleaved PCM at any rate and channel count (1 or 2); the device converts
    // and keeps its own copy. Empty handle (and a log line) for bad parameters.
    virtual AudioClipHandle CreateClip(std::span<const float> samples, int sampleRate,
                                       int channels) = 0;
    virtual AudioClipHandle CreateClip(std::span<const std::int16_t> samples, int sampleRate,
                                       int channels) = 0;
    // A clip read from `stream` as it plays (music: minutes of sound in a few kilobytes of
    // memory); the device keeps the stream while the clip exists. Such a clip plays on
    // players; as a one-shot it plays where the device reads streams for one-shots too (SDL's
    // does), else nothing. Empty handle (and a log line) for a stream of no frames, a bad rate
    // or channel count.
    virtual AudioClipHandle CreateClip(std::shared_ptr<PcmStream> stream) = 0;
    // A sound file (WAV, OGG, ...). Empty handle, with a log line naming the file and the
    // problem, when it cannot be read.
    virtual AudioClipHandle LoadClip(const std::filesystem::path& file) = 0;
    // Stops whatever plays the clip; players that held it are left without a clip.
    virtual void DestroyClip(AudioClipHandle clip) = 0;
    virtual double ClipSeconds(AudioClipHandle clip) const = 0;

    virtual AudioPlayerHandle CreatePlayer() = 0;
    virtual void DestroyPlayer(AudioPlayerHandle player) = 0;
    // Giving a player another clip (or none) stops it.
    virtual void SetClip(AudioPlayerHandle player, AudioClipHandle clip) = 0;
    virtual AudioClipHandle Clip(AudioPlayerHandle player) const = 0;
    // Takes effect at the next Play.
    virtual void SetLoop(AudioPlayerHandle player, bool loop) = 0;
    virtual bool Loop(AudioPlayerHandle player) const = 0;
    // Takes effect within a few milliseconds, without clicks; called once per frame it gives a
    // smooth fade.
    virtual void SetVolume(AudioPlayerHandle player, float volume) = 0;
    // Moves the volume to `volume` over `seconds`, ramped by the device sample by sample.
    virtual void FadeVolume(AudioPlayerHandle player, float volume, double seconds) = 0;
    // The last volume set (the target of a fade).
    virtual float Volume(AudioPlayerHandle player) const = 0;
    // Starts the clip from its beginning (again, if it was playing).
    virtual void Play(AudioPlayerHandle player) = 0;
    virtual void Stop(AudioPlayerHandle player) = 0;
    // Until the clip ends (never, while looping) or the player is stopped.
    virtual bool IsPlaying(AudioPlayerHandle player) const = 0;

    // Plays the clip once on its own, overlapping whatever else plays.
    virtual void PlayOneShot(AudioClipHandle clip, float volume) = 0;

    // Holds all sound while the app is paused; playback continues where it was.
    virtual void SetPaused(bool paused) = 0;

    // Called before the game sleeps on a still screen: a device with nothing sounding may stop
    // its output (and its thread's wake-ups) until something plays again. Returns the seconds
    // until the sounds playing now end when none of them loops (ask again then), else nothing.
    virtual std::optional<double> SuspendIfSilent() { return std::nullopt; }

    // False when there is no sound output and the device only keeps the books.
    virtual bool HasOutput() const = 0;
};

}  // namespace engine
