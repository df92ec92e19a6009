#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

typedef struct _cairo cairo_t;

namespace art {

// A colour for painters, straight alpha, each channel 0..1.
struct Rgb {
    double r = 1, g = 1, b = 1, a = 1;
    Rgb WithAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Towards white (amount > 0) or black (amount < 0).
    Rgb Lighter(double amount) const;
    Rgb Mix(const Rgb& other, double t) const;
};

constexpr Rgb Hex(std::uint32_t rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

using Stops = std::initializer_list<std::pair<double, Rgb>>;

// Small shape and shading vocabulary shared by every painter (all in design units).
namespace paint {

void Color(cairo_t* cr, const Rgb& c);
void Linear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops);
void Radial(cairo_t* cr, double cx, double cy, double r0, double r1, Stops stops);
void Radial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
             Stops stops);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star of `points` points; rotation 0 puts a point straight up.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation = 0);
void RegularPolygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation = 0);
void Heart(cairo_t* cr, double cx, double cy, double size);

// A soft shadow under a rounded rectangle: stacked translucent rims fading out over `blur`.
void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double r, double blur,
                const Rgb& c);
// A soft round glow of colour c fading to transparent at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, const Rgb& c);

// Fills the current path with c and strokes it with an outline of the given width (path kept
// for neither).
void FillStroke(cairo_t* cr, const Rgb& fill, const Rgb& outline, double width);

// A deterministic pseudo-random stream for textures (the same picture every run).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double Next();  // 0..1
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

  private:
    std::uint32_t state_;
};

}  // namespace paint

}  // namespace art
