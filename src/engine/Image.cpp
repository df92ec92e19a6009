/*
 * Stores pixels as four bytes each in one row-by-row array and scales pictures down by half. Reads
 * and writes outside the picture are harmless: At gives transparent black and Set does nothing.
 * HalfSize relies on the constructor's transparent fill for blocks that have no visible pixel.
 */
#include "engine/Image.h"

#include <algorithm>

#include <cstddef>

namespace engine {

Image::Image(int w, int h, Color32 fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    // The factors are widened before multiplying, so the byte count of a large picture does not
    // overflow int.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

Color32 Image::At(int x, int y) const {
    if (!Contains(x, y)) return {0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::Set(int x, int y, Color32 c) {
    if (!Contains(x, y)) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
}

Image HalfSize(const Image& image) {
    if (image.Empty()) return {};
    const int w = (image.width + 1) / 2, h = (image.height + 1) / 2;
    Image out(w, h);
    const std::uint8_t* src = image.rgba.data();
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::uint8_t* dst = out.rgba.data();
    for (int y = 0; y < h; ++y) {
        // With an odd height the last row pairs with itself: for height 5 and y = 2, y0 is 4 and
        // y1 is min(5, 4) = 4.
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, image.width - 1);
            const std::uint8_t* p[4] = {
                src + static_cast<std::size_t>(y0) * stride + static_cast<std::size_t>(x0) * 4,
                src + static_cast<std::size_t>(y0) * stride + static_cast<std::size_t>(x1) * 4,
                src + static_cast<std::size_t>(y1) * stride + static_cast<std::size_t>(x0) * 4,
                src + static_cast<std::size_t>(y1) * stride + static_cast<std::size_t>(x1) * 4};
            unsigned r = 0, g = 0, b = 0, a = 0;
            for (const std::uint8_t* q : p) {
                r += q[0] * q[3];
                g += q[1] * q[3];
                b += q[2] * q[3];
                a += q[3];
            }
            // A fully transparent block keeps the zeros of the constructor, which also avoids
            // dividing by zero.
            if (a > 0) {
                // Adding half the divisor rounds to nearest. One opaque pixel with red 255 beside
                // three transparent ones gives r = 65025 and a = 255, so red stays 255 while alpha
                // becomes (255 + 2) / 4 = 64.
                dst[0] = static_cast<std::uint8_t>((r + a / 2) / a);
                dst[1] = static_cast<std::uint8_t>((g + a / 2) / a);
                dst[2] = static_cast<std::uint8_t>((b + a / 2) / a);
                dst[3] = static_cast<std::uint8_t>((a + 2) / 4);
            }
            dst += 4;
        }
    }
    return out;
}

}  // namespace engine
