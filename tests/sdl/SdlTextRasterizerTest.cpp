#include <gtest/gtest.h>

#include <algorithm>

#include "base/PlatformLog.h"
#include "engine/SystemFonts.h"
#include "engine/sdl/SdlTextRasterizer.h"

namespace {

using engine::Image;
using engine::SystemFonts;
using engine::TextAlignment;

// Opaque pixels of the picture's column range [x0, x1) and row range [y0, y1).
int Coverage(const Image& img, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            n += img.At(x, y).a > 128 ? 1 : 0;
    }
    return n;
}

class SdlTextRasterizerTest : public ::testing::Test {
  protected:
    engine::SdlTextRasterizer text;
    engine::TextStyle style = SystemFonts::Default(32);
};

TEST_F(SdlTextRasterizerTest, LatinWithAccentsAndCjkBecomeWhiteGlyphsOfTheMeasuredSize) {
    const std::string sample = "Grüße 東";
    const engine::TextMetrics m = text.MeasureText(style, sample, 0);
    const Image img = text.Rasterize(style, sample, 0, TextAlignment::Left);
    ASSERT_FALSE(img.Empty());
    EXPECT_EQ(img.width, m.width);
    EXPECT_EQ(img.height, m.height);
    EXPECT_EQ(m.lineCount, 1);
    EXPECT_GT(m.lineHeight, 32);
    // Ink in the Latin part and in the CJK character at the end.
    EXPECT_GT(Coverage(img, 0, img.width / 2, 0, img.height), 50);
    EXPECT_GT(Coverage(img, img.width - 30, img.width, 0, img.height), 50);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        ASSERT_EQ(img.rgba[i], 255);  // white everywhere, the shape lives in alpha
        ASSERT_EQ(img.rgba[i + 2], 255);
    }
}

TEST_F(SdlTextRasterizerTest, CharactersTheFirstFaceLacksComeFromTheNext) {
    engine::TextStyle cjkOnly = style;
    cjkOnly.faces = {SystemFonts::Cjk()};
    const Image mixed = text.Rasterize(style, "東南西北中發", 0, TextAlignment::Left);
    const Image alone = text.Rasterize(cjkOnly, "東南西北中發", 0, TextAlignment::Left);
    ASSERT_FALSE(mixed.Empty());
    // Same glyphs: same width and the same ink (the line height may differ, it is the larger of
    // the two faces').
    EXPECT_EQ(mixed.width, alone.width);
    EXPECT_EQ(Coverage(mixed, 0, mixed.width, 0, mixed.height),
              Coverage(alone, 0, alone.width, 0, alone.height));
}

TEST_F(SdlTextRasterizerTest, AccentsAreDrawn) {
    const Image plain = text.Rasterize(style, "E", 0, TextAlignment::Left);
    const Image accent = text.Rasterize(style, "É", 0, TextAlignment::Left);
    ASSERT_EQ(plain.height, accent.height);
    // Above the capital's top only the accent has ink.
    int top = 0;
    while (top < plain.height && Coverage(plain, 0, plain.width, top, top + 1) == 0)
        ++top;
    EXPECT_EQ(Coverage(plain, 0, plain.width, 0, top), 0);
    EXPECT_GT(Coverage(accent, 0, accent.width, 0, top), 5);
}

TEST_F(SdlTextRasterizerTest, WrappedLinesAreAlignedWithinTheWidest) {
    const std::string sample = "WWWWWW ii";
    const engine::TextMetrics one = text.MeasureText(style, sample, 0);
    const engine::TextMetrics two = text.MeasureText(style, "WWWWWW", 0);
    const int wrap = two.width + 5;
    const engine::TextMetrics wrapped = text.MeasureText(style, sample, wrap);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_EQ(wrapped.height, 2 * wrapped.lineHeight);
    EXPECT_EQ(wrapped.width, two.width);

    const int half = wrapped.width / 2, y0 = wrapped.lineHeight, y1 = 2 * wrapped.lineHeight;
    const Image left = text.Rasterize(style, sample, wrap, TextAlignment::Left);
    const Image right = text.Rasterize(style, sample, wrap, TextAlignment::Right);
    const Image centre = text.Rasterize(style, sample, wrap, TextAlignment::Center);
    EXPECT_GT(Coverage(left, 0, half, y0, y1), 0);
    EXPECT_EQ(Coverage(left, half, left.width, y0, y1), 0);
    EXPECT_EQ(Coverage(right, 0, half, y0, y1), 0);
    EXPECT_GT(Coverage(right, half, right.width, y0, y1), 0);
    EXPECT_EQ(Coverage(centre, 0, half / 2, y0, y1), 0);
    EXPECT_EQ(Coverage(centre, right.width - half / 2, right.width, y0, y1), 0);
    EXPECT_GT(Coverage(centre, 0, centre.width, y0, y1), 0);
}

TEST_F(SdlTextRasterizerTest, ManySizesInTurnGiveTheSameResultsAsOne) {
    // Fitting labels to their boxes tries size after size, for labels of one and of two faces
    // in turn; the font cache must cope whenever it fills up.
    const engine::TextMetrics first = text.MeasureText(style, "Größe 大小", 0);
    engine::TextStyle single = style;
    single.faces = {SystemFonts::Cjk()};
    for (int size = 8; size < 120; ++size) {
        engine::TextStyle s = style;
        s.pixelSize = size;
        single.pixelSize = size + 200;
        ASSERT_GT(text.MeasureText(s, "Größe 大小", 0).width, 0) << size;
        ASSERT_GT(text.Rasterize(single, "大小", 0, TextAlignment::Left).width, 0) << size;
    }
    const engine::TextMetrics again = text.MeasureText(style, "Größe 大小", 0);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.height, first.height);
}

TEST_F(SdlTextRasterizerTest, SizesTakenInAnyOrderMeasureAndDrawAsAtFirstUse) {
    // One open font serves every size of its file: going back to a size after several others
    // must set the text as a rasterizer that never saw another size does.
    const std::string sample = "Wäg 東";
    const int order[] = {20, 48, 20, 33, 71, 48, 90, 20, 33, 71, 20};
    for (const int size : order) {
        SCOPED_TRACE(size);
        engine::TextStyle s = style;
        s.pixelSize = size;
        engine::SdlTextRasterizer fresh;
        const engine::TextMetrics expected = fresh.MeasureText(s, sample, 0);
        const engine::TextMetrics got = text.MeasureText(s, sample, 0);
        EXPECT_EQ(got.width, expected.width);
        EXPECT_EQ(got.lineHeight, expected.lineHeight);
        EXPECT_EQ(text.Rasterize(s, sample, 0, TextAlignment::Left).rgba,
                  fresh.Rasterize(s, sample, 0, TextAlignment::Left).rgba);
    }
}

TEST_F(SdlTextRasterizerTest, AMissingFontIsReportedOnceAndTheOthersCarryOn) {
    engine::TextStyle broken = style;
    broken.faces.insert(broken.faces.begin(), {"/nonexistent/Gone.ttf", 0});
    engine::ScopedLogCapture log;
    const Image img = text.Rasterize(broken, "Hallo", 0, TextAlignment::Left);
    text.MeasureText(broken, "Hallo", 0);
    EXPECT_FALSE(img.Empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/Gone.ttf"));

    engine::TextStyle none;
    none.faces = {{"/nonexistent/Gone.ttf", 0}};
    EXPECT_TRUE(text.Rasterize(none, "Hallo", 0, TextAlignment::Left).Empty());
    EXPECT_EQ(text.MeasureText(none, "Hallo", 0).lineCount, 0);
    EXPECT_TRUE(text.Rasterize(style, "", 0, TextAlignment::Left).Empty());
}

}  // namespace
