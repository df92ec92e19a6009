#pragma once

#include <string>
#include <vector>

#include "assets/art/TileArt.h"

namespace engine {
class SpriteAtlasBuilder;
class TextRasterizer;
}  // namespace engine

// Pictures of the showcase scene, made at start-up: the tile faces (collection "faces", see
// ShowcaseFaceId) with their symbols set in the system's CJK font, and a padlock and ribbon
// pictures (collection "showcase"). Without a usable font the faces show their suit letter and
// number instead, so headless runs still tell them apart.
void AddShowcaseArt(engine::SpriteAtlasBuilder& atlas, engine::TextRasterizer& text);
// Its two halves: the faces (slow: a glyph per face), which the game's art replaces, and the
// other pictures.
void AddShowcaseFaces(engine::SpriteAtlasBuilder& atlas, engine::TextRasterizer& text);
void AddShowcasePictures(engine::SpriteAtlasBuilder& atlas);
// The art groups the showcase shows from its first frame in this tile theme (the other theme
// can come later).
std::vector<std::string> ShowcaseArtGroups(art::TileTheme theme);

// Frame number in "faces" of face number `number` (1-based) of suit `suit` ("B", "C", "H", "W",
// "D", "F", "S").
int ShowcaseFaceId(char suit, int number);

namespace ShowcasePictures {
inline constexpr const char* kCollection = "showcase";
inline constexpr int kPadlock = 0;
inline constexpr int kRibbonLeft = 1;
inline constexpr int kRibbonRight = 2;
inline constexpr int kShackle = 3;  // over the padlock, where the lock art draws it apart
}  // namespace ShowcasePictures
