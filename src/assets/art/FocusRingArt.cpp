#include "assets/art/FocusRingArt.h"

#include <cairo.h>

#include <cmath>

#include "assets/art/Paint.h"

// The keyboard focus ring. Selection tints a tile warm and the hint turns it green, so the focus
// keeps to blue: deep azure on the ivory tiles, bright cyan on the dark lacquer ones, each with a
// rim that stands off the board behind it.

namespace art {

namespace {

struct RingInk {
    Rgb rim;    // the outer edge, against the board
    Rgb ring;   // the band itself
    Rgb inner;  // a hairline next to the tile
    Rgb ticks;  // the corner brackets
};

RingInk InkFor(TileTheme theme) {
    if (theme == TileTheme::Classic)
        return {Hex(0x0B2447, 0.85), Hex(0x1F7AE0), Hex(0xFFFFFF, 0.9), Hex(0x7FD3FF)};
    return {Hex(0x02131C, 0.9), Hex(0x2FD0FF), Hex(0x0A3A4A, 0.9), Hex(0xE8FBFF)};
}

// Strokes the path a painter has just laid out.
void Stroke(cairo_t* cr, double width, const Rgb& colour) {
    cairo_set_line_width(cr, width);
    paint::Color(cr, colour);
    cairo_stroke(cr);
}

}  // namespace

void PaintFocusRing(cairo_t* cr, TileTheme theme) {
    const RingInk ink = InkFor(theme);
    constexpr TileGeometry g = kTileGeometry;
    constexpr double m = kFocusRingMargin;
    const double w = kFocusRingWidth, h = kFocusRingHeight;
    // The band sits half way between the face and the picture's edge.
    const double band = m / 2;
    auto ring = [&](double inset, double width, const Rgb& colour) {
        paint::RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset,
                           g.cornerRadius + m - inset);
        Stroke(cr, width, colour);
    };
    ring(band, 11.5, ink.rim);
    ring(band, 8, ink.ring);
    ring(m - 1.5, 1.5, ink.inner);

    // Brackets over the band's corners, so the focus reads even at a small zoom.
    constexpr double kArm = 22, kInset = 2.5;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double xs[] = {kInset, w - kInset}, ys[] = {kInset, h - kInset};
    for (double x : xs) {
        for (double y : ys) {
            const double dx = x < w / 2 ? kArm : -kArm, dy = y < h / 2 ? kArm : -kArm;
            cairo_move_to(cr, x, y + dy);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x + dx, y);
        }
    }
    Stroke(cr, 4, ink.ticks);
}

void PaintButtonFocusRing(cairo_t* cr, TileTheme theme) {
    const RingInk ink = InkFor(theme);
    const double c = kButtonRingSize / 2;
    // A little air between the button's edge and the band; the band's outer edge stays inside
    // the picture.
    constexpr double kGap = 3, kRim = 11;
    const double r = c - kButtonRingMargin + kGap + kRim / 2;
    // Each bracket spans this far either side of the horizontal.
    constexpr double kSpan = 46 * M_PI / 180;
    auto brackets = [&](double radius, double width, const Rgb& colour) {
        for (double middle : {0.0, M_PI}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, c, c, radius, middle - kSpan, middle + kSpan);
        }
        Stroke(cr, width, colour);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    brackets(r, kRim, ink.rim);
    brackets(r, 7.5, ink.ring);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    brackets(r - 4, 1.5, ink.inner);
    // A bright tick at each bracket's ends, as the tile ring's corner brackets.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double middle : {0.0, M_PI}) {
        for (double end : {-kSpan, kSpan}) {
            const double a = middle + end;
            cairo_move_to(cr, c + std::cos(a) * (r - 2), c + std::sin(a) * (r - 2));
            cairo_line_to(cr, c + std::cos(a) * (r + 2), c + std::sin(a) * (r + 2));
        }
    }
    Stroke(cr, 4, ink.ticks);
}

void PaintRoundFocusRing(cairo_t* cr, double diameter) {
    // The level map is drawn in warm golds, so its focus takes the classic tiles' azure.
    const RingInk ink = InkFor(TileTheme::Classic);
    const double c = diameter / 2;
    const double r = c - 8;
    auto circle = [&](double radius, double width, const Rgb& colour) {
        paint::Circle(cr, c, c, radius);
        Stroke(cr, width, colour);
    };
    circle(r, 13, ink.rim);
    circle(r, 9, ink.ring);
    circle(r - 5, 1.5, ink.inner);
    // Four short ticks on the diagonals, as the tile ring's corner brackets.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 4; ++k) {
        const double a = M_PI / 4 + k * M_PI / 2;
        const double dx = std::cos(a), dy = std::sin(a);
        cairo_move_to(cr, c + dx * (r + 1), c + dy * (r + 1));
        cairo_line_to(cr, c + dx * (c - 1.5), c + dy * (c - 1.5));
    }
    Stroke(cr, 4, ink.ticks);
}

}  // namespace art
