/*
 * Paints the showcase's own pictures in code and adds them to a sprite atlas. Each tile face is
 * drawn from pips or from a character that the text rasterizer turns into a glyph picture, which
 * StampGlyph scales and tints; if a glyph comes out empty, the face falls back to block letters.
 * The padlock and ribbons are plain shapes and need no text rasterizer, so faces and pictures can
 * also be added separately. Faces are filed under the number from ShowcaseFaceId, so code that
 * looks one up must go through the same function.
 */
#include "app/ShowcaseArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "assets/art/ArtCatalog.h"
#include "engine/PixelPainter.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/SystemFonts.h"
#include "engine/TextRasterizer.h"

namespace {

using engine::Color;
using engine::Image;
using engine::PixelPainter;

constexpr int kFaceW = 100;
constexpr int kFaceH = 130;
constexpr char kSuits[] = {'B', 'C', 'H', 'W', 'D', 'F', 'S'};
// Runs parallel to kSuits: entry s says how many faces suit s has, numbered from 1. The loops over
// both arrays count to 7 by hand, and Face's character tables must hold as many entries as the
// sizes here.
constexpr int kSuitSizes[] = {9, 9, 9, 4, 3, 4, 4};

const Color kInk{0.10f, 0.16f, 0.42f, 1};
const Color kRed{0.75f, 0.10f, 0.12f, 1};
const Color kGreen{0.08f, 0.48f, 0.22f, 1};

// Draws a white glyph picture (coverage in alpha) tinted and scaled to fit a box, centred on
// (cx, cy). False when the picture is empty (no font).
bool StampGlyph(Image& target, const Image& glyph, float cx, float cy, float boxW, float boxH,
                Color tint) {
    if (glyph.Empty()) return false;
    // Only the inked part counts, so glyphs with tall line boxes still fill the box.
    int x0 = glyph.width, y0 = glyph.height, x1 = -1, y1 = -1;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            // Alpha of 8 or less is treated as empty, so a faint edge does not widen the box and
            // shrink the glyph.
            if (glyph.At(x, y).a > 8) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    // No pixel counted as ink, so the bounds still have their starting values.
    if (x1 < x0 || y1 < y0) return false;
    const float gw = static_cast<float>(x1 - x0 + 1), gh = static_cast<float>(y1 - y0 + 1);
    // The smaller ratio keeps the glyph's proportions: ink of 50 x 80 in a box of 64 x 44 gives
    // min(1.28, 0.55), so it is drawn 27.5 x 44.
    const float k = std::min(boxW / gw, boxH / gh);
    const float w = gw * k, h = gh * k;
    PixelPainter paint(target);
    const int tx0 = static_cast<int>(cx - w * 0.5f), ty0 = static_cast<int>(cy - h * 0.5f);
    // The extra row and column cover the fraction that the casts to int cut off.
    for (int ty = ty0; ty < ty0 + static_cast<int>(h) + 1; ++ty) {
        for (int tx = tx0; tx < tx0 + static_cast<int>(w) + 1; ++tx) {
            // Bilinear sample of the glyph's coverage.
            const float gx = x0 + (tx + 0.5f - (cx - w * 0.5f)) / k - 0.5f;
            // Maps pixel centre to pixel centre, hence the halves: at scale 1, with the box edge
            // on a whole pixel, the first target row falls exactly on y0.
            const float gy = y0 + (ty + 0.5f - (cy - h * 0.5f)) / k - 0.5f;
            // floor, unlike a cast, also rounds down below zero, which keeps fx and fy in [0, 1).
            const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
            const float fx = gx - ix, fy = gy - iy;
            auto a = [&](int x, int y) { return glyph.At(x, y).a / 255.0f; };
            const float cov = (a(ix, iy) * (1 - fx) + a(ix + 1, iy) * fx) * (1 - fy) +
                              (a(ix, iy + 1) * (1 - fx) + a(ix + 1, iy + 1) * fx) * fy;
            if (cov > 0) paint.Blend(tx, ty, tint, cov);
        }
    }
    return true;
}

Image Glyph(engine::TextRasterizer& text, const char* utf8) {
    engine::TextStyle style;
    style.faces = {engine::SystemFonts::Cjk(), engine::SystemFonts::Latin()};
    style.pixelSize = 96;
    return text.Rasterize(style, utf8, 0, engine::TextAlignment::Center);
}

// The pips of a coin or bamboo suit, laid out in rows.
void DrawPips(Image& face, char suit, int n) {
    PixelPainter paint(face);
    // Up to 3 pips stand one to a row, 4 to 6 take two rows and 7 to 9 take three. perRow rounds
    // up and the last row takes what is left: 7 becomes 3, 3, 1 and 5 becomes 3, 2.
    const int rows = n <= 3 ? n : (n <= 6 ? 2 : 3);
    const int perRow = (n + rows - 1) / rows;
    int drawn = 0;
    for (int r = 0; r < rows; ++r) {
        const int inRow = std::min(perRow, n - drawn);
        for (int c = 0; c < inRow; ++c, ++drawn) {
            // Splits the width into inRow + 1 equal parts, so a short row is centred by itself:
            // one pip stands at 50, three at 25, 50 and 75.
            const float cx = kFaceW * (c + 1.0f) / (inRow + 1.0f);
            const float cy = kFaceH * (r + 1.0f) / (rows + 1.0f);
            if (suit == 'C') {
                // Above 4 pips a row may hold three, 25 apart, so the discs shrink to 24 across.
                const float rad = n <= 4 ? 17.0f : 12.0f;
                paint.FillDisc(cx, cy, rad, (drawn % 2) ? kInk : kRed);
                paint.FillDisc(cx, cy, rad * 0.62f, {0.97f, 0.95f, 0.88f, 1});
                paint.FillDisc(cx, cy, rad * 0.3f, kGreen);
            } else {
                const float h = n <= 4 ? 34.0f : 26.0f;
                paint.FillRoundedRect(cx - 4, cy - h * 0.5f, 8, h, 4, kGreen);
                paint.FillRoundedRect(cx - 5, cy - 2, 10, 4, 2, {0.05f, 0.3f, 0.12f, 1});
            }
        }
    }
}

Image Face(engine::TextRasterizer& text, char suit, int n) {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    static const char* const kWinds[] = {"東", "南", "西", "北"};
    static const char* const kFlowers[] = {"梅", "蘭", "菊", "竹"};
    static const char* const kSeasons[] = {"春", "夏", "秋", "冬"};
    Image face(kFaceW, kFaceH);
    bool ok = true;
    switch (suit) {
        case 'B':
        case 'C':
            DrawPips(face, suit, n);
            break;
        case 'H':
            // Stops at the first glyph that fails; the number may be drawn by then without the
            // character below it.
            ok = StampGlyph(face, Glyph(text, kNumerals[n - 1]), 50, 36, 64, 44, kInk) &&
                 StampGlyph(face, Glyph(text, "萬"), 50, 92, 70, 56, kRed);
            break;
        case 'W':
            ok = StampGlyph(face, Glyph(text, kWinds[n - 1]), 50, 65, 80, 96, kInk);
            break;
        case 'D':
            // A plain frame, so this face never needs a font.
            if (n == 3) {
                PixelPainter(face).StrokeRoundedRect(18, 20, 64, 90, 8, 7, {0.2f, 0.35f, 0.75f, 1});
            } else {
                ok = StampGlyph(face, Glyph(text, n == 1 ? "中" : "發"), 50, 65, 80, 96,
                                n == 1 ? kRed : kGreen);
            }
            break;
        case 'F':
            ok = StampGlyph(face, Glyph(text, kFlowers[n - 1]), 50, 65, 78, 90,
                            {0.55f, 0.18f, 0.55f, 1});
            break;
        case 'S':
            ok = StampGlyph(face, Glyph(text, kSeasons[n - 1]), 50, 65, 78, 90,
                            {0.80f, 0.40f, 0.05f, 1});
            break;
        default:
            break;
    }
    if (!ok) {
        // Starts again from an empty picture, because a failed face may be half drawn. The
        // fallback is the suit letter and number, such as "W2".
        face = Image(kFaceW, kFaceH);
        PixelPainter(face).DrawBlockTextCentred(std::string(1, suit) + std::to_string(n), 50, 65, 6,
                                                kInk);
    }
    return face;
}

Image Padlock() {
    Image image(64, 80);
    PixelPainter paint(image);
    const Color gold{0.85f, 0.65f, 0.15f, 1};
    // The shackle goes first, so the body painted from y 32 covers its lower end, which reaches y
    // 48.
    paint.StrokeRoundedRect(14, 4, 36, 44, 18, 7, {0.45f, 0.45f, 0.5f, 1});
    paint.FillRoundedRect(6, 32, 52, 44, 8, gold, 1.15f, 0.8f);
    paint.FillDisc(32, 50, 6, {0.25f, 0.15f, 0.05f, 1});
    paint.FillRoundedRect(29, 52, 6, 14, 2, {0.25f, 0.15f, 0.05f, 1});
    return image;
}

Image Ribbon(bool left) {
    Image image(48, 48);
    PixelPainter paint(image);
    // The two ribbons mirror each other in the 48-pixel width: the disc sits at 30 or 18, and the
    // tail spans 2 to 22 or 26 to 46.
    const float cx = left ? 30 : 18;
    paint.FillDisc(cx, 24, 14, {0.8f, 0.12f, 0.15f, 1});
    paint.FillDisc(cx, 24, 7, {0.97f, 0.85f, 0.3f, 1});
    paint.FillRoundedRect(left ? 2 : 26, 20, 20, 8, 4, {0.8f, 0.12f, 0.15f, 1});
    return image;
}

}  // namespace

int ShowcaseFaceId(char suit, int number) {
    for (int s = 0; s < 7; ++s) {
        // Ten ids a suit keep them apart, since numbers stop at 9: W is entry 3, so W2 is 32. An
        // unknown suit gets the bare number, as entry 0 does.
        if (kSuits[s] == suit) return s * 10 + number;
    }
    return number;
}

void AddShowcaseArt(engine::SpriteAtlasBuilder& atlas, engine::TextRasterizer& text) {
    AddShowcaseFaces(atlas, text);
    AddShowcasePictures(atlas);
}

void AddShowcaseFaces(engine::SpriteAtlasBuilder& atlas, engine::TextRasterizer& text) {
    engine::SpriteAtlasBuilder::Options face;
    face.pixelsPerUnit = 125;  // 0.8 x 1.04 units: inside a 1 x 1.3 block
    face.trim = true;
    for (int s = 0; s < 7; ++s) {
        for (int n = 1; n <= kSuitSizes[s]; ++n)
            atlas.Add("faces", ShowcaseFaceId(kSuits[s], n), Face(text, kSuits[s], n), face);
    }
}

void AddShowcasePictures(engine::SpriteAtlasBuilder& atlas) {
    engine::SpriteAtlasBuilder::Options icon;
    // At this scale the padlock is 0.64 x 0.8 units and a ribbon 0.48 square.
    icon.pixelsPerUnit = 100;
    atlas.Add(ShowcasePictures::kCollection, ShowcasePictures::kPadlock, Padlock(), icon);
    atlas.Add(ShowcasePictures::kCollection, ShowcasePictures::kRibbonLeft, Ribbon(true), icon);
    atlas.Add(ShowcasePictures::kCollection, ShowcasePictures::kRibbonRight, Ribbon(false), icon);
    // The stand-in padlock has its shackle drawn in.
    atlas.Add(ShowcasePictures::kCollection, ShowcasePictures::kShackle, Image(1, 1), icon);
}

// Only the first name depends on the theme; the other groups are the same whichever one is shown.
std::vector<std::string> ShowcaseArtGroups(art::TileTheme theme) {
    // The tiles, the board pictures under the specials, the burst's star, the side panel, the
    // HUD and its buttons.
    return {art::TileGroupName(theme),
            "game.board",
            "ui.particles",
            "ui.panels",
            "game.hud",
            "game.timebar",
            "ui.buttons"};
}
