/*
 * Checks the drawing surface, the PNG files and the glyph fonts that the art is made with. Shapes
 * are drawn through cairo in design units and then read back as straight-alpha pixels, images go
 * to a file and back, and text is measured or placed by its ink. The last test needs the real CJK
 * font on the machine.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "assets/art/Canvas.h"
#include "assets/art/GlyphFonts.h"
#include "assets/art/PngFile.h"
#include "base/PlatformLog.h"

namespace {

TEST(Canvas, GivesStraightAlphaAtTheScaledSize) {
    art::Canvas canvas(10, 4, 2.5);
    EXPECT_EQ(canvas.PixelWidth(), 25);
    EXPECT_EQ(canvas.PixelHeight(), 10);
    cairo_t* cr = canvas.Context();
    // Half-transparent red over the left half, in design units.
    cairo_rectangle(cr, 0, 0, 5, 4);
    // The fill ends at pixel 12.5 (5 x 2.5), so the samples at x = 3 and x = 20 stay clear of the
    // half-covered column.
    cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
    cairo_fill(cr);
    const engine::Image image = canvas.ToImage();
    ASSERT_EQ(image.width, 25);
    const engine::Color32 inside = image.At(3, 3);
    EXPECT_EQ(inside.r, 255);  // not the premultiplied 128
    EXPECT_EQ(inside.g, 0);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(inside.a, 128, 1);
    EXPECT_EQ(image.At(20, 3).a, 0);
}

TEST(Canvas, PngRoundTripKeepsThePixels) {
    engine::Image image(9, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x)
            image.Set(x, y, {200, static_cast<std::uint8_t>(x * 20), 40, 255});
    }
    // Colour is zero as well, so the comparison does not depend on a transparent pixel keeping its
    // colour.
    image.Set(0, 0, {0, 0, 0, 0});
    const auto file = std::filesystem::temp_directory_path() / "art-canvas-roundtrip.png";
    std::string error;
    ASSERT_TRUE(art::WritePng(image, file, &error)) << error;
    const engine::Image back = art::ReadPng(file);
    EXPECT_EQ(back.rgba, image.rgba);
    // A fully opaque picture is written without alpha and must read back opaque.
    image.Set(0, 0, {1, 2, 3, 255});
    ASSERT_TRUE(art::WritePng(image, file, &error)) << error;
    EXPECT_EQ(art::ReadPng(file).rgba, image.rgba);
    std::filesystem::remove(file);
    EXPECT_FALSE(art::WritePng(engine::Image{}, file, &error));
    EXPECT_FALSE(art::WritePng(image, "/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

TEST(GlyphFonts, MissingFontIsNamedOnceAndDrawsNothing) {
    engine::ScopedLogCapture log;
    art::GlyphFonts fonts(
        {"/no/such/cjk.ttc", "/no/such/sans.ttf", "/no/such/bold.ttf", "/no/such/serif.ttf"});
    EXPECT_TRUE(fonts.Measure(art::FontRole::Cjk, "中", 40).empty);
    // A different character, so that the single log line cannot come from remembering the first
    // one's result.
    EXPECT_TRUE(fonts.Measure(art::FontRole::Cjk, "發", 40).empty);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("/no/such/cjk.ttc"));
}

TEST(GlyphFonts, CentresTheInkOfATileCharacter) {
    art::GlyphFonts fonts;
    art::Canvas canvas(100, 100, 1);
    const art::InkBox box =
        fonts.AppendCentered(canvas.Context(), art::FontRole::Cjk, "萬", 50, 50, 60, 40, 1e9);
    // Stops here because an empty box has no centre to check.
    ASSERT_FALSE(box.empty) << "the CJK font is needed: "
                            << art::GlyphFonts::FontPath(art::FontRole::Cjk);
    EXPECT_NEAR((box.x0 + box.x1) / 2, 50, 0.01);
    EXPECT_NEAR((box.y0 + box.y1) / 2, 50, 0.01);
    EXPECT_LE(box.Width(), 40.01);  // shrunk to fit
}

}  // namespace
