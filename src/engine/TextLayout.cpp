#include "engine/TextLayout.h"

#include "engine/TextRasterizer.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Spaces that keep the words either side on one line (French puts one before ":" and "!").
bool IsNoBreakSpace(char32_t c) {
    return c == 0x00A0 || c == 0x202F || c == 0x2007;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || IsNoBreakSpace(c);
}

// Marks that belong to the character before them and should not start a run of their own.
bool IsAttaching(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0x200B;
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x1F000 && c <= 0x1F02F) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that must not begin a line (closing marks) or end one (opening marks).
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．・：；？！）」』】〕〉》〗ー…‥,.;:!?)]}%'\"";
    return kClosing.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〔〈《〖([{\"'";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool BreakAllowedBetween(char32_t a, char32_t b) {
    if (IsSpace(b) || IsAttaching(b) || IsNoBreakSpace(a)) return false;
    if (IsSpace(a)) return true;
    if (!IsCjk(a) && !IsCjk(b)) return false;
    return !NoBreakBefore(b) && !NoBreakAfter(a);
}

// Lays out one paragraph (no "\n" inside) of already decoded characters.
class ParagraphLayout {
  public:
    ParagraphLayout(std::string_view text, const std::vector<Utf8Char>& chars,
                    const std::vector<int>& faces, const TextMeasure& measure, int wrapWidth)
        : text_(text), chars_(chars), faces_(faces), measure_(measure), wrap_(wrapWidth) {}

    void Run(std::size_t first, std::size_t last, std::vector<TextLine>& out) {
        if (first == last) {
            out.emplace_back();
            return;
        }
        std::size_t lineStart = first;
        while (lineStart < last) {
            const std::size_t lineEnd = FitLine(lineStart, last);
            out.push_back(MakeLine(lineStart, lineEnd));
            out.back().cutInWord = lineEnd < NextBreak(lineStart, last);
            lineStart = lineEnd;
            // Spaces where a line broke belong to neither line.
            while (lineStart < last && IsSpace(chars_[lineStart].codePoint))
                ++lineStart;
        }
    }

  private:
    // Characters [from, to) without the spaces at the end.
    std::size_t TrimEnd(std::size_t from, std::size_t to) const {
        while (to > from && IsSpace(chars_[to - 1].codePoint))
            --to;
        return to;
    }

    int MeasureRange(std::size_t from, std::size_t to) const {
        int width = 0;
        for (const TextRun& run : Runs(from, TrimEnd(from, to)))
            width += run.width;
        return width;
    }

    std::vector<TextRun> Runs(std::size_t from, std::size_t to) const {
        std::vector<TextRun> runs;
        int x = 0;
        std::size_t i = from;
        while (i < to) {
            std::size_t j = i + 1;
            while (j < to && faces_[j] == faces_[i])
                ++j;
            TextRun run;
            run.face = faces_[i];
            run.begin = chars_[i].begin;
            run.end = chars_[j - 1].end;
            run.x = x;
            run.width = measure_.Width(run.face, text_.substr(run.begin, run.end - run.begin));
            x += run.width;
            runs.push_back(run);
            i = j;
        }
        return runs;
    }

    bool Fits(std::size_t from, std::size_t to) const {
        return wrap_ <= 0 || MeasureRange(from, to) <= wrap_;
    }

    // The end of the line that starts at `start`: as many whole segments (text between break
    // opportunities) as fit; a first segment that does not fit alone is cut between characters.
    std::size_t FitLine(std::size_t start, std::size_t last) const {
        if (wrap_ <= 0) return last;
        std::size_t end = start;
        std::size_t segmentEnd = NextBreak(start, last);
        while (segmentEnd <= last && Fits(start, segmentEnd)) {
            end = segmentEnd;
            if (segmentEnd == last) break;
            segmentEnd = NextBreak(segmentEnd, last);
        }
        if (end > start) return end;
        // Not even the first segment fits: take characters while they fit, at least one.
        end = start + 1;
        while (end < last && Fits(start, end + 1))
            ++end;
        return end;
    }

    // The first break opportunity after `from` (or `last`).
    std::size_t NextBreak(std::size_t from, std::size_t last) const {
        std::size_t i = from + 1;
        while (i < last && !BreakAllowedBetween(chars_[i - 1].codePoint, chars_[i].codePoint)) {
            ++i;
        }
        return i;
    }

    TextLine MakeLine(std::size_t from, std::size_t to) const {
        TextLine line;
        line.runs = Runs(from, TrimEnd(from, to));
        for (const TextRun& run : line.runs)
            line.width += run.width;
        return line;
    }

    std::string_view text_;
    const std::vector<Utf8Char>& chars_;
    const std::vector<int>& faces_;
    const TextMeasure& measure_;
    int wrap_;
};

}  // namespace

std::vector<Utf8Char> DecodeUtf8(std::string_view s) {
    std::vector<Utf8Char> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<std::uint8_t>(s[i]);
        int length = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            length = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
        }
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto b = static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are broken text too.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
            ok = false;
        }
        if (!ok) {
            out.push_back({kReplacement, i, i + 1});
            ++i;
            continue;
        }
        out.push_back({cp, i, i + static_cast<std::size_t>(length)});
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::vector<TextLine> LayoutText(std::string_view utf8, int wrapWidth, const TextMeasure& measure) {
    std::vector<TextLine> lines;
    if (utf8.empty() || measure.FaceCount() <= 0) return lines;
    const std::vector<Utf8Char> chars = DecodeUtf8(utf8);

    std::vector<int> faces(chars.size(), 0);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].codePoint;
        if (i > 0 && (IsSpace(c) || IsAttaching(c)) && measure.HasGlyph(faces[i - 1], c)) {
            faces[i] = faces[i - 1];
            continue;
        }
        int face = -1;
        for (int f = 0; f < measure.FaceCount() && face < 0; ++f) {
            if (measure.HasGlyph(f, c)) face = f;
        }
        // No face has it: the first face draws its "missing" box, where it will be noticed.
        faces[i] = face < 0 ? 0 : face;
    }

    ParagraphLayout layout(utf8, chars, faces, measure, wrapWidth);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && chars[i].codePoint != U'\n') continue;
        std::size_t end = i;
        if (end > start && chars[end - 1].codePoint == U'\r') --end;
        layout.Run(start, end, lines);
        start = i + 1;
    }
    return lines;
}

TextMetrics MetricsOfLines(const std::vector<TextLine>& lines, int lineHeight) {
    TextMetrics m;
    m.lineHeight = lineHeight;
    m.lineCount = static_cast<int>(lines.size());
    m.height = m.lineCount * lineHeight;
    for (const TextLine& line : lines) {
        m.width = std::max(m.width, line.width);
        m.wordCut = m.wordCut || line.cutInWord;
    }
    return m;
}

}  // namespace engine
