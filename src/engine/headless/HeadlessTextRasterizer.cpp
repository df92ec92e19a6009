/*
 * Works out text sizes from code points and the pixel size alone. MeasureText gives LayoutText a
 * FixedMeasure, whose widths come from Advance, and turns the resulting lines into metrics with
 * LineHeight. Rasterize takes its picture size from MeasureText, so the two agree for the same
 * style, text and wrap width.
 */
#include "engine/headless/HeadlessTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/PlatformLog.h"
#include "engine/TextLayout.h"

namespace engine {

namespace {

bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0x1F000 && c <= 0x1F02F);
}

class FixedMeasure final : public TextMeasure {
  public:
    explicit FixedMeasure(int pixelSize) : size_(pixelSize) {}
    int FaceCount() const override { return 1; }
    bool HasGlyph(int, char32_t) const override { return true; }
    int Width(int, std::string_view utf8) const override {
        int w = 0;
        for (const Utf8Char& c : DecodeUtf8(utf8)) {
            w += HeadlessTextRasterizer::Advance(c.codePoint, size_);
        }
        return w;
    }

  private:
    int size_;
};

}  // namespace

// Each character is rounded by itself, so sums can drift from the plain 0.6: at 16 pixels a Latin
// letter takes lround(9.6) = 10, and ten of them 100, not 96. A combining mark adds nothing, as it
// sits on the character before it.
int HeadlessTextRasterizer::Advance(char32_t codePoint, int pixelSize) {
    if (codePoint >= 0x0300 && codePoint <= 0x036F) return 0;  // combining marks
    return IsWide(codePoint) ? pixelSize : static_cast<int>(std::lround(pixelSize * 0.6));
}

// 20 pixels at a spacing of 1 give 25; the minimum of 1 keeps tiny sizes from yielding a zero
// height.
int HeadlessTextRasterizer::LineHeight(const TextStyle& style) {
    return std::max(1, static_cast<int>(std::lround(style.pixelSize * 1.25 * style.lineSpacing)));
}

void HeadlessTextRasterizer::CheckFaces(const TextStyle& style) {
    for (const FontFace& face : style.faces) {
        std::error_code ec;
        // With an error_code, a path that cannot be examined counts as missing instead of
        // throwing.
        if (std::filesystem::is_regular_file(face.path, ec)) continue;
        if (reported_.insert(face.path).second) {
            PlatformLog::Write("Font file " + face.path + " cannot be opened: no such file");
        }
    }
}

TextMetrics HeadlessTextRasterizer::MeasureText(const TextStyle& style, std::string_view utf8,
                                                int wrapWidth) {
    // Checked before the size, so a missing font is reported even when the style measures as
    // empty.
    CheckFaces(style);
    if (style.pixelSize <= 0) return {};
    return MetricsOfLines(LayoutText(utf8, wrapWidth, FixedMeasure(style.pixelSize)),
                          LineHeight(style));
}

Image HeadlessTextRasterizer::Rasterize(const TextStyle& style, std::string_view utf8,
                                        int wrapWidth, TextAlignment) {
    ++rasterized_;
    lastText_.assign(utf8);
    const TextMetrics m = MeasureText(style, utf8, wrapWidth);
    if (m.width <= 0 || m.height <= 0) return {};
    return Image(m.width, m.height, {255, 255, 255, 0});
}

}  // namespace engine
