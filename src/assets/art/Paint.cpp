/*
 * Sets colours and gradients and builds closed shapes on a cairo context. The shape functions just
 * append to the current path and the colour functions just replace the source, so a painter may do
 * either first and then fill or stroke. SoftShadow, Glow and FillStroke also paint, and use up the
 * current path as they do.
 */
#include "assets/art/Paint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace art {

namespace paint {

namespace {
void AddStops(cairo_pattern_t* p, Stops stops) {
    for (const auto& [offset, c] : stops) {
        cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
    }
}
}  // namespace

void Color(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void Linear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStops(p, stops);
    // cairo_set_source takes its own reference, so the destroy below gives up just ours. It also
    // fixes the gradient to the transformation in force at this moment.
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Radial(cairo_t* cr, double cx, double cy, double r0, double r1, Stops stops) {
    Radial2(cr, cx, cy, r0, cx, cy, r1, stops);
}

void Radial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
             Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    AddStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps corners from overlapping: a 60 by 20 box with r = 18 gets r = 10, and a negative r
    // becomes 0.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Without a new sub-path, a line would join the first arc to whatever point came before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Cairo stores path points already transformed, so the restore keeps the ellipse while a later
// stroke gets an even width. Neither radius may be 0, as the matrix could not be inverted.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // With 5 points the vertices lie 36 degrees apart, at -90, -54, -18 and so on; y grows
        // downwards, so -90 is up.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void RegularPolygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        const double a = rotation - M_PI / 2 + i * 2 * M_PI / sides;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.45 * s);
    cairo_curve_to(cr, cx - 0.55 * s, cy + 0.05 * s, cx - 0.6 * s, cy - 0.45 * s, cx - 0.28 * s,
                   cy - 0.48 * s);
    cairo_curve_to(cr, cx - 0.1 * s, cy - 0.5 * s, cx, cy - 0.35 * s, cx, cy - 0.25 * s);
    cairo_curve_to(cr, cx, cy - 0.35 * s, cx + 0.1 * s, cy - 0.5 * s, cx + 0.28 * s, cy - 0.48 * s);
    cairo_curve_to(cr, cx + 0.6 * s, cy - 0.45 * s, cx + 0.55 * s, cy + 0.05 * s, cx,
                   cy + 0.45 * s);
    cairo_close_path(cr);
}

void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double blur,
                const Rgb& c) {
    const int steps = 10;
    for (int i = 0; i < steps; ++i) {
        // Runs from the full blur down to a tenth of it. Ten layers of alpha c.a / 10 overlap
        // under the box: for c.a = 0.5 they build up to about 0.40, not 0.5.
        const double grow = blur * (1.0 - static_cast<double>(i) / steps);
        RoundedRect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, r + grow);
        Color(cr, c.WithAlpha(c.a / steps));
        cairo_fill(cr);
    }
}

void Glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c) {
    Radial(cr, cx, cy, 0, r, {{0, c}, {0.5, c.WithAlpha(c.a * 0.35)}, {1, c.WithAlpha(0)}});
    Circle(cr, cx, cy, r);
    cairo_fill(cr);
}

void FillStroke(cairo_t* cr, const Rgb& fill, const Rgb& outline, double width) {
    Color(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    Color(cr, outline);
    cairo_stroke(cr);
}

double Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits divided by 2^24 give 0 up to just below 1.
    return (state_ & 0xFFFFFF) / static_cast<double>(0x1000000);
}

}  // namespace paint

}  // namespace art
