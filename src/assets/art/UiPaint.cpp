/*
 * Paints the interface pictures with cairo: panels, buttons, pills, tool pictures, coins, medals,
 * small glyphs and captions. Shapes are laid out as fractions of a size or radius around a centre,
 * so they scale, while panels and pills use fixed insets in drawing units. The tool pictures go
 * through ToolPicture, which sets round joins and caps for the private painters; those take a
 * colour flag and send most of their colours through one greying step. Layers are painted back to
 * front, so the order of calls decides what covers what. The cairo context carries path, pen and
 * source colour from one step to the next.
 */
#include "assets/art/UiPaint.h"

#include <cairo.h>

#include <array>
#include <cmath>

#include "assets/art/ArtCatalog.h"
#include "assets/art/GlyphFonts.h"

namespace art::ui {

namespace {

using paint::Circle;
using paint::Color;

// The greyed variant of a colour: desaturated and lifted, so a greyed tool still shows its shape.
Rgb Tone(const Rgb& c, bool colour) {
    // The weights add up to 1, so the brightness l stays within 0 to 1 and the grey lands between
    // 0.35 for black and 0.80 for white. The bulb yellow 0xFFD84A has l of about 0.83 and becomes
    // a grey of about 0.72. Alpha passes through unchanged.
    if (colour) return c;
    const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    const double v = 0.35 + l * 0.45;
    return {v, v, v, c.a};
}

// Fills the current path, then strokes its edge. The fill must preserve the path because the
// stroke needs it again; the stroke then clears it, so the next shape can start without
// cairo_new_path. Half of the width falls outside the shape, because cairo centres a stroke on the
// path.
void Outline(cairo_t* cr, const Rgb& fill, double width, bool colour) {
    Color(cr, Tone(fill, colour));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    Color(cr, colour ? kInk.WithAlpha(0.85) : kGreyDark);
    cairo_stroke(cr);
}

// Appends a closed triangle to the path and leaves the painting to the caller. The tip lies size
// ahead of (x, y) along the angle and the base 0.6 of size behind it. Points are transformed as
// they are added and the path is not part of the saved state, so the triangle survives the restore
// while the translation and rotation are dropped.
void ArrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, size, 0);
    cairo_line_to(cr, -size * 0.6, -size * 0.8);
    cairo_line_to(cr, -size * 0.6, size * 0.8);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Strokes the current path twice: a dark outline, then the colour.
void DoubleStroke(cairo_t* cr, double width, const Rgb& c, bool colour) {
    // The wider stroke goes first and keeps the path for the second one. The extra 0.45 of the
    // width is split between both sides, so a width of 20 is drawn over a 29 wide outline and
    // leaves a 4.5 border on each side.
    cairo_set_line_width(cr, width + width * 0.45);
    Color(cr, colour ? kInk.WithAlpha(0.85) : kGreyDark);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    Color(cr, Tone(c, colour));
    cairo_stroke(cr);
}

// An open arc swept counterclockwise on screen from 63 to about -166 degrees, with an arrow head
// hanging from its far end. Angles grow clockwise here because y points down.
void Undo(cairo_t* cr, double cx, double cy, double s, bool colour) {
    const double r = s * 0.27;
    cairo_new_path(cr);
    cairo_arc_negative(cr, cx + s * 0.02, cy + s * 0.06, r, M_PI * 0.35, -M_PI * 0.92);
    DoubleStroke(cr, s * 0.13, Hex(0x3E9BEA), colour);
    // Recomputes where the arc ended, so these offsets and the angle must match the arc call
    // above. The head is shifted down by 0.1 of s and turned 90 degrees, which makes it point down
    // the screen.
    const double ax = cx + s * 0.02 + r * std::cos(-M_PI * 0.92);
    const double ay = cy + s * 0.06 + r * std::sin(-M_PI * 0.92);
    ArrowHead(cr, ax - s * 0.02, ay + s * 0.1, M_PI * 0.5, s * 0.17);
    Outline(cr, Hex(0x3E9BEA), s * 0.04, colour);
}

// Two S curves that cross: the first falls from upper left to lower right, and the second mirrors
// it through the flipped sign. The second pass, with its arrow, is painted over the first at the
// crossing.
void Shuffle(cairo_t* cr, double cx, double cy, double s, bool colour) {
    const Rgb a = Hex(0xB45CE0), b = Hex(0xF29A2E);
    for (int k = 0; k < 2; ++k) {
        const double sign = k == 0 ? 1 : -1;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.36, cy - sign * s * 0.2);
        cairo_curve_to(cr, cx - s * 0.05, cy - sign * s * 0.2, cx + s * 0.02, cy + sign * s * 0.2,
                       cx + s * 0.26, cy + sign * s * 0.2);
        DoubleStroke(cr, s * 0.1, k == 0 ? a : b, colour);
        // The curve stops at 0.26 of s while the base of the head starts near 0.216, so the head
        // covers the blunt end of the line.
        ArrowHead(cr, cx + s * 0.3, cy + sign * s * 0.2, 0, s * 0.14);
        Outline(cr, k == 0 ? a : b, s * 0.035, colour);
    }
}

// A light bulb built from back to front: glow, glass, screw base, filament and shine. The glow is
// left out of the greyed picture.
void Hint(cairo_t* cr, double cx, double cy, double s, bool colour) {
    const Rgb glass = Hex(0xFFD84A);
    if (colour) paint::Glow(cr, cx, cy - s * 0.08, s * 0.48, Hex(0xFFF2A0, 0.8));
    cairo_new_path(cr);
    // Runs clockwise over the top from 144 to 396 degrees and leaves a 108 degree gap at the
    // bottom. The two lines that follow narrow that gap into the neck. The cairo_new_path above
    // matters because cairo_arc would otherwise draw a line from any current point to the start of
    // the arc.
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.24, M_PI * 0.8, M_PI * 2.2);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.2);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.2);
    cairo_close_path(cr);
    Outline(cr, glass, s * 0.04, colour);
    for (int i = 0; i < 3; ++i) {
        // The bands are 0.06 of s high but step by 0.075, which leaves a thin gap between them
        // before the outline is added.
        paint::RoundedRect(cr, cx - s * 0.12, cy + s * (0.21 + i * 0.075), s * 0.24, s * 0.06,
                           s * 0.03);
        Outline(cr, Hex(0x9AA4AE), s * 0.02, colour);
    }
    // Filament.
    cairo_move_to(cr, cx - s * 0.06, cy + s * 0.12);
    cairo_line_to(cr, cx - s * 0.06, cy - s * 0.06);
    cairo_line_to(cr, cx, cy - s * 0.12);
    cairo_line_to(cr, cx + s * 0.06, cy - s * 0.06);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.12);
    cairo_set_line_width(cr, s * 0.025);
    Color(cr, Tone(Hex(0xC2601A), colour));
    cairo_stroke(cr);
    // Shine.
    paint::Ellipse(cr, cx - s * 0.1, cy - s * 0.2, s * 0.05, s * 0.08);
    Color(cr, Hex(0xFFFFFF, 0.7));
    cairo_fill(cr);
}

void Dragon(cairo_t* cr, double cx, double cy, double s, bool colour) {
    // Fire first, so the head sits on it.
    const double fx = cx + s * 0.08;
    // Nested flames, largest first, with k going 1, 0.72, 0.44. Most offsets scale with k, but the
    // root height stays at 0.02 of s, so the smaller flames sit inside the big one and share its
    // base line. The outermost flame alone gets an outline; the inner ones are plain fills.
    for (int i = 0; i < 3; ++i) {
        const double k = 1.0 - i * 0.28;
        const Rgb c = i == 0 ? Hex(0xE8391E) : i == 1 ? Hex(0xF7931E) : Hex(0xFFE15A);
        cairo_new_path(cr);
        cairo_move_to(cr, fx - s * 0.1 * k, cy + s * 0.02);
        cairo_curve_to(cr, fx + s * 0.1 * k, cy - s * 0.3 * k, fx + s * 0.3 * k, cy - s * 0.18 * k,
                       fx + s * 0.42 * k, cy - s * 0.3 * k);
        cairo_curve_to(cr, fx + s * 0.36 * k, cy - s * 0.05 * k, fx + s * 0.44 * k, cy + s * 0.02,
                       fx + s * 0.4 * k, cy + s * 0.2 * k);
        cairo_curve_to(cr, fx + s * 0.22 * k, cy + s * 0.16 * k, fx + s * 0.05 * k,
                       cy + s * 0.22 * k, fx - s * 0.1 * k, cy + s * 0.02);
        cairo_close_path(cr);
        if (i == 0) {
            Outline(cr, c, s * 0.03, colour);
        } else {
            Color(cr, Tone(c, colour));
            cairo_fill(cr);
        }
    }
    // Head in profile, facing right.
    const double hx = cx - s * 0.2, hy = cy;
    cairo_new_path(cr);
    // The outline climbs the back of the neck, runs over the brow to the snout, cuts back to 0.06
    // of s for the open mouth, and returns along the lower jaw. It is painted after the fire and
    // hides the root of the flames.
    cairo_move_to(cr, hx - s * 0.2, hy + s * 0.3);
    cairo_curve_to(cr, hx - s * 0.22, hy - s * 0.05, hx - s * 0.12, hy - s * 0.2, hx + s * 0.02,
                   hy - s * 0.18);
    cairo_line_to(cr, hx + s * 0.2, hy - s * 0.08);
    cairo_line_to(cr, hx + s * 0.22, hy + s * 0.02);
    cairo_line_to(cr, hx + s * 0.06, hy + s * 0.04);
    cairo_line_to(cr, hx + s * 0.18, hy + s * 0.12);
    cairo_curve_to(cr, hx + s * 0.05, hy + s * 0.18, hx - s * 0.02, hy + s * 0.2, hx - s * 0.04,
                   hy + s * 0.3);
    cairo_close_path(cr);
    Outline(cr, Hex(0x2FA35A), s * 0.035, colour);
    // Horn, eye.
    cairo_move_to(cr, hx - s * 0.06, hy - s * 0.17);
    cairo_line_to(cr, hx - s * 0.2, hy - s * 0.36);
    cairo_line_to(cr, hx - s * 0.0, hy - s * 0.2);
    cairo_close_path(cr);
    Outline(cr, Hex(0xF1D36B), s * 0.025, colour);
    Circle(cr, hx + s * 0.03, hy - s * 0.09, s * 0.04);
    Color(cr, Tone(Hex(0xFFF3B0), colour));
    cairo_fill(cr);
    Circle(cr, hx + s * 0.04, hy - s * 0.09, s * 0.018);
    Color(cr, kInk);
    cairo_fill(cr);
}

// The bomb is assembled back to front so that joints are hidden: the lower end of the fuse lies
// under the cap, and the lower part of the cap lies under the body.
void Smoke(cairo_t* cr, double cx, double cy, double s, bool colour) {
    // Puffs behind, the bomb in front.
    for (const auto& [dx, dy, r] :
         {std::array<double, 3>{0.2, -0.26, 0.11}, {0.3, -0.34, 0.08}, {0.12, -0.36, 0.07}}) {
        Circle(cr, cx + s * dx, cy + s * dy, s * r);
        Outline(cr, Hex(0xC9CED3), s * 0.02, colour);
    }
    cairo_move_to(cr, cx + s * 0.04, cy - s * 0.16);
    cairo_curve_to(cr, cx + s * 0.08, cy - s * 0.26, cx + s * 0.14, cy - s * 0.22, cx + s * 0.18,
                   cy - s * 0.28);
    cairo_set_line_width(cr, s * 0.035);
    Color(cr, Tone(Hex(0x8A5A2B), colour));
    cairo_stroke(cr);
    // The spark is drawn in the coloured picture alone, so a greyed bomb looks unlit.
    if (colour) {
        paint::Star(cr, cx + s * 0.19, cy - s * 0.29, s * 0.08, s * 0.03, 6);
        Color(cr, Hex(0xFFC83A));
        cairo_fill(cr);
    }
    paint::RoundedRect(cr, cx - s * 0.04, cy - s * 0.2, s * 0.14, s * 0.1, s * 0.02);
    Outline(cr, Hex(0x6D737A), s * 0.025, colour);
    Circle(cr, cx - s * 0.04, cy + s * 0.08, s * 0.26);
    // The body needs a gradient, so it fills and strokes by hand instead of using Outline, which
    // sets one flat fill colour. Both gradient stops go through Tone to keep the greyed variant
    // free of colour.
    paint::Radial2(cr, cx - s * 0.12, cy - s * 0.02, 0, cx - s * 0.04, cy + s * 0.08, s * 0.26,
                   {{0, Tone(Hex(0x5C6470), colour)}, {1, Tone(Hex(0x1D2128), colour)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.035);
    Color(cr, colour ? kInk : kGreyDark);
    cairo_stroke(cr);
    paint::Ellipse(cr, cx - s * 0.13, cy - s * 0.02, s * 0.06, s * 0.04);
    Color(cr, Hex(0xFFFFFF, 0.45));
    cairo_fill(cr);
}

// A four-leaf clover: the stem first, then the leaves over its top, then a small dot that covers
// the point where they meet.
void Luck(cairo_t* cr, double cx, double cy, double s, bool colour) {
    const Rgb leaf = Hex(0x3DB54A);
    cairo_move_to(cr, cx, cy + s * 0.02);
    cairo_curve_to(cr, cx + s * 0.02, cy + s * 0.2, cx + s * 0.1, cy + s * 0.32, cx + s * 0.2,
                   cy + s * 0.4);
    DoubleStroke(cr, s * 0.06, Hex(0x2E8B3A), colour);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // Moving the origin to the centre makes the rotation turn about it, so one heart placed
        // above the origin yields leaves at 45, 135, 225 and 315 degrees. Outline runs before the
        // restore, while the path and pen still share this transform. Even leaves are slightly
        // lighter so that neighbours stand apart.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
        paint::Heart(cr, 0, -s * 0.17, s * 0.36);
        Outline(cr, i % 2 ? leaf : leaf.Lighter(0.12), s * 0.03, colour);
        cairo_restore(cr);
    }
    Circle(cr, cx, cy, s * 0.04);
    Color(cr, Tone(Hex(0x1E6B2A), colour));
    cairo_fill(cr);
}

}  // namespace

// The insets are fixed, so a 100 by 100 panel has its body from 6 to 94 across and from 4 to 90
// down, with the spare room at the bottom left for the shadow. Small sizes run out of space: the
// gold line of Paper measures w - 38 by h - 40 and has a corner radius of radius - 11, so w, h and
// radius must exceed those numbers.
void Panel(cairo_t* cr, double x, double y, double w, double h, PanelLook look, double radius) {
    // Shadow, then rim, then body; all inside the rectangle so slicing keeps them.
    paint::SoftShadow(cr, x + 8, y + 10, w - 16, h - 16, radius, 7, Hex(0x000000, 0.35));
    const double ix = x + 6, iy = y + 4, iw = w - 12, ih = h - 14;
    switch (look) {
        case PanelLook::Paper:
            paint::RoundedRect(cr, ix, iy, iw, ih, radius);
            paint::Linear(cr, 0, iy, 0, iy + ih, {{0, kJade.Lighter(0.1)}, {1, kJadeDark}});
            cairo_fill(cr);
            // The corner radius shrinks along with the inset so the inner corners follow the outer
            // ones. The gradient keeps the outer top and bottom as its ends, so the inset paper
            // begins and ends slightly inside its colour range.
            paint::RoundedRect(cr, ix + 7, iy + 7, iw - 14, ih - 14, radius - 6);
            paint::Linear(cr, 0, iy, 0, iy + ih, {{0, kPaper}, {1, kPaperDark}});
            cairo_fill(cr);
            paint::RoundedRect(cr, ix + 13, iy + 13, iw - 26, ih - 26, radius - 11);
            cairo_set_line_width(cr, 2);
            Color(cr, kGold.WithAlpha(0.9));
            cairo_stroke(cr);
            break;
        case PanelLook::Jade:
            paint::RoundedRect(cr, ix, iy, iw, ih, radius);
            paint::Linear(cr, 0, iy, 0, iy + ih, {{0, kJadeLight}, {0.5, kJade}, {1, kJadeDark}});
            cairo_fill(cr);
            paint::RoundedRect(cr, ix + 8, iy + 8, iw - 16, ih - 16, radius - 7);
            cairo_set_line_width(cr, 2.5);
            Color(cr, kGold);
            cairo_stroke(cr);
            break;
        case PanelLook::Dark:
            paint::RoundedRect(cr, ix, iy, iw, ih, radius);
            paint::Linear(cr, 0, iy, 0, iy + ih,
                          {{0, Hex(0x14352A, 0.94)}, {1, Hex(0x0A1E17, 0.94)}});
            cairo_fill(cr);
            paint::RoundedRect(cr, ix + 4, iy + 4, iw - 8, ih - 8, radius - 3);
            cairo_set_line_width(cr, 3);
            Color(cr, kGold.WithAlpha(0.85));
            cairo_stroke(cr);
            break;
        case PanelLook::Glass:
            paint::RoundedRect(cr, ix, iy, iw, ih, radius);
            Color(cr, Hex(0xFFFFFF, 0.16));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2.5);
            Color(cr, Hex(0xFFFFFF, 0.55));
            cairo_stroke(cr);
            break;
    }
    // The dark gold rim goes on last because it is centred on the body's edge and has to cover the
    // fills there. Glass has already stroked its own pale edge and skips it.
    if (look != PanelLook::Glass) {
        paint::RoundedRect(cr, ix, iy, iw, ih, radius);
        cairo_set_line_width(cr, 3);
        Color(cr, kGoldDark);
        cairo_stroke(cr);
    }
}

void AddPanelPiece(ArtGroup& group, int number, const char* label, double w, double h,
                   PanelLook look, double radius, SliceBorders slice) {
    // The painter captures its values by copy, so it does not depend on this function's arguments
    // when it runs. The panel is drawn from the origin over the whole w by h piece, and the slice
    // borders are handed on with it.
    AddPiece(
        group, number, label, w, h,
        [w, h, look, radius](cairo_t* cr, PaintContext&) { Panel(cr, 0, 0, w, h, look, radius); },
        slice);
}

void RoundButton(cairo_t* cr, double cx, double cy, double r, const Rgb& c) {
    Circle(cr, cx + r * 0.04, cy + r * 0.1, r * 0.98);
    Color(cr, Hex(0x000000, 0.3));
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.96);
    paint::Linear(cr, 0, cy - r, 0, cy + r, {{0, kGold.Lighter(0.35)}, {1, kGoldDark}});
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.84);
    paint::Radial2(cr, cx - r * 0.2, cy - r * 0.35, r * 0.05, cx, cy, r * 0.9,
                   {{0, c.Lighter(0.35)}, {0.7, c}, {1, c.Lighter(-0.3)}});
    cairo_fill(cr);
    // This ellipse spans from 0.7 r to 0.2 r above the centre, the same range as the gradient
    // below, so the highlight fades out exactly at its lower edge.
    paint::Ellipse(cr, cx, cy - r * 0.45, r * 0.5, r * 0.25);
    paint::Linear(cr, 0, cy - r * 0.7, 0, cy - r * 0.2,
                  {{0, Hex(0xFFFFFF, 0.45)}, {1, Hex(0xFFFFFF, 0)}});
    cairo_fill(cr);
}

// Radii are half of each layer's height, which gives round ends. With h of 40 the rim covers 0 to
// 36, the body 3 to 33 and the shadow shows down to 40. The body is h - 10 high and w - 6 wide, so
// h must be above 10 and w above 6.
void Pill(cairo_t* cr, double x, double y, double w, double h, const Rgb& c, const Rgb& rim) {
    paint::RoundedRect(cr, x + 1, y + 3, w - 2, h - 3, (h - 3) / 2);
    Color(cr, Hex(0x000000, 0.3));
    cairo_fill(cr);
    paint::RoundedRect(cr, x, y, w, h - 4, (h - 4) / 2);
    Color(cr, rim);
    cairo_fill(cr);
    paint::RoundedRect(cr, x + 3, y + 3, w - 6, h - 10, (h - 10) / 2);
    paint::Linear(cr, 0, y, 0, y + h, {{0, c.Lighter(0.3)}, {0.55, c}, {1, c.Lighter(-0.25)}});
    cairo_fill(cr);
}

// Chooses the painter for a tool and draws nothing for an unknown number. The save and restore
// keep the round joins, caps, line widths and colours away from the caller. The path is not
// covered by them, so enter with an empty one: Luck, for instance, starts its stem without
// cairo_new_path.
void ToolPicture(cairo_t* cr, int tool, bool colour, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (tool) {
        case kUndo:
            Undo(cr, cx, cy, size, colour);
            break;
        case kShuffle:
            Shuffle(cr, cx, cy, size, colour);
            break;
        case kHint:
            Hint(cr, cx, cy, size, colour);
            break;
        case kDragon:
            Dragon(cr, cx, cy, size, colour);
            break;
        case kSmoke:
            Smoke(cr, cx, cy, size, colour);
            break;
        case kLuck:
            Luck(cr, cx, cy, size, colour);
            break;
        default:
            break;
    }
    cairo_restore(cr);
}

// The light centre of the gradient sits up and to the left to suggest a lit surface. All other
// shades are derived from metal, so passing a grey gives a grey coin. The outer stroke is centred
// on r and reaches 1.04 r.
void Coin(cairo_t* cr, double cx, double cy, double r, const Rgb& metal) {
    Circle(cr, cx, cy, r);
    paint::Radial2(cr, cx - r * 0.4, cy - r * 0.4, 0, cx, cy, r,
                   {{0, metal.Lighter(0.5)}, {0.6, metal}, {1, metal.Lighter(-0.35)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.08);
    Color(cr, metal.Lighter(-0.5));
    cairo_stroke(cr);
    Circle(cr, cx, cy, r * 0.72);
    cairo_set_line_width(cr, r * 0.06);
    Color(cr, metal.Lighter(-0.3));
    cairo_stroke(cr);
    // The hole is a dark square painted on top, not a transparent cut-out.
    cairo_rectangle(cr, cx - r * 0.2, cy - r * 0.2, r * 0.4, r * 0.4);
    Color(cr, metal.Lighter(-0.55));
    cairo_fill(cr);
}

void CoinPile(cairo_t* cr, double cx, double cy, double size, bool colour) {
    // Greying once here is enough, because Lighter mixes towards white or black and so keeps a
    // grey neutral. Coin has no colour flag and relies on receiving the toned metal.
    const Rgb gold = Tone(kGold, colour);
    const double r = size * 0.2;
    for (int i = 0; i < 4; ++i) {
        // Coins stack upwards, with centres at 0.30, 0.22, 0.14 and 0.06 of size below cy. The
        // step equals half an ellipse's height, so each later coin covers the upper half of the
        // one beneath and leaves its front edge visible.
        const double y = cy + size * 0.3 - i * size * 0.08;
        paint::Ellipse(cr, cx - size * 0.12, y, r, r * 0.4);
        paint::Linear(cr, cx - size * 0.32, 0, cx + size * 0.1, 0,
                      {{0, gold.Lighter(-0.3)}, {0.5, gold.Lighter(0.2)}, {1, gold.Lighter(-0.3)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, size * 0.015);
        Color(cr, gold.Lighter(-0.55));
        cairo_stroke(cr);
    }
    Coin(cr, cx + size * 0.14, cy + size * 0.04, size * 0.26, gold);
    if (colour) {
        paint::Star(cr, cx + size * 0.32, cy - size * 0.22, size * 0.1, size * 0.025, 4);
        Color(cr, Hex(0xFFFFFF, 0.9));
        cairo_fill(cr);
    }
}

Rgb MedalMetal(int medal) {
    switch (medal) {
        case 1:
            return Hex(0xC27A3E);
        case 2:
            return Hex(0xC8CED6);
        case 3:
            return Hex(0xF2C23A);
        // Medal filters out numbers outside 1 to 3 before asking, so this grey serves other
        // callers.
        default:
            return Hex(0x9A9A92);
    }
}

void Medal(cairo_t* cr, double cx, double cy, double r, int medal, bool ribbon) {
    // Numbers outside 1 to 3 take this branch and return early, so the ribbon flag has no effect
    // on them.
    if (medal <= 0 || medal > 3) {
        // An empty slot: a dashed ring on a soft disc.
        Circle(cr, cx, cy, r * 0.9);
        Color(cr, Hex(0x000000, 0.22));
        cairo_fill(cr);
        // A dash and its gap take 0.36 r, and the ring is about 5.03 r long, so close to 14 dashes
        // fit and the pattern nearly meets itself.
        const double dash[] = {r * 0.22, r * 0.14};
        cairo_set_dash(cr, dash, 2, 0);
        Circle(cr, cx, cy, r * 0.8);
        cairo_set_line_width(cr, r * 0.1);
        Color(cr, Hex(0xFFFFFF, 0.6));
        cairo_stroke(cr);
        // Dashes belong to the context and nothing is saved here, so without this reset later
        // strokes would come out dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    const Rgb metal = MedalMetal(medal);
    if (ribbon) {
        // Side is -1 for the red left tail and 1 for the blue right one. Their upper ends cross
        // behind the coin, which is why the ribbon comes first. The tails reach 1.5 r below the
        // centre, and the caller must leave room for them.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * r * 0.15, cy);
            cairo_line_to(cr, cx + side * r * 0.75, cy + r * 1.35);
            cairo_line_to(cr, cx + side * r * 0.45, cy + r * 1.2);
            cairo_line_to(cr, cx + side * r * 0.3, cy + r * 1.5);
            cairo_line_to(cr, cx - side * r * 0.25, cy + r * 0.2);
            cairo_close_path(cr);
            Color(cr, side < 0 ? kRed : kSky);
            cairo_fill(cr);
        }
    }
    Coin(cr, cx, cy, r, metal);
    // Coin() draws a square hole; medals get a star instead.
    Circle(cr, cx, cy, r * 0.62);
    paint::Radial2(cr, cx - r * 0.2, cy - r * 0.2, 0, cx, cy, r * 0.62,
                   {{0, metal.Lighter(0.45)}, {1, metal.Lighter(-0.1)}});
    cairo_fill(cr);
    // The darker star is slightly larger and lower than the light one painted after it, so its
    // visible edge makes the star look raised.
    paint::Star(cr, cx, cy + r * 0.04, r * 0.48, r * 0.2, 5);
    Color(cr, metal.Lighter(-0.35));
    cairo_fill(cr);
    paint::Star(cr, cx - r * 0.03, cy, r * 0.44, r * 0.18, 5);
    Color(cr, metal.Lighter(0.35));
    cairo_fill(cr);
}

// Draws a single symbol centred on (cx, cy), with coordinates as fractions of s. The colour and a
// pen of 0.14 s are set up front, and cases that need something else override them; the final
// restore undoes those changes. A glyph without a case draws nothing.
void GlyphIcon(cairo_t* cr, Glyph glyph, double cx, double cy, double s, const Rgb& c) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Color(cr, c);
    const double lw = s * 0.14;
    cairo_set_line_width(cr, lw);
    // Only appends a segment, so several can be stroked together. Each call starts a new subpath,
    // so where two segments meet the corner is rounded by the caps, not by the join.
    auto line = [&](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, cx + x0 * s, cy + y0 * s);
        cairo_line_to(cr, cx + x1 * s, cy + y1 * s);
    };
    auto speaker = [&]() {
        cairo_move_to(cr, cx - 0.42 * s, cy - 0.14 * s);
        cairo_line_to(cr, cx - 0.24 * s, cy - 0.14 * s);
        cairo_line_to(cr, cx - 0.02 * s, cy - 0.34 * s);
        cairo_line_to(cr, cx - 0.02 * s, cy + 0.34 * s);
        cairo_line_to(cr, cx - 0.24 * s, cy + 0.14 * s);
        cairo_line_to(cr, cx - 0.42 * s, cy + 0.14 * s);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    // Paints the heads, then the stems, then the slanted beam. It leaves the pen at 0.07 s, so
    // MusicOff sets its own width afterwards.
    auto note = [&]() {
        paint::Ellipse(cr, cx - 0.2 * s, cy + 0.26 * s, 0.13 * s, 0.1 * s);
        paint::Ellipse(cr, cx + 0.22 * s, cy + 0.18 * s, 0.13 * s, 0.1 * s);
        cairo_fill(cr);
        cairo_set_line_width(cr, s * 0.07);
        line(-0.08, 0.26, -0.08, -0.3);
        line(0.34, 0.18, 0.34, -0.38);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 0.08 * s, cy - 0.3 * s);
        cairo_line_to(cr, cx + 0.34 * s, cy - 0.38 * s);
        cairo_line_to(cr, cx + 0.34 * s, cy - 0.24 * s);
        cairo_line_to(cr, cx - 0.08 * s, cy - 0.16 * s);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    switch (glyph) {
        case Glyph::Play:
            cairo_move_to(cr, cx - 0.22 * s, cy - 0.34 * s);
            cairo_line_to(cr, cx + 0.36 * s, cy);
            cairo_line_to(cr, cx - 0.22 * s, cy + 0.34 * s);
            cairo_close_path(cr);
            cairo_fill_preserve(cr);
            // Stroking the filled triangle with the round join softens its corners and grows it by
            // 0.04 s on each side.
            cairo_set_line_width(cr, s * 0.08);
            cairo_stroke(cr);
            break;
        case Glyph::Pause:
            paint::RoundedRect(cr, cx - 0.3 * s, cy - 0.34 * s, 0.2 * s, 0.68 * s, 0.05 * s);
            paint::RoundedRect(cr, cx + 0.1 * s, cy - 0.34 * s, 0.2 * s, 0.68 * s, 0.05 * s);
            cairo_fill(cr);
            break;
        case Glyph::Restart:
            cairo_new_path(cr);
            // Covers 324 degrees clockwise and leaves a gap at the top. The arrow head sits near
            // the start of the arc rather than its end and points almost straight up.
            cairo_arc(cr, cx, cy, 0.3 * s, -M_PI * 0.35, M_PI * 1.45);
            cairo_stroke(cr);
            ArrowHead(cr, cx + 0.3 * s * std::cos(-M_PI * 0.35) + 0.02 * s,
                      cy + 0.3 * s * std::sin(-M_PI * 0.35) + 0.08 * s, -M_PI * 0.45, 0.2 * s);
            cairo_fill(cr);
            break;
        case Glyph::Menu:
            for (int i = 0; i < 2; ++i) {
                for (int j = 0; j < 2; ++j) {
                    // Squares of 0.3 at a step of 0.38 leave a gap of 0.08 and span -0.34 to 0.34,
                    // which keeps the grid centred.
                    paint::RoundedRect(cr, cx + (-0.34 + i * 0.38) * s, cy + (-0.34 + j * 0.38) * s,
                                       0.3 * s, 0.3 * s, 0.07 * s);
                }
            }
            cairo_fill(cr);
            break;
        case Glyph::Next:
            line(-0.3, -0.3, 0.0, 0.0);
            line(0.0, 0.0, -0.3, 0.3);
            line(0.05, -0.3, 0.35, 0.0);
            line(0.35, 0.0, 0.05, 0.3);
            cairo_stroke(cr);
            break;
        case Glyph::Close:
        case Glyph::No:
            line(-0.28, -0.28, 0.28, 0.28);
            line(0.28, -0.28, -0.28, 0.28);
            // Cairo reads the pen width when it strokes, so setting it after the lines are laid
            // still applies to both. The two glyphs share a cross and differ only in its weight.
            cairo_set_line_width(cr, s * (glyph == Glyph::No ? 0.17 : 0.14));
            cairo_stroke(cr);
            break;
        case Glyph::Yes:
            cairo_move_to(cr, cx - 0.32 * s, cy + 0.02 * s);
            cairo_line_to(cr, cx - 0.08 * s, cy + 0.26 * s);
            cairo_line_to(cr, cx + 0.34 * s, cy - 0.26 * s);
            cairo_set_line_width(cr, s * 0.17);
            cairo_stroke(cr);
            break;
        case Glyph::Info:
            Circle(cr, cx, cy - 0.3 * s, 0.08 * s);
            cairo_fill(cr);
            paint::RoundedRect(cr, cx - 0.08 * s, cy - 0.14 * s, 0.16 * s, 0.48 * s, 0.05 * s);
            cairo_fill(cr);
            break;
        case Glyph::Left:
            line(0.12, -0.32, -0.18, 0.0);
            line(-0.18, 0.0, 0.12, 0.32);
            cairo_set_line_width(cr, s * 0.17);
            cairo_stroke(cr);
            break;
        case Glyph::Right:
            line(-0.12, -0.32, 0.18, 0.0);
            line(0.18, 0.0, -0.12, 0.32);
            cairo_set_line_width(cr, s * 0.17);
            cairo_stroke(cr);
            break;
        case Glyph::Home:
            cairo_move_to(cr, cx - 0.38 * s, cy - 0.02 * s);
            cairo_line_to(cr, cx, cy - 0.38 * s);
            cairo_line_to(cr, cx + 0.38 * s, cy - 0.02 * s);
            cairo_stroke(cr);
            cairo_rectangle(cr, cx - 0.26 * s, cy - 0.06 * s, 0.52 * s, 0.38 * s);
            cairo_fill(cr);
            break;
        case Glyph::Quit:
            cairo_rectangle(cr, cx - 0.34 * s, cy - 0.34 * s, 0.34 * s, 0.68 * s);
            cairo_set_line_width(cr, s * 0.1);
            cairo_stroke(cr);
            line(-0.05, 0.0, 0.3, 0.0);
            cairo_stroke(cr);
            ArrowHead(cr, cx + 0.32 * s, cy, 0, 0.14 * s);
            cairo_fill(cr);
            break;
        case Glyph::Back:
            cairo_new_path(cr);
            // The same kind of counterclockwise arc as in Undo, but in one colour and without an
            // outline, with its head pointing down at the left end.
            cairo_arc_negative(cr, cx + 0.02 * s, cy + 0.06 * s, 0.26 * s, M_PI * 0.4, -M_PI * 0.9);
            cairo_stroke(cr);
            ArrowHead(cr, cx - 0.26 * s, cy + 0.02 * s, M_PI * 0.5, 0.18 * s);
            cairo_fill(cr);
            break;
        case Glyph::SoundOn:
            speaker();
            cairo_set_line_width(cr, s * 0.08);
            cairo_new_path(cr);
            // Both waves are quarter circles facing right, from -45 to 45 degrees, around a point
            // beside the speaker's mouth.
            cairo_arc(cr, cx + 0.02 * s, cy, 0.18 * s, -M_PI / 4, M_PI / 4);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_arc(cr, cx + 0.02 * s, cy, 0.34 * s, -M_PI / 4, M_PI / 4);
            cairo_stroke(cr);
            break;
        case Glyph::SoundOff:
            speaker();
            cairo_set_line_width(cr, s * 0.09);
            line(0.1, -0.14, 0.38, 0.14);
            line(0.38, -0.14, 0.1, 0.14);
            cairo_stroke(cr);
            break;
        case Glyph::MusicOn:
            note();
            break;
        case Glyph::MusicOff:
            note();
            cairo_set_line_width(cr, s * 0.1);
            // The slash is red whatever colour the caller passed, and it comes after the notes so
            // that it crosses over them.
            Color(cr, kRed);
            line(-0.38, -0.38, 0.42, 0.42);
            cairo_stroke(cr);
            break;
        case Glyph::Clock:
            Circle(cr, cx, cy, 0.36 * s);
            cairo_set_line_width(cr, s * 0.1);
            cairo_stroke(cr);
            line(0, 0, 0, -0.22);
            line(0, 0, 0.16, 0.08);
            cairo_set_line_width(cr, s * 0.08);
            cairo_stroke(cr);
            break;
        case Glyph::Star:
            paint::Star(cr, cx, cy + 0.03 * s, 0.42 * s, 0.18 * s, 5);
            cairo_fill(cr);
            break;
        case Glyph::Tiles:
            // Two tiles, the front one with a dot face, outlined so they read on any panel.
            for (int i = 1; i >= 0; --i) {
                // Counting down paints the back tile first. The front one spans -0.26 to 0.14
                // across and -0.36 to 0.20 down, so its centre is (-0.06, -0.08), where the red
                // dot goes.
                paint::RoundedRect(cr, cx + (-0.26 + i * 0.16) * s, cy + (-0.36 + i * 0.08) * s,
                                   0.4 * s, 0.56 * s, 0.07 * s);
                Color(cr, i == 1 ? kJade : c);
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, s * 0.04);
                Color(cr, kInk);
                cairo_stroke(cr);
            }
            Circle(cr, cx - 0.06 * s, cy - 0.08 * s, 0.1 * s);
            Color(cr, kRed);
            cairo_fill(cr);
            break;
        case Glyph::Target:
            for (int i = 0; i < 3; ++i) {
                // Radii run 0.38, 0.25, 0.12, largest first, because each smaller disc has to land
                // on top of the previous one to form the rings.
                Circle(cr, cx, cy, (0.38 - i * 0.13) * s);
                Color(cr, i % 2 == 0 ? c : kRed);
                cairo_fill(cr);
            }
            break;
    }
    cairo_restore(cr);
}

void Caption(cairo_t* cr, GlyphFonts& fonts, const char* text, double cx, double cy, double size,
             const Rgb& c, double maxWidth) {
    cairo_save(cr);
    // Shifts the shadow copy down by 6 percent of the text size, 3 units for a size of 50. Moving
    // the context lets both passes use identical text arguments, including maxWidth, so the copies
    // match. The restore must come before the second pass, or the text would land on its own
    // shadow.
    cairo_translate(cr, 0, size * 0.06);
    fonts.AppendCentered(cr, FontRole::SansBold, text, cx, cy, size, maxWidth);
    Color(cr, Hex(0x000000, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    fonts.AppendCentered(cr, FontRole::SansBold, text, cx, cy, size, maxWidth);
    Color(cr, c);
    cairo_fill(cr);
}

}  // namespace art::ui
