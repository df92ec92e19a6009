#pragma once

#include <string>

#include "board/PuzzleLevel.h"

namespace leveltool {

// The level file the game reads, as text: the XML declaration, then the level element with one
// child per field and one line per tile. The same level always gives the same bytes.
std::string LevelXmlText(const PuzzleLevel& level);

}  // namespace leveltool
