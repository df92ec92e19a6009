/*
 * Converts effect and track ids to names and back, using the enum value as the index into a name
 * table. Unknown names and numbers out of range give an empty result.
 */
#include "assets/sound/SoundId.h"

#include <array>

#include "assets/sound/SoundNames.h"

namespace sound {
namespace {

// The effects carry the audio manager's names, so a clip id maps to its id by name.
static_assert(kSoundIdNames.size() == kSoundIdCount);

// Order must follow MusicTrack: Game1 is 1 and so reads "music1". A missing entry would still
// compile and leave an empty name.
constexpr std::array<std::string_view, kMusicTrackCount> kTrackNames = {"musicMenu", "music1",
                                                                        "music2", "musicResult"};

}  // namespace

std::string_view SoundIdName(SoundId id) {
    // The enum can hold any 32-bit value through a cast, so the range is checked before indexing.
    const auto n = static_cast<std::int32_t>(id);
    if (n < 0 || n >= kSoundIdCount) return {};
    return kSoundIdNames[static_cast<std::size_t>(n)];
}

std::optional<SoundId> SoundIdFromName(std::string_view name) {
    for (std::size_t i = 0; i < kSoundIdNames.size(); ++i) {
        if (kSoundIdNames[i] == name) return static_cast<SoundId>(i);
    }
    return std::nullopt;
}

std::optional<SoundId> SoundIdFromNumber(std::int32_t number) {
    // 28 is the last valid number; 29 gives nullopt.
    if (number < 0 || number >= kSoundIdCount) return std::nullopt;
    return static_cast<SoundId>(number);
}

std::string_view MusicTrackName(MusicTrack track) {
    const auto n = static_cast<std::int32_t>(track);
    if (n < 0 || n >= kMusicTrackCount) return {};
    return kTrackNames[static_cast<std::size_t>(n)];
}

std::optional<MusicTrack> MusicTrackFromName(std::string_view name) {
    for (std::size_t i = 0; i < kTrackNames.size(); ++i) {
        if (kTrackNames[i] == name) return static_cast<MusicTrack>(i);
    }
    return std::nullopt;
}

}  // namespace sound
