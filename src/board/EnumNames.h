#pragma once

#include <optional>
#include <string_view>

#include "board/GameMode.h"
#include "board/TileSet.h"
#include "board/TileType.h"

// The names of the board's enumerations as the level files, the .puzzle form and the level
// tool write them ("CLASSIC", "BAMBOO", "UNLOCKING", ...). A value without a name (only a cast
// can make one) is named "?".
std::string_view GameModeName(GameMode mode);
std::string_view TileSetName(TileSet set);
std::string_view TileTypeName(TileType type);

// The value a name stands for, compared exactly ("LOCKED " is no name); nothing for any other
// text.
std::optional<GameMode> GameModeFromName(std::string_view name);
std::optional<TileSet> TileSetFromName(std::string_view name);
std::optional<TileType> TileTypeFromName(std::string_view name);
