#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/art/TileArt.h"

typedef struct _cairo cairo_t;

namespace art {

class GlyphFonts;

// What a painter may use besides its cairo context.
struct PaintContext {
    GlyphFonts& fonts;
};

using Painter = std::function<void(cairo_t*, PaintContext&)>;

// Nine-slice borders: the margins that keep their size when a sliced sprite stretches.
struct SliceBorders {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

// One picture of a group: its number in the group, a caption for the contact sheet, its size in
// design units (100 design units = one world unit), its slice borders in design units, and
// `detail`, a factor on the raster scale (tiles are drawn finer since the board zooms in on
// them; smooth backgrounds coarser).
struct ArtPiece {
    int number = 0;
    std::string label;
    double width = 0, height = 0;
    SliceBorders slice;
    double detail = 1;
    Painter paint;
};

// A set of pictures packed into one atlas: a tile theme or a sprite collection.
struct ArtGroup {
    std::string name;
    std::vector<ArtPiece> pieces;
};

// Appends a piece to a group.
inline void AddPiece(ArtGroup& group, int number, std::string label, double width, double height,
                     Painter paint, SliceBorders slice = {}, double detail = 1) {
    group.pieces.push_back(
        {number, std::move(label), width, height, slice, detail, std::move(paint)});
}

// The tile groups' numbering: faces are suit block * 100 + face number (bamboo 101..109,
// coins 201..209, characters 301..309, winds 401..404, dragons 501..503, flowers 601..604,
// seasons 701..704); the other pieces have the fixed numbers below.
namespace tilepiece {
inline constexpr int kBlock = 1;
inline constexpr int kBlockSelected = 2;
inline constexpr int kBack = 3;
inline constexpr int kShadow = 4;
inline constexpr int kFind = 5;
inline constexpr int kImmobile = 6;
inline constexpr int kLock = 7;
inline constexpr int kLockShackle = 8;
// The keyboard focus: a ring around a whole tile, in the theme's own colours.
inline constexpr int kFocusRing = 9;
// The same focus on a panel's button (a round one, or sliced, a wider one), in the theme's colours.
inline constexpr int kButtonFocusRing = 30;
inline constexpr int kNozniceLeft = 10;   // + group 0..5
inline constexpr int kNozniceRight = 20;  // + group 0..5
// Face-sized block parts (BlockPart order): front, back, immobile, plinth, glow, shadow.
inline constexpr int kPartFront = 40;
// 0 for a suit letter or face number that does not exist.
int Face(char suit, int number);
}  // namespace tilepiece

std::string TileGroupName(TileTheme theme);

// Every group of the game, tiles first, then the sprite collections in a fixed order.
std::vector<ArtGroup> BuildCatalog();

// The collection groups, defined in the painter files.
void AddTileGroups(std::vector<ArtGroup>& groups);
void AddIconCollections(std::vector<ArtGroup>& groups);
void AddHudCollections(std::vector<ArtGroup>& groups);
void AddPanelCollections(std::vector<ArtGroup>& groups);
void AddMenuCollections(std::vector<ArtGroup>& groups);

}  // namespace art
