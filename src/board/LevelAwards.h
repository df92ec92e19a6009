#pragma once

#include <array>
#include <concepts>
#include <string_view>
#include <type_traits>

#include "board/PuzzleLevel.h"

// The award tiers of a level, in the order the level files list them.
inline constexpr std::array<const char*, 4> kAwardTiers{"gold", "silver", "bronze", "pass"};

// The seven award fields of one tier, in file order: coins, undo, shuffle, hint, dragon breath,
// smoke bomb, lucky charm. Any tier name but gold, silver and bronze gives pass. The pointers
// are const when the level is.
template <class Level>
requires std::same_as<std::remove_const_t<Level>, PuzzleLevel>
auto AwardFields(Level& level, std::string_view tier) -> std::array<decltype(&level.goldCoins), 7> {
    if (tier == "gold") {
        return {&level.goldCoins,  &level.goldReplay, &level.goldShuffle, &level.goldHint,
                &level.goldDragon, &level.goldSmoke,  &level.goldLuck};
    }
    if (tier == "silver") {
        return {&level.silverCoins,  &level.silverReplay, &level.silverShuffle, &level.silverHint,
                &level.silverDragon, &level.silverSmoke,  &level.silverLuck};
    }
    if (tier == "bronze") {
        return {&level.bronzeCoins,  &level.bronzeReplay, &level.bronzeShuffle, &level.bronzeHint,
                &level.bronzeDragon, &level.bronzeSmoke,  &level.bronzeLuck};
    }
    return {&level.passCoins,  &level.passReplay, &level.passShuffle, &level.passHint,
            &level.passDragon, &level.passSmoke,  &level.passLuck};
}
