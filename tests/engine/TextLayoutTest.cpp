#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TextLayout.h"

namespace {

using engine::LayoutText;
using engine::TextLine;

// Two faces: face 0 has ASCII and Latin-1 only, face 1 has everything. Every character is
// 10 pixels wide, a space 5.
class FakeMeasure final : public engine::TextMeasure {
  public:
    int FaceCount() const override { return 2; }
    bool HasGlyph(int face, char32_t c) const override { return face == 1 || c < 0x100; }
    int Width(int, std::string_view utf8) const override {
        int w = 0;
        for (const auto& c : engine::DecodeUtf8(utf8))
            w += c.codePoint == U' ' ? 5 : 10;
        return w;
    }
};

std::vector<std::string> Texts(std::string_view text, const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& line : lines) {
        std::string s;
        if (!line.runs.empty()) {
            s = std::string(text.substr(line.runs.front().begin,
                                        line.runs.back().end - line.runs.front().begin));
        }
        out.push_back(s);
    }
    return out;
}

TEST(TextLayoutTest, LinesBreakAtNewlinesAndWhereTheyWouldPassTheWidth) {
    struct Case {
        const char* text;
        int wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 0, {}},
        {"one line", 0, {"one line"}},
        {"a\nb", 0, {"a", "b"}},
        {"a\r\nb\n", 0, {"a", "b", ""}},
        {"a\n\nb", 0, {"a", "", "b"}},
        // "aaa bbb" is 65 wide: fits 65, not 64.
        {"aaa bbb ccc", 65, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 64, {"aaa", "bbb", "ccc"}},
        {"aaa   bbb", 30, {"aaa", "bbb"}},       // the spaces at a break belong to no line
        {"  indented", 0, {"  indented"}},       // but a paragraph keeps its leading spaces
        {"abcdefgh", 30, {"abc", "def", "gh"}},  // a word wider than the line is cut
        {"x", 3, {"x"}},                         // at least one character per line
        {"東南西北", 25, {"東南", "西北"}},      // CJK breaks between characters
        {"東南。西", 25, {"東", "南。", "西"}},  // but never before a closing mark
        {"ab東cd", 35, {"ab東", "cd"}},          // and between CJK and Latin
        // A no-break space (French, before a colon) holds the words either side together.
        {"Le temps\u00a0: 01:30", 85, {"Le", "temps\u00a0:", "01:30"}},
        {"Le temps\u202f: 01:30", 85, {"Le", "temps\u202f:", "01:30"}},
        {"Le temps : 01:30", 85, {"Le temps", ": 01:30"}},  // a plain one does not
    };
    FakeMeasure measure;
    for (const Case& c : cases) {
        EXPECT_EQ(Texts(c.text, LayoutText(c.text, c.wrap, measure)), c.lines)
            << '"' << c.text << "\" wrapped at " << c.wrap;
    }
}

TEST(TextLayoutTest, ALineEndingInsideAWordSaysSo) {
    struct Case {
        const char* text;
        int wrap;
        std::vector<bool> cut;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 64, {false, false, false}},
        {"ab abcdefgh", 30, {false, true, true, false}},
        {"x", 3, {false}},  // one character too wide is not a cut
        {"東南西北", 25, {false, false}},
    };
    FakeMeasure measure;
    for (const Case& c : cases) {
        std::vector<bool> cut;
        for (const TextLine& line : LayoutText(c.text, c.wrap, measure))
            cut.push_back(line.cutInWord);
        EXPECT_EQ(cut, c.cut) << '"' << c.text << "\" wrapped at " << c.wrap;
    }
}

TEST(TextLayoutTest, LineWidthLeavesOutTrailingSpaces) {
    FakeMeasure measure;
    const auto lines = LayoutText("ab   \ncd", 0, measure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 20);
    EXPECT_EQ(lines[1].width, 20);
}

TEST(TextLayoutTest, EachCharacterTakesTheFirstFaceThatHasIt) {
    FakeMeasure measure;
    const std::string text = "Añ 東京 x";
    const auto lines = LayoutText(text, 0, measure);
    ASSERT_EQ(lines.size(), 1u);
    const auto& runs = lines[0].runs;
    // "Añ " in face 0, "東京 " in face 1 (the space stays with the run before it), "x" in face 0.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].face, 0);
    EXPECT_EQ(text.substr(runs[0].begin, runs[0].end - runs[0].begin), "Añ ");
    EXPECT_EQ(runs[1].face, 1);
    EXPECT_EQ(text.substr(runs[1].begin, runs[1].end - runs[1].begin), "東京 ");
    EXPECT_EQ(runs[2].face, 0);
    EXPECT_EQ(runs[1].x, 25);
    EXPECT_EQ(runs[2].x, 50);
    EXPECT_EQ(lines[0].width, 60);
}

TEST(TextLayoutTest, BrokenUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"a\xC3\xA9", U"aé"},
        {"\xE6\x9D\xB1", U"東"},
        {"\xF0\x9F\x80\x84", U"\U0001F004"},
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xFF"
         "a",
         U"\uFFFDa"},
        {"\xE6\x9D"
         "a",
         U"\uFFFD\uFFFDa"},  // continuation missing
    };
    for (const Case& c : cases) {
        std::u32string got;
        std::size_t covered = 0;
        for (const auto& ch : engine::DecodeUtf8(c.bytes)) {
            got += ch.codePoint;
            EXPECT_EQ(ch.begin, covered);
            covered = ch.end;
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(covered, c.bytes.size());
    }
}

}  // namespace
