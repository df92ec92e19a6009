/*
 * Draws shapes and text into an image one pixel at a time. Each shape walks its bounding box, cut
 * to the image, and turns the distance from a pixel's centre to the shape's edge or centre into a
 * coverage between 0 and 1. Text goes another way: each character is looked up in a dot table and
 * its set dots become squares of full coverage. Both paths end in Blend, which reads the pixel,
 * mixes and writes it back, so later calls lie over earlier ones and call order shapes the
 * picture.
 */
#include "engine/PixelPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Clamping first lets callers pass values above 1, such as a brightened shade, which saturate at
// 255 instead of wrapping. Rounds to nearest: 0.5 gives 127.5, stored as 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// 5x7 glyphs, one row per byte, bit 4 the leftmost dot.
struct Glyph {
    char c;
    std::uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
};

// Lower case shares the capitals' pictures. A null result, as for a space, tells DrawBlockText to
// draw nothing but still advance.
const Glyph* FindGlyph(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) return &g;
    }
    return nullptr;
}

}  // namespace

// Source-over mixing with colours stored unmultiplied by alpha. White at alpha 0.5 over opaque
// black gives outA = 0.5 + 1 * 0.5 = 1 and channels of 0.5. Over a fully transparent pixel da is
// 0, so the result is the source colour itself at alpha a.
void PixelPainter::Blend(int x, int y, Color c, float coverage) {
    // Clips every write, which is why the text code can run past the image's borders without
    // checks of its own.
    if (!image_.Contains(x, y)) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    const Color32 d = image_.At(x, y);
    const float da = d.a / 255.0f;
    const float outA = a + da * (1 - a);
    // The weighted sum is premultiplied; dividing by outA turns it back into straight alpha.
    // Without that, soft edges over transparent pixels would darken.
    auto mix = [&](float src, std::uint8_t dst) {
        return outA > 0 ? (src * a + dst / 255.0f * da * (1 - a)) / outA : 0.0f;
    };
    image_.Set(x, y,
               {ToByte(mix(c.r, d.r)), ToByte(mix(c.g, d.g)), ToByte(mix(c.b, d.b)), ToByte(outA)});
}

// Uses the shape's symmetry: the point is folded into one quadrant around the centre, then
// measured against the centre of that quadrant's corner arc.
float PixelPainter::RoundedRectDistance(float px, float py, float x, float y, float w, float h,
                                        float radius) {
    // A radius above half the shorter side would make the arcs overlap, so a 10 x 4 rectangle
    // asked for radius 9 gets 2.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float qx = std::fabs(px - cx) - (w * 0.5f - radius);
    const float qy = std::fabs(py - cy) - (h * 0.5f - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root counts only outside the inner rectangle, the min term only inside it. For a 10 x 10
    // square with radius 2, the centre has qx = qy = -3 and yields 0 - 3 - 2 = -5; the middle of a
    // side has qx = 2 and yields 0.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void PixelPainter::FillRoundedRect(float x, float y, float w, float h, float radius, Color c,
                                   float topShade, float bottomShade) {
    // One spare pixel on each side holds the soft edge; the limits against the image keep large or
    // partly outside shapes from looping over pixels that Blend would drop.
    const int x0 = std::max(0, static_cast<int>(std::floor(x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(y)) - 1);
    const int x1 = std::min(image_.width, static_cast<int>(std::ceil(x + w)) + 1);
    const int y1 = std::min(image_.height, static_cast<int>(std::ceil(y + h)) + 1);
    for (int py = y0; py < y1; ++py) {
        // Measured at the row's centre and clamped, so rows in the margin take the end shades. A
        // zero height skips the division.
        const float t = h > 0 ? std::clamp((py + 0.5f - y) / h, 0.0f, 1.0f) : 0.0f;
        const float shade = topShade + (bottomShade - topShade) * t;
        const Color sc{c.r * shade, c.g * shade, c.b * shade, c.a};
        for (int px = x0; px < x1; ++px) {
            const float d = RoundedRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            // A one-pixel ramp across the edge: d = 0 gives 0.5, d = -0.5 or deeper gives 1, and d
            // = 0.5 or more gives 0.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) Blend(px, py, sc, coverage);
        }
    }
}

// The band lies wholly inside the rectangle, reaching `width` pixels inwards from its edge.
void PixelPainter::StrokeRoundedRect(float x, float y, float w, float h, float radius, float width,
                                     Color c) {
    const int x0 = std::max(0, static_cast<int>(std::floor(x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(y)) - 1);
    const int x1 = std::min(image_.width, static_cast<int>(std::ceil(x + w)) + 1);
    const int y1 = std::min(image_.height, static_cast<int>(std::ceil(y + h)) + 1);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float d = RoundedRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            const float outer = std::clamp(0.5f - d, 0.0f, 1.0f);
            // -d is the depth below the edge, so this fades out once the depth passes `width`.
            // With width 3, depth 1.5 gives full coverage and depth 5 gives none.
            const float inner = std::clamp(0.5f - (-d - width), 0.0f, 1.0f);
            const float coverage = outer * inner;
            if (coverage > 0) Blend(px, py, c, coverage);
        }
    }
}

void PixelPainter::FillDisc(float cx, float cy, float radius, Color c) {
    // The casts truncate towards zero rather than floor; the wider margin at the far end makes up
    // for it, and extra pixels simply get no coverage.
    const int x0 = std::max(0, static_cast<int>(cx - radius) - 1);
    const int y0 = std::max(0, static_cast<int>(cy - radius) - 1);
    const int x1 = std::min(image_.width, static_cast<int>(cx + radius) + 2);
    const int y1 = std::min(image_.height, static_cast<int>(cy + radius) + 2);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) - radius;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) Blend(px, py, c, coverage);
        }
    }
}

void PixelPainter::SoftDisc(float cx, float cy, float radius, Color c) {
    const int x0 = std::max(0, static_cast<int>(cx - radius) - 1);
    const int y0 = std::max(0, static_cast<int>(cy - radius) - 1);
    const int x1 = std::min(image_.width, static_cast<int>(cx + radius) + 2);
    const int y1 = std::min(image_.height, static_cast<int>(cy + radius) + 2);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // Distance as a fraction of the radius: 0 at the centre, 1 at the rim.
            const float r = std::hypot(px + 0.5f - cx, py + 0.5f - cy) / radius;
            // Needed because the square below rises again past the rim: r = 1.5 would give 0.25.
            if (r >= 1) continue;
            const float falloff = (1 - r) * (1 - r);
            Blend(px, py, c, falloff);
        }
    }
}

// Each character takes five dots and a one-dot gap, and the last gap is taken off: three
// characters at scale 2 give 3 * 12 - 2 = 34. Empty text returns early, as the formula would give
// -scale.
int PixelPainter::BlockTextWidth(std::string_view text, int scale) {
    if (text.empty()) return 0;
    return static_cast<int>(text.size()) * 6 * scale - scale;
}

void PixelPainter::DrawBlockText(std::string_view text, int x, int y, int scale, Color c) {
    for (char ch : text) {
        if (const Glyph* g = FindGlyph(ch)) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    // Column 0 tests bit 4, column 4 tests bit 0.
                    if ((g->rows[row] & (0x10 >> col)) == 0) continue;
                    for (int sy = 0; sy < scale; ++sy) {
                        for (int sx = 0; sx < scale; ++sx)
                            Blend(x + col * scale + sx, y + row * scale + sy, c);
                    }
                }
            }
        }
        // Outside the glyph test, so characters without a picture take the same room and the total
        // agrees with BlockTextWidth.
        x += 6 * scale;
    }
}

// Centres the text's box on (cx, cy), rounding the corner to whole pixels: a width of 34 around cx
// = 64 starts at 47.
void PixelPainter::DrawBlockTextCentred(std::string_view text, float cx, float cy, int scale,
                                        Color c) {
    const int w = BlockTextWidth(text, scale), h = BlockTextHeight(scale);
    DrawBlockText(text, static_cast<int>(std::lround(cx - w * 0.5f)),
                  static_cast<int>(std::lround(cy - h * 0.5f)), scale, c);
}

}  // namespace engine
