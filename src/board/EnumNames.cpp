/*
 * Translates the board's enumerations to their text names and back. Each enumeration has one table
 * that serves both directions through ToName and FromName, so a name that is written can also be
 * read again. The public functions only choose the table.
 */
#include "board/EnumNames.h"

#include <array>
#include <utility>

namespace {

// The array size is written out: a new entry needs the number raised, and a number too large would
// add an entry with an empty name.
constexpr std::array<std::pair<std::string_view, GameMode>, 4> kModeNames{{
    {"CLASSIC", GameMode::CLASSIC},
    {"REVERSED", GameMode::REVERSED},
    {"FIND", GameMode::FIND},
    {"BATTLE", GameMode::BATTLE},
}};

constexpr std::array<std::pair<std::string_view, TileSet>, 7> kSuitNames{{
    {"BAMBOO", TileSet::BAMBOO},
    {"COINS", TileSet::COINS},
    {"CHARACTERS", TileSet::CHARACTERS},
    {"WINDS", TileSet::WINDS},
    {"SEASONS", TileSet::SEASONS},
    {"DRAGONS", TileSet::DRAGONS},
    {"FLOWERS", TileSet::FLOWERS},
}};

// REVERSED and FIND are also game modes; the function called decides which enumeration the text
// yields.
constexpr std::array<std::pair<std::string_view, TileType>, 6> kTypeNames{{
    {"STANDARD", TileType::STANDARD},
    {"REVERSED", TileType::REVERSED},
    {"LOCKED", TileType::LOCKED},
    {"UNLOCKING", TileType::UNLOCKING},
    {"IMMOBILE", TileType::IMMOBILE},
    {"FIND", TileType::FIND},
}};

// The view returned points at a string literal, so it stays valid for the whole run.
template <class Enum, std::size_t N>
std::string_view ToName(const std::array<std::pair<std::string_view, Enum>, N>& names, Enum value) {
    for (const auto& [name, v] : names) {
        if (v == value) return name;
    }
    return "?";
}

// Upper and lower case differ, so "classic" finds nothing. "?" is in no table, so the placeholder
// from ToName does not read back as a value.
template <class Enum, std::size_t N>
std::optional<Enum> FromName(const std::array<std::pair<std::string_view, Enum>, N>& names,
                             std::string_view text) {
    for (const auto& [name, value] : names) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace

std::string_view GameModeName(GameMode mode) {
    return ToName(kModeNames, mode);
}

std::string_view TileSetName(TileSet set) {
    return ToName(kSuitNames, set);
}

std::string_view TileTypeName(TileType type) {
    return ToName(kTypeNames, type);
}

std::optional<GameMode> GameModeFromName(std::string_view name) {
    return FromName(kModeNames, name);
}

std::optional<TileSet> TileSetFromName(std::string_view name) {
    return FromName(kSuitNames, name);
}

std::optional<TileType> TileTypeFromName(std::string_view name) {
    return FromName(kTypeNames, name);
}
