#include "audio/S.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kSoundCount> kNames{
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

}  // namespace

std::string_view SoundName(S sound) {
    const auto index = static_cast<std::int32_t>(sound);
    if (index < 0 || index >= kSoundCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}
