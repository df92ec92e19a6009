/*
 * Lays text out and turns it into a white image whose alpha is the glyph coverage, using a 2D
 * canvas kept on the JavaScript Module object. Both public methods follow one path: Use builds the
 * CSS font string and sets it on the canvas, then LayoutText splits the text into lines, asking
 * CanvasMeasure for widths. Rasterize goes on to draw each run and read the alpha back. The canvas
 * and its current font are shared state, so Use has to run before anything is measured or drawn.
 */
#include "engine/web/WebTextRasterizer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/TextLayout.h"

namespace {

// One canvas for all text, made on first use; the font is set only when it changes.
// clang-format off
EM_JS(void, mj_text_font, (const char* font), {
    if (!Module.mjText) {
        const canvas = document.createElement('canvas');
        Module.mjText = {canvas : canvas, context : canvas.getContext('2d', {willReadFrequently : true}), font : ""};
    }
    const css = UTF8ToString(font);
    if (Module.mjText.font !== css) {
        Module.mjText.context.font = css;
        Module.mjText.font = css;
    }
});

// Reads Module.mjText without creating it, so mj_text_font must have run first; the width is for
// whichever font was set last.
EM_JS(double, mj_text_width, (const char* text),
      { return Module.mjText.context.measureText(UTF8ToString(text)).width; });

// The font's ascent and its ascent plus descent, as the canvas's metrics give them.
EM_JS(void, mj_text_metrics, (int* ascent, int* height), {
    const m = Module.mjText.context.measureText('Mg');
    const up = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent
                                                      : m.actualBoundingBoxAscent;
    const down = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent
                                                         : m.actualBoundingBoxDescent;
    HEAP32[ascent >> 2] = Math.ceil(up);
    HEAP32[height >> 2] = Math.ceil(up) + Math.ceil(down);
});

// Readies the top left width x height corner for drawing. The canvas grows but does not shrink: at
// 300x150, a request for 400x40 makes it 400x150. Fill colour and baseline are set on each call
// because a resize drops them too.
EM_JS(void, mj_text_begin, (int width, int height), {
    const t = Module.mjText;
    if (t.canvas.width < width || t.canvas.height < height) {
        t.canvas.width = Math.max(t.canvas.width, width);
        t.canvas.height = Math.max(t.canvas.height, height);
        t.context.font = t.font;  // resizing a canvas resets its state
    }
    t.context.clearRect(0, 0, width, height);
    t.context.fillStyle = '#fff';
    t.context.textBaseline = 'alphabetic';
});

EM_JS(void, mj_text_run, (const char* text, double x, double baseline),
      { Module.mjText.context.fillText(UTF8ToString(text), x, baseline); });

// The coverage (alpha) of the width x height corner into `out`.
EM_JS(void, mj_text_coverage, (int width, int height, unsigned char* out), {
    const pixels = Module.mjText.context.getImageData(0, 0, width, height).data;
    for (let i = 0, n = width * height; i < n; ++i)
        HEAPU8[out + i] = pixels[i * 4 + 3];
});
// clang-format on

// The browser picks fonts per character itself: one face, that has every character.
class CanvasMeasure final : public engine::TextMeasure {
  public:
    int FaceCount() const override { return 1; }
    bool HasGlyph(int, char32_t) const override { return true; }
    // The face index is ignored, as the canvas font already holds the whole list. The view need
    // not end in a zero byte, hence the copy before c_str. Widths round to the nearest pixel, so
    // 10.5 becomes 11.
    int Width(int, std::string_view utf8) const override {
        const std::string text(utf8);
        return static_cast<int>(std::lround(mj_text_width(text.c_str())));
    }
};

struct SetFont {
    int ascent = 0;
    int lineHeight = 1;
};

// Line spacing stretches the line height but not the ascent: ascent 15 and height 19 at spacing
// 1.2 give 22.8, rounded to 23, with the extra room below the glyphs. The height stays at least 1
// even for a tiny spacing.
SetFont Use(const engine::TextStyle& style) {
    mj_text_font(engine::WebTextRasterizer::CssFont(style).c_str());
    int ascent = 0, height = 0;
    mj_text_metrics(&ascent, &height);
    return {ascent, std::max(1, static_cast<int>(std::lround(height * style.lineSpacing)))};
}

}  // namespace

namespace engine {

// Known stems must match exactly. Any other file uses its stem as the family name, so
// "Foo-Bold.ttf" gives the family "Foo-Bold" with bold set; the search for "Bold" is
// case-sensitive.
WebTextRasterizer::Family WebTextRasterizer::FamilyOf(const FontFace& face) {
    struct Known {
        const char* stem;
        const char* family;
        bool bold;
    };
    static constexpr Known kKnown[] = {
        {"DejaVuSans", "DejaVu Sans", false},
        {"DejaVuSans-Bold", "DejaVu Sans", true},
        {"DejaVuSerif", "DejaVu Serif", false},
        {"DejaVuSerif-Bold", "DejaVu Serif", true},
        {"wqy-microhei", "WenQuanYi Micro Hei", false},
        {"NotoSansSymbols2-Regular", "Noto Sans Symbols 2", false},
    };
    const std::string stem = std::filesystem::path(face.path).stem().string();
    for (const Known& k : kKnown) {
        if (stem == k.stem) return {k.family, k.bold};
    }
    const bool bold = stem.find("Bold") != std::string::npos;
    return {stem, bold};
}

// A CSS font has one weight for its whole list, so a single bold face makes all of it bold.
// DejaVuSans-Bold then wqy-microhei at 24 pixels gives: bold 24px "DejaVu Sans", "WenQuanYi Micro
// Hei", sans-serif.
std::string WebTextRasterizer::CssFont(const TextStyle& style) {
    bool bold = false;
    std::string families;
    for (const FontFace& face : style.faces) {
        const Family f = FamilyOf(face);
        bold = bold || f.bold;
        std::string quoted;
        for (const char c : f.name) {
            if (c != '"' && c != '\\') quoted += c;  // a stray quote must not end the list
        }
        families += "\"" + quoted + "\", ";
    }
    return std::string(bold ? "bold " : "") + std::to_string(std::max(1, style.pixelSize)) + "px " +
           families + "sans-serif";
}

TextMetrics WebTextRasterizer::MeasureText(const TextStyle& style, std::string_view utf8,
                                           int wrapWidth) {
    if (style.pixelSize <= 0) return {};
    const SetFont font = Use(style);
    return MetricsOfLines(LayoutText(utf8, wrapWidth, CanvasMeasure{}), font.lineHeight);
}

Image WebTextRasterizer::Rasterize(const TextStyle& style, std::string_view utf8, int wrapWidth,
                                   TextAlignment alignment) {
    if (style.pixelSize <= 0) return {};
    const SetFont font = Use(style);
    const std::vector<TextLine> lines = LayoutText(utf8, wrapWidth, CanvasMeasure{});
    int width = 0;
    for (const TextLine& line : lines)
        width = std::max(width, line.width);
    const int height = static_cast<int>(lines.size()) * font.lineHeight;
    // Leaves before the canvas is touched, since getImageData throws on a zero width or height.
    if (width <= 0 || height <= 0) return {};

    mj_text_begin(width, height);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        int x0 = 0;
        if (alignment == TextAlignment::Center) x0 = (width - line.width) / 2;
        if (alignment == TextAlignment::Right) x0 = width - line.width;
        // With line height 23 and ascent 15, the baselines fall at 15, 38, 61.
        const int baseline = static_cast<int>(i) * font.lineHeight + font.ascent;
        for (const TextRun& run : line.runs) {
            // Run bounds are byte offsets into the whole text, not into the line.
            const std::string text(utf8.substr(run.begin, run.end - run.begin));
            mj_text_run(text.c_str(), x0 + run.x, baseline);
        }
    }
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
    mj_text_coverage(width, height, coverage.data());
    // White everywhere, so linear filtering at glyph edges never pulls in a dark fringe.
    Image image(width, height, {255, 255, 255, 0});
    for (std::size_t i = 0; i < coverage.size(); ++i)
        image.rgba[i * 4 + 3] = coverage[i];
    return image;
}

}  // namespace engine
