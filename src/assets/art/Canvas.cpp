/*
 * Gives painters a cairo surface measured in design units and converts between cairo's
 * premultiplied ARGB words and the engine's straight RGBA bytes. A Canvas owns its surface and
 * context for its lifetime; ToImage copies the pixels out, so the image outlives it. The two
 * conversion functions also work without a Canvas, on any buffer in cairo's layout.
 */
#include "assets/art/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace art {

Canvas::Canvas(double designWidth, double designHeight, double scale)
    : width_(std::max(1, static_cast<int>(std::ceil(designWidth * scale - 1e-6)))),
      height_(std::max(1, static_cast<int>(std::ceil(designHeight * scale - 1e-6)))),
      scale_(scale) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale, scale);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

engine::Image Canvas::ToImage() const {
    // Cairo may hold back drawing, so it must be flushed before its pixels are read directly.
    cairo_surface_flush(surface_);
    return ImageFromArgb32(cairo_image_surface_get_data(surface_), width_, height_,
                           cairo_image_surface_get_stride(surface_));
}

engine::Image ImageFromArgb32(const unsigned char* data, int width, int height, int stride) {
    // Built by hand: resize zero-fills once, which is all a transparent start needs.
    engine::Image image;
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    // Without data the result is still an image of the requested size, fully transparent.
    if (data == nullptr) return image;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<long>(y) * stride);
        std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 0) continue;  // the image starts transparent black
            std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a != 255) {
                // One division per pixel: c * 255 / a, rounded, through a 16.16 reciprocal.
                const std::uint32_t inv = (255u * 65536u + a / 2) / a;
                // With alpha 128 and colour 64, inv is 130560 and the result 128. The largest
                // product, 255 * 16711680 at alpha 1, still fits 32 bits. The clamp matters only
                // for a colour above its alpha, which valid premultiplied pixels do not have.
                r = std::min(255u, (r * inv + 32768u) >> 16);
                g = std::min(255u, (g * inv + 32768u) >> 16);
                b = std::min(255u, (b * inv + 32768u) >> 16);
            }
            out[0] = static_cast<std::uint8_t>(r);
            out[1] = static_cast<std::uint8_t>(g);
            out[2] = static_cast<std::uint8_t>(b);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

void ImageToArgb32(const engine::Image& image, unsigned char* data, int stride) {
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<long>(y) * stride);
        const std::uint8_t* in = image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            const unsigned a = in[x * 4 + 3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 100. At alpha 0 the
            // colour is lost, so a round trip does not bring it back.
            const unsigned r = (in[x * 4 + 0] * a + 127) / 255;
            const unsigned g = (in[x * 4 + 1] * a + 127) / 255;
            const unsigned b = (in[x * 4 + 2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

}  // namespace art
