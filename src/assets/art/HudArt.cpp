/*
 * Draws the pieces around the board with cairo and files them into three groups, game.board,
 * game.hud and game.timebar, which are appended to the caller's vector. Each painter works back to
 * front in the units of its own canvas: shadow or body first, then rims, faces and highlights over
 * it. AddHudCollections binds each painter to a number, a label and a canvas size through a small
 * lambda, and adds slice borders where a piece has corners or end caps to keep. The size is
 * written both in the AddPiece call and in the lambda's painter call, so the two must change
 * together.
 */
#include <cairo.h>

#include <cmath>

#include "assets/art/ArtCatalog.h"
#include "assets/art/TileInk.h"
#include "assets/art/UiPaint.h"

// The game scene around the board: the board area and last-move box of both themes, the find
// pictogram, the HUD panels and tool buttons, and the time bar with its medal coins.

namespace art {

namespace {

using namespace ui;
using paint::Circle;
using paint::Color;

// Nested rounded rectangles, each painted over the one before: frame, playing surface, thin gold
// line. On the 220 canvas the gold line's corners end at 28 + 22 = 50 units and the frame's at 6 +
// 40 = 46, both inside the 80-unit slice borders. A larger radius or inset has to stay below 80,
// or the curve would run into the middle part.
void BoardArea(cairo_t* cr, TileTheme theme, double w, double h) {
    const bool classic = theme == TileTheme::Classic;
    paint::SoftShadow(cr, 10, 12, w - 20, h - 20, 40, 9, Hex(0x000000, 0.4));
    paint::RoundedRect(cr, 6, 4, w - 12, h - 14, 40);
    // Both branches name Stops because a bare brace list cannot be an operand of the conditional
    // operator.
    paint::Linear(cr, 0, 0, 0, h,
                  classic ? Stops{{0, Hex(0x8A5A33)}, {1, Hex(0x5A3718)}}
                          : Stops{{0, Hex(0x3A0E0C)}, {1, Hex(0x1A0505)}});
    cairo_fill(cr);
    paint::RoundedRect(cr, 20, 18, w - 40, h - 42, 28);
    paint::Radial(cr, w / 2, h / 2, 10, w * 0.75,
                  classic ? Stops{{0, Hex(0x2E8A5E)}, {1, Hex(0x145438)}}
                          : Stops{{0, Hex(0x26283A)}, {1, Hex(0x12131C)}});
    cairo_fill(cr);
    paint::RoundedRect(cr, 28, 26, w - 56, h - 58, 22);
    cairo_set_line_width(cr, 2.5);
    Color(cr, (classic ? kGold : InkOf(theme).gold).WithAlpha(0.75));
    cairo_stroke(cr);
    // The frame's path is built a second time because cairo_fill used up the first one. Stroking
    // it last keeps the edge line on top of the fills.
    paint::RoundedRect(cr, 6, 4, w - 12, h - 14, 40);
    cairo_set_line_width(cr, 3);
    Color(cr, classic ? Hex(0x3A2210) : InkOf(theme).gold.Lighter(-0.3));
    cairo_stroke(cr);
}

// The dashed line sits 8 units inside the filled box. On the 130 canvas its corners end at 14 + 18
// = 32, within the 44-unit slice borders.
void LastMoveBox(cairo_t* cr, TileTheme theme, double w, double h) {
    const bool classic = theme == TileTheme::Classic;
    paint::RoundedRect(cr, 6, 6, w - 12, h - 12, 24);
    Color(cr, classic ? Hex(0x0B3A27, 0.55) : Hex(0x000000, 0.55));
    cairo_fill(cr);
    const double dash[] = {14, 9};
    cairo_set_dash(cr, dash, 2, 0);
    paint::RoundedRect(cr, 14, 14, w - 28, h - 28, 18);
    cairo_set_line_width(cr, 3);
    Color(cr, (classic ? kGold : InkOf(theme).gold).WithAlpha(0.8));
    cairo_stroke(cr);
    // The dash pattern belongs to the cairo context, not to the path, so leaving it set would dash
    // later strokes on the same context.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void FindPictogram(cairo_t* cr, TileTheme theme) {
    const TileInk& ink = InkOf(theme);
    paint::RoundedRect(cr, 18, 8, 56, 74, 9);
    paint::FillStroke(cr, theme == TileTheme::Classic ? ink.faceTop : ink.faceBottom,
                      theme == TileTheme::Classic ? ink.faceEdge : ink.gold, 3);
    // Discs of radius 22, 14.5 and 7 are laid on each other from large to small, giving a red,
    // light, red target. The reverse order would hide the small ones.
    for (int i = 0; i < 3; ++i) {
        Circle(cr, 46, 45, 22 - i * 7.5);
        Color(cr, i % 2 == 0 ? ink.red : (theme == TileTheme::Classic ? ink.white : ink.faceTop));
        cairo_fill(cr);
    }
    // A magnifier handle: "find these".
    Circle(cr, 64, 64, 14);
    cairo_set_line_width(cr, 5);
    Color(cr, kInk);
    cairo_stroke(cr);
    // The handle starts 10 units right of and below the lens centre, about 14.1 away, which is
    // right on the lens ring of radius 14. It keeps the ink colour set for the ring.
    cairo_move_to(cr, 74, 74);
    cairo_line_to(cr, 86, 86);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

// The usable and greyed versions share every shape and differ only in colour stops, so swapping
// one for the other does not move the outline. The shadow disc reaches 127 across and 130 down,
// which just fits the 134 canvas.
void ToolBase(cairo_t* cr, bool usable) {
    Circle(cr, 67, 70, 60);
    Color(cr, Hex(0x000000, 0.3));
    cairo_fill(cr);
    Circle(cr, 65, 65, 60);
    paint::Linear(cr, 0, 5, 0, 125,
                  usable ? Stops{{0, kGold.Lighter(0.3)}, {1, kGoldDark}}
                         : Stops{{0, Hex(0xB5B5AE)}, {1, Hex(0x6E6E68)}});
    cairo_fill(cr);
    Circle(cr, 65, 65, 52);
    // The gradient starts from a small circle up and to the left of the centre, which makes the
    // face look domed.
    paint::Radial2(cr, 50, 45, 4, 65, 65, 56,
                   usable ? Stops{{0, kPaper}, {1, kPaperDark}}
                          : Stops{{0, Hex(0xD9D9D4)}, {1, Hex(0xA9A9A2)}});
    cairo_fill(cr);
}

// The same layering as ToolBase at badge size: a shadow 3 units lower, a rim 5 units wide and a
// domed face. The shadow's lowest point is 30 + 25 = 55 on a canvas 58 high.
void Badge(cairo_t* cr, bool usable) {
    Circle(cr, 28, 30, 25);
    Color(cr, Hex(0x000000, 0.3));
    cairo_fill(cr);
    Circle(cr, 28, 27, 25);
    Color(cr, usable ? kGold : Hex(0xBDBDB6));
    cairo_fill(cr);
    Circle(cr, 28, 27, 20);
    paint::Radial2(cr, 22, 20, 2, 28, 27, 22,
                   usable ? Stops{{0, kRed.Lighter(0.35)}, {1, kRed.Lighter(-0.2)}}
                          : Stops{{0, Hex(0x8C8C86)}, {1, Hex(0x5E5E58)}});
    cairo_fill(cr);
}

// The shaft fills the middle third of the height and the head starts at 58% of the width. At 130 x
// 84 the shaft runs from y 28.6 to 55.4, the head starts at x 75.4 and the tip is at x 124,
// leaving 6 units for the outline's pointed corner.
void PointingArrow(cairo_t* cr, double w, double h) {
    // Points right, at the button it stands beside.
    cairo_move_to(cr, 8, h * 0.34);
    cairo_line_to(cr, w * 0.58, h * 0.34);
    cairo_line_to(cr, w * 0.58, 8);
    cairo_line_to(cr, w - 6, h / 2);
    cairo_line_to(cr, w * 0.58, h - 8);
    cairo_line_to(cr, w * 0.58, h * 0.66);
    cairo_line_to(cr, 8, h * 0.66);
    cairo_close_path(cr);
    paint::Linear(cr, 0, 0, 0, h, {{0, Hex(0xFFE07A)}, {1, Hex(0xE89A1C)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    Color(cr, kInk.WithAlpha(0.85));
    cairo_stroke(cr);
}

// A shadow, a gold rim and a dark trough, each with a radius of half its own height so that the
// ends are half circles. At 620 x 60 the widest cap, the shadow's, ends at x = 2 + 28 = 30,
// exactly the slice border given for this piece; a taller bar needs wider borders.
void BarFrame(cairo_t* cr, double w, double h) {
    paint::RoundedRect(cr, 2, 4, w - 4, h - 4, (h - 4) / 2);
    Color(cr, Hex(0x000000, 0.3));
    cairo_fill(cr);
    paint::RoundedRect(cr, 2, 2, w - 4, h - 6, (h - 6) / 2);
    paint::Linear(cr, 0, 0, 0, h, {{0, kGold.Lighter(0.3)}, {1, kGoldDark}});
    cairo_fill(cr);
    paint::RoundedRect(cr, 8, 8, w - 16, h - 18, (h - 18) / 2);
    paint::Linear(cr, 0, 8, 0, h - 10, {{0, Hex(0x06261A)}, {1, Hex(0x124A34)}});
    cairo_fill(cr);
}

void BarFill(cairo_t* cr, double w, double h, const Rgb& c) {
    paint::RoundedRect(cr, 0, 0, w, h, 5);
    paint::Linear(cr, 0, 0, 0, h, {{0, c.Lighter(0.45)}, {0.45, c}, {1, c.Lighter(-0.3)}});
    cairo_fill(cr);
    // The gloss strip starts at x = 4, inside the 5-unit end cap, so the part between the caps
    // looks the same along its whole length and can be stretched.
    cairo_rectangle(cr, 4, 3, w - 8, 4);
    Color(cr, Hex(0xFFFFFF, 0.35));
    cairo_fill(cr);
}

}  // namespace

// Piece numbers are separate for each group: 1 is the top panel in game.hud and the bar frame in
// game.timebar. Within a group the numbers need not follow the order of the calls.
void AddHudCollections(std::vector<ArtGroup>& groups) {
    {
        ArtGroup g{"game.board", {}};
        // Two borders of 80 leave 60 of the 220 units between the corners.
        const SliceBorders board{80, 80, 80, 80};
        AddPiece(
            g, 43, "board area classic", 220, 220,
            [](cairo_t* cr, PaintContext&) { BoardArea(cr, TileTheme::Classic, 220, 220); }, board);
        AddPiece(
            g, 44, "board area lacquer", 220, 220,
            [](cairo_t* cr, PaintContext&) { BoardArea(cr, TileTheme::Lacquer, 220, 220); }, board);
        const SliceBorders box{44, 44, 44, 44};
        AddPiece(
            g, 49, "last move classic", 130, 130,
            [](cairo_t* cr, PaintContext&) { LastMoveBox(cr, TileTheme::Classic, 130, 130); }, box);
        AddPiece(
            g, 50, "last move lacquer", 130, 130,
            [](cairo_t* cr, PaintContext&) { LastMoveBox(cr, TileTheme::Lacquer, 130, 130); }, box);
        // Here classic has the higher number, 52 against 51, the reverse of the board areas and
        // last-move boxes above.
        AddPiece(g, 52, "find pictogram classic", 96, 96,
                 [](cairo_t* cr, PaintContext&) { FindPictogram(cr, TileTheme::Classic); });
        AddPiece(g, 51, "find pictogram lacquer", 96, 96,
                 [](cairo_t* cr, PaintContext&) { FindPictogram(cr, TileTheme::Lacquer); });
        // The pictogram of ordinary levels (tiles left), before a find level replaces it.
        AddPiece(g, 48, "tiles pictogram", 96, 96, [](cairo_t* cr, PaintContext&) {
            GlyphIcon(cr, Glyph::Tiles, 48, 48, 84, kPaper);
        });
        // The group is moved into the list, so all its pieces have to be added before this line.
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"game.hud", {}};
        const SliceBorders panel{56, 56, 56, 56};
        AddPanelPiece(g, 1, "top panel", 180, 150, PanelLook::Jade, 30, panel);
        AddPanelPiece(g, 2, "right panel", 180, 180, PanelLook::Jade, 30, panel);
        AddPiece(
            g, 3, "label plate", 220, 72,
            [](cairo_t* cr, PaintContext&) { Pill(cr, 4, 4, 212, 64, Hex(0x0B3526), kGoldDark); },
            {34, 0, 34, 0});
        AddPiece(g, 4, "clock icon", 64, 64, [](cairo_t* cr, PaintContext&) {
            GlyphIcon(cr, Glyph::Clock, 32, 32, 58, kPaper);
        });
        AddPiece(g, 5, "score icon", 64, 64,
                 [](cairo_t* cr, PaintContext&) { GlyphIcon(cr, Glyph::Star, 32, 32, 60, kGold); });
        AddPiece(g, 6, "pause button", 110, 110, [](cairo_t* cr, PaintContext&) {
            RoundButton(cr, 55, 53, 50, kJade);
            GlyphIcon(cr, Glyph::Pause, 55, 53, 50, Hex(0xFFFFFF));
        });
        AddPiece(g, 10, "tool base", 134, 134,
                 [](cairo_t* cr, PaintContext&) { ToolBase(cr, true); });
        // The greyed base and the refill mask below share the 134 x 134 canvas of the normal base,
        // so they line up when laid on each other.
        AddPiece(g, 11, "tool base greyed", 134, 134,
                 [](cairo_t* cr, PaintContext&) { ToolBase(cr, false); });
        AddPiece(g, 12, "count badge", 56, 58, [](cairo_t* cr, PaintContext&) { Badge(cr, true); });
        AddPiece(g, 13, "count badge greyed", 56, 58,
                 [](cairo_t* cr, PaintContext&) { Badge(cr, false); });
        // The refill mask slides across the greyed picture while a timed tool recharges.
        AddPiece(g, 14, "refill mask", 134, 134, [](cairo_t* cr, PaintContext&) {
            cairo_rectangle(cr, 0, 0, 134, 134);
            // The left edge fades in over the first 12%, about 16 of 134 units, and the rest is an
            // even 70% veil. The soft edge avoids a hard line where the mask ends.
            paint::Linear(
                cr, 0, 0, 134, 0,
                {{0, Hex(0x0B2419, 0.0)}, {0.12, Hex(0x0B2419, 0.7)}, {1, Hex(0x0B2419, 0.7)}});
            cairo_fill(cr);
        });
        AddPiece(g, 15, "pointing arrow", 130, 84,
                 [](cairo_t* cr, PaintContext&) { PointingArrow(cr, 130, 84); });
        AddPanelPiece(g, 16, "tool tip", 160, 140, PanelLook::Paper, 24, {52, 52, 52, 52});
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"game.timebar", {}};
        // The first and third borders keep the round ends; the zeros leave top and bottom without
        // any.
        AddPiece(g, 1, "bar frame", 620, 60,
                 [](cairo_t* cr, PaintContext&) { BarFrame(cr, 620, 60); }, {30, 0, 30, 0});
        // The fill is drawn at least 10 units wide, so its borders stay within 5 units.
        AddPiece(g, 2, "bar fill", 100, 26,
                 [](cairo_t* cr, PaintContext&) { BarFill(cr, 100, 26, Hex(0x47C98A)); },
                 {5, 0, 5, 0});
        // The fifth argument picks the metal: 3 gold, 2 silver, 1 bronze, as for the medals in
        // IconArt.cpp.
        AddPiece(g, 3, "gold coin", 64, 64,
                 [](cairo_t* cr, PaintContext&) { Medal(cr, 32, 32, 28, 3, false); });
        AddPiece(g, 4, "silver coin", 64, 64,
                 [](cairo_t* cr, PaintContext&) { Medal(cr, 32, 32, 28, 2, false); });
        AddPiece(g, 5, "bronze coin", 64, 64,
                 [](cairo_t* cr, PaintContext&) { Medal(cr, 32, 32, 28, 1, false); });
        // A white fill for tinting (the smoke bomb tweens the fill's colour).
        AddPiece(g, 6, "bar fill white", 100, 26,
                 [](cairo_t* cr, PaintContext&) { BarFill(cr, 100, 26, Hex(0xE8E8E8)); },
                 {5, 0, 5, 0});
        groups.push_back(std::move(g));
    }
}

}  // namespace art
