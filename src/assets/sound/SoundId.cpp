#include "assets/sound/SoundId.h"

#include <array>

namespace sound {
namespace {

constexpr std::array<std::string_view, kSoundIdCount> kSoundNames = {
    "CLICK",
    "PLAY",
    "LOCKED",
    "LOCK_TILE",
    "UNLOCK_TILE",
    "TILE_SELECT",
    "TILE_SELECT_WRONG",
    "ROTATE",
    "ROTATE_BACK",
    "MATCHED",
    "LEVEL_START",
    "TOOL_UNDO",
    "TOOL_SHUFFLE",
    "TOOL_DRAGON",
    "TOOL_HINT",
    "TOOL_LUCK",
    "TOOL_SMOKE",
    "LOST_MEDAL",
    "MEDAL_GOLD",
    "MEDAL_SILVER",
    "MEDAL_BRONZE",
    "AWARD_COINS",
    "AWARD_COIN_PARTICLE",
    "AWARD_TOOL_1",
    "AWARD_TOOL_2",
    "AWARD_TOOL_3",
    "AWARD_TOOL_4",
    "AWARD_TOOL_5",
    "AWARD_TOOL_6",
};

constexpr std::array<std::string_view, kMusicTrackCount> kTrackNames = {"musicMenu", "music1",
                                                                        "music2", "musicResult"};

}  // namespace

std::string_view SoundIdName(SoundId id) {
    const auto n = static_cast<std::int32_t>(id);
    if (n < 0 || n >= kSoundIdCount) return {};
    return kSoundNames[static_cast<std::size_t>(n)];
}

std::optional<SoundId> SoundIdFromName(std::string_view name) {
    for (std::size_t i = 0; i < kSoundNames.size(); ++i) {
        if (kSoundNames[i] == name) return static_cast<SoundId>(i);
    }
    return std::nullopt;
}

std::optional<SoundId> SoundIdFromNumber(std::int32_t number) {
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
