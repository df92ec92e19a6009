#pragma once

#include "engine/Image.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace art {

// A transparent cairo picture that painters draw on in design units: the context is scaled so
// one design unit is `scale` pixels. The picture is the design size times the scale, rounded up.
class Canvas {
  public:
    Canvas(double designWidth, double designHeight, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() const { return cr_; }
    int PixelWidth() const { return width_; }
    int PixelHeight() const { return height_; }
    double Scale() const { return scale_; }

    // The pixels as straight-alpha RGBA8 (cairo keeps them premultiplied in native-endian ARGB).
    engine::Image ToImage() const;

  private:
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Premultiplied ARGB32 rows (cairo's layout) to straight RGBA8 and back.
engine::Image ImageFromArgb32(const unsigned char* data, int width, int height, int stride);
void ImageToArgb32(const engine::Image& image, unsigned char* data, int stride);

}  // namespace art
