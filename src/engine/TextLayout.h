#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// What line breaking needs to know about the faces of a text style; each backend answers it
// from its own fonts, so measuring and drawing break lines in the same places.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    virtual int FaceCount() const = 0;
    virtual bool HasGlyph(int face, char32_t codePoint) const = 0;
    // Advance width in pixels of a run of text set in one face.
    virtual int Width(int face, std::string_view utf8) const = 0;
};

// A stretch of one line set in one face: bytes [begin, end) of the text, at x pixels from the
// line's start.
struct TextRun {
    int face = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    int x = 0;
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;  // without trailing spaces
    // The line ends inside a word that was wider than the whole line and so was cut between
    // characters.
    bool cutInWord = false;
};

// One decoded character: its code point (U+FFFD for a broken sequence) and its bytes.
struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::vector<Utf8Char> DecodeUtf8(std::string_view utf8);

// Breaks text into lines as TextRasterizer describes and splits each line into face runs.
// Each character takes the first face that has it; spaces and combining marks stay with the
// character before them so that runs do not split at every space.
std::vector<TextLine> LayoutText(std::string_view utf8, int wrapWidth, const TextMeasure& measure);

}  // namespace engine
