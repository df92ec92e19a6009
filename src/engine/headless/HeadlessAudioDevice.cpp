/*
 * Does the bookkeeping of an audio device without producing sound. A clip is reduced to its length
 * in seconds, and a player holds its settings and start time, so whether it is playing is worked
 * out from the clock when asked. Time comes from the clock given at construction or, without one,
 * from what Advance has added up. Play and IsPlaying both measure in playback time, which stands
 * still during a pause, so a paused player keeps its remaining length.
 */
#include "engine/headless/HeadlessAudioDevice.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base/PlatformLog.h"

namespace engine {

namespace {

bool ValidFormat(std::size_t samples, int sampleRate, int channels) {
    // The channel test comes first, so the modulo never divides by zero. Streams pass 0 samples,
    // which leaves only their rate and channel count to check.
    if (sampleRate <= 0 || (channels != 1 && channels != 2) ||
        samples % static_cast<std::size_t>(channels) != 0) {
        PlatformLog::Write("Audio clip not created: " + std::to_string(channels) + " channels at " +
                           std::to_string(sampleRate) + " Hz is not supported");
        return false;
    }
    return true;
}

// Reads from the highest byte down: 10 B1 02 00 gives 0x0002B110, or 176400. The cast stops bytes
// from 0x80 up from being sign-extended. The caller must make sure four bytes are there.
std::uint32_t ReadLe32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}

// The length of a RIFF/WAVE file from its header: data bytes over bytes per second.
double WavSeconds(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return 0;
    }
    std::uint32_t byteRate = 0;
    std::size_t pos = 12;
    // Each chunk has an eight-byte header, an id and a size, which must fit before it is read.
    while (pos + 8 <= bytes.size()) {
        const std::string id = bytes.substr(pos, 4);
        const std::uint32_t size = ReadLe32(bytes.data() + pos + 4);
        // The byte rate lies 8 bytes into the "fmt " body, hence 16 from the chunk's start, and
        // needs 12 bytes of body to be present.
        if (id == "fmt " && pos + 8 + 12 <= bytes.size())
            byteRate = ReadLe32(bytes.data() + pos + 16);
        if (id == "data") {
            // A stated size larger than the rest of the file is cut to what is there. At 176400
            // bytes per second, 88200 data bytes give 0.5 seconds. If no byte rate was read before
            // this chunk, the length is 0.
            const std::size_t available = bytes.size() - (pos + 8);
            return byteRate == 0
                       ? 0
                       : static_cast<double>(std::min<std::size_t>(size, available)) / byteRate;
        }
        pos += 8 + size + (size & 1);
    }
    return 0;
}

}  // namespace

HeadlessAudioDevice::HeadlessAudioDevice(Clock clock) : clock_(std::move(clock)) {}

void HeadlessAudioDevice::Advance(double seconds) {
    // Zero and negative steps are ignored, so manual time never runs backwards. With a clock
    // supplied, Now does not look at this value.
    if (seconds > 0) manualTime_ += seconds;
}

double HeadlessAudioDevice::Now() const {
    return clock_ ? clock_() : manualTime_;
}

double HeadlessAudioDevice::PlaybackTime() const {
    const double now = Now();
    // At time 10, with 3 seconds of earlier pauses and a pause begun at 8, this gives 10 - 3 - 2 =
    // 5, and stays 5 until the pause ends.
    return now - pausedTotal_ - (paused_ ? now - pausedSince_ : 0.0);
}

AudioClipHandle HeadlessAudioDevice::AddClip(double seconds) {
    const AudioClipHandle handle{nextClip_++};
    clips_.emplace(handle.id, seconds);
    return handle;
}

AudioClipHandle HeadlessAudioDevice::CreateClip(std::span<const float> samples, int sampleRate,
                                                int channels) {
    if (!ValidFormat(samples.size(), sampleRate, channels)) return {};
    // Samples are interleaved, so they are divided by the channels first: 88200 stereo samples at
    // 44100 Hz last 1 second.
    return AddClip(static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) /
                   sampleRate);
}

AudioClipHandle HeadlessAudioDevice::CreateClip(std::span<const std::int16_t> samples,
                                                int sampleRate, int channels) {
    if (!ValidFormat(samples.size(), sampleRate, channels)) return {};
    return AddClip(static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) /
                   sampleRate);
}

AudioClipHandle HeadlessAudioDevice::CreateClip(std::shared_ptr<PcmStream> stream) {
    if (stream == nullptr || !ValidFormat(0, stream->SampleRate(), stream->Channels())) return {};
    // Only the length is taken; the stream is neither read here nor kept.
    return AddClip(stream->Seconds());
}

AudioClipHandle HeadlessAudioDevice::LoadClip(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        PlatformLog::Write("Sound file " + file.string() + " cannot be read");
        return {};
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A readable file that is not a WAVE file still gets a clip, with length 0, so a player that
    // does not loop is never reported as playing it.
    return AddClip(WavSeconds(bytes));
}

void HeadlessAudioDevice::DestroyClip(AudioClipHandle clip) {
    if (clips_.erase(clip.id) == 0) return;
    // Players holding the clip are stopped and emptied, so none keeps a handle to a clip that is
    // gone.
    for (auto& [id, p] : players_) {
        if (p.clip == clip) {
            p.clip = {};
            p.playing = false;
        }
    }
}

double HeadlessAudioDevice::ClipSeconds(AudioClipHandle clip) const {
    const auto it = clips_.find(clip.id);
    return it == clips_.end() ? 0.0 : it->second;
}

AudioPlayerHandle HeadlessAudioDevice::CreatePlayer() {
    const AudioPlayerHandle handle{nextPlayer_++};
    players_.emplace(handle.id, PlayerState{});
    return handle;
}

void HeadlessAudioDevice::DestroyPlayer(AudioPlayerHandle player) {
    players_.erase(player.id);
}

HeadlessAudioDevice::PlayerState* HeadlessAudioDevice::Find(AudioPlayerHandle player) {
    const auto it = players_.find(player.id);
    return it == players_.end() ? nullptr : &it->second;
}

const HeadlessAudioDevice::PlayerState* HeadlessAudioDevice::Find(AudioPlayerHandle player) const {
    const auto it = players_.find(player.id);
    return it == players_.end() ? nullptr : &it->second;
}

void HeadlessAudioDevice::SetClip(AudioPlayerHandle player, AudioClipHandle clip) {
    PlayerState* p = Find(player);
    if (p == nullptr) return;
    // An unknown clip is treated as no clip. Assigning the clip a player already has leaves it
    // playing; a different one stops it.
    if (clip && clips_.count(clip.id) == 0) clip = {};
    if (!(p->clip == clip)) p->playing = false;
    p->clip = clip;
}

AudioClipHandle HeadlessAudioDevice::Clip(AudioPlayerHandle player) const {
    const PlayerState* p = Find(player);
    return p == nullptr ? AudioClipHandle{} : p->clip;
}

void HeadlessAudioDevice::SetLoop(AudioPlayerHandle player, bool loop) {
    if (PlayerState* p = Find(player)) p->loop = loop;
}

bool HeadlessAudioDevice::Loop(AudioPlayerHandle player) const {
    const PlayerState* p = Find(player);
    return p != nullptr && p->loop;
}

void HeadlessAudioDevice::SetVolume(AudioPlayerHandle player, float volume) {
    if (PlayerState* p = Find(player)) p->volume = std::clamp(volume, 0.0f, 1.0f);
}

void HeadlessAudioDevice::FadeVolume(AudioPlayerHandle player, float volume, double) {
    // The duration is ignored: the volume reaches its target at once.
    SetVolume(player, volume);
}

float HeadlessAudioDevice::Volume(AudioPlayerHandle player) const {
    const PlayerState* p = Find(player);
    return p == nullptr ? 0.0f : p->volume;
}

void HeadlessAudioDevice::Play(AudioPlayerHandle player) {
    PlayerState* p = Find(player);
    if (p == nullptr || !p->clip) return;
    p->playing = true;
    // Looping is fixed when playback starts, so a later SetLoop takes effect at the next Play.
    // Calling Play on a playing player restarts it from the beginning.
    p->loopingNow = p->loop;
    p->startedAt = PlaybackTime();
}

void HeadlessAudioDevice::Stop(AudioPlayerHandle player) {
    if (PlayerState* p = Find(player)) p->playing = false;
}

bool HeadlessAudioDevice::IsPlaying(AudioPlayerHandle player) const {
    const PlayerState* p = Find(player);
    if (p == nullptr || !p->playing) return false;
    if (p->loopingNow) return true;
    // The playing flag stays set after a clip runs out; the end shows only here. A 2-second clip
    // started at 5 is playing at 6.9 and no longer at 7.
    return PlaybackTime() - p->startedAt < ClipSeconds(p->clip);
}

void HeadlessAudioDevice::PlayOneShot(AudioClipHandle clip, float volume) {
    if (clips_.count(clip.id) == 0) return;
    // Stamped with Now, not PlaybackTime, so pauses are not taken out of this time.
    oneShots_.push_back({clip, std::clamp(volume, 0.0f, 1.0f), Now()});
}

void HeadlessAudioDevice::SetPaused(bool paused) {
    // A repeated call must change nothing: a second pause would move pausedSince_ forward and lose
    // the time already paused, and a second resume would add the same pause again.
    if (paused == paused_) return;
    if (paused) {
        pausedSince_ = Now();
    } else {
        pausedTotal_ += Now() - pausedSince_;
    }
    paused_ = paused;
}

}  // namespace engine
