#pragma once

#include <string_view>

typedef struct _cairo cairo_t;

namespace art {

class GlyphFonts;

// The two tile themes: the classic ivory-and-jade tiles (`classicBlock`, the `symbols...`
// arrays) and the second theme (`slovakBlock`, `symbolsSk...`), dark lacquer with gold.
enum class TileTheme { Classic, Lacquer };

inline constexpr TileTheme kTileThemes[] = {TileTheme::Classic, TileTheme::Lacquer};
std::string_view ThemeName(TileTheme theme);

// The suits by face letter, in a fixed order, with their face counts.
struct SuitInfo {
    char letter;
    int faces;
    std::string_view name;
};
inline constexpr SuitInfo kSuits[] = {
    {'B', 9, "bamboo"},  {'C', 9, "coins"},   {'H', 9, "characters"}, {'W', 4, "winds"},
    {'D', 3, "dragons"}, {'F', 4, "flowers"}, {'S', 4, "seasons"}};
// Faces of a suit letter (upper or lower case), 0 for an unknown letter.
int SuitFaceCount(char letter);

// Where the parts of a tile lie, in design units (100 design units = one world unit at board
// scale 1). The block picture holds the face at (faceX, faceY) with the tile's depth drawn to
// its right and below it, as the stacking (each layer up sits up and to the left) shows it;
// the face pictures are exactly faceWidth x faceHeight and go on the face. The shadow picture is
// drawn with its top-left corner at (shadowX, shadowY) in block coordinates.
struct TileGeometry {
    double faceX = 2, faceY = 2;
    double faceWidth = 96, faceHeight = 128;
    double depth = 12;
    double blockWidth = 112, blockHeight = 144;
    double shadowX = 0, shadowY = 0;
    double shadowWidth = 128, shadowHeight = 160;
    double cornerRadius = 11;
};
constexpr TileGeometry kTileGeometry{};

// Face-sized parts for a renderer that builds the block itself (a slab with a lower layer
// peeking out): the front plate, the back plate, the stone plate, the lower layer, the selection
// glow (larger than the face by kGlowMargin of the face width on every side, white for tinting)
// and a soft shadow (larger by kShadowMargin design units).
enum class BlockPart { Front, Back, Immobile, Plinth, Glow, Shadow };
inline constexpr double kGlowMargin = 0.14;
inline constexpr double kShadowMargin = 12;
// The design size of a part's picture.
double BlockPartWidth(BlockPart part);
double BlockPartHeight(BlockPart part);
void PaintBlockPart(cairo_t* cr, TileTheme theme, BlockPart part);

// The colours of a turning block's sides (red, green, blue from 0 to 1): the face layer's and
// the lower layer's, as the block picture shows its depth.
struct SideColours {
    double face[3];
    double back[3];
};
SideColours TileSideColours(TileTheme theme);

// Painters: each draws at the origin in design units onto a context already scaled for the
// target pixel density.
void PaintTileFace(cairo_t* cr, GlyphFonts& fonts, TileTheme theme, char suit, int number);
void PaintFindFace(cairo_t* cr, TileTheme theme);
// The block; `selected` draws the selection look (a glowing rim) for the highlight mix.
void PaintTileBlock(cairo_t* cr, TileTheme theme, bool selected);
void PaintTileBack(cairo_t* cr, TileTheme theme);
void PaintTileShadow(cairo_t* cr, TileTheme theme);
// The texture of an immobile tile: the whole block as stone, not a face.
void PaintImmobileBlock(cairo_t* cr, TileTheme theme);
// One half of the lock-group decoration of an unlocking tile (group 0..5, left or right),
// drawn on a face-sized picture.
void PaintNoznice(cairo_t* cr, TileTheme theme, int group, bool right);
// The lock shown on a locked tile (face-sized): its body, and the shackle that flies off.
void PaintTileLock(cairo_t* cr, TileTheme theme, bool shackle);

}  // namespace art
