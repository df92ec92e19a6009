/*
 * Builds six art groups, each a list of numbered pieces with a size, a painter lambda and, for
 * some, slice borders. The helpers in the unnamed namespace draw the larger motifs, and the
 * lambdas call them with the same size the piece is registered with, so the two numbers have to
 * change together. Painters work back to front on the context they are given: each fill or stroke
 * covers what came before and empties the path for the next shape. Textures with random parts use
 * a fixed seed, so their pictures repeat exactly.
 */
#include <cairo.h>

#include <cmath>

#include "assets/art/ArtCatalog.h"
#include "assets/art/GlyphFonts.h"
#include "assets/art/UiPaint.h"

// Panels, buttons, overlays, loading bars, particles and the lesson's ring and arrow: the
// pieces every scene shares.

namespace art {

namespace {

using namespace ui;
using paint::Circle;
using paint::Color;

// Draws the two tails first so that the band covers their inner ends. At 420 by 90 the left tail
// runs from x = 4 to 50 and the band starts at 30, hiding 20 units of it. The tails hang from y =
// 18 to 86, lower than the band's 4 to 74, which makes them look set behind.
void Ribbon(cairo_t* cr, double w, double h) {
    // A banner for panel titles; the ends fold behind.
    for (int side = -1; side <= 1; side += 2) {
        // With side = -1 the tail grows rightwards from x = 4, with side = 1 leftwards from w - 4.
        // The fifth point cuts a notch 16 units deep into the outer edge.
        const double x = side < 0 ? 4 : w - 4;
        cairo_move_to(cr, x, 18);
        cairo_line_to(cr, x - side * 46, 18);
        cairo_line_to(cr, x - side * 46, h - 4);
        cairo_line_to(cr, x, h - 4);
        cairo_line_to(cr, x - side * 16, (18 + h - 4) / 2);
        cairo_close_path(cr);
        Color(cr, kRed.Lighter(-0.35));
        cairo_fill(cr);
    }
    paint::RoundedRect(cr, 30, 4, w - 60, h - 20, 8);
    paint::Linear(cr, 0, 4, 0, h - 16, {{0, kRed.Lighter(0.25)}, {1, kRed.Lighter(-0.15)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    Color(cr, kGold);
    cairo_stroke(cr);
}

// The glow has to come before the star path, because Glow fills and so clears the current path.
// The star is centred at y = 54 rather than 50, as its top point reaches 44 units up but its lower
// points just 36 down. The unlit look uses translucent black and white, so the background shows
// through.
void StarPiece(cairo_t* cr, bool lit) {
    if (lit) paint::Glow(cr, 50, 52, 50, Hex(0xFFE58A, 0.7));
    paint::Star(cr, 50, 54, 44, 19, 5);
    if (lit) {
        paint::Linear(cr, 0, 10, 0, 96, {{0, Hex(0xFFF0A0)}, {0.5, kGold}, {1, Hex(0xD48A12)}});
    } else {
        Color(cr, Hex(0x000000, 0.25));
    }
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    Color(cr, lit ? kGoldDark : Hex(0xFFFFFF, 0.55));
    cairo_stroke(cr);
}

void WideButton(cairo_t* cr, double w, double h, const Rgb& c) {
    Pill(cr, 2, 2, w - 4, h - 4, c, kGold);
}

void SoftDot(cairo_t* cr, double s) {
    // No shape is needed to bound the paint: beyond its last stop a cairo gradient keeps that
    // stop's colour, here fully transparent, so the corners of the square stay empty.
    paint::Radial(cr, s / 2, s / 2, 0, s / 2,
                  {{0, Hex(0xFFFFFF, 1)}, {0.35, Hex(0xFFFFFF, 0.55)}, {1, Hex(0xFFFFFF, 0)}});
    cairo_paint(cr);
}

void Spark(cairo_t* cr, double s) {
    paint::Glow(cr, s / 2, s / 2, s / 2, Hex(0xFFFFFF, 0.5));
    // The inner radius is an eighth of the outer one, which turns four points into thin needles:
    // about 31 against 4 units at s = 64.
    paint::Star(cr, s / 2, s / 2, s * 0.48, s * 0.06, 4);
    Color(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
}

// Seven soft lobes sit on a small ellipse around the centre, and one more disc fills the middle. A
// lobe reaches at most 0.16 + 0.22 = 0.38 of s from the centre, so it stays inside the square:
// about 36 of the 48 units available at s = 96.
void SmokePuff(cairo_t* cr, double s) {
    paint::Noise n(23);
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * M_PI / 7;
        const double r = s * n.Range(0.16, 0.22);
        const double x = s / 2 + std::cos(a) * s * 0.16, y = s / 2 + std::sin(a) * s * 0.14;
        paint::Radial(cr, x, y, 0, r, {{0, Hex(0xFFFFFF, 0.55)}, {1, Hex(0xFFFFFF, 0)}});
        Circle(cr, x, y, r);
        cairo_fill(cr);
    }
    paint::Radial(cr, s / 2, s / 2, 0, s * 0.3, {{0, Hex(0xFFFFFF, 0.6)}, {1, Hex(0xFFFFFF, 0)}});
    Circle(cr, s / 2, s / 2, s * 0.3);
    cairo_fill(cr);
}

void Emblem(cairo_t* cr, PaintContext& pc, double cx, double cy, double s) {
    // Three stacked tiles: the game's mark on the loading screen and the scene-change veil.
    for (int i = 0; i < 3; ++i) {
        // Tiles are 0.3 s wide and spaced 0.3 s apart, so they touch, and the middle one is raised
        // by 0.08 s. At s = 300 each is 90 by 126 and the middle one sits 24 higher.
        const double x = cx - s * 0.42 + i * s * 0.3, y = cy - s * 0.3 - (i == 1 ? s * 0.08 : 0);
        // The dark copy, shifted by 0.05 s, goes under its own tile. The next tile to the right
        // then covers the part of it that sticks out sideways at its height.
        paint::RoundedRect(cr, x + s * 0.05, y + s * 0.05, s * 0.3, s * 0.42, s * 0.04);
        Color(cr, kJadeDark);
        cairo_fill(cr);
        paint::RoundedRect(cr, x, y, s * 0.3, s * 0.42, s * 0.04);
        paint::Linear(cr, x, y, x + s * 0.3, y + s * 0.42, {{0, kPaper}, {1, kPaperDark}});
        cairo_fill(cr);
    }
    static constexpr const char* kGlyphs[] = {"中", "發", "東"};
    static constexpr Rgb kInks[] = {kRed, kJade, kInk};
    for (int i = 0; i < 3; ++i) {
        // Must match the tile position in the loop above, or the glyphs slide off their tiles. The
        // added 0.15 s and 0.21 s are half a tile's width and height.
        const double x = cx - s * 0.42 + i * s * 0.3, y = cy - s * 0.3 - (i == 1 ? s * 0.08 : 0);
        pc.fonts.AppendCentered(cr, FontRole::Cjk, kGlyphs[i], x + s * 0.15, y + s * 0.21,
                                s * 0.24);
        Color(cr, kInks[i]);
        cairo_fill(cr);
    }
}

// At s = 200 the solid ring covers radii 74 to 86 and the dashed one 90 to 94, leaving a gap of 4
// between them. The second stroke reuses the white source set for the first.
void LessonRing(cairo_t* cr, double s) {
    paint::Glow(cr, s / 2, s / 2, s / 2, Hex(0xFFFFFF, 0.35));
    Circle(cr, s / 2, s / 2, s * 0.4);
    cairo_set_line_width(cr, s * 0.06);
    Color(cr, Hex(0xFFFFFF));
    cairo_stroke(cr);
    const double dash[] = {s * 0.05, s * 0.05};
    cairo_set_dash(cr, dash, 2, 0);
    Circle(cr, s / 2, s / 2, s * 0.46);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    // Dashes are part of the context's state, so without this reset later strokes on the same
    // context would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// At 150 by 96 the tip is at (6, 48), the head ends at x = 63 and the shaft is about 35 high. The
// insets of 6 and 8 leave room for the outline, half of which falls outside the path.
void LessonArrow(cairo_t* cr, double w, double h) {
    // Points left, at the ring beside it; white so it can be tinted.
    cairo_move_to(cr, 6, h / 2);
    cairo_line_to(cr, w * 0.42, 8);
    cairo_line_to(cr, w * 0.42, h * 0.32);
    cairo_line_to(cr, w - 8, h * 0.32);
    cairo_line_to(cr, w - 8, h * 0.68);
    cairo_line_to(cr, w * 0.42, h * 0.68);
    cairo_line_to(cr, w * 0.42, h - 8);
    cairo_close_path(cr);
    Color(cr, Hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    Color(cr, kJadeDark);
    cairo_stroke(cr);
}

}  // namespace

// Appends to groups without clearing it, in the order panels, buttons, overlay, loading,
// particles, lesson. Each block has its own g, which is moved into the vector as the block's last
// step and must not be used after that.
void AddPanelCollections(std::vector<ArtGroup>& groups) {
    {
        ArtGroup g{"ui.panels", {}};
        // On a 200 by 200 piece these borders leave a middle of 60 by 60.
        const SliceBorders big{70, 70, 70, 70};
        AddPanelPiece(g, 1, "message panel", 200, 160, PanelLook::Paper, 28, {60, 60, 60, 60});
        AddPanelPiece(g, 2, "tutorial panel", 200, 160, PanelLook::Dark, 28, {60, 60, 60, 60});
        AddPanelPiece(g, 3, "big panel", 200, 200, PanelLook::Paper, 36, big);
        // The ribbon's tails end 50 units in from each side, so the 60-unit borders take them in
        // whole.
        AddPiece(g, 4, "title ribbon", 420, 90,
                 [](cairo_t* cr, PaintContext&) { Ribbon(cr, 420, 90); }, {60, 0, 60, 0});
        // The rounded corners end at 4 + 18 = 22 units, inside the 30-unit borders. The fill is
        // only 16 percent opaque, so it shades the panel behind it instead of hiding it.
        AddPiece(g, 5, "inner plate", 300, 200,
                 [](cairo_t* cr, PaintContext&) {
                     paint::RoundedRect(cr, 4, 4, 292, 192, 18);
                     Color(cr, Hex(0x7A5A2A, 0.16));
                     cairo_fill_preserve(cr);
                     cairo_set_line_width(cr, 2);
                     Color(cr, kGoldDark.WithAlpha(0.6));
                     cairo_stroke(cr);
                 },
                 {30, 30, 30, 30});
        AddPiece(g, 6, "star lit", 100, 100,
                 [](cairo_t* cr, PaintContext&) { StarPiece(cr, true); });
        AddPiece(g, 7, "star unlit", 100, 100,
                 [](cairo_t* cr, PaintContext&) { StarPiece(cr, false); });
        for (int medal = 0; medal <= 3; ++medal) {
            static constexpr const char* kNames[] = {"big no medal", "big bronze", "big silver",
                                                     "big gold"};
            // Medals 0 to 3 become pieces 11 to 14, and the bound has to match the four names. The
            // lambda copies medal, so it does not depend on the loop variable still being there
            // when it runs.
            AddPiece(g, 11 + medal, kNames[medal], 200, 230, [medal](cairo_t* cr, PaintContext&) {
                // The empty place gets no glow and returns before MedalMetal is asked for a metal.
                if (medal == 0) {
                    Medal(cr, 100, 96, 80, 0, false);
                    return;
                }
                paint::Glow(cr, 100, 96, 100, MedalMetal(medal).Lighter(0.4).WithAlpha(0.55));
                Medal(cr, 100, 96, 78, medal, true);
            });
        }
        AddPanelPiece(g, 15, "game-complete panel", 200, 200, PanelLook::Jade, 36, big);
        AddPiece(g, 16, "trophy", 220, 240, [](cairo_t* cr, PaintContext&) {
            paint::Glow(cr, 110, 100, 110, Hex(0xFFE58A, 0.6));
            cairo_move_to(cr, 50, 30);
            cairo_line_to(cr, 170, 30);
            cairo_curve_to(cr, 170, 110, 140, 140, 110, 146);
            cairo_curve_to(cr, 80, 140, 50, 110, 50, 30);
            cairo_close_path(cr);
            // Both ends have y = 0, so the shade changes only from left to right. The bright stop
            // at 0.4 falls at x = 98, a little left of the cup's axis at 110.
            paint::Linear(cr, 50, 0, 170, 0,
                          {{0, kGoldDark}, {0.4, Hex(0xFFE58A)}, {1, kGoldDark}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            Color(cr, Hex(0x6B4E12));
            cairo_stroke(cr);
            // Each handle is a half circle around a point 62 units from the axis. The angles run
            // from 90 to 270 degrees on the left and from -90 to 90 on the right, so both bulge
            // away from the cup.
            for (int side = -1; side <= 1; side += 2) {
                cairo_new_path(cr);
                cairo_arc(cr, 110 + side * 62, 66, 24, side < 0 ? M_PI * 0.5 : -M_PI * 0.5,
                          side < 0 ? M_PI * 1.5 : M_PI * 0.5);
                cairo_set_line_width(cr, 9);
                Color(cr, kGoldDark);
                cairo_stroke(cr);
            }
            // The stem joins the cup's lowest point at y = 146 to the top of the base at y = 186.
            cairo_rectangle(cr, 98, 146, 24, 40);
            Color(cr, kGoldDark);
            cairo_fill(cr);
            paint::RoundedRect(cr, 60, 186, 100, 34, 6);
            paint::FillStroke(cr, Hex(0x6B3E22), Hex(0x3A2210), 3);
            paint::Star(cr, 110, 78, 30, 12, 5);
            Color(cr, Hex(0xFFF4C0));
            cairo_fill(cr);
        });
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"ui.buttons", {}};
        struct B {
            int number;
            Glyph glyph;
            Rgb colour;
            const char* label;
        };
        for (const B& b :
             {B{1, Glyph::Play, kJade, "play"}, B{2, Glyph::Pause, kJade, "pause"},
              B{3, Glyph::Restart, kSky, "restart"}, B{4, Glyph::Menu, kSky, "menu"},
              B{5, Glyph::Next, kJade, "next"}, B{6, Glyph::Close, kRed, "close"},
              B{7, Glyph::Yes, kJade, "yes"}, B{8, Glyph::No, kRed, "no"},
              B{9, Glyph::Info, kSky, "info"}, B{10, Glyph::Left, kGoldDark, "left"},
              B{11, Glyph::Right, kGoldDark, "right"}, B{12, Glyph::Home, kSky, "home"},
              B{13, Glyph::Quit, kRed, "quit"}, B{14, Glyph::Back, kGoldDark, "cancel"}}) {
            // Copies b because the table is a temporary that ends with the loop; its label
            // pointers stay valid, being string literals. Button and icon share the centre (60,
            // 57), which is 3 units above the middle of the square.
            AddPiece(g, b.number, b.label, 120, 120, [b](cairo_t* cr, PaintContext&) {
                RoundButton(cr, 60, 57, 55, b.colour);
                GlyphIcon(cr, b.glyph, 60, 57, 58, Hex(0xFFFFFF));
            });
        }
        // Two ends of 46 leave 168 of the 260 units between them.
        const SliceBorders wide{46, 0, 46, 0};
        AddPiece(
            g, 20, "wide green", 260, 96,
            [](cairo_t* cr, PaintContext&) { WideButton(cr, 260, 96, kJade); }, wide);
        AddPiece(
            g, 21, "wide red", 260, 96,
            [](cairo_t* cr, PaintContext&) { WideButton(cr, 260, 96, kRed); }, wide);
        AddPiece(
            g, 22, "wide gold", 260, 96,
            [](cairo_t* cr, PaintContext&) { WideButton(cr, 260, 96, kGold.Lighter(-0.1)); }, wide);
        AddPiece(
            g, 23, "wide grey", 260, 96,
            [](cairo_t* cr, PaintContext&) { WideButton(cr, 260, 96, kGrey); }, wide);
        // The big play button of the level prompt and home screen, with its triangle.
        AddPiece(g, 24, "big play", 300, 130, [](cairo_t* cr, PaintContext&) {
            // The button goes first so that the icon lies on top; the icon is centred across the
            // width but 5 units above half the height.
            WideButton(cr, 300, 130, kJade);
            GlyphIcon(cr, Glyph::Play, 150, 60, 76, Hex(0xFFFFFF));
        });
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"ui.overlay", {}};
        // A white square for tints: the sprite colour gives the dark green and its alpha.
        AddPiece(g, 1, "tint", 16, 16, [](cairo_t* cr, PaintContext&) {
            Color(cr, Hex(0xFFFFFF));
            cairo_paint(cr);
        });
        // The scene-change veil: covers the screen while scenes swap.
        AddPiece(
            g, 2, "scene change", 1800, 1000,
            [](cairo_t* cr, PaintContext& pc) {
                // The corners lie about 1030 units from the centre, just inside the outer radius
                // of 1050, so the shade keeps darkening right into them.
                paint::Radial(cr, 900, 500, 50, 1050, {{0, Hex(0x1C5A42)}, {1, Hex(0x06150F)}});
                cairo_paint(cr);
                paint::Noise n(41);
                for (int i = 0; i < 60; ++i) {
                    // Each tile takes three draws in the order x, y, opacity; adding or swapping a
                    // draw changes every later tile. The position is the top left corner, so tiles
                    // near the right and bottom edges are cut off.
                    const double x = n.Range(0, 1800), y = n.Range(0, 1000);
                    paint::RoundedRect(cr, x, y, 48, 64, 8);
                    Color(cr, Hex(0xFFFFFF, n.Range(0.02, 0.06)));
                    cairo_fill(cr);
                }
                Emblem(cr, pc, 900, 520, 300);
            },
            {}, 0.5);
        AddPiece(
            g, 3, "vignette", 512, 512,
            [](cairo_t* cr, PaintContext&) {
                // The outer radius of 362 is the distance from the centre to a corner, so the full
                // 0.55 is reached just there. Inside 150 nothing is darkened, and the middle of
                // each edge gets about half.
                paint::Radial(cr, 256, 256, 150, 362,
                              {{0, Hex(0x000000, 0)}, {1, Hex(0x000000, 0.55)}});
                cairo_paint(cr);
            },
            {}, 0.5);
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"ui.loading", {}};
        // Bars start 10 units wide, so their borders stay within 5 units.
        AddPiece(g, 1, "bar track", 770, 50,
                 [](cairo_t* cr, PaintContext&) {
                     // The radius is half the height of 46, which makes the ends half circles.
                     // They finish at x = 2 + 23 = 25, exactly where the border does.
                     paint::RoundedRect(cr, 2, 2, 766, 46, 23);
                     paint::FillStroke(cr, Hex(0x06261A), kGoldDark, 3);
                 },
                 {25, 0, 25, 0});
        AddPiece(
            g, 2, "bar fill", 100, 30,
            [](cairo_t* cr, PaintContext&) {
                // The corner radius equals the 5-unit border, and two such borders fill the bar's
                // starting width of 10.
                paint::RoundedRect(cr, 0, 0, 100, 30, 5);
                paint::Linear(cr, 0, 0, 0, 30, {{0, Hex(0xFFE38A)}, {0.5, kGold}, {1, kGoldDark}});
                cairo_fill(cr);
            },
            {5, 0, 5, 0});
        AddPiece(
            g, 3, "bar fill glow", 100, 30,
            [](cairo_t* cr, PaintContext&) {
                // Same size, radius and borders as the bar fill, so the shine matches its outline
                // when laid over it.
                paint::RoundedRect(cr, 0, 0, 100, 30, 5);
                paint::Linear(
                    cr, 0, 0, 0, 30,
                    {{0, Hex(0xFFFFFF, 0.5)}, {0.5, Hex(0xFFFFFF, 0.1)}, {1, Hex(0xFFFFFF, 0)}});
                cairo_fill(cr);
            },
            {5, 0, 5, 0});
        AddPiece(g, 4, "emblem", 360, 300,
                 [](cairo_t* cr, PaintContext& pc) { Emblem(cr, pc, 180, 170, 340); });
        AddPiece(
            g, 5, "background", 1800, 1000,
            [](cairo_t* cr, PaintContext&) {
                paint::Linear(cr, 0, 0, 0, 1000, {{0, Hex(0x23704F)}, {1, Hex(0x0A2A1D)}});
                cairo_paint(cr);
                // A second, translucent paint lays warm light over the green; it fades out 700
                // units from its centre, so the outer parts keep the plain gradient.
                paint::Radial(cr, 900, 420, 0, 700,
                              {{0, Hex(0xFFF3C0, 0.25)}, {1, Hex(0xFFF3C0, 0)}});
                cairo_paint(cr);
            },
            {}, 0.5);
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"ui.particles", {}};
        AddPiece(g, 1, "soft dot", 64, 64, [](cairo_t* cr, PaintContext&) { SoftDot(cr, 64); });
        AddPiece(g, 2, "spark", 64, 64, [](cairo_t* cr, PaintContext&) { Spark(cr, 64); });
        AddPiece(g, 3, "star", 64, 64, [](cairo_t* cr, PaintContext&) {
            // Centred 2 units low for balance: the star reaches 30 up but about 24 down, and so
            // spans y = 4 to 58 of 64.
            paint::Star(cr, 32, 34, 30, 13, 5);
            Color(cr, Hex(0xFFFFFF));
            cairo_fill(cr);
        });
        AddPiece(g, 4, "smoke puff", 96, 96, [](cairo_t* cr, PaintContext&) { SmokePuff(cr, 96); });
        AddPiece(g, 5, "coin glint", 48, 48,
                 [](cairo_t* cr, PaintContext&) { Coin(cr, 24, 24, 20, kGold); });
        // Unlock bursts: petals for the classic theme, embers for the lacquer theme.
        AddPiece(g, 6, "petal", 48, 48, [](cairo_t* cr, PaintContext&) {
            paint::Ellipse(cr, 24, 24, 20, 11);
            // Setting a source leaves the path alone, so the gradient may follow the ellipse. Its
            // centre is up and left of the petal's, which puts the light on that side.
            paint::Radial(cr, 20, 20, 0, 22, {{0, Hex(0xFFE3EC)}, {1, Hex(0xF28DAE)}});
            cairo_fill(cr);
        });
        AddPiece(g, 7, "ember", 48, 48, [](cairo_t* cr, PaintContext&) {
            paint::Glow(cr, 24, 24, 24, Hex(0xFF9A3D));
            Circle(cr, 24, 24, 6);
            Color(cr, Hex(0xFFF1B0));
            cairo_fill(cr);
        });
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"ui.lesson", {}};
        AddPiece(g, 1, "ring", 200, 200, [](cairo_t* cr, PaintContext&) { LessonRing(cr, 200); });
        AddPiece(g, 2, "arrow", 150, 96,
                 [](cairo_t* cr, PaintContext&) { LessonArrow(cr, 150, 96); });
        // The dimming pieces around the ring are tinted white squares.
        AddPiece(g, 3, "dim piece", 16, 16, [](cairo_t* cr, PaintContext&) {
            Color(cr, Hex(0xFFFFFF));
            cairo_paint(cr);
        });
        // A square with a soft round hole: the dim overlay right around the ring.
        AddPiece(g, 4, "dim hole", 256, 256, [](cairo_t* cr, PaintContext&) {
            Color(cr, Hex(0xFFFFFF));
            cairo_paint(cr);
            // DEST_OUT removes what is already there in proportion to the source's alpha; the
            // black itself never shows. Alpha is 1 within radius 88 and 0 from 110, so the white
            // is gone inside, half left at 99 and whole at the square's edges, 128 away.
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            paint::Radial(cr, 128, 128, 88, 110, {{0, Hex(0x000000, 1)}, {1, Hex(0x000000, 0)}});
            cairo_paint(cr);
            // Back to normal drawing, or anything painted later on this context would erase
            // instead.
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        });
        AddPanelPiece(g, 5, "lesson panel", 200, 160, PanelLook::Paper, 28, {60, 60, 60, 60});
        groups.push_back(std::move(g));
    }
}

}  // namespace art
