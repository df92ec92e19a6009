#pragma once

#include "assets/art/Paint.h"

typedef struct _cairo cairo_t;

namespace art {

class GlyphFonts;

// The interface's colours: jade and gold on warm paper, as the classic tiles are.
namespace ui {
inline constexpr Rgb kJade = Hex(0x1F7A58);
inline constexpr Rgb kJadeDark = Hex(0x0E4634);
inline constexpr Rgb kJadeLight = Hex(0x4FB58A);
inline constexpr Rgb kGold = Hex(0xE6B845);
inline constexpr Rgb kGoldDark = Hex(0x9C7421);
inline constexpr Rgb kPaper = Hex(0xFBF3DE);
inline constexpr Rgb kPaperDark = Hex(0xE9D7AE);
inline constexpr Rgb kRed = Hex(0xC8382E);
inline constexpr Rgb kInk = Hex(0x2A2118);
inline constexpr Rgb kGrey = Hex(0x8D8F8A);
inline constexpr Rgb kGreyDark = Hex(0x55574F);
inline constexpr Rgb kSky = Hex(0x3E8ED8);

// Tools by their game-scene id.
enum Tool { kUndo = 0, kShuffle = 1, kHint = 2, kDragon = 3, kSmoke = 4, kLuck = 5 };

enum class PanelLook { Paper, Jade, Dark, Glass };

// A framed panel filling (x, y, w, h); its frame lies within `border` of the edges so the
// picture slices cleanly with that border.
void Panel(cairo_t* cr, double x, double y, double w, double h, PanelLook look, double radius = 26);
}  // namespace ui
struct ArtGroup;
struct SliceBorders;
namespace ui {
// A sliced panel piece. Sliced pictures are drawn small: only their borders keep detail, the
// middle stretches to whatever size the scene gives them.
void AddPanelPiece(ArtGroup& group, int number, const char* label, double w, double h,
                   PanelLook look, double radius, SliceBorders slice);

// A round button face of radius r in colour c (domed, rimmed in gold).
void RoundButton(cairo_t* cr, double cx, double cy, double r, const Rgb& c);
// A flat pill of the given colour with a rim (wide buttons, badges, bars).
void Pill(cairo_t* cr, double x, double y, double w, double h, const Rgb& c, const Rgb& rim);

// Tool pictures in a box of `size` centred on (cx, cy); `colour` false draws the greyed one.
void ToolPicture(cairo_t* cr, int tool, bool colour, double cx, double cy, double size);
// A pile of gold coins (the coin award and the coins owned).
void CoinPile(cairo_t* cr, double cx, double cy, double size, bool colour);
// A single coin with a square hole.
void Coin(cairo_t* cr, double cx, double cy, double r, const Rgb& metal);
// Medal 0 (an empty slot), 1 bronze, 2 silver, 3 gold, with a ribbon when `ribbon`.
void Medal(cairo_t* cr, double cx, double cy, double r, int medal, bool ribbon);
Rgb MedalMetal(int medal);

// Line icons on buttons, white by default, in a box of `size` centred on (cx, cy).
enum class Glyph {
    Play,
    Pause,
    Restart,
    Menu,
    Next,
    Close,
    Yes,
    No,
    Info,
    Left,
    Right,
    Home,
    Quit,
    Back,
    SoundOn,
    SoundOff,
    MusicOn,
    MusicOff,
    Clock,
    Star,
    Tiles,
    Target
};
void GlyphIcon(cairo_t* cr, Glyph glyph, double cx, double cy, double size, const Rgb& c);

// Text in the interface style, centred, fitted into maxWidth.
void Caption(cairo_t* cr, GlyphFonts& fonts, const char* text, double cx, double cy, double size,
             const Rgb& c, double maxWidth = 1e9);

}  // namespace ui

}  // namespace art
