#pragma once

#include <array>
#include <string_view>

// The names of the sound ids, in id order (entry n names id n). One table for the audio
// manager's `S` and the synthesiser's `SoundId`, which play and render the same clips. It lives
// with the synthesiser, which stands below the audio manager.
inline constexpr std::array<std::string_view, 29> kSoundIdNames{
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
