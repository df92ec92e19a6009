/*
 * Paints the motif of a tile face: PaintTileFace picks a painter by suit letter, and PaintFindFace
 * draws a target instead. Coins and bamboo fill a table of positions, sizes and colours for the
 * number and then draw the entries with CoinPip or Stick. Characters, winds, two of the dragons
 * and the bonus tiles append text outlines through GlyphFonts to the current path and fill them.
 * The painters read the theme's TileInk, whose flat flag chooses between plain and shaded shapes.
 * Numbers without a layout draw no motif.
 */
#include <cairo.h>

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "assets/art/GlyphFonts.h"
#include "assets/art/Paint.h"
#include "assets/art/TileArt.h"
#include "assets/art/TileInk.h"

// The 42 faces of both themes. Both share the traditional layouts (so a player who knows one set
// reads the other); the classic theme draws shaded pips and sticks on ivory, the lacquer theme
// flat bright shapes on a dark face with a gold corner number on every numbered face.

namespace art {

namespace {

// Face coordinates start at (0, 0), without the block's faceX and faceY offset, so a caller
// painting onto a block has to move the context there first. The layout tables below hold literal
// positions for a 96 x 128 face and don't follow a change of these sizes.
constexpr double W = kTileGeometry.faceWidth;   // 96
constexpr double H = kTileGeometry.faceHeight;  // 128
constexpr double CX = W / 2;

using paint::Circle;
using paint::Color;

// ---------------------------------------------------------------- coins

void CoinPip(cairo_t* cr, const TileInk& ink, double cx, double cy, double r, const Rgb& c) {
    // The flat pip is a stack of discs, largest first, each covering the middle of the last. For r
    // = 16 the radii are 16, 12.8, 8.32 and 3.52, so the gold stays visible as a rim 3.2 wide.
    if (ink.flat) {
        Circle(cr, cx, cy, r);
        Color(cr, ink.gold);
        cairo_fill(cr);
        Circle(cr, cx, cy, r * 0.80);
        Color(cr, c);
        cairo_fill(cr);
        Circle(cr, cx, cy, r * 0.52);
        Color(cr, c.Lighter(-0.35));
        cairo_fill(cr);
        Circle(cr, cx, cy, r * 0.22);
        Color(cr, ink.white);
        cairo_fill(cr);
        return;
    }
    // Shaded: coloured rim, ivory ring, coloured centre with a ring of ivory seeds.
    paint::Radial2(cr, cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r,
                   {{0, c.Lighter(0.25)}, {1, c.Lighter(-0.25)}});
    Circle(cr, cx, cy, r);
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.78);
    Color(cr, ink.white);
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.64);
    paint::Radial(cr, cx, cy, 0, r * 0.64, {{0, c.Lighter(0.15)}, {1, c.Lighter(-0.2)}});
    cairo_fill(cr);
    // The eight seeds sit at 0.42 r with radius 0.1 r, so they span 0.32 r to 0.52 r: clear of the
    // stud at 0.18 r and inside the coloured centre, which ends at 0.64 r.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        Circle(cr, cx + std::cos(a) * r * 0.42, cy + std::sin(a) * r * 0.42, r * 0.1);
    }
    Color(cr, ink.white);
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.18);
    Color(cr, ink.white);
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.08);
    Color(cr, c.Lighter(-0.3));
    cairo_fill(cr);
}

// The single large coin that replaces the pip layout for number 1. As in CoinPip, the discs go
// from large to small, and a wrong order would bury the inner ones.
void BigCoin(cairo_t* cr, const TileInk& ink) {
    const double cx = CX, cy = H / 2, r = 40;
    if (ink.flat) {
        // Sixteen rays, 22.5 degrees apart, reach from radius 40 in to 28. The gold disc painted
        // next has radius 31.2 and hides their inner ends.
        for (int i = 0; i < 16; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * M_PI / 8);
            paint::RoundedRect(cr, -3, -r, 6, 12, 3);
            Color(cr, ink.gold);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        Circle(cr, cx, cy, r * 0.78);
        Color(cr, ink.gold);
        cairo_fill(cr);
        Circle(cr, cx, cy, r * 0.68);
        Color(cr, ink.red);
        cairo_fill(cr);
        Circle(cr, cx, cy, r * 0.5);
        Color(cr, ink.blue);
        cairo_fill(cr);
        paint::Star(cr, cx, cy, r * 0.42, r * 0.18, 8);
        Color(cr, ink.gold);
        cairo_fill(cr);
        Circle(cr, cx, cy, r * 0.12);
        Color(cr, ink.white);
        cairo_fill(cr);
        return;
    }
    // A scalloped green rim, a red band, a blue heart with an ivory flower.
    cairo_new_sub_path(cr);
    for (int i = 0; i <= 360; i += 2) {
        const double a = i * M_PI / 180;
        // Sixteen scallops: the radius swings between 0.88 r and r, or 35.2 and 40. The lowest
        // point stays outside the ivory disc of radius 32, so the green rim never breaks. At 2
        // degrees per step, a scallop gets about 11 points.
        const double rr = r * (0.94 + 0.06 * std::cos(a * 16));
        const double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    paint::Radial2(cr, cx - 12, cy - 12, 0, cx, cy, r,
                   {{0, ink.green.Lighter(0.3)}, {1, ink.green.Lighter(-0.25)}});
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.80);
    Color(cr, ink.white);
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.72);
    Color(cr, ink.red);
    cairo_fill(cr);
    // The twelve studs lie at radius 24.8, in the middle of the red band that stays visible
    // between 20 and 28.8.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        Circle(cr, cx + std::cos(a) * r * 0.62, cy + std::sin(a) * r * 0.62, r * 0.05);
    }
    Color(cr, ink.white);
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.5);
    Color(cr, ink.white);
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.44);
    paint::Radial(cr, cx, cy, 0, r * 0.44,
                  {{0, ink.blue.Lighter(0.2)}, {1, ink.blue.Lighter(-0.2)}});
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 3);
        // Each petal is placed above the centre and turned with the context. The red dot drawn
        // last covers the point where the six petals come together.
        paint::Ellipse(cr, 0, -r * 0.24, r * 0.08, r * 0.16);
        Color(cr, ink.white);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Circle(cr, cx, cy, r * 0.1);
    Color(cr, ink.red);
    cairo_fill(cr);
}

// Fills a list of pips for the number and draws it at the end. Number 1 has its own picture and
// returns early; a number outside 1 to 9 returns without drawing anything.
void Coins(cairo_t* cr, const TileInk& ink, int n) {
    const Rgb B = ink.blue, G = ink.green, R = ink.red;
    struct P {
        double x, y, r;
        Rgb c;
    };
    std::vector<P> pips;
    switch (n) {
        case 1:
            BigCoin(cr, ink);
            return;
        case 2:
            pips = {{CX, 36, 22, G}, {CX, 92, 22, B}};
            break;
        case 3:
            pips = {{24, 28, 17, B}, {CX, 64, 17, R}, {72, 100, 17, G}};
            break;
        case 4:
            pips = {{27, 38, 18, B}, {69, 38, 18, G}, {27, 90, 18, G}, {69, 90, 18, B}};
            break;
        case 5:
            pips = {{24, 30, 16, B},
                    {72, 30, 16, G},
                    {CX, 64, 16, R},
                    {24, 98, 16, G},
                    {72, 98, 16, B}};
            break;
        case 6:
            // The wider step from row 24 to row 70, against 34 between the two red rows, separates
            // the green pair from the red four, so the face reads as 2 + 4.
            pips = {{29, 24, 15, G}, {67, 24, 15, G},  {29, 70, 15, R},
                    {67, 70, 15, R}, {29, 104, 15, R}, {67, 104, 15, R}};
            break;
        case 7:
            // Seven pips need smaller radii: the red rows are 28 apart with a diameter of 27,
            // which leaves 1 unit between them. Larger pips would overlap.
            pips = {{20, 20, 12.5, G}, {CX, 35, 12.5, G},  {76, 50, 12.5, G}, {30, 79, 13.5, R},
                    {66, 79, 13.5, R}, {30, 107, 13.5, R}, {66, 107, 13.5, R}};
            break;
        case 8:
            for (int row = 0; row < 4; ++row) {
                for (int col = 0; col < 2; ++col) {
                    // Rows at 19, 49, 79 and 109 are 30 apart, so pips of diameter 27 keep a gap
                    // of 3.
                    pips.push_back({29.0 + 38 * col, 19.0 + 30 * row, 13.5, B});
                }
            }
            break;
        case 9:
            for (int row = 0; row < 3; ++row) {
                const Rgb c = row == 0 ? B : row == 1 ? R : G;
                for (int col = 0; col < 3; ++col) {
                    // Columns at 18, 48 and 78 leave 4.5 units between the outer pips and the face
                    // edge, and 3 between neighbours.
                    pips.push_back({18.0 + 30 * col, 26.0 + 38 * row, 13.5, c});
                }
            }
            break;
        default:
            return;
    }
    for (const P& p : pips)
        CoinPip(cr, ink, p.x, p.y, p.r, p.c);
}

// ---------------------------------------------------------------- bamboo

void Stick(cairo_t* cr, const TileInk& ink, double cx, double cy, double len, double angle,
           const Rgb& c, double w = 14.5) {
    // The cane is drawn upright around its own centre and turned by the context. Angles are in
    // degrees here and positive is clockwise; the gradient is set after the rotation, so the
    // shading turns with the cane.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle * M_PI / 180);
    const double h = len;
    if (ink.flat) {
        paint::RoundedRect(cr, -w / 2, -h / 2, w, h, w / 2);
        Color(cr, c);
        cairo_fill(cr);
        paint::RoundedRect(cr, -w / 2 + 2.2, -h / 2 + 3, 2.4, h - 6, 1.2);
        Color(cr, c.Lighter(0.45));
        cairo_fill(cr);
        // The gold band is 3 units wider than the cane, so it sticks out 1.5 on either side and
        // reads as a joint.
        paint::RoundedRect(cr, -w / 2 - 1.5, -2.2, w + 3, 4.4, 2.2);
        Color(cr, ink.gold);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Shaded cane: rounded body, darker edges, two joints, a light stripe.
    paint::RoundedRect(cr, -w / 2, -h / 2, w, h, w * 0.42);
    paint::Linear(cr, -w / 2, 0, w / 2, 0,
                  {{0, c.Lighter(-0.35)}, {0.35, c.Lighter(0.2)}, {0.7, c}, {1, c.Lighter(-0.4)}});
    cairo_fill(cr);
    // The joints divide the cane into thirds: for a length of 46 they lie 7.7 above and below the
    // centre.
    for (double t : {-h / 6, h / 6}) {
        paint::RoundedRect(cr, -w / 2 - 1, t - 1.8, w + 2, 3.6, 1.8);
        Color(cr, c.Lighter(-0.45));
        cairo_fill(cr);
        cairo_rectangle(cr, -w / 2 + 1, t - 0.5, w - 2, 1);
        Color(cr, c.Lighter(0.5));
        cairo_fill(cr);
    }
    // The end caps are 3 high and centred 1.5 inside each end, so they finish flush and the cane
    // keeps its given length.
    for (double t : {-h / 2 + 1.5, h / 2 - 1.5}) {
        paint::RoundedRect(cr, -w / 2 - 0.5, t - 1.5, w + 1, 3, 1.5);
        Color(cr, c.Lighter(-0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Painted from back to front: branch, tail, body, wing, neck, head, then legs. The body hides the
// point where the feathers meet, and the head hides the upper end of the neck stroke, so moving a
// block changes what covers what.
void Bird(cairo_t* cr, const TileInk& ink) {
    // A peacock on a branch, facing left.
    const Rgb G = ink.green, B = ink.blue, R = ink.red;
    // Branch.
    cairo_move_to(cr, 8, 112);
    cairo_curve_to(cr, 30, 104, 62, 108, 90, 100);
    cairo_set_line_width(cr, 4.5);
    Color(cr, Hex(0x7A4E2A));
    cairo_stroke(cr);
    for (double x : {22.0, 74.0}) {
        paint::Ellipse(cr, x, 102, 7, 3.2);
        Color(cr, G.Lighter(0.1));
        cairo_fill(cr);
    }
    // Tail fan.
    for (int i = 0; i < 5; ++i) {
        // The angles are -62, -40, -18, 4 and 26 degrees; with y pointing down, the negative ones
        // rise, so the tail opens to the right and upwards. The tip at 4 degrees lands at x 88.9,
        // so a longer feather would soon leave the 96 wide face.
        const double a = (-62 + i * 22) * M_PI / 180;
        const double ex = 58 + std::cos(a) * 31, ey = 76 + std::sin(a) * 34;
        cairo_move_to(cr, 58, 78);
        cairo_curve_to(cr, 58 + std::cos(a - 0.25) * 20, 78 + std::sin(a - 0.25) * 20, ex - 6, ey,
                       ex, ey);
        cairo_set_line_width(cr, 2.2);
        Color(cr, G.Lighter(-0.2));
        cairo_stroke(cr);
        paint::Ellipse(cr, ex, ey, 7, 8.5);
        Color(cr, G);
        cairo_fill(cr);
        paint::Ellipse(cr, ex, ey, 4.2, 5.2);
        Color(cr, ink.gold);
        cairo_fill(cr);
        Circle(cr, ex, ey, 2.6);
        Color(cr, B);
        cairo_fill(cr);
    }
    // Body.
    cairo_move_to(cr, 30, 56);
    cairo_curve_to(cr, 26, 80, 44, 98, 62, 92);
    cairo_curve_to(cr, 76, 86, 70, 66, 52, 60);
    cairo_curve_to(cr, 44, 57, 38, 50, 30, 56);
    cairo_close_path(cr);
    paint::Linear(cr, 30, 56, 66, 94, {{0, B.Lighter(0.25)}, {1, B.Lighter(-0.3)}});
    cairo_fill(cr);
    // Wing.
    cairo_move_to(cr, 42, 70);
    cairo_curve_to(cr, 50, 62, 68, 68, 70, 82);
    cairo_curve_to(cr, 60, 88, 48, 86, 42, 70);
    cairo_close_path(cr);
    paint::Linear(cr, 42, 66, 70, 86, {{0, G.Lighter(0.2)}, {1, G.Lighter(-0.3)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    Color(cr, R);
    cairo_stroke(cr);
    // Neck and head.
    cairo_move_to(cr, 30, 60);
    cairo_curve_to(cr, 24, 48, 26, 38, 30, 32);
    cairo_set_line_width(cr, 9);
    Color(cr, B);
    cairo_stroke(cr);
    Circle(cr, 30, 30, 8.5);
    paint::Radial(cr, 28, 28, 0, 9, {{0, B.Lighter(0.3)}, {1, B}});
    cairo_fill(cr);
    // Crest.
    for (int i = -1; i <= 1; ++i) {
        // The middle plume ends at (31, 13) and the outer two at (26, 11.5) and (36, 11.5).
        const double ex = 31 + i * 5, ey = 13 - std::abs(i) * 1.5;
        cairo_move_to(cr, 30, 23);
        cairo_line_to(cr, ex, ey);
        cairo_set_line_width(cr, 1.4);
        Color(cr, ink.ink);
        cairo_stroke(cr);
        Circle(cr, ex, ey, 2.3);
        Color(cr, R);
        cairo_fill(cr);
    }
    // Beak and eye.
    cairo_move_to(cr, 22, 28);
    cairo_line_to(cr, 12, 32);
    cairo_line_to(cr, 22, 34);
    cairo_close_path(cr);
    Color(cr, Hex(0xE89A2C));
    cairo_fill(cr);
    Circle(cr, 28, 28, 2.6);
    Color(cr, ink.white);
    cairo_fill(cr);
    // The pupil sits half a unit left of the eye's centre, so the bird looks the way its beak
    // points.
    Circle(cr, 27.5, 28, 1.3);
    Color(cr, ink.ink);
    cairo_fill(cr);
    // Legs.
    for (double x : {44.0, 54.0}) {
        cairo_move_to(cr, x, 92);
        // The feet end at y 106, where the branch curve passes through (46.75, 106) at its
        // midpoint. Changing the branch means moving the legs too.
        cairo_line_to(cr, x - 1, 106);
        cairo_set_line_width(cr, 2.2);
        Color(cr, Hex(0xE89A2C));
        cairo_stroke(cr);
    }
}

void OrnateStick(cairo_t* cr, const TileInk& ink) {
    // Lacquer bamboo one: one tall cane crowned by a jewel, with leaves.
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 2; ++k) {
            const double y = 44 + k * 38;
            cairo_save(cr);
            cairo_translate(cr, CX + side * 6, y);
            cairo_rotate(cr, side * (0.9 + k * 0.2));
            paint::Ellipse(cr, 0, -15, 5.5, 16);
            Color(cr, ink.green.Lighter(-0.15 * k));
            cairo_fill(cr);
            cairo_move_to(cr, 0, -2);
            cairo_line_to(cr, 0, -28);
            cairo_set_line_width(cr, 1);
            Color(cr, ink.green.Lighter(-0.5));
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    // The cane spans y 30 to 114. The two gold bars, at 24 to 29 and 115 to 120, therefore sit one
    // unit off its ends and have to move if its length changes.
    Stick(cr, ink, CX, 72, 84, 0, ink.green, 15);
    paint::RoundedRect(cr, CX - 10, 24, 20, 5, 2.5);
    Color(cr, ink.gold);
    cairo_fill(cr);
    paint::RoundedRect(cr, CX - 10, 115, 20, 5, 2.5);
    // Uses the gold still set from the upper bar, since filling clears the path but not the
    // source.
    cairo_fill(cr);
    paint::Star(cr, CX, 16, 11, 5, 4);
    Color(cr, ink.gold);
    cairo_fill(cr);
    Circle(cr, CX, 16, 4);
    Color(cr, ink.red);
    cairo_fill(cr);
}

// Works like Coins: a table of sticks with centre, length, angle in degrees and colour, drawn at
// the end. Number 1 has a different picture for each theme and returns early; an unknown number
// draws nothing.
void Bamboo(cairo_t* cr, const TileInk& ink, int n) {
    const Rgb B = ink.blue, G = ink.green, R = ink.red;
    struct S {
        double x, y, len, angle;
        Rgb c;
    };
    std::vector<S> sticks;
    switch (n) {
        case 1:
            if (ink.flat) {
                OrnateStick(cr, ink);
            } else {
                Bird(cr, ink);
            }
            return;
        case 2:
            sticks = {{CX, 36, 46, 0, B}, {CX, 94, 46, 0, G}};
            break;
        case 3:
            sticks = {{CX, 36, 46, 0, B}, {28, 94, 46, 0, G}, {68, 94, 46, 0, G}};
            break;
        case 4:
            sticks = {
                {30, 36, 46, 0, B}, {66, 36, 46, 0, G}, {30, 94, 46, 0, G}, {66, 94, 46, 0, B}};
            break;
        case 5:
            sticks = {{22, 36, 46, 0, G},
                      {74, 36, 46, 0, B},
                      {CX, 64, 46, 0, R},
                      {22, 94, 46, 0, B},
                      {74, 94, 46, 0, G}};
            break;
        case 6:
            for (int i = 0; i < 3; ++i) {
                // Columns at 22, 48 and 74 are 26 apart, so canes of width 14.5 leave 11.5 between
                // them.
                sticks.push_back({22.0 + 26 * i, 36, 46, 0, G});
                sticks.push_back({22.0 + 26 * i, 94, 46, 0, B});
            }
            break;
        case 7:
            // Three rows need shorter canes: the red one covers y 5 to 35, the green row 45 to 79
            // and the blue row 87 to 121. At the usual length of 46 the rows would overlap.
            sticks.push_back({CX, 20, 30, 0, R});
            for (int i = 0; i < 3; ++i) {
                sticks.push_back({22.0 + 26 * i, 62, 34, 0, G});
                sticks.push_back({22.0 + 26 * i, 104, 34, 0, B});
            }
            break;
        case 8:
            // An M over a W.
            sticks = {{14, 36, 46, 0, G},  {35, 36, 48, 22, B}, {61, 36, 48, -22, B},
                      {82, 36, 46, 0, G},  {14, 94, 46, 0, G},  {35, 94, 48, -22, B},
                      {61, 94, 48, 22, B}, {82, 94, 46, 0, G}};
            break;
        case 9:
            for (int row = 0; row < 3; ++row) {
                // Rows 40 apart with canes 34 long leave a gap of 6, and the last row ends at y
                // 121.
                sticks.push_back({20, 24.0 + 40 * row, 34, 0, G});
                sticks.push_back({CX, 24.0 + 40 * row, 34, 0, R});
                sticks.push_back({76, 24.0 + 40 * row, 34, 0, B});
            }
            break;
        default:
            return;
    }
    for (const S& s : sticks)
        Stick(cr, ink, s.x, s.y, s.len, s.angle, s.c);
}

// ---------------------------------------------------------------- glyph faces

void FillGlyph(cairo_t* cr, GlyphFonts& fonts, const TileInk& ink, std::string_view text, double cx,
               double cy, double size, double maxW, double maxH, const Rgb& c, double outline = 0) {
    // Adds the text outline to the current path without painting it, so the path must be empty
    // before this call or its leftovers would be filled too.
    fonts.AppendCentered(cr, FontRole::Cjk, text, cx, cy, size, maxW, maxH);
    if (ink.flat) {
        Color(cr, c);
    } else {
        paint::Linear(cr, 0, cy - size / 2, 0, cy + size / 2,
                      {{0, c.Lighter(0.15)}, {1, c.Lighter(-0.25)}});
    }
    // The outline makes the glyph bolder by half its width on each side. It is stroked in the
    // plain colour even where the fill is a gradient, and fill_preserve keeps the path alive for
    // it.
    if (outline > 0) {
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, outline);
        Color(cr, c);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// Places the digit around (10, 11) in the top-left corner. It expects the unscaled face
// coordinates, which is why PaintTileFace restores the matrix before calling it for coins and
// bamboo.
void CornerIndex(cairo_t* cr, GlyphFonts& fonts, const TileInk& ink, int n) {
    const std::string digit = std::to_string(n);
    fonts.AppendCentered(cr, FontRole::SansBold, digit, 10, 11, 15);
    Color(cr, ink.indexInk);
    cairo_fill(cr);
}

constexpr const char* kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

void Characters(cairo_t* cr, GlyphFonts& fonts, const TileInk& ink, int n) {
    // Has to come before the lookup below, which uses n - 1 as its index.
    if (n < 1 || n > 9) return;
    const Rgb numeral = ink.flat ? ink.gold : ink.ink;
    // 一 is a thin dash and 二 two: they get a heavier stroke so they read as clearly as the rest.
    const double extra = (n == 1 || n == 2 || n == 3) ? 2.6 : 1.0;
    FillGlyph(cr, fonts, ink, kNumerals[n - 1], CX, 36, 46, 60, n == 1 ? 12 : 46, numeral, extra);
    FillGlyph(cr, fonts, ink, "萬", CX, 92, 56, 66, 56, ink.red, 0.8);
    // Only the classic theme gets its number here. For the lacquer theme PaintTileFace adds it
    // through CornerIndex, so drawing it here as well would double it.
    if (!ink.flat) {
        // A small Arabic number for players who do not read the numerals.
        fonts.AppendCentered(cr, FontRole::SerifBold, std::to_string(n), 9, 11, 13);
        Color(cr, ink.indexInk);
        cairo_fill(cr);
    }
}

void Winds(cairo_t* cr, GlyphFonts& fonts, const TileInk& ink, int n) {
    static constexpr const char* kGlyph[] = {"東", "南", "西", "北"};
    static constexpr const char* kLetter[] = {"E", "S", "W", "N"};
    // Both tables hold four entries in the same order, east, south, west, north, and are read with
    // n - 1.
    if (n < 1 || n > 4) return;
    FillGlyph(cr, fonts, ink, kGlyph[n - 1], CX, 68, 72, 80, 84, ink.flat ? ink.white : ink.ink,
              1.2);
    fonts.AppendCentered(cr, FontRole::SansBold, kLetter[n - 1], 12, 13, 16);
    Color(cr, ink.flat ? ink.gold : ink.red);
    cairo_fill(cr);
}

void WhiteDragon(cairo_t* cr, const TileInk& ink) {
    const Rgb c = ink.flat ? ink.gold : ink.blue;
    paint::RoundedRect(cr, 12, 14, W - 24, H - 28, 6);
    cairo_set_line_width(cr, 6);
    Color(cr, c);
    cairo_stroke(cr);
    paint::RoundedRect(cr, 22, 24, W - 44, H - 48, 3);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Corner studs make the frame read as a deliberate picture, not an empty tile.
    for (double x : {12.0, W - 12}) {
        for (double y : {14.0, H - 14}) {
            // The studs are centred on the corner points of the outer frame. Their radius of 4.5
            // exceeds the line's half width of 3, so they stand out from it.
            Circle(cr, x, y, 4.5);
            Color(cr, ink.red);
            cairo_fill(cr);
        }
    }
}

void Dragons(cairo_t* cr, GlyphFonts& fonts, const TileInk& ink, int n) {
    switch (n) {
        case 1:
            FillGlyph(cr, fonts, ink, "中", CX, 64, 82, 84, 100, ink.red, 2.0);
            break;
        case 2:
            FillGlyph(cr, fonts, ink, "發", CX, 64, 80, 84, 96, ink.green, 1.2);
            break;
        case 3:
            WhiteDragon(cr, ink);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- flowers and seasons

void Petal(cairo_t* cr, double cx, double cy, double angle, double len, double width) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, width, -len * 0.3, width * 0.8, -len * 0.9, 0, -len);
    cairo_curve_to(cr, -width * 0.8, -len * 0.9, -width, -len * 0.3, 0, 0);
    cairo_close_path(cr);
    // Restoring undoes the move and rotation but keeps the outline, because the path isn't part of
    // cairo's saved state. Callers rely on this to collect several petals and fill them together.
    cairo_restore(cr);
}

void Leaf(cairo_t* cr, double x, double y, double angle, double len, const Rgb& c) {
    // The path must be empty here, since the fill below paints whatever has been collected along
    // with the leaf.
    Petal(cr, x, y, angle, len, len * 0.32);
    Color(cr, c);
    cairo_fill(cr);
}

// Motifs are drawn around (cx, cy) within a radius of about 26.
void Plum(cairo_t* cr, double cx, double cy, const Rgb& c) {
    cairo_move_to(cr, cx - 26, cy + 22);
    cairo_curve_to(cr, cx - 10, cy + 10, cx + 4, cy + 12, cx + 24, cy - 18);
    cairo_set_line_width(cr, 3.5);
    Color(cr, Hex(0x6B3E22));
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        // The offset of a quarter turn puts the first petal at the top. Neighbouring centres are
        // 11.8 apart and the petals 17 across, so they overlap into one blossom.
        const double a = i * 2 * M_PI / 5 - M_PI / 2;
        Circle(cr, cx + std::cos(a) * 10, cy + std::sin(a) * 10, 8.5);
    }
    Color(cr, c);
    cairo_fill(cr);
    Circle(cr, cx, cy, 5);
    Color(cr, Hex(0xF7D348));
    cairo_fill(cr);
    Circle(cr, cx + 20, cy - 16, 4.5);
    Color(cr, c.Lighter(0.2));
    cairo_fill(cr);
}

void Orchid(cairo_t* cr, double cx, double cy, const Rgb& c, const Rgb& leaf) {
    // The leaves are painted first so that the blossom lies over them.
    Leaf(cr, cx - 4, cy + 26, -0.9, 34, leaf);
    Leaf(cr, cx + 4, cy + 26, 0.7, 30, leaf);
    for (int i = 0; i < 5; ++i) {
        // The angles run from -1.2 to 1.2 radians in steps of 0.6. The middle one, i = 2, is
        // upright and longer, 24 against 20; the lip added afterwards points straight down.
        const double a = -1.2 + i * 0.6;
        Petal(cr, cx, cy + 2, a, i == 2 ? 24 : 20, 7);
    }
    Color(cr, c);
    cairo_fill(cr);
    Petal(cr, cx, cy + 2, M_PI, 10, 6);
    Color(cr, c.Lighter(0.45));
    cairo_fill(cr);
    Circle(cr, cx, cy + 2, 3);
    Color(cr, Hex(0xF7D348));
    cairo_fill(cr);
}

void Chrysanthemum(cairo_t* cr, double cx, double cy, const Rgb& c) {
    // The outer ring of 18 long petals is filled before the inner ring of 12 short ones, which
    // lies on top of it. The turn of 0.13 radians keeps the inner petals from lining up exactly
    // with the outer ones.
    for (int ring = 0; ring < 2; ++ring) {
        const int count = ring == 0 ? 18 : 12;
        for (int i = 0; i < count; ++i) {
            const double a = i * 2 * M_PI / count + ring * 0.13;
            Petal(cr, cx, cy, a, ring == 0 ? 24 : 15, 4);
        }
        Color(cr, ring == 0 ? c : c.Lighter(0.3));
        cairo_fill(cr);
    }
    Circle(cr, cx, cy, 6);
    Color(cr, c.Lighter(-0.35));
    cairo_fill(cr);
}

void BambooSprig(cairo_t* cr, double cx, double cy, const Rgb& c) {
    for (int i = 0; i < 2; ++i) {
        const double x = cx - 8 + i * 14;
        // The second cane starts 6 units lower and is 6 units shorter, so both end at the same
        // foot, cy + 26.
        paint::RoundedRect(cr, x - 3.5, cy - 26 + i * 6, 7, 52 - i * 6, 3);
        Color(cr, c.Lighter(-0.1 * i));
        cairo_fill(cr);
        for (double y : {cy - 8.0 + i * 4, cy + 12.0}) {
            cairo_rectangle(cr, x - 4.5, y, 9, 2);
            Color(cr, c.Lighter(-0.45));
            cairo_fill(cr);
        }
    }
    Leaf(cr, cx + 2, cy - 6, 1.1, 24, c.Lighter(0.15));
    Leaf(cr, cx - 4, cy + 4, -1.2, 22, c.Lighter(0.05));
    Leaf(cr, cx + 8, cy - 18, 0.6, 18, c.Lighter(0.25));
}

// The stem ends at cy - 16 and the bud, centred at cy - 20 and painted last, covers its tip. The
// leaves get smaller and lighter towards the top.
void Sprout(cairo_t* cr, double cx, double cy, const Rgb& c, const Rgb& bud) {
    cairo_move_to(cr, cx, cy + 26);
    cairo_curve_to(cr, cx - 2, cy + 10, cx + 4, cy - 4, cx, cy - 16);
    cairo_set_line_width(cr, 3.2);
    Color(cr, c.Lighter(-0.3));
    cairo_stroke(cr);
    Leaf(cr, cx, cy + 10, -1.0, 24, c);
    Leaf(cr, cx + 1, cy + 2, 1.05, 22, c.Lighter(0.15));
    Leaf(cr, cx, cy - 6, -0.5, 16, c.Lighter(0.3));
    paint::Ellipse(cr, cx, cy - 20, 6, 8);
    Color(cr, bud);
    cairo_fill(cr);
}

void Sun(cairo_t* cr, double cx, double cy, const Rgb& c) {
    for (int i = 0; i < 12; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 6);
        // The rays begin 16 units from the centre while the disc has radius 14, which leaves a
        // thin gap between them. Twelve turns of 30 degrees close the circle.
        cairo_move_to(cr, -3.5, -16);
        cairo_line_to(cr, 0, -27);
        cairo_line_to(cr, 3.5, -16);
        cairo_close_path(cr);
        Color(cr, c.Lighter(0.15));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Circle(cr, cx, cy, 14);
    paint::Radial(cr, cx - 4, cy - 4, 0, 15, {{0, Hex(0xFFE07A)}, {1, c}});
    cairo_fill(cr);
}

void MapleLeaf(cairo_t* cr, double cx, double cy, const Rgb& c) {
    // The outline goes once round clockwise from the tip, and its left half mirrors the right. A
    // change to one point needs the same change, with x negated, to its partner.
    static const double pts[][2] = {
        {0, -26}, {5, -14}, {12, -17}, {10, -6},   {22, -10}, {18, -1},   {25, 2},
        {12, 8},  {14, 15}, {3, 11},   {2, 24},    {-2, 24},  {-3, 11},   {-14, 15},
        {-12, 8}, {-25, 2}, {-18, -1}, {-22, -10}, {-10, -6}, {-12, -17}, {-5, -14}};
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < std::size(pts); ++i) {
        // The first point needs no cairo_move_to: after cairo_new_sub_path there is no current
        // point, so the first line_to just sets it. The -2 lifts the leaf to leave room for the
        // stem, which runs down to cy + 26.
        cairo_line_to(cr, cx + pts[i][0], cy + pts[i][1] - 2);
    }
    cairo_close_path(cr);
    paint::Linear(cr, cx, cy - 26, cx, cy + 20, {{0, c.Lighter(0.2)}, {1, c.Lighter(-0.2)}});
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy + 26);
    cairo_line_to(cr, cx, cy - 16);
    cairo_set_line_width(cr, 1.6);
    Color(cr, c.Lighter(-0.45));
    cairo_stroke(cr);
}

void Snowflake(cairo_t* cr, double cx, double cy, const Rgb& c) {
    cairo_set_line_width(cr, 3.2);
    Color(cr, c);
    // One arm with two pairs of side branches is drawn pointing up and repeated every 60 degrees.
    // Colour and line width are set before the loop and survive each restore because they were
    // current at the save.
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 3);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -25);
        cairo_move_to(cr, 0, -14);
        cairo_line_to(cr, -7, -21);
        cairo_move_to(cr, 0, -14);
        cairo_line_to(cr, 7, -21);
        cairo_move_to(cr, 0, -6);
        cairo_line_to(cr, -5, -11);
        cairo_move_to(cr, 0, -6);
        cairo_line_to(cr, 5, -11);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    Circle(cr, cx, cy, 4);
    cairo_fill(cr);
}

struct BonusFace {
    const char* glyph;
    Rgb motif;  // the motif's main colour
    Rgb glyphInk;
};

// Paints the backdrop of a bonus tile, so it has to run before the motif, the glyph and the seal,
// which lie on top of it.
void BonusFrame(cairo_t* cr, const TileInk& ink, bool season) {
    const Rgb wash = season ? ink.seasonWash : ink.flowerWash;
    if (season) {
        // Seasons: a square double frame in the blue family.
        cairo_rectangle(cr, 4, 4, W - 8, H - 8);
        paint::Linear(cr, 0, 0, 0, H, {{0, wash.WithAlpha(0.40)}, {1, wash.WithAlpha(0.12)}});
        cairo_fill(cr);
        // The rectangle is added again because the fill above used up the path.
        cairo_rectangle(cr, 4, 4, W - 8, H - 8);
        cairo_set_line_width(cr, 2.6);
        Color(cr, ink.seasonSeal);
        cairo_stroke(cr);
        cairo_rectangle(cr, 8, 8, W - 16, H - 16);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    } else {
        // Flowers: a rounded frame in the rose family.
        paint::RoundedRect(cr, 4, 4, W - 8, H - 8, 16);
        paint::Radial(cr, CX, 44, 4, 80, {{0, wash.WithAlpha(0.45)}, {1, wash.WithAlpha(0.10)}});
        cairo_fill(cr);
        paint::RoundedRect(cr, 4, 4, W - 8, H - 8, 16);
        cairo_set_line_width(cr, 2.6);
        Color(cr, ink.flowerSeal);
        cairo_stroke(cr);
    }
}

void BonusSeal(cairo_t* cr, GlyphFonts& fonts, const TileInk& ink, bool season, int n) {
    const std::string digit = std::to_string(n);
    if (season) {
        // Square seal, top right.
        paint::RoundedRect(cr, W - 30, 5, 25, 25, 3);
        Color(cr, ink.seasonSeal);
        cairo_fill(cr);
        // The digit is centred on the seal: the square starts at W - 30 and is 25 wide, so its
        // middle is W - 17.5 = 78.5, and 5 + 12.5 = 17.5 down. Moving the seal means moving this
        // point.
        fonts.AppendCentered(cr, FontRole::SansBold, digit, W - 17.5, 17.5, 18);
    } else {
        // Round seal, top left.
        Circle(cr, 17.5, 17.5, 13);
        Color(cr, ink.flowerSeal);
        cairo_fill(cr);
        fonts.AppendCentered(cr, FontRole::SansBold, digit, 17.5, 17.5, 18);
    }
    Color(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
}

void Flowers(cairo_t* cr, GlyphFonts& fonts, const TileInk& ink, int n) {
    // Returns before the frame is painted, so a wrong number leaves the face empty instead of
    // showing a bare frame, and the lookups by n - 1 stay in range.
    if (n < 1 || n > 4) return;
    const bool flat = ink.flat;
    static constexpr const char* kGlyph[] = {"梅", "蘭", "菊", "竹"};
    const Rgb plum = flat ? Hex(0xFF7FA8) : Hex(0xE0507A);
    const Rgb orchid = flat ? Hex(0xC58CFF) : Hex(0x8E44AD);
    const Rgb mum = flat ? Hex(0xFFB347) : Hex(0xE08A12);
    const Rgb cane = flat ? Hex(0x6BE38F) : Hex(0x3E8E3E);
    // Must keep the same order as kGlyph and the cases below, since all three are chosen by the
    // same number.
    const Rgb colours[] = {plum, orchid, mum, cane};
    BonusFrame(cr, ink, false);
    // The motif sits 6 units right of the middle, away from the round seal in the top-left corner.
    // Its height of 44 matches the centre of the wash in BonusFrame.
    const double mx = CX + 6, my = 44;
    switch (n) {
        case 1:
            Plum(cr, mx, my, plum);
            break;
        case 2:
            Orchid(cr, mx, my, orchid, cane);
            break;
        case 3:
            Chrysanthemum(cr, mx, my, mum);
            break;
        case 4:
            BambooSprig(cr, mx, my, cane);
            break;
    }
    // The classic theme darkens the motif's colour by 0.3 for the glyph on its light face; the
    // lacquer theme uses the bright colour unchanged.
    const Rgb glyph = flat ? colours[n - 1] : colours[n - 1].Lighter(-0.3);
    FillGlyph(cr, fonts, ink, kGlyph[n - 1], CX, 100, 38, 60, 38, glyph, 0.6);
    BonusSeal(cr, fonts, ink, false, n);
}

void Seasons(cairo_t* cr, GlyphFonts& fonts, const TileInk& ink, int n) {
    if (n < 1 || n > 4) return;
    const bool flat = ink.flat;
    static constexpr const char* kGlyph[] = {"春", "夏", "秋", "冬"};
    const Rgb spring = flat ? Hex(0x7CE07C) : Hex(0x3C9A3C);
    const Rgb summer = flat ? Hex(0xFF8A3D) : Hex(0xE8601C);
    const Rgb autumn = flat ? Hex(0xE0A05A) : Hex(0xA8521E);
    const Rgb winter = flat ? Hex(0x9FDcFF) : Hex(0x2F7FC8);
    const Rgb colours[] = {spring, summer, autumn, winter};
    BonusFrame(cr, ink, true);
    // Shifted to the left here, the opposite of Flowers, because the season seal is in the
    // top-right corner.
    const double mx = CX - 6, my = 46;
    switch (n) {
        case 1:
            Sprout(cr, mx, my, spring, Hex(0xF08AB0));
            break;
        case 2:
            Sun(cr, mx, my, summer);
            break;
        case 3:
            MapleLeaf(cr, mx, my, autumn);
            break;
        case 4:
            Snowflake(cr, mx, my, winter);
            break;
    }
    const Rgb glyph = flat ? colours[n - 1] : colours[n - 1].Lighter(-0.25);
    FillGlyph(cr, fonts, ink, kGlyph[n - 1], CX, 100, 38, 60, 38, glyph, 0.6);
    // Comes last so that the seal and its digit lie over the frame and over any part of the motif
    // that reaches them.
    BonusSeal(cr, fonts, ink, true, n);
}

// The lacquer theme's corner number needs the top-left corner: its pip and stick layouts are
// drawn a little smaller, towards the lower right.
void MakeRoomForIndex(cairo_t* cr) {
    // Cairo applies these to a point in reverse order, so the layout shrinks around the fixed
    // point (55.7, 71.7). The top-left pip of coin 9 moves from (18, 26) to about (23.3, 31.5),
    // clear of the digit at (10, 11).
    cairo_translate(cr, W * 0.58, H * 0.56);
    cairo_scale(cr, 0.86, 0.88);
    cairo_translate(cr, -W * 0.58, -H * 0.56);
}

}  // namespace

// Saves the context, paints one motif and restores it, so a scaled layout doesn't leak into the
// caller's next drawing. An unknown suit letter paints nothing.
void PaintTileFace(cairo_t* cr, GlyphFonts& fonts, TileTheme theme, char suit, int number) {
    const TileInk& ink = InkOf(theme);
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char can hold.
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(suit)));
    cairo_save(cr);
    cairo_matrix_t base;
    // Remembered so that the shrunk layout can be undone before the corner number is drawn;
    // otherwise the digit would be scaled and moved along with the pips.
    cairo_get_matrix(cr, &base);
    switch (up) {
        case 'C':
            // Number 1 is a single large picture with no corner number, so it keeps its full size.
            if (ink.flat && number != 1) MakeRoomForIndex(cr);
            Coins(cr, ink, number);
            cairo_set_matrix(cr, &base);
            if (ink.flat && number >= 1 && number <= 9 && number != 1)
                CornerIndex(cr, fonts, ink, number);
            break;
        case 'B':
            if (ink.flat && number != 1) MakeRoomForIndex(cr);
            Bamboo(cr, ink, number);
            cairo_set_matrix(cr, &base);
            if (ink.flat && number >= 2 && number <= 9) CornerIndex(cr, fonts, ink, number);
            break;
        case 'H':
            Characters(cr, fonts, ink, number);
            if (ink.flat) CornerIndex(cr, fonts, ink, number);
            break;
        case 'W':
            Winds(cr, fonts, ink, number);
            break;
        case 'D':
            Dragons(cr, fonts, ink, number);
            break;
        case 'F':
            Flowers(cr, fonts, ink, number);
            break;
        case 'S':
            Seasons(cr, fonts, ink, number);
            break;
        default:
            break;
    }
    cairo_restore(cr);
}

// Paints a target from the centre outwards on the same face area as the suits, without any text,
// which is why it needs no fonts.
void PaintFindFace(cairo_t* cr, TileTheme theme) {
    const TileInk& ink = InkOf(theme);
    const double cy = H / 2;
    const Rgb ringA = ink.red;
    const Rgb ringB = ink.flat ? ink.faceBottom.Lighter(0.15) : ink.white;
    for (int i = 0; i < 4; ++i) {
        // The radii are 38, 28.5, 19 and 9.5. Each disc covers the middle of the one before, so
        // the colours alternate in bands 9.5 wide.
        Circle(cr, CX, cy, 38 - i * 9.5);
        Color(cr, i % 2 == 0 ? ringA : ringB);
        cairo_fill(cr);
    }
    Circle(cr, CX, cy, 6);
    Color(cr, ink.flat ? ink.gold : ink.ink);
    cairo_fill(cr);
    // Crosshair with gaps around the bullseye.
    cairo_set_line_width(cr, 3);
    Color(cr, ink.flat ? ink.gold : ink.ink);
    // The list's type is deduced from the first entry, so that one has to keep its std::array
    // name. The horizontal arms end 46 from the centre, at x 2 and 94; the 52 used vertically
    // would run off the 96 wide face.
    for (const auto& [x0, y0, x1, y1] : {std::array<double, 4>{CX, cy - 52, CX, cy - 14},
                                         {CX, cy + 14, CX, cy + 52},
                                         {CX - 46, cy, CX - 14, cy},
                                         {CX + 14, cy, CX + 46, cy}}) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    }
    cairo_stroke(cr);
}

}  // namespace art
