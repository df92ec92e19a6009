#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/TextLayout.h"

namespace engine {

// A font file and the face inside it (collections such as .ttc hold several).
struct FontFace {
    std::string path;
    int faceIndex = 0;
    bool operator==(const FontFace&) const = default;
};

// How text is set: faces in order of preference (each character takes the first face that has
// it, so a Latin font followed by a CJK font covers both), the size in pixels, and the line
// spacing as a factor of the faces' natural line height.
struct TextStyle {
    std::vector<FontFace> faces;
    int pixelSize = 16;
    float lineSpacing = 1.0f;
};

enum class TextAlignment : std::uint8_t { Left, Center, Right };

struct TextMetrics {
    int width = 0;         // the widest line, in pixels
    int height = 0;        // lineCount * lineHeight
    int lineCount = 0;     // 0 for empty text
    int lineHeight = 0;    // distance between baselines
    bool wordCut = false;  // a word wider than the wrap width was cut between characters
};

// The metrics of lines laid out by LayoutText, each lineHeight pixels apart.
TextMetrics MetricsOfLines(const std::vector<TextLine>& lines, int lineHeight);

// Turns UTF-8 text into pixels. Text breaks at "\n" and, when wrapWidth > 0, before a word that
// would pass wrapWidth pixels (between any two CJK characters too; a word wider than the line is
// broken between characters). Fonts that cannot be opened are reported once, naming the file.
class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;

    virtual TextMetrics MeasureText(const TextStyle& style, std::string_view utf8,
                                    int wrapWidth) = 0;
    // White glyphs with their coverage in alpha (colour them through vertex colours), each line
    // aligned within the widest; the picture is MeasureText's width x height. Empty for empty
    // text or when no face can be opened.
    virtual Image Rasterize(const TextStyle& style, std::string_view utf8, int wrapWidth,
                            TextAlignment alignment) = 0;
};

}  // namespace engine
