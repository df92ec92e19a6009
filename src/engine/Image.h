#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One RGBA8 pixel, straight (not premultiplied) alpha.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr bool operator==(const Color32&) const = default;
};

// An RGBA8 picture with straight alpha, rows from top to bottom, no padding between rows.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h, Color32 fill = {0, 0, 0, 0});

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The pixel at (x, y); transparent black outside the picture.
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 c);
};

// The picture at half the size (odd sizes round up, the last column or row then stands alone):
// each pixel the average of a 2x2 block, its colour weighted by alpha so that transparent
// neighbours do not darken edges.
Image HalfSize(const Image& image);

}  // namespace engine
