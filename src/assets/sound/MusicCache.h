#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "assets/sound/PcmClip.h"
#include "assets/sound/SoundId.h"
#include "base/PcmStream.h"

namespace sound {

// The music tracks as 16-bit PCM files in a cache folder, rendered once and then streamed from
// there as they play. A track held whole as float stereo is about 20 MB; streamed, it costs the
// mixer's buffer. Files are named after the track and a hash of the synthesiser's sources, so
// a changed voice or score renders again; a damaged file is reported and rendered again.
class MusicCache {
  public:
    // An empty folder caches nothing: every track is rendered and kept in memory as 16-bit PCM.
    explicit MusicCache(std::filesystem::path folder);

    std::filesystem::path FileFor(MusicTrack track) const;
    // The track's file when it is there and sound, else the track rendered now (on the
    // caller's thread) and written for the next run. When the file cannot be written the
    // samples stay in memory. Lines about damaged or unwritable files go to `problems`, for the
    // caller to log (readers run on other threads).
    std::shared_ptr<engine::PcmStream> Open(MusicTrack track, std::string& problems) const;
    // Any clip the same way: the file "NAME-KEY.pcm", else what `render` makes (called only
    // then), written for the next run. Effects come from here too, read from the file as they
    // play, so they cost no memory of their own and no rendering after the first run.
    std::shared_ptr<engine::PcmStream> OpenClip(std::string_view name,
                                                const std::function<PcmClip()>& render,
                                                std::string& problems) const;
    std::filesystem::path FileFor(std::string_view name) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace sound
