/*
 * Plays sound in a browser through Emscripten's OpenAL. Sample data, whether handed over as
 * arrays, read whole from a stream or parsed from a WAV file, ends in AddBuffer, which makes one
 * AL buffer per clip and returns a handle. A player keeps one AL source of its own, while
 * one-shots borrow sources from a pool that grows when it is empty. Tick must be called regularly:
 * it moves fades along and returns finished one-shot sources to the pool. Handles are looked up on
 * each call, so an unknown one leads to no action or a neutral result.
 */
#include "engine/web/WebAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/PlatformLog.h"

// The browser's OpenAL pauses and resumes the whole device (its audio context).
extern "C" void emscripten_alcDevicePauseSOFT(ALCdevice* device);
extern "C" void emscripten_alcDeviceResumeSOFT(ALCdevice* device);

namespace {

// Float formats of the AL_EXT_float32 extension, which the browser's OpenAL has.
constexpr ALenum kMonoFloat = 0x10010;
constexpr ALenum kStereoFloat = 0x10011;

// clang-format off
EM_JS(void, mj_audio_resume, (), {
    if (typeof AL === 'undefined' || AL.paused) return;
    for (const id in AL.contexts) {
        // Web Audio contexts start suspended until the user interacts with the page, and the
        // AL.paused test above keeps a gesture from undoing a deliberate device pause.
        const audio = AL.contexts[id].audioCtx;
        if (audio.state === 'suspended') audio.resume();
    }
});

// Returns a string allocated on the C heap, which the caller must free. With no context the answer
// is "closed"; with several, the last one visited wins.
EM_JS(char*, mj_audio_state, (), {
    let state = 'closed';
    if (typeof AL !== 'undefined') {
        for (const id in AL.contexts)
            state = AL.contexts[id].audioCtx.state;
    }
    const size = lengthBytesUTF8(state) + 1;
    const out = _malloc(size);
    stringToUTF8(state, out, size);
    return out;
});
// clang-format on

bool ValidFormat(std::size_t samples, int sampleRate, int channels) {
    // The channel count is tested before the remainder is taken, so zero channels never divides.
    // The samples must form whole frames: 5 samples in 2 channels are refused, 6 pass as 3 frames.
    if (sampleRate <= 0 || (channels != 1 && channels != 2) ||
        samples % static_cast<std::size_t>(channels) != 0) {
        engine::PlatformLog::Write("Audio clip not created: " + std::to_string(channels) +
                                   " channels at " + std::to_string(sampleRate) +
                                   " Hz is not supported");
        return false;
    }
    return true;
}

// Reads `bytes` bytes at `at` as a little-endian number, starting from the last one: 44 AC 00 00
// (hex) gives 0xAC44, or 44100. The cast to an unsigned byte prevents sign extension where char is
// signed. The caller must make sure that the range lies inside `b`.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The PCM of a RIFF/WAVE file: format tag (1 integer, 3 float), channels, rate, bits, data.
struct Wav {
    int tag = 0, channels = 0, rate = 0, bits = 0;
    // `data` is a byte offset into the file's contents and `size` a length in bytes, not in
    // samples.
    std::size_t data = 0, size = 0;
};

// Walks the chunks until it meets the sound data and returns an empty string on success, else the
// reason for the refusal. The format chunk has to come before the data chunk: otherwise the tag is
// still 0 when the data is reached, and the file is refused.
std::string ReadWav(const std::string& b, Wav& wav) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return "not a WAV file";
    }
    // The first chunk follows the 12-byte RIFF header. Each has a 4-byte name and a 4-byte size,
    // so at least 8 bytes must remain to read another.
    for (std::size_t pos = 12; pos + 8 <= b.size();) {
        const std::string id = b.substr(pos, 4);
        const std::size_t size = Le(b, pos + 4, 4);
        // The last field read, the bit depth, ends 24 bytes after the chunk's start, hence the
        // bound.
        if (id == "fmt " && pos + 24 <= b.size()) {
            wav.tag = static_cast<int>(Le(b, pos + 8, 2));
            wav.channels = static_cast<int>(Le(b, pos + 10, 2));
            wav.rate = static_cast<int>(Le(b, pos + 12, 4));
            wav.bits = static_cast<int>(Le(b, pos + 22, 2));
        } else if (id == "data") {
            wav.data = pos + 8;
            // A file cut short, or one whose header claims too much, plays as far as its bytes go.
            wav.size = std::min(size, b.size() - wav.data);
            if (wav.tag == 1 && wav.bits == 16) return {};
            if (wav.tag == 3 && wav.bits == 32) return {};
            return "only 16-bit and float WAV files are played";
        }
        // Chunks are padded to an even length that their size field leaves out: a size of 5 moves
        // on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    return "no sound data in the file";
}

}  // namespace

namespace engine {

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "No sound: the browser gives no audio output";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        error = "No sound: the browser's audio could not be started";
        // The context goes before its device, since a device that still has a context cannot be
        // closed.
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // From here the new object owns the device and the context, and its destructor releases both.
    return std::unique_ptr<WebAudioDevice>(new WebAudioDevice(device, context));
}

// The clock starts at the browser's time in seconds, so that a fade begun before the first Tick
// has a sensible start. The times given to Tick must therefore come from the same clock.
WebAudioDevice::WebAudioDevice(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context), now_(emscripten_get_now() / 1000.0) {}

// Sources are deleted before buffers because AL refuses to delete a buffer that a source still
// holds. The context must stay current until both are gone.
WebAudioDevice::~WebAudioDevice() {
    for (auto& [id, p] : players_)
        alDeleteSources(1, &p.source);
    for (const OneShot& s : playing_)
        alDeleteSources(1, &s.source);
    for (const unsigned s : idle_)
        alDeleteSources(1, &s);
    for (auto& [id, c] : clips_)
        alDeleteBuffers(1, &c.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// Expects data already checked by the caller, with `format` matching its layout. `seconds` is
// stored as given, for ClipSeconds. A failure gives an empty handle and leaves nothing in clips_.
AudioClipHandle WebAudioDevice::AddBuffer(const void* data, std::size_t bytes, int format,
                                          int sampleRate, double seconds) {
    ALuint buffer = 0;
    // Clears any error left by an earlier call, so that the check below speaks only for this
    // buffer.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        PlatformLog::Write("Audio clip not created: the browser refused its samples");
        alDeleteBuffers(1, &buffer);
        return {};
    }
    const AudioClipHandle handle{nextClip_++};
    clips_.emplace(handle.id, ClipRecord{buffer, seconds});
    return handle;
}

AudioClipHandle WebAudioDevice::CreateClip(std::span<const float> samples, int sampleRate,
                                           int channels) {
    if (!ValidFormat(samples.size(), sampleRate, channels) || samples.empty()) return {};
    // Length is frames over rate: 44100 stereo samples at 22050 Hz are 22050 frames, or 1 second.
    return AddBuffer(samples.data(), samples.size_bytes(),
                     channels == 1 ? kMonoFloat : kStereoFloat, sampleRate,
                     static_cast<double>(samples.size() / channels) / sampleRate);
}

AudioClipHandle WebAudioDevice::CreateClip(std::span<const std::int16_t> samples, int sampleRate,
                                           int channels) {
    if (!ValidFormat(samples.size(), sampleRate, channels) || samples.empty()) return {};
    return AddBuffer(samples.data(), samples.size_bytes(),
                     channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sampleRate,
                     static_cast<double>(samples.size() / channels) / sampleRate);
}

// Decodes the whole stream into memory at once, so a long piece costs its full uncompressed size
// here, and the stream is not kept by this class afterwards.
AudioClipHandle WebAudioDevice::CreateClip(std::shared_ptr<PcmStream> stream) {
    if (stream == nullptr || stream->Frames() == 0 || stream->SampleRate() <= 0 ||
        (stream->Channels() != 1 && stream->Channels() != 2)) {
        PlatformLog::Write(
            "Audio clip not created: the stream has no sound or an unsupported format");
        return {};
    }
    const auto channels = static_cast<std::size_t>(stream->Channels());
    std::vector<std::int16_t> whole(stream->Frames() * channels);
    // Read reports frames, not samples. Cutting the vector to what arrived keeps a short read from
    // ending in silence, and a read of nothing leaves it empty, which CreateClip turns into an
    // empty handle.
    whole.resize(stream->Read(0, whole) * channels);
    return CreateClip(std::span<const std::int16_t>(whole), stream->SampleRate(),
                      stream->Channels());
}

AudioClipHandle WebAudioDevice::LoadClip(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav wav;
    // Reading through stream buffer iterators does not set the stream's fail state at the end of
    // the file, so a false `in` here means that opening failed.
    const std::string problem = in ? ReadWav(bytes, wav) : "it cannot be opened";
    if (problem.empty() &&
        ValidFormat(wav.size / static_cast<std::size_t>(wav.bits / 8), wav.rate, wav.channels)) {
        const bool isFloat = wav.tag == 3;
        const int format = isFloat ? (wav.channels == 1 ? kMonoFloat : kStereoFloat)
                                   : (wav.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
        // Bytes in one frame: 2 channels of 16 bits make 4. Stray bytes at the end are dropped, so
        // 9 bytes of data leave 8 usable, which is 2 frames.
        const std::size_t frame = static_cast<std::size_t>(wav.channels * wav.bits / 8);
        const std::size_t usable = wav.size - wav.size % frame;
        if (usable > 0) {
            return AddBuffer(bytes.data() + wav.data, usable, format, wav.rate,
                             static_cast<double>(usable / frame) / wav.rate);
        }
    }
    PlatformLog::Write("Sound file " + file.string() +
                       " cannot be read: " + (problem.empty() ? "no usable samples" : problem));
    return {};
}

// Silences everything that uses the clip before deleting its buffer, as AL will not delete one
// still attached to a source. Players survive with no clip, and Play then does nothing for them
// until SetClip gives them another.
void WebAudioDevice::DestroyClip(AudioClipHandle clip) {
    const auto it = clips_.find(clip.id);
    if (it == clips_.end()) return;
    for (auto& [id, p] : players_) {
        if (p.clip == clip) {
            alSourceStop(p.source);
            alSourcei(p.source, AL_BUFFER, 0);
            p.clip = {};
        }
    }
    for (auto s = playing_.begin(); s != playing_.end();) {
        if (s->clip == clip) {
            alSourceStop(s->source);
            alSourcei(s->source, AL_BUFFER, 0);
            // The source itself is still good, so it goes back to the pool for the next one-shot.
            idle_.push_back(s->source);
            s = playing_.erase(s);
        } else {
            ++s;
        }
    }
    alDeleteBuffers(1, &it->second.buffer);
    clips_.erase(it);
}

double WebAudioDevice::ClipSeconds(AudioClipHandle clip) const {
    const auto it = clips_.find(clip.id);
    return it == clips_.end() ? 0.0 : it->second.seconds;
}

unsigned WebAudioDevice::BufferOf(AudioClipHandle clip) const {
    const auto it = clips_.find(clip.id);
    return it == clips_.end() ? 0u : it->second.buffer;
}

AudioPlayerHandle WebAudioDevice::CreatePlayer() {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        PlatformLog::Write("Audio player not created: the browser gives no more sources");
        return {};
    }
    const AudioPlayerHandle handle{nextPlayer_++};
    PlayerRecord record;
    record.source = source;
    players_.emplace(handle.id, record);
    return handle;
}

void WebAudioDevice::DestroyPlayer(AudioPlayerHandle player) {
    const auto it = players_.find(player.id);
    if (it == players_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    players_.erase(it);
}

// The pointer is valid only until that player is destroyed; null means that the handle is unknown.
WebAudioDevice::PlayerRecord* WebAudioDevice::Find(AudioPlayerHandle player) {
    const auto it = players_.find(player.id);
    return it == players_.end() ? nullptr : &it->second;
}

const WebAudioDevice::PlayerRecord* WebAudioDevice::Find(AudioPlayerHandle player) const {
    const auto it = players_.find(player.id);
    return it == players_.end() ? nullptr : &it->second;
}

void WebAudioDevice::SetClip(AudioPlayerHandle player, AudioClipHandle clip) {
    PlayerRecord* p = Find(player);
    if (p == nullptr) return;
    // AL does not accept a new buffer on a playing source, so it is stopped first. An unknown clip
    // has buffer 0, which detaches the old one and leaves the player empty.
    alSourceStop(p->source);
    const unsigned buffer = BufferOf(clip);
    alSourcei(p->source, AL_BUFFER, static_cast<ALint>(buffer));
    p->clip = buffer != 0 ? clip : AudioClipHandle{};
}

AudioClipHandle WebAudioDevice::Clip(AudioPlayerHandle player) const {
    const PlayerRecord* p = Find(player);
    return p != nullptr ? p->clip : AudioClipHandle{};
}

void WebAudioDevice::SetLoop(AudioPlayerHandle player, bool loop) {
    // Only remembered here: Play hands it to the source, so a change during playback takes effect
    // at the next Play.
    if (PlayerRecord* p = Find(player)) p->loop = loop;
}

bool WebAudioDevice::Loop(AudioPlayerHandle player) const {
    const PlayerRecord* p = Find(player);
    return p != nullptr && p->loop;
}

void WebAudioDevice::SetGain(unsigned source, float gain) {
    alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void WebAudioDevice::SetVolume(AudioPlayerHandle player, float volume) {
    PlayerRecord* p = Find(player);
    if (p == nullptr) return;
    p->volume = std::clamp(volume, 0.0f, 1.0f);
    p->gain = p->volume;
    // Ends any fade under way, which would otherwise overwrite this gain at the next Tick.
    p->fadeSeconds = 0;
    SetGain(p->source, p->gain);
}

void WebAudioDevice::FadeVolume(AudioPlayerHandle player, float volume, double seconds) {
    PlayerRecord* p = Find(player);
    if (p == nullptr) return;
    if (seconds <= 0) {
        SetVolume(player, volume);
        return;
    }
    // Starts from the gain heard now, not from the last target, so a fade that interrupts another
    // does not jump: a rise from 0 to 1 stopped halfway goes on from 0.5. Volume reports the new
    // target at once, while the gain follows in Tick.
    p->fadeFrom = p->gain;
    p->volume = std::clamp(volume, 0.0f, 1.0f);
    p->fadeStart = now_;
    p->fadeSeconds = seconds;
}

float WebAudioDevice::Volume(AudioPlayerHandle player) const {
    const PlayerRecord* p = Find(player);
    return p != nullptr ? p->volume : 0.0f;
}

void WebAudioDevice::Play(AudioPlayerHandle player) {
    PlayerRecord* p = Find(player);
    if (p == nullptr || !p->clip) return;
    // Playing again starts the clip over from its beginning, even when it is already sounding.
    alSourceStop(p->source);
    alSourcei(p->source, AL_LOOPING, p->loop ? AL_TRUE : AL_FALSE);
    alSourceRewind(p->source);
    alSourcePlay(p->source);
}

void WebAudioDevice::Stop(AudioPlayerHandle player) {
    if (PlayerRecord* p = Find(player)) alSourceStop(p->source);
}

bool WebAudioDevice::IsPlaying(AudioPlayerHandle player) const {
    const PlayerRecord* p = Find(player);
    if (p == nullptr || !p->clip) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(p->source, AL_SOURCE_STATE, &state);
    // A paused device holds its sources where they were: they still count as playing.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void WebAudioDevice::PlayOneShot(AudioClipHandle clip, float volume) {
    const unsigned buffer = BufferOf(clip);
    if (buffer == 0) return;
    unsigned source = 0;
    // Reuses a finished source when there is one, so the number of sources grows only to the most
    // one-shots that were in use together.
    if (!idle_.empty()) {
        source = idle_.back();
        idle_.pop_back();
    } else {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return;  // too many at once: this one stays silent
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_FALSE);
    SetGain(source, volume);
    alSourcePlay(source);
    playing_.push_back({source, clip});
}

void WebAudioDevice::SetPaused(bool paused) {
    // Pausing twice needs only one resume, since calls are not counted.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        emscripten_alcDevicePauseSOFT(device_);
    } else {
        emscripten_alcDeviceResumeSOFT(device_);
    }
}

void WebAudioDevice::Tick(double now) {
    now_ = now;
    for (auto& [id, p] : players_) {
        if (p.fadeSeconds <= 0) continue;
        // The share of the fade that has passed, held within 0 to 1 so that a late Tick lands
        // exactly on the target. Fading from 1 to 0 over 2 seconds, 0.5 seconds in gives 0.25 and
        // a gain of 0.75.
        const double t = std::clamp((now - p.fadeStart) / p.fadeSeconds, 0.0, 1.0);
        p.gain = p.fadeFrom + (p.volume - p.fadeFrom) * static_cast<float>(t);
        if (t >= 1.0) p.fadeSeconds = 0;
        SetGain(p.source, p.gain);
    }
    for (auto s = playing_.begin(); s != playing_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(s->source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            // DestroyClip searches playing_ but not idle_, so a pooled source must hold no buffer,
            // or that clip's buffer could not be deleted later.
            alSourcei(s->source, AL_BUFFER, 0);
            idle_.push_back(s->source);
            s = playing_.erase(s);
        } else {
            ++s;
        }
    }
}

void WebAudioDevice::ResumeFromGesture() {
    mj_audio_resume();
}

std::string WebAudioDevice::ContextState() {
    char* state = mj_audio_state();
    std::string out(state);
    // The script allocated this string with malloc, so it is freed here once copied.
    std::free(state);
    return out;
}

}  // namespace engine
