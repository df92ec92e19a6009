/*
 * Hands out clips as PCM streams, from a cached file when one opens and otherwise by rendering.
 * Open names a track and passes its renderer to OpenClip, which tries the file, renders, writes,
 * clears older files of the same clip and opens the new one. Each failure on the way adds a line
 * to `problems` and falls through to the next step, ending with a stream from memory.
 */
#include "assets/sound/MusicCache.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "assets/sound/SoundBank.h"
#include "assets/sound/SoundSourceHash.h"
#include "assets/sound/WavFile.h"

namespace sound {

namespace {

// The first 16 hex digits of the source hash: enough to tell builds apart.
std::string_view SourceKey() {
    return std::string_view(MAHJONG_SOUND_SOURCE_HASH).substr(0, 16);
}

}  // namespace

MusicCache::MusicCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path MusicCache::FileFor(std::string_view name) const {
    return folder_ / (std::string(name) + "-" + std::string(SourceKey()) + ".pcm");
}

std::filesystem::path MusicCache::FileFor(MusicTrack track) const {
    // Must build the same name as Open does, or it would point at a file that Open neither reads
    // nor writes.
    return FileFor("music-" + std::string(MusicTrackName(track)));
}

std::shared_ptr<engine::PcmStream> MusicCache::Open(MusicTrack track, std::string& problems) const {
    return OpenClip(
        "music-" + std::string(MusicTrackName(track)),
        [track] { return SoundBank::RenderMusic(track); }, problems);
}

std::shared_ptr<engine::PcmStream> MusicCache::OpenClip(std::string_view name,
                                                        const std::function<PcmClip()>& render,
                                                        std::string& problems) const {
    auto note = [&problems](const std::string& line) {
        if (line.empty()) return;
        problems += (problems.empty() ? "" : "\n") + line;
    };
    // An empty path switches off both the reading and the writing below.
    const std::filesystem::path file = folder_.empty() ? std::filesystem::path() : FileFor(name);
    if (!file.empty()) {
        std::string problem;
        if (std::unique_ptr<engine::PcmStream> stream = engine::PcmFile::Open(file, problem))
            return stream;
        note(problem);
    }
    const PcmClip clip = render();
    std::vector<std::int16_t> samples = ToPcm16(clip);
    if (!file.empty()) {
        const std::string written =
            engine::PcmFile::Write(file, samples, clip.sampleRate, clip.channels);
        if (written.empty()) {
            // Stale files of other builds go, so the folder holds one set of clips.
            std::error_code ec;
            const std::string prefix = std::string(name) + "-";
            for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
                const std::string other = entry.path().filename().string();
                // The prefix alone would also match longer names: for "tile", the file of
                // "tile-hit" starts with "tile-" too. Keys of equal length make that file four
                // characters longer, so the size test spares it.
                if (other.starts_with(prefix) && other.size() == file.filename().string().size() &&
                    !other.ends_with(".tmp") && entry.path() != file) {
                    std::error_code rm;
                    std::filesystem::remove(entry.path(), rm);
                }
            }
            std::string problem;
            // Streaming from the new file lets the rendered samples go on return; they are kept
            // until then in case it does not open.
            if (std::unique_ptr<engine::PcmStream> stream = engine::PcmFile::Open(file, problem))
                return stream;
            note(problem);
        } else {
            note(written + "; the sound is kept in memory");
        }
    }
    return std::make_shared<engine::MemoryPcmStream>(std::move(samples), clip.sampleRate,
                                                     clip.channels);
}

}  // namespace sound
