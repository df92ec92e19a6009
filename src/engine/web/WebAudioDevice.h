#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioDevice.h"

// The browser's OpenAL names its device and context types so.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

// AudioDevice over the browser's OpenAL (emscripten's, on Web Audio): a clip is a buffer, a
// player a source, one-shots take sources from a pool that grows as needed. Browsers start
// audio suspended until the user touches the page; ResumeFromGesture, called from inside the
// platform's touch, mouse and key handlers, starts it on the first one. Volume changes and
// fades are applied per frame by Tick in small steps.
class WebAudioDevice final : public AudioDevice {
  public:
    // Nothing, with the reason in `error`, when the browser gives no audio context.
    static std::unique_ptr<WebAudioDevice> Open(std::string& error);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    AudioClipHandle CreateClip(std::span<const float> samples, int sampleRate,
                               int channels) override;
    AudioClipHandle CreateClip(std::span<const std::int16_t> samples, int sampleRate,
                               int channels) override;
    // Read whole: the browser's audio keeps every clip decoded in memory anyway.
    AudioClipHandle CreateClip(std::shared_ptr<PcmStream> stream) override;
    // 16-bit or float WAV files.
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
    bool HasOutput() const override { return true; }

    // Advances fades and frees the sources of finished one-shots; once per frame.
    void Tick(double now);
    // Starts the browser's audio if it waits for a gesture (and the game has not paused it).
    static void ResumeFromGesture();
    // "running", "suspended" or "closed": the browser's audio context.
    static std::string ContextState();

  private:
    struct ClipRecord {
        unsigned buffer = 0;
        double seconds = 0;
    };
    struct PlayerRecord {
        unsigned source = 0;
        AudioClipHandle clip;
        bool loop = false;
        float volume = 1;  // the target
        float gain = 1;    // applied now
        float fadeFrom = 1;
        double fadeStart = 0;
        double fadeSeconds = 0;  // 0: no fade under way
    };
    struct OneShot {
        unsigned source = 0;
        AudioClipHandle clip;
    };

    WebAudioDevice(ALCdevice_struct* device, ALCcontext_struct* context);
    AudioClipHandle AddBuffer(const void* data, std::size_t bytes, int format, int sampleRate,
                              double seconds);
    PlayerRecord* Find(AudioPlayerHandle player);
    const PlayerRecord* Find(AudioPlayerHandle player) const;
    unsigned BufferOf(AudioClipHandle clip) const;
    static void SetGain(unsigned source, float gain);

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    std::unordered_map<std::uint32_t, ClipRecord> clips_;
    std::unordered_map<std::uint32_t, PlayerRecord> players_;
    std::vector<OneShot> playing_;
    std::vector<unsigned> idle_;  // one-shot sources free for the next
    std::uint32_t nextClip_ = 1;
    std::uint32_t nextPlayer_ = 1;
    double now_ = 0;
    bool paused_ = false;
};

}  // namespace engine
