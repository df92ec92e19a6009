#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "base/PlatformLog.h"
#include "engine/headless/HeadlessAudioDevice.h"

namespace engine {

namespace {

constexpr int kRate = 48000;
// 1024 frames (21 ms): volume changes are ramped per sample, so the buffer size does not make
// them step; 512 would halve the latency but double the wake-ups of the mixer thread, which
// are most of what a still screen costs (about 40 ms of CPU per 10 s at 512, 20 at 1024).
constexpr int kBufferFrames = 1024;
constexpr int kPlayerChannels = 16;   // reserved, one per player
constexpr int kOneShotChannels = 32;  // shared by one-shots
constexpr int kOneShotGroup = 1;
// Even an "instant" volume change is spread over this many frames (about 5 ms): a jump in gain
// is an audible click.
constexpr long kMinRampFrames = 256;

bool g_open = false;  // the mixer has one output per process
// After a failed open the audio subsystem stays up: quitting it waits for the sound library's
// device-watching thread to wake (about 100 ms, every time there is no sound device). A later
// Open quits it first, so it can start over with another driver.
bool g_leftUp = false;

// Holds what the sound drivers write to standard error while the output opens. Without a sound
// device some of them (ALSA, and others through it) print a page of their own errors, where
// our one line says it better; when the output does open, what was held is written after all.
// The output opens at start-up, before other threads write to standard error.
class DriverMessages {
  public:
    DriverMessages() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        held_ = std::tmpfile();
        if (held_ == nullptr) return;
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ < 0 || ::dup2(::fileno(held_), STDERR_FILENO) < 0) {
            if (saved_ >= 0) ::close(saved_);
            saved_ = -1;
            std::fclose(held_);
            held_ = nullptr;
        }
#endif
    }
    ~DriverMessages() {
        Release(true);
    }
    DriverMessages(const DriverMessages&) = delete;
    DriverMessages& operator=(const DriverMessages&) = delete;

    // Standard error as it was; `show` writes the held messages to it.
    void Release(bool show) {
#if defined(__unix__) || defined(__APPLE__)
        if (held_ == nullptr) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        if (show) {
            std::rewind(held_);
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, held_)) > 0;)
                std::fwrite(buffer, 1, n, stderr);
        }
        std::fclose(held_);
        held_ = nullptr;
#else
        (void)show;
#endif
    }

  private:
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

double TickSeconds() {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

// Silence this long closes the output (SuspendIfSilent); shorter gaps between sounds keep it.
constexpr double kSilenceBeforeSuspend = 3.0;

// The mixer's output as the device uses it; false (with the mixer's reason in `error`) when it
// cannot be opened.
bool OpenMixer(std::string& error) {
    if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

void SetUpChannels() {
    Mix_AllocateChannels(kPlayerChannels + kOneShotChannels);
    Mix_ReserveChannels(kPlayerChannels);
    Mix_GroupChannels(kPlayerChannels, kPlayerChannels + kOneShotChannels - 1, kOneShotGroup);
}

}  // namespace

struct SdlAudioDevice::Gain {
    // Written by the main thread.
    std::atomic<float> target{1.0f};
    std::atomic<float> rampSeconds{0.0f};
    std::atomic<unsigned> serial{0};       // bumped by every volume change
    std::atomic<unsigned> startSerial{0};  // bumped by Play: start at the target at once
    // Mixer thread only.
    float current = 1.0f;
    float rampTarget = 1.0f;  // where the running ramp ends, as read when it began
    float step = 0.0f;
    long remaining = 0;
    unsigned seenSerial = 0;
    unsigned seenStart = 0;
    // Fixed when the device opens.
    int rate = kRate;
    bool floatSamples = true;
    int channels = 2;

    void Set(float volume, double seconds) {
        target.store(volume, std::memory_order_relaxed);
        rampSeconds.store(static_cast<float>(seconds), std::memory_order_relaxed);
        serial.fetch_add(1, std::memory_order_release);
    }
};

struct SdlAudioDevice::Cursor {
    // Set while the player's channel is halted, so the mixer thread never sees them change.
    std::shared_ptr<PcmStream> stream;
    bool loop = false;
    std::size_t frame = 0;  // the next frame to read (mixer thread while playing)
    std::vector<std::int16_t> scratch = std::vector<std::int16_t>(2 * kBufferFrames);
    bool floatSamples = true;
    int channels = 2;
};

void SdlAudioDevice::ReadStream(int, void* out, int len, void* udata) {
    auto* c = static_cast<Cursor*>(udata);
    const int sampleBytes = c->floatSamples ? 4 : 2;
    const auto outChannels = static_cast<std::size_t>(c->channels);
    const std::size_t frames = static_cast<std::size_t>(len) / (sampleBytes * outChannels);
    const auto inChannels = static_cast<std::size_t>(c->stream ? c->stream->Channels() : 1);
    const std::size_t total = c->stream ? c->stream->Frames() : 0;
    const std::size_t piece = c->scratch.size() / inChannels;
    std::size_t done = 0;
    while (done < frames) {
        std::size_t got = 0;
        if (c->stream) {
            const std::size_t want = std::min(piece, frames - done);
            got = c->stream->Read(c->frame, std::span(c->scratch.data(), want * inChannels));
        }
        if (got == 0) {
            if (c->loop && total > 0 && c->frame >= total) {
                c->frame = 0;  // the seam: the loop's end runs into its start
                continue;
            }
            break;  // the end (or a source that failed): silence from here
        }
        for (std::size_t f = 0; f < got; ++f) {
            for (std::size_t ch = 0; ch < outChannels; ++ch) {
                const std::int16_t v = c->scratch[f * inChannels + std::min(ch, inChannels - 1)];
                const std::size_t i = (done + f) * outChannels + ch;
                if (c->floatSamples) {
                    static_cast<float*>(out)[i] = static_cast<float>(v) / 32768.0f;
                } else {
                    static_cast<Sint16*>(out)[i] = v;
                }
            }
        }
        c->frame += got;
        done += got;
    }
    std::memset(static_cast<std::uint8_t*>(out) + done * sampleBytes * outChannels, 0,
                (frames - done) * sampleBytes * outChannels);
}

void SdlAudioDevice::ApplyGain(int, void* stream, int len, void* udata) {
    auto* g = static_cast<Gain*>(udata);
    const unsigned start = g->startSerial.load(std::memory_order_acquire);
    const unsigned serial = g->serial.load(std::memory_order_acquire);
    // A change that lands halfway through (target stored, serial not yet) is picked up with
    // its serial at the next buffer.
    const float target = g->target.load(std::memory_order_relaxed);
    if (start != g->seenStart) {
        g->seenStart = start;
        g->seenSerial = serial;
        g->current = g->rampTarget = target;
        g->remaining = 0;
    } else if (serial != g->seenSerial) {
        g->seenSerial = serial;
        const double seconds = g->rampSeconds.load(std::memory_order_relaxed);
        g->rampTarget = target;
        g->remaining = std::max(kMinRampFrames, static_cast<long>(seconds * g->rate));
        g->step = (target - g->current) / static_cast<float>(g->remaining);
    }
    const int sampleBytes = g->floatSamples ? 4 : 2;
    const long frames = len / (sampleBytes * g->channels);
    for (long f = 0; f < frames; ++f) {
        if (g->remaining > 0) {
            g->current = --g->remaining == 0 ? g->rampTarget : g->current + g->step;
        }
        const float gain = g->current;
        for (int c = 0; c < g->channels; ++c) {
            const long i = f * g->channels + c;
            if (g->floatSamples) {
                static_cast<float*>(stream)[i] *= gain;
            } else {
                auto& s = static_cast<Sint16*>(stream)[i];
                s = static_cast<Sint16>(std::lround(s * gain));
            }
        }
    }
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (g_open) {
        error = "audio output already open";
        return nullptr;
    }
    if (g_leftUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_leftUp = false;
    }
    DriverMessages driverMessages;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        driverMessages.Release(false);
        return nullptr;
    }
    if (!OpenMixer(error)) {
        g_leftUp = true;
        driverMessages.Release(false);
        return nullptr;
    }
    driverMessages.Release(true);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if ((format != AUDIO_F32SYS && format != AUDIO_S16SYS) || channels < 1) {
        error = "unsupported output format";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    SetUpChannels();
    g_open = true;
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(rate, format, channels));
}

std::unique_ptr<AudioDevice> SdlAudioDevice::OpenOrSilent() {
    std::string error;
    if (auto device = Open(error)) return device;
    PlatformLog::Write("Audio unavailable (" + error + "): running silent");
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    return std::make_unique<HeadlessAudioDevice>([frequency] {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency);
    });
}

SdlAudioDevice::SdlAudioDevice(int rate, std::uint16_t format, int channels)
    : rate_(rate), format_(format), channels_(channels), channelInUse_(kPlayerChannels, false) {
    silencePcm_.assign(static_cast<std::size_t>(kBufferFrames) * (format == AUDIO_F32SYS ? 4 : 2) *
                           static_cast<std::size_t>(channels),
                       0);
    silence_ = Mix_QuickLoad_RAW(silencePcm_.data(), static_cast<Uint32>(silencePcm_.size()));
    for (int k = 0; k < kOneShotChannels; ++k) {
        oneShotCursors_.push_back(std::make_unique<Cursor>());
        oneShotCursors_.back()->floatSamples = format == AUDIO_F32SYS;
        oneShotCursors_.back()->channels = channels;
    }
}

void SdlAudioDevice::Sounding(double seconds) {
    silentAt_ = std::max(silentAt_, TickSeconds() + seconds);
    if (!suspended_) return;
    // Opened as before, so the clips' samples still match it. The chunks are ours and outlive
    // the mixer's channels.
    std::string error;
    if (!OpenMixer(error)) {
        if (!reopenFailed_) PlatformLog::Write("Audio output cannot be opened again: " + error);
        reopenFailed_ = true;
        return;
    }
    SetUpChannels();
    suspended_ = false;
    if (pausedAt_ > 0) Mix_Pause(-1);  // paused while closed: what plays now waits too
}

std::optional<double> SdlAudioDevice::SuspendIfSilent() {
    if (suspended_) return std::nullopt;
    // Even a silent sound (or one held by SetPaused) needs the mixer's channels.
    for (int channel = 0; channel < kPlayerChannels + kOneShotChannels; ++channel) {
        if (Mix_Playing(channel) == 0) continue;
        for (const auto& [id, p] : players_) {
            if (p.channel == channel && p.loop) return std::nullopt;
        }
        // Not sooner than a mixer buffer or two: what is queued there still sounds.
        return std::max(0.1, silentAt_ - TickSeconds()) + kSilenceBeforeSuspend;
    }
    const double quiet = TickSeconds() - silentAt_;
    if (quiet < kSilenceBeforeSuspend) return kSilenceBeforeSuspend - quiet;
    // Closed, not paused: a paused output still wakes its thread every buffer to play silence.
    Mix_CloseAudio();
    suspended_ = true;
    return std::nullopt;
}

void SdlAudioDevice::Halt(int channel) {
    // A closed output has no channels to halt, and the next opening starts them silent.
    if (!suspended_) Mix_HaltChannel(channel);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Also removes every effect, before the players' gains go.
    Halt(-1);
    for (auto& [id, clip] : clips_)
        Mix_FreeChunk(clip.chunk);
    clips_.clear();
    players_.clear();
    Mix_FreeChunk(silence_);
    if (!suspended_) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

AudioClipHandle SdlAudioDevice::AddClip(ClipRecord record) {
    const AudioClipHandle handle{nextClip_++};
    clips_.emplace(handle.id, std::move(record));
    return handle;
}

AudioClipHandle SdlAudioDevice::Convert(const void* data, std::size_t bytes, std::uint16_t format,
                                        int sampleRate, int channels) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) {
        PlatformLog::Write("Audio clip not created: " + std::to_string(channels) + " channels at " +
                           std::to_string(sampleRate) + " Hz is not supported");
        return {};
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), sampleRate,
                                                 format_, static_cast<Uint8>(channels_), rate_);
    if (stream == nullptr) {
        PlatformLog::Write(std::string("Audio clip not created: ") + SDL_GetError());
        return {};
    }
    ClipRecord record;
    if (bytes > 0) SDL_AudioStreamPut(stream, data, static_cast<int>(bytes));
    SDL_AudioStreamFlush(stream);
    record.pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    if (!record.pcm.empty()) {
        const int got =
            SDL_AudioStreamGet(stream, record.pcm.data(), static_cast<int>(record.pcm.size()));
        record.pcm.resize(static_cast<std::size_t>(std::max(0, got)));
    }
    SDL_FreeAudioStream(stream);
    const std::size_t frameBytes =
        (format_ == AUDIO_F32SYS ? 4u : 2u) * static_cast<std::size_t>(channels_);
    record.pcm.resize(record.pcm.size() / frameBytes * frameBytes);
    if (record.pcm.empty()) record.pcm.resize(frameBytes, 0);  // the mixer refuses empty chunks
    record.chunk = Mix_QuickLoad_RAW(record.pcm.data(), static_cast<Uint32>(record.pcm.size()));
    if (record.chunk == nullptr) {
        PlatformLog::Write(std::string("Audio clip not created: ") + Mix_GetError());
        return {};
    }
    const std::size_t sampleBytes = format == AUDIO_F32SYS ? 4 : 2;
    record.seconds =
        static_cast<double>(bytes / (sampleBytes * static_cast<std::size_t>(channels))) /
        sampleRate;
    return AddClip(std::move(record));
}

AudioClipHandle SdlAudioDevice::CreateClip(std::span<const float> samples, int sampleRate,
                                           int channels) {
    return Convert(samples.data(), samples.size_bytes(), AUDIO_F32SYS, sampleRate, channels);
}

AudioClipHandle SdlAudioDevice::CreateClip(std::span<const std::int16_t> samples, int sampleRate,
                                           int channels) {
    // At the device's rate the samples stay 16-bit, in as many channels as they come, and
    // the mixer reads them as it reads a stream: a quarter of its float stereo for a mono
    // effect.
    if (sampleRate == rate_ && (channels == 1 || channels == 2) && silence_ != nullptr &&
        samples.size() >= static_cast<std::size_t>(channels)) {
        return CreateClip(std::make_shared<MemoryPcmStream>(
            std::vector<std::int16_t>(samples.begin(), samples.end()), sampleRate, channels));
    }
    return Convert(samples.data(), samples.size_bytes(), AUDIO_S16SYS, sampleRate, channels);
}

AudioClipHandle SdlAudioDevice::CreateClip(std::shared_ptr<PcmStream> stream) {
    if (stream == nullptr || stream->Frames() == 0 || stream->SampleRate() <= 0 ||
        (stream->Channels() != 1 && stream->Channels() != 2)) {
        PlatformLog::Write(
            "Audio clip not created: the stream has no sound or an unsupported "
            "format");
        return {};
    }
    if (stream->SampleRate() != rate_ || silence_ == nullptr) {
        std::vector<std::int16_t> whole(stream->Frames() *
                                        static_cast<std::size_t>(stream->Channels()));
        whole.resize(stream->Read(0, whole) * static_cast<std::size_t>(stream->Channels()));
        return CreateClip(std::span<const std::int16_t>(whole), stream->SampleRate(),
                          stream->Channels());
    }
    ClipRecord record;
    record.seconds = stream->Seconds();
    record.stream = std::move(stream);
    return AddClip(std::move(record));
}

AudioClipHandle SdlAudioDevice::LoadClip(const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        PlatformLog::Write("Sound file " + file.string() + " cannot be read: " + Mix_GetError());
        return {};
    }
    ClipRecord record;
    record.chunk = chunk;
    const std::size_t frameBytes =
        (format_ == AUDIO_F32SYS ? 4u : 2u) * static_cast<std::size_t>(channels_);
    record.seconds = static_cast<double>(chunk->alen / frameBytes) / rate_;
    return AddClip(std::move(record));
}

const SdlAudioDevice::ClipRecord* SdlAudioDevice::RecordOf(AudioClipHandle clip) const {
    const auto it = clips_.find(clip.id);
    return it == clips_.end() ? nullptr : &it->second;
}

Mix_Chunk* SdlAudioDevice::ChunkOf(AudioClipHandle clip) const {
    const ClipRecord* record = RecordOf(clip);
    return record == nullptr ? nullptr : record->chunk;
}

void SdlAudioDevice::DestroyClip(AudioClipHandle clip) {
    const auto it = clips_.find(clip.id);
    if (it == clips_.end()) return;
    for (auto& [id, p] : players_) {
        if (p.clip == clip) {
            Halt(p.channel);
            p.clip = {};
            p.cursor->stream.reset();
        }
    }
    Mix_FreeChunk(it->second.chunk);  // halts one-shots still playing it
    for (std::size_t k = 0; k < oneShotCursors_.size(); ++k) {
        Cursor& c = *oneShotCursors_[k];
        if (it->second.stream && c.stream == it->second.stream) {
            Halt(kPlayerChannels + static_cast<int>(k));
            c.stream.reset();
        }
    }
    clips_.erase(it);
}

double SdlAudioDevice::ClipSeconds(AudioClipHandle clip) const {
    const auto it = clips_.find(clip.id);
    return it == clips_.end() ? 0.0 : it->second.seconds;
}

AudioPlayerHandle SdlAudioDevice::CreatePlayer() {
    const auto free = std::find(channelInUse_.begin(), channelInUse_.end(), false);
    if (free == channelInUse_.end()) {
        PlatformLog::Write("Audio player not created: all " + std::to_string(kPlayerChannels) +
                           " player channels are in use");
        return {};
    }
    *free = true;
    PlayerRecord record;
    record.channel = static_cast<int>(free - channelInUse_.begin());
    record.gain = std::make_unique<Gain>();
    record.gain->rate = rate_;
    record.gain->floatSamples = format_ == AUDIO_F32SYS;
    record.gain->channels = channels_;
    record.cursor = std::make_unique<Cursor>();
    record.cursor->floatSamples = record.gain->floatSamples;
    record.cursor->channels = channels_;
    const AudioPlayerHandle handle{nextPlayer_++};
    players_.emplace(handle.id, std::move(record));
    return handle;
}

void SdlAudioDevice::DestroyPlayer(AudioPlayerHandle player) {
    const auto it = players_.find(player.id);
    if (it == players_.end()) return;
    // The effect goes with it, before its gain does.
    Halt(it->second.channel);
    channelInUse_[static_cast<std::size_t>(it->second.channel)] = false;
    players_.erase(it);
}

SdlAudioDevice::PlayerRecord* SdlAudioDevice::Find(AudioPlayerHandle player) {
    const auto it = players_.find(player.id);
    return it == players_.end() ? nullptr : &it->second;
}

const SdlAudioDevice::PlayerRecord* SdlAudioDevice::Find(AudioPlayerHandle player) const {
    const auto it = players_.find(player.id);
    return it == players_.end() ? nullptr : &it->second;
}

void SdlAudioDevice::SetClip(AudioPlayerHandle player, AudioClipHandle clip) {
    PlayerRecord* p = Find(player);
    if (p == nullptr) return;
    if (clip && RecordOf(clip) == nullptr) clip = {};
    if (!(p->clip == clip)) Halt(p->channel);
    p->clip = clip;
}

AudioClipHandle SdlAudioDevice::Clip(AudioPlayerHandle player) const {
    const PlayerRecord* p = Find(player);
    return p == nullptr ? AudioClipHandle{} : p->clip;
}

void SdlAudioDevice::SetLoop(AudioPlayerHandle player, bool loop) {
    if (PlayerRecord* p = Find(player)) p->loop = loop;
}

bool SdlAudioDevice::Loop(AudioPlayerHandle player) const {
    const PlayerRecord* p = Find(player);
    return p != nullptr && p->loop;
}

void SdlAudioDevice::SetVolume(AudioPlayerHandle player, float volume) {
    FadeVolume(player, volume, 0.0);
}

void SdlAudioDevice::FadeVolume(AudioPlayerHandle player, float volume, double seconds) {
    PlayerRecord* p = Find(player);
    if (p == nullptr) return;
    p->volume = std::clamp(volume, 0.0f, 1.0f);
    p->gain->Set(p->volume, std::max(0.0, seconds));
}

float SdlAudioDevice::Volume(AudioPlayerHandle player) const {
    const PlayerRecord* p = Find(player);
    return p == nullptr ? 0.0f : p->volume;
}

void SdlAudioDevice::Play(AudioPlayerHandle player) {
    PlayerRecord* p = Find(player);
    if (p == nullptr) return;
    const ClipRecord* clip = RecordOf(p->clip);
    if (clip == nullptr) return;
    Sounding(p->loop ? 0.0 : clip->seconds);
    if (suspended_) return;  // the output would not open again (logged)
    // Halted first, so the mixer thread is out of this channel's effects while the cursor
    // changes.
    Mix_HaltChannel(p->channel);
    // Silent until the gain effect is in place: the mixer thread may run in between.
    Mix_Volume(p->channel, 0);
    int played = -1;
    if (clip->stream) {
        p->cursor->stream = clip->stream;
        p->cursor->loop = p->loop;
        p->cursor->frame = 0;
        // The silence loops under the stream until the clip's time is up (or for ever).
        const int ms = static_cast<int>(std::ceil(clip->seconds * 1000.0)) + 1;
        played = Mix_PlayChannelTimed(p->channel, silence_, -1, p->loop ? -1 : ms);
    } else if (clip->chunk != nullptr) {
        played = Mix_PlayChannel(p->channel, clip->chunk, p->loop ? -1 : 0);
    }
    if (played < 0) {
        PlatformLog::Write(std::string("Playing a sound failed: ") + Mix_GetError());
        Mix_Volume(p->channel, MIX_MAX_VOLUME);
        return;
    }
    p->gain->startSerial.fetch_add(1, std::memory_order_release);
    // Effects run in the order they are registered: the samples first, then their volume.
    if (clip->stream) Mix_RegisterEffect(p->channel, ReadStream, nullptr, p->cursor.get());
    Mix_RegisterEffect(p->channel, ApplyGain, nullptr, p->gain.get());
    Mix_Volume(p->channel, MIX_MAX_VOLUME);
}

void SdlAudioDevice::Stop(AudioPlayerHandle player) {
    PlayerRecord* p = Find(player);
    if (p != nullptr) Halt(p->channel);
}

bool SdlAudioDevice::IsPlaying(AudioPlayerHandle player) const {
    const PlayerRecord* p = Find(player);
    return p != nullptr && p->clip && !suspended_ && Mix_Playing(p->channel) != 0;
}

void SdlAudioDevice::PlayOneShot(AudioClipHandle clip, float volume) {
    const ClipRecord* record = RecordOf(clip);
    if (record == nullptr || (record->chunk == nullptr && !record->stream)) return;
    Sounding(record->seconds);
    if (suspended_) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) {
        // All busy: the oldest sound gives way to the new one.
        channel = Mix_GroupOldest(kOneShotGroup);
        if (channel < 0) return;
    }
    // Halted first, so the mixer thread is out of the channel's effects while its cursor
    // changes.
    Mix_HaltChannel(channel);
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (record->chunk != nullptr) {
        Mix_PlayChannel(channel, record->chunk, 0);
        return;
    }
    Cursor& cursor = *oneShotCursors_[static_cast<std::size_t>(channel - kPlayerChannels)];
    cursor.stream = record->stream;
    cursor.loop = false;
    cursor.frame = 0;
    const int ms = static_cast<int>(std::ceil(record->seconds * 1000.0)) + 1;
    if (Mix_PlayChannelTimed(channel, silence_, -1, ms) >= 0)
        Mix_RegisterEffect(channel, ReadStream, nullptr, &cursor);
}

void SdlAudioDevice::SetPaused(bool paused) {
    // The mixer marks a paused channel with the tick count, and 0 reads as "not paused": a
    // pause in the first millisecond after SDL started would be lost.
    if (paused && SDL_GetTicks() == 0) SDL_Delay(1);
    if (paused) {
        if (!suspended_) Mix_Pause(-1);
        pausedAt_ = TickSeconds();
    } else {
        // What was playing ends that much later.
        if (pausedAt_ > 0) silentAt_ += TickSeconds() - pausedAt_;
        pausedAt_ = 0;
        if (!suspended_) Mix_Resume(-1);
    }
}

}  // namespace engine
