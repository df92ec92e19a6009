#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sound {

// The effect ids the audio manager plays by number; the numbers are fixed, the names are the
// keys the clips go by.
enum class SoundId : std::int32_t {
    CLICK = 0,
    PLAY = 1,
    LOCKED = 2,
    LOCK_TILE = 3,
    UNLOCK_TILE = 4,
    TILE_SELECT = 5,
    TILE_SELECT_WRONG = 6,
    ROTATE = 7,
    ROTATE_BACK = 8,
    MATCHED = 9,
    LEVEL_START = 10,
    TOOL_UNDO = 11,
    TOOL_SHUFFLE = 12,
    TOOL_DRAGON = 13,
    TOOL_HINT = 14,
    TOOL_LUCK = 15,
    TOOL_SMOKE = 16,
    LOST_MEDAL = 17,
    MEDAL_GOLD = 18,
    MEDAL_SILVER = 19,
    MEDAL_BRONZE = 20,
    AWARD_COINS = 21,
    AWARD_COIN_PARTICLE = 22,
    AWARD_TOOL_1 = 23,
    AWARD_TOOL_2 = 24,
    AWARD_TOOL_3 = 25,
    AWARD_TOOL_4 = 26,
    AWARD_TOOL_5 = 27,
    AWARD_TOOL_6 = 28,
};

inline constexpr int kSoundIdCount = 29;

// The four music tracks: menu, the two game tracks and the level-complete music.
enum class MusicTrack : std::int32_t { Menu = 0, Game1 = 1, Game2 = 2, Result = 3 };

inline constexpr int kMusicTrackCount = 4;

// "TILE_SELECT" for SoundId::TILE_SELECT; empty for a number outside the enumeration.
std::string_view SoundIdName(SoundId id);
std::optional<SoundId> SoundIdFromName(std::string_view name);
std::optional<SoundId> SoundIdFromNumber(std::int32_t number);

// The audio manager's names of the music clips: "musicMenu", "music1", "music2", "musicResult".
std::string_view MusicTrackName(MusicTrack track);
std::optional<MusicTrack> MusicTrackFromName(std::string_view name);

}  // namespace sound
