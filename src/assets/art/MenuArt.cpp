/*
 * Paints the home screen, the level map, the level buttons and the level prompt with cairo, and
 * appends them as the groups menu.home, menu.map, menu.level and menu.prompt. The scenery is built
 * from shared parts: Ridge gives the hill line that RidgeShape turns into a path, and FarLayer and
 * MidLayer use it both for the map's parallax layers and for the home background. PageDecor and
 * MidLayer leave part of their canvas unpainted, so whatever lies behind shows through. Random
 * placement comes from generators with fixed seeds, and changing the number or order of draws
 * rearranges the scenery that follows.
 */
#include <cairo.h>

#include <cmath>
#include <initializer_list>

#include "assets/art/ArtCatalog.h"
#include "assets/art/FocusRingArt.h"
#include "assets/art/GlyphFonts.h"
#include "assets/art/TileArt.h"
#include "assets/art/UiPaint.h"

// The menu scene: the home screen with its theme previews, the level map (three pages on the
// camera's plane and two parallax layers behind), the level buttons and their lock, the level
// prompt with its shop.

namespace art {

namespace {

using namespace ui;
using paint::Circle;
using paint::Color;

constexpr double kPageWidth = 1920;  // one map page: 19.2 world units
constexpr double kPageHeight = 1000;

// A ridge line that repeats every `period` units, so a layer tiles without a seam.
double Ridge(double x, double period, double base, double amp, int seed) {
    // Four sine waves are added with heights amp, amp/2, amp/3 and amp/4, so the line stays within
    // about 2.08 * amp of base. With base 740 and amp 50 that is roughly 636 to 844.
    double y = base;
    for (int k = 1; k <= 4; ++k) {
        // The seed only shifts the waves sideways, so layers with different seeds get different
        // hills of the same character.
        const double phase = seed * 1.7 + k * 2.3;
        // The waves make 1, 6, 12 and 20 cycles per period. These must stay whole numbers, or the
        // heights at x = 0 and x = period would differ and the layer would show a seam.
        y += amp / k * std::sin(2 * M_PI * k * (x / period) * (k == 1 ? 1 : k + 1) + phase);
    }
    return y;
}

// Builds a closed path from the ridge down to the bottom edge and leaves colour and fill to the
// caller. The width doubles as the ridge's period, which is what makes the left and right edges
// match.
void RidgeShape(cairo_t* cr, double w, double h, double base, double amp, int seed) {
    cairo_move_to(cr, 0, h);
    // Samples every 8 units. Both widths in use, 1800 and 1920, are multiples of 8, so the last
    // sample falls on the right edge; the extra 0.1 guards that sample against rounding.
    for (double x = 0; x <= w + 0.1; x += 8)
        cairo_line_to(cr, x, Ridge(x, w, base, amp, seed));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
}

// Paints sky, clouds and two ridges from far to near. The sky covers the whole canvas, so this has
// to be the first thing drawn wherever layers are stacked.
void FarLayer(cairo_t* cr, double w, double h) {
    paint::Linear(cr, 0, 0, 0, h, {{0, Hex(0x7EC3E6)}, {0.55, Hex(0xCFE9E4)}, {1, Hex(0xF4E9C8)}});
    cairo_paint(cr);
    // Clouds.
    paint::Noise n(5);
    for (int i = 0; i < 9; ++i) {
        // Each cloud gets its own ninth of the width and moves at most 40 units from its middle.
        // At width 1920 the first lies between x 67 and 147.
        const double x = (i + 0.5) * w / 9 + n.Range(-40, 40), y = n.Range(80, 260);
        // Each cloud is drawn a period to either side as well, so one crossing an edge
        // continues on the other.
        for (double shift : {-w, 0.0, w}) {
            // Four overlapping puffs reach 97 units to either side of the centre. A first cloud at
            // x = 67 therefore extends to -30, and the copy shifted by w draws the missing part at
            // the right edge.
            for (int k = 0; k < 4; ++k) {
                paint::Ellipse(cr, x + shift + (k - 1.5) * 34, y + (k % 2) * 8, 46, 22);
            }
        }
        // All puffs of a cloud are filled as one path. Filling them one by one would make the
        // overlaps whiter, because the colour is partly transparent.
        Color(cr, Hex(0xFFFFFF, 0.7));
        cairo_fill(cr);
    }
    RidgeShape(cr, w, h, 560, 90, 1);
    Color(cr, Hex(0x9DB9C6));
    cairo_fill(cr);
    // The nearer ridge lies 80 units lower and covers the foot of the far one.
    RidgeShape(cr, w, h, 640, 70, 2);
    Color(cr, Hex(0x7FA4A6));
    cairo_fill(cr);
}

// Unlike FarLayer this paints no background, so the area above the hills is left as it was and a
// layer behind stays visible.
void MidLayer(cairo_t* cr, double w, double h) {
    RidgeShape(cr, w, h, 740, 50, 3);
    paint::Linear(cr, 0, 650, 0, h, {{0, Hex(0x4F9A6A)}, {1, Hex(0x2E6B48)}});
    cairo_fill(cr);
    // Round trees along the hills; placed by fractions of the width so the layer tiles.
    paint::Noise n(9);
    for (int i = 0; i < 16; ++i) {
        // The trees stand at the middle of sixteen equal strips. At width 1920 the first is at x =
        // 60 and a crown is at most 44 wide to each side, so none crosses an edge and no wrapped
        // copies are needed, unlike the clouds.
        const double x = (i + 0.5) * w / 16;
        // These arguments must match the RidgeShape call above, or the trees would float over the
        // hills or sink into them.
        const double y = Ridge(x, w, 740, 50, 3);
        const double r = n.Range(26, 44);
        // The trunk runs from 0.4 r above the ridge to 0.5 r below it. It is drawn before the
        // crown, which rests on the ridge and hides the trunk's upper part.
        cairo_rectangle(cr, x - 4, y - r * 0.4, 8, r * 0.9);
        Color(cr, Hex(0x4A3322));
        cairo_fill(cr);
        Circle(cr, x, y - r, r);
        Color(cr, i % 3 == 0 ? Hex(0x2F7A4A) : Hex(0x3C8C56));
        cairo_fill(cr);
    }
}

// Five petals of radius 0.5 r sit at 0.55 r from the centre, so neighbours overlap and the flower
// reaches 1.05 r. The yellow centre comes last, over the place where the petals meet.
void Blossom(cairo_t* cr, double x, double y, double r, const Rgb& c) {
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        Circle(cr, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55, r * 0.5);
    }
    Color(cr, c);
    cairo_fill(cr);
    Circle(cr, x, y, r * 0.25);
    Color(cr, Hex(0xF7D348));
    cairo_fill(cr);
}

// Strokes a curve from (x, y) to (x + dx, y + dy); a negative dy grows upwards. The control points
// scale with dx and dy, so changing the sign of dx gives the mirror image.
void Branch(cairo_t* cr, double x, double y, double dx, double dy, double width) {
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + dx * 0.3, y + dy * 0.1, x + dx * 0.6, y + dy * 0.7, x + dx, y + dy);
    cairo_set_line_width(cr, width);
    Color(cr, Hex(0x5A3A22));
    cairo_stroke(cr);
}

// The point (x, y) is the middle of the body and all parts scale with s. The cord ends at 0.6 s
// above it, behind the body's top at 0.7 s, and the glow is painted before the body so it only
// shows around it.
void Lantern(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x, y - s * 1.2);
    cairo_line_to(cr, x, y - s * 0.6);
    cairo_set_line_width(cr, 3);
    Color(cr, Hex(0x3A2A1A));
    cairo_stroke(cr);
    paint::Glow(cr, x, y, s * 1.6, Hex(0xFFD27A, 0.45));
    paint::Ellipse(cr, x, y, s * 0.55, s * 0.7);
    paint::Radial(cr, x - s * 0.15, y - s * 0.2, 0, s * 0.8,
                  {{0, Hex(0xFF8A5A)}, {1, Hex(0xB8231A)}});
    cairo_fill(cr);
    cairo_rectangle(cr, x - s * 0.3, y - s * 0.75, s * 0.6, s * 0.12);
    cairo_rectangle(cr, x - s * 0.3, y + s * 0.63, s * 0.6, s * 0.12);
    Color(cr, kGold);
    cairo_fill(cr);
}

// A rope of lanterns along the top of a page; the rope meets both edges at the same height, so
// neighbouring pages join.
void LanternGarland(cairo_t* cr, double w, std::initializer_list<double> xs, double size) {
    // The squared sine gives two sags per page: y is 40 at both edges and in the middle, and 90 at
    // one and three quarters of the width. The rope is also level at the edges, so it passes from
    // page to page without a kink.
    const auto ropeY = [w](double x) {
        return 40 + 50 * std::sin(M_PI * x / w * 2) * std::sin(M_PI * x / w * 2);
    };
    cairo_move_to(cr, 0, ropeY(0));
    for (double x = 0; x <= w; x += 16)
        cairo_line_to(cr, x, ropeY(x));
    cairo_set_line_width(cr, 3);
    Color(cr, Hex(0x3A2A1A));
    cairo_stroke(cr);
    // Each body hangs 1.3 sizes below the rope at its own x. At x = 0.2 w the rope is at about 85,
    // so a lantern of size 44 is centred near y 142.
    for (double x : xs)
        Lantern(cr, x, ropeY(x) + size * 1.3, size);
}

// The tree stands on y = base and is h tall. The trunk is drawn first and the lowest tier covers
// its top quarter.
void PineTree(cairo_t* cr, double x, double base, double h, bool snow) {
    cairo_rectangle(cr, x - 7, base - h * 0.2, 14, h * 0.2);
    Color(cr, Hex(0x4A3322));
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
        // Tiers go from top to bottom and each is wider than the last. For base 930 and h 360 the
        // first spans y 570 to about 790 and is 65 wide to each side; the third starts at 728,
        // ends at 876 and is 122 wide to each side. Later tiers overlap the lower part of earlier
        // ones.
        const double top = base - h + k * h * 0.22, bottom = base - h * 0.15 - (2 - k) * h * 0.12;
        const double half = h * (0.18 + k * 0.08);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        Color(cr, Hex(0x1F5A3C));
        cairo_fill(cr);
        if (snow) {
            cairo_move_to(cr, x, top);
            // Using 0.45 for both width and height keeps the snow's sides exactly on the tier's
            // sloping edges.
            cairo_line_to(cr, x + half * 0.45, top + (bottom - top) * 0.45);
            cairo_line_to(cr, x - half * 0.45, top + (bottom - top) * 0.45);
            cairo_close_path(cr);
            Color(cr, Hex(0xF4F8FF));
            cairo_fill(cr);
        }
    }
}

// Page decor on the camera's plane: a ground strip and seasonal plants at the edges; the
// middle stays clear for the level sets. Page 1 spring, page 2 autumn, page 3 winter night.
void PageDecor(cairo_t* cr, int page) {
    const double w = kPageWidth, h = kPageHeight;
    // Pages 1 and 2 are tested by number and any other value falls to the winter ground and pines,
    // while the night sky needs exactly 3. AddMenuCollections passes 1 to 3.
    const Rgb ground = page == 1 ? Hex(0x6DBA6A) : page == 2 ? Hex(0xC98B3E) : Hex(0xDDE8F2);
    if (page == 3) {
        // Night falls on the last page: a veil over the layers behind.
        paint::Linear(cr, 0, 0, 0, h, {{0, Hex(0x0B1638, 0.65)}, {1, Hex(0x0B1638, 0.2)}});
        // The veil is partly transparent, 65% at the top and 20% at the bottom, so the parallax
        // layers stay visible but darkened.
        cairo_paint(cr);
        paint::Noise n(77);
        for (int i = 0; i < 70; ++i) {
            Circle(cr, n.Range(0, w), n.Range(0, 420), n.Range(1.2, 3));
            Color(cr, Hex(0xFFFFFF, n.Range(0.5, 0.95)));
            cairo_fill(cr);
        }
        // Painted after the stars, so any star at the same place is covered.
        Circle(cr, w * 0.93, 230, 56);
        Color(cr, Hex(0xFFF6D8));
        cairo_fill(cr);
    }
    // The ground goes down before the plants. Their feet, at y 910 and 930, lie below its upper
    // edge and so are drawn over the strip rather than cut off by it.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, 900);
    cairo_curve_to(cr, w * 0.3, 870, w * 0.7, 930, w, 890);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    paint::Linear(cr, 0, 870, 0, h, {{0, ground}, {1, ground.Lighter(-0.25)}});
    cairo_fill(cr);
    if (page == 1) {
        for (int side = 0; side < 2; ++side) {
            // The value d is 1 on the left and -1 on the right. Multiplying every horizontal
            // offset by it mirrors the tree, so one set of numbers serves both sides.
            const double x = side == 0 ? 40 : w - 40, d = side == 0 ? 1 : -1;
            Branch(cr, x, 910, d * 60, -420, 26);
            // Both limbs start on the trunk's curve, which passes close to 40 units in at y 640
            // and 50 units in at y 560. A change to the trunk's shape means moving these starting
            // points too.
            Branch(cr, x + d * 40, 640, d * 190, -140, 12);
            Branch(cr, x + d * 50, 560, d * 120, -230, 9);
            // The seed depends on the side, so the two crowns get their own random numbers instead
            // of sharing one arrangement.
            paint::Noise n(side + 31);
            for (int i = 0; i < 34; ++i) {
                // Flowers lie 10 to 260 units in from the tree's x, so the left crown ends near x
                // 321 and the middle of the page stays free. Every third one, starting with the
                // first, is white.
                Blossom(cr, x + d * n.Range(10, 260), n.Range(300, 660), n.Range(12, 20),
                        i % 3 ? Hex(0xF6A9C2) : Hex(0xFFFFFF));
            }
        }
    } else if (page == 2) {
        for (int side = 0; side < 2; ++side) {
            const double x = side == 0 ? 70 : w - 70, d = side == 0 ? 1 : -1;
            Branch(cr, x, 910, d * 30, -380, 28);
            paint::Noise n(side + 51);
            for (int i = 0; i < 40; ++i) {
                // Clumps may lie up to 40 units on the outer side of the trunk. On the left that
                // puts a centre as far out as x = 30, where a large clump is cut by the canvas
                // edge.
                const double lx = x + d * n.Range(-40, 240), ly = n.Range(360, 700);
                Circle(cr, lx, ly, n.Range(26, 44));
                // Each clump is filled separately at 90% opacity, so overlapping leaves show
                // through slightly; the three colours take turns.
                Color(cr, i % 3 == 0   ? Hex(0xE0602A, 0.9)
                          : i % 3 == 1 ? Hex(0xF2A23A, 0.9)
                                       : Hex(0xB8431F, 0.9));
                cairo_fill(cr);
            }
        }
        LanternGarland(cr, w, {w * 0.2, w * 0.4, w * 0.6, w * 0.8}, 44);
    } else {
        for (double x : {60.0, 190.0, w - 190, w - 60})
            PineTree(cr, x, 930, 360, true);
        // Here one lantern hangs at the middle of the page, where the rope is back up at y 40.
        LanternGarland(cr, w, {w * 0.15, w * 0.35, w * 0.5, w * 0.65, w * 0.85}, 40);
    }
}

// Stacks the map's two layers on a canvas 1800 wide. Passing the width on lets the ridges, clouds
// and trees spread over it without separate numbers. The signature is that of a painter, so
// AddPiece takes the function directly.
void HomeBackground(cairo_t* cr, PaintContext&) {
    const double w = 1800, h = 1000;
    FarLayer(cr, w, h);
    // A pagoda on the hill.
    const double px = 1320, base = 720;
    for (int k = 0; k < 4; ++k) {
        // Storeys rise by 90 units and narrow by 22 on each side. The first roof peaks at y 620
        // and the next storey's wall ends at y 630, so each wall stands over the peak below it.
        const double y = base - k * 90, half = 120 - k * 22;
        cairo_rectangle(cr, px - half * 0.6, y - 60, half * 1.2, 60);
        Color(cr, Hex(0xB23A2A));
        cairo_fill(cr);
        cairo_move_to(cr, px - half - 20, y - 54);
        cairo_curve_to(cr, px - half * 0.5, y - 74, px - half * 0.3, y - 92, px, y - 100);
        cairo_curve_to(cr, px + half * 0.3, y - 92, px + half * 0.5, y - 74, px + half + 20,
                       y - 54);
        cairo_close_path(cr);
        Color(cr, Hex(0x2A3A3A));
        cairo_fill(cr);
    }
    // Drawn after the pagoda so that the hills hide its foot: the ridge is near y 684 at x = 1320,
    // above the foot at 720.
    MidLayer(cr, w, h);
    cairo_rectangle(cr, 0, 880, w, 120);
    paint::Linear(cr, 0, 880, 0, h, {{0, Hex(0x3E8A52)}, {1, Hex(0x245E37)}});
    cairo_fill(cr);
}

// The one painter here that uses the PaintContext: it passes the fonts on for the tile faces.
void ThemePreview(cairo_t* cr, PaintContext& pc, TileTheme theme) {
    // Three tiles fanned out: the theme at a glance.
    struct T {
        char suit;
        int n;
        double x, y, angle;
    };
    constexpr TileGeometry g = kTileGeometry;
    // The position is the upper left corner of the unrotated tile, and the angle is in radians, so
    // 0.18 is about 10 degrees. Tiles are painted from left to right and a later one lies on top
    // where they overlap.
    for (const T& t : {T{'C', 5, 70, 40, -0.18}, T{'D', 1, 150, 18, 0}, T{'F', 1, 230, 40, 0.18}}) {
        cairo_save(cr);
        // These three calls turn the tile about its own centre. Cairo applies the last one to the
        // drawing first: the centre moves to the origin, is rotated there and is then carried to
        // its place. Without them the tile would swing about its corner.
        cairo_translate(cr, t.x + g.blockWidth / 2, t.y + g.blockHeight / 2);
        cairo_rotate(cr, t.angle);
        cairo_translate(cr, -g.blockWidth / 2, -g.blockHeight / 2);
        PaintTileShadow(cr, theme);
        PaintTileBlock(cr, theme, false);
        // Moves the origin from the block's corner to the face's. The restore below undoes this
        // and the rotation, so the next tile starts from the untouched canvas.
        cairo_translate(cr, g.faceX, g.faceY);
        PaintTileFace(cr, pc.fonts, theme, t.suit, t.n);
        cairo_restore(cr);
    }
}

void CoinChest(cairo_t* cr) {
    // Coins heaped over an open chest.
    paint::RoundedRect(cr, 20, 70, 160, 84, 10);
    paint::Linear(cr, 0, 70, 0, 154, {{0, Hex(0x9A5A2A)}, {1, Hex(0x5E3315)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    Color(cr, Hex(0x3A1E0C));
    cairo_stroke(cr);
    for (int i = 0; i < 9; ++i) {
        // Five coins form the lower row and four the upper, shifted by half a step to sit in the
        // gaps. For i = 7, column 2 of the second row, the centre is x = 40 + 60 + 15 = 115, y =
        // 66 - 18 = 48.
        Coin(cr, 40 + (i % 5) * 30 + (i / 5) * 15, 66 - (i / 5) * 18, 18, kGold);
    }
    cairo_rectangle(cr, 20, 96, 160, 12);
    Color(cr, kGoldDark);
    cairo_fill(cr);
    paint::RoundedRect(cr, 88, 90, 24, 30, 4);
    paint::FillStroke(cr, kGold, Hex(0x5E3315), 2);
}

// The open and locked versions differ only in colours, so a button keeps its outline when its
// level opens. The shadow reaches y = 71 + 60 = 131 on the 134 canvas, which leaves little room to
// grow.
void LevelButton(cairo_t* cr, bool open) {
    Circle(cr, 67, 71, 60);
    Color(cr, Hex(0x000000, 0.3));
    cairo_fill(cr);
    Circle(cr, 65, 65, 60);
    paint::Linear(cr, 0, 5, 0, 125,
                  open ? Stops{{0, kGold.Lighter(0.3)}, {1, kGoldDark}}
                       : Stops{{0, Hex(0xA5A59E)}, {1, Hex(0x5E5E58)}});
    cairo_fill(cr);
    Circle(cr, 65, 65, 51);
    paint::Radial2(cr, 50, 44, 5, 65, 65, 56,
                   open ? Stops{{0, kJadeLight}, {1, kJadeDark}}
                        : Stops{{0, Hex(0x8C8F8A)}, {1, Hex(0x4A4C48)}});
    cairo_fill(cr);
    // A faint highlight on the upper half of the face; it lies wholly inside the inner disc.
    paint::Ellipse(cr, 65, 38, 30, 14);
    Color(cr, Hex(0xFFFFFF, 0.18));
    cairo_fill(cr);
}

void LockBody(cairo_t* cr) {
    // A combination lock: three columns of six dot holes show the combination.
    paint::RoundedRect(cr, 8, 6, 94, 108, 14);
    paint::Linear(cr, 8, 0, 102, 0, {{0, Hex(0xC9D0D8)}, {0.5, Hex(0x8C96A0)}, {1, Hex(0x5B636C)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    Color(cr, Hex(0x2E3338));
    cairo_stroke(cr);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 6; ++row) {
            // Hole centres are at x 31, 55 and 79 and at y 20 to 100 in steps of 16. The dark dot
            // piece in menu.level has the same radius of 5, and the lit one, with 6, covers a hole
            // completely.
            Circle(cr, 31 + col * 24, 20 + row * 16, 5);
        }
    }
    Color(cr, Hex(0x2A2E33, 0.85));
    cairo_fill(cr);
}

void Shackle(cairo_t* cr) {
    // cairo_arc joins its start to the current point with a straight line, so a leftover point
    // would add a stray stroke.
    cairo_new_path(cr);
    // With y growing downwards, going from pi to 2 pi passes over the top: from (23, 52) through
    // (55, 20) to (87, 52). The right leg continues from there, and the left one is a separate
    // line from the arc's start.
    cairo_arc(cr, 55, 52, 32, M_PI, 2 * M_PI);
    cairo_line_to(cr, 87, 78);
    cairo_move_to(cr, 23, 52);
    cairo_line_to(cr, 23, 78);
    cairo_set_line_width(cr, 14);
    Color(cr, Hex(0x4A525A));
    // The path is kept for a second, narrower stroke. The 14-unit dark line under the 8-unit light
    // one leaves an outline of 3 units on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 8);
    Color(cr, Hex(0xB9C2CC));
    cairo_stroke(cr);
}

// Draws either the ring or the plain glow, not both. The star tips on the ring reach 74 + 9 = 83
// units from the centre, just inside the 85 available on the 170 canvas.
void Selector(cairo_t* cr, bool ring) {
    if (ring) {
        Circle(cr, 85, 85, 74);
        cairo_set_line_width(cr, 8);
        Color(cr, Hex(0xFFE58A));
        cairo_stroke(cr);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            paint::Star(cr, 85 + std::cos(a) * 74, 85 + std::sin(a) * 74, 9, 3.5, 4);
        }
        Color(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
        return;
    }
    paint::Glow(cr, 85, 85, 85, Hex(0xFFE58A, 0.85));
}

}  // namespace

// Every group is filled first and then moved into the list, so nothing can be added to it after
// its push_back.
void AddMenuCollections(std::vector<ArtGroup>& groups) {
    {
        ArtGroup g{"menu.home", {}};
        AddPiece(g, 1, "home background", 1800, 1000, HomeBackground, {}, 0.6);
        AddPiece(g, 2, "classic preview", 420, 260,
                 [](cairo_t* cr, PaintContext& pc) { ThemePreview(cr, pc, TileTheme::Classic); });
        AddPiece(g, 3, "lacquer preview", 420, 260,
                 [](cairo_t* cr, PaintContext& pc) { ThemePreview(cr, pc, TileTheme::Lacquer); });
        AddPiece(g, 4, "coin chest", 200, 170, [](cairo_t* cr, PaintContext&) { CoinChest(cr); });
        AddPanelPiece(g, 5, "title plaque", 180, 150, PanelLook::Jade, 40, {60, 60, 60, 60});
        AddPiece(g, 6, "theme left", 110, 110, [](cairo_t* cr, PaintContext&) {
            RoundButton(cr, 55, 53, 50, kGoldDark);
            GlyphIcon(cr, Glyph::Left, 55, 53, 54, Hex(0xFFFFFF));
        });
        AddPiece(g, 7, "theme right", 110, 110, [](cairo_t* cr, PaintContext&) {
            RoundButton(cr, 55, 53, 50, kGoldDark);
            GlyphIcon(cr, Glyph::Right, 55, 53, 54, Hex(0xFFFFFF));
        });
        AddPiece(g, 8, "coins plate", 260, 80,
                 [](cairo_t* cr, PaintContext&) { Pill(cr, 4, 4, 252, 72, Hex(0x0B3526), kGold); },
                 {38, 0, 38, 0});
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"menu.map", {}};
        for (int page = 1; page <= 3; ++page) {
            // The page number is also the piece number. The layers below take 4 and 5, so a fourth
            // page would need them renumbered. The lambda copies the page because the loop
            // variable ends with each turn.
            AddPiece(
                g, page, "page " + std::to_string(page), kPageWidth, kPageHeight,
                [page](cairo_t* cr, PaintContext&) { PageDecor(cr, page); }, {}, 0.5);
        }
        // The parallax layers repeat seamlessly along x.
        AddPiece(
            g, 4, "far layer", kPageWidth, kPageHeight,
            [](cairo_t* cr, PaintContext&) { FarLayer(cr, kPageWidth, kPageHeight); }, {}, 0.5);
        AddPiece(
            g, 5, "near layer", kPageWidth, kPageHeight,
            [](cairo_t* cr, PaintContext&) { MidLayer(cr, kPageWidth, kPageHeight); }, {}, 0.5);
        AddPiece(g, 6, "set caption", 380, 84,
                 [](cairo_t* cr, PaintContext&) { Pill(cr, 4, 4, 372, 76, Hex(0x0B3526), kGold); },
                 {40, 0, 40, 0});
        // The corners end at 4 + 40 = 44 units, inside the 60-unit borders, so the piece can be
        // stretched without distorting them.
        AddPiece(g, 7, "closed set", 240, 240,
                 [](cairo_t* cr, PaintContext&) {
                     paint::RoundedRect(cr, 4, 4, 232, 232, 40);
                     Color(cr, Hex(0x06150F, 0.62));
                     cairo_fill_preserve(cr);
                     cairo_set_line_width(cr, 3);
                     Color(cr, Hex(0xFFFFFF, 0.35));
                     cairo_stroke(cr);
                 },
                 {60, 60, 60, 60});
        AddPiece(g, 8, "closed set lock", 140, 160, [](cairo_t* cr, PaintContext&) {
            cairo_translate(cr, 15, 20);
            Shackle(cr);
            cairo_translate(cr, 0, 40);
            LockBody(cr);
        });
        AddPiece(g, 9, "home button", 110, 110, [](cairo_t* cr, PaintContext&) {
            RoundButton(cr, 55, 53, 50, kSky);
            GlyphIcon(cr, Glyph::Home, 55, 53, 54, Hex(0xFFFFFF));
        });
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"menu.level", {}};
        AddPiece(g, 1, "level open", 134, 134,
                 [](cairo_t* cr, PaintContext&) { LevelButton(cr, true); });
        AddPiece(g, 2, "level locked", 134, 134,
                 [](cairo_t* cr, PaintContext&) { LevelButton(cr, false); });
        // The circle is built twice because the plain fill clears the path. With its 3-unit line
        // the rim ends at 45.5 of the 48 units available.
        AddPiece(g, 3, "medal slot", 96, 96, [](cairo_t* cr, PaintContext&) {
            Circle(cr, 48, 48, 44);
            Color(cr, Hex(0x000000, 0.28));
            cairo_fill(cr);
            Circle(cr, 48, 48, 44);
            cairo_set_line_width(cr, 3);
            Color(cr, kGold.WithAlpha(0.7));
            cairo_stroke(cr);
        });
        AddPiece(g, 4, "selector", 170, 170,
                 [](cairo_t* cr, PaintContext&) { Selector(cr, false); });
        AddPiece(g, 5, "selector ring", 170, 170,
                 [](cairo_t* cr, PaintContext&) { Selector(cr, true); });
        // The lock body and shackle are separate pieces here and are drawn together for the closed
        // set lock in menu.map, so a change to either function shows in both groups.
        AddPiece(g, 6, "lock body", 110, 120, [](cairo_t* cr, PaintContext&) { LockBody(cr); });
        AddPiece(g, 7, "lock dot lit", 14, 14, [](cairo_t* cr, PaintContext&) {
            Circle(cr, 7, 7, 6);
            paint::Radial(cr, 6, 6, 0, 7, {{0, Hex(0xFFFBE0)}, {1, Hex(0xF2B233)}});
            cairo_fill(cr);
        });
        AddPiece(g, 8, "lock dot dark", 14, 14, [](cairo_t* cr, PaintContext&) {
            Circle(cr, 7, 7, 5);
            Color(cr, Hex(0x15181B));
            cairo_fill(cr);
        });
        AddPiece(g, 9, "shackle", 110, 90, [](cairo_t* cr, PaintContext&) { Shackle(cr); });
        AddPiece(g, 10, "focus ring", 170, 170,
                 [](cairo_t* cr, PaintContext&) { PaintRoundFocusRing(cr, 170); });
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"menu.prompt", {}};
        const SliceBorders panel{70, 70, 70, 70};
        AddPanelPiece(g, 1, "goal panel", 200, 200, PanelLook::Paper, 34, panel);
        AddPanelPiece(g, 2, "shop panel", 200, 200, PanelLook::Jade, 34, panel);
        // The corner radius of 22 ends 26 units in, well within the 36-unit borders.
        AddPiece(g, 3, "shop slot", 180, 210,
                 [](cairo_t* cr, PaintContext&) {
                     paint::RoundedRect(cr, 4, 4, 172, 202, 22);
                     paint::Linear(cr, 0, 4, 0, 206, {{0, kPaper}, {1, kPaperDark}});
                     cairo_fill_preserve(cr);
                     cairo_set_line_width(cr, 3);
                     Color(cr, kGoldDark);
                     cairo_stroke(cr);
                 },
                 {36, 36, 36, 36});
        AddPiece(g, 4, "price tag", 160, 56,
                 [](cairo_t* cr, PaintContext&) { Pill(cr, 2, 2, 156, 52, Hex(0x0B3526), kGold); },
                 {28, 0, 28, 0});
        AddPiece(g, 5, "coin", 52, 52,
                 [](cairo_t* cr, PaintContext&) { Coin(cr, 26, 26, 23, kGold); });
        // The same painter and canvas as the chest in menu.home; a change to CoinChest alters
        // both.
        AddPiece(g, 6, "coin chest", 200, 170, [](cairo_t* cr, PaintContext&) { CoinChest(cr); });
        AddPiece(g, 7, "level ribbon", 420, 90,
                 [](cairo_t* cr, PaintContext&) {
                     // The same banner as panel titles, in jade.
                     paint::RoundedRect(cr, 10, 6, 400, 72, 12);
                     paint::Linear(cr, 0, 6, 0, 78, {{0, kJadeLight}, {1, kJadeDark}});
                     cairo_fill_preserve(cr);
                     cairo_set_line_width(cr, 3);
                     Color(cr, kGold);
                     cairo_stroke(cr);
                 },
                 {40, 0, 40, 0});
        groups.push_back(std::move(g));
    }
}

}  // namespace art
