#include "engine/PlaceholderArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/PixelPainter.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/TileRenderer.h"

namespace engine {

namespace {

// Tile pictures in pixels: the block face is 1 x 1.3 units.
constexpr int kTileW = 128;
constexpr int kTileH = 166;

// The ivory face of a block: a rounded slab with a soft bevel, lighter at the top.
Image TileFace(Color ivory, Color rim) {
    Image image(kTileW, kTileH);
    PixelPainter paint(image);
    const float w = kTileW, h = kTileH;
    paint.FillRoundedRect(0, 0, w, h, 16, rim);
    paint.FillRoundedRect(3, 3, w - 6, h - 6, 13, ivory, 1.04f, 0.9f);
    // A faint inner line, as carved tiles have.
    paint.StrokeRoundedRect(9, 9, w - 18, h - 18, 9, 1.5f, {rim.r, rim.g, rim.b, 0.35f});
    return image;
}

Image TileBack(Color jade, Color pattern) {
    Image image(kTileW, kTileH);
    PixelPainter paint(image);
    const float w = kTileW, h = kTileH;
    paint.FillRoundedRect(0, 0, w, h, 16, {jade.r * 0.6f, jade.g * 0.6f, jade.b * 0.6f, 1});
    paint.FillRoundedRect(3, 3, w - 6, h - 6, 13, jade, 1.1f, 0.85f);
    paint.StrokeRoundedRect(14, 14, w - 28, h - 28, 10, 3, pattern);
    paint.FillDisc(w * 0.5f, h * 0.5f, 16, pattern);
    paint.FillDisc(w * 0.5f, h * 0.5f, 9, jade);
    return image;
}

Image TileImmobile() {
    Image image(kTileW, kTileH);
    PixelPainter paint(image);
    const float w = kTileW, h = kTileH;
    paint.FillRoundedRect(0, 0, w, h, 16, {0.25f, 0.25f, 0.27f, 1});
    paint.FillRoundedRect(3, 3, w - 6, h - 6, 13, {0.58f, 0.57f, 0.55f, 1}, 1.1f, 0.8f);
    // Cracks and pits of a stone block.
    paint.FillDisc(40, 50, 7, {0.42f, 0.41f, 0.4f, 1});
    paint.FillDisc(85, 110, 10, {0.45f, 0.44f, 0.42f, 1});
    paint.FillDisc(70, 70, 4, {0.4f, 0.39f, 0.38f, 1});
    paint.StrokeRoundedRect(24, 30, 80, 100, 30, 2, {0.35f, 0.34f, 0.33f, 0.7f});
    return image;
}

Image TileShadow() {
    Image image(kTileW + 24, kTileH + 24);
    PixelPainter paint(image);
    // Layers of growing rounded rectangles make a soft edge.
    for (int i = 0; i < 10; ++i) {
        const float inset = static_cast<float>(i) * 1.2f;
        paint.FillRoundedRect(inset, inset, kTileW + 24 - 2 * inset, kTileH + 24 - 2 * inset,
                              22 - inset, {0, 0, 0, 0.07f});
    }
    return image;
}

Image TileGlow() {
    const float margin = TileArt::kGlowMargin * kTileW;
    const int w = kTileW + static_cast<int>(2 * margin), h = kTileH + static_cast<int>(2 * margin);
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = PixelPainter::RoundedRectDistance(x + 0.5f, y + 0.5f, margin, margin,
                                                              kTileW, kTileH, 16);
            // Brightest on the block's edge, fading inwards quickly and outwards slowly.
            const float a = d < 0 ? std::exp(d / 4.0f) : std::exp(-d / (margin * 0.45f));
            image.Set(x, y,
                      {255, 255, 255, static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255)});
        }
    }
    return image;
}

Image Plinth(Color c) {
    Image image(kTileW, kTileH);
    PixelPainter paint(image);
    paint.FillRoundedRect(0, 0, kTileW, kTileH, 16, c, 1, 0.75f);
    return image;
}

Image White(int size) {
    return Image(size, size, {255, 255, 255, 255});
}

Image SoftDot(int size) {
    Image image(size, size);
    PixelPainter(image).SoftDisc(size * 0.5f, size * 0.5f, size * 0.5f, Color::white());
    return image;
}

Image Star(int size) {
    Image image(size, size);
    const float c = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = std::fabs(x + 0.5f - c) / c, dy = std::fabs(y + 0.5f - c) / c;
            const float arms = std::max(0.0f, 1 - dx * 6) * std::max(0.0f, 1 - dy) +
                               std::max(0.0f, 1 - dy * 6) * std::max(0.0f, 1 - dx);
            const float core = std::max(0.0f, 1 - std::hypot(dx, dy) * 2.2f);
            const float a = std::clamp(arms + core, 0.0f, 1.0f);
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255)});
        }
    }
    return image;
}

Image Flame(int size) {
    Image image(size, size);
    const float c = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - c) / c, dy = (y + 0.5f - c) / c;
            // A drop shape: narrow at the top, round at the bottom.
            const float width = 0.25f + 0.55f * Clamp01((dy + 1) * 0.5f);
            const float d = std::hypot(dx / width, dy);
            const float a = Clamp01(1 - d);
            image.Set(x, y,
                      {255, static_cast<std::uint8_t>(200 + 55 * a),
                       static_cast<std::uint8_t>(120 * a), static_cast<std::uint8_t>(a * a * 255)});
        }
    }
    return image;
}

}  // namespace

void PlaceholderArt::Register(SpriteCollections& registry) {
    SpriteAtlasBuilder atlas("placeholder");
    AddTo(atlas);
    atlas.Commit(registry);
}

void PlaceholderArt::AddTo(SpriteAtlasBuilder& atlas) {
    AddBasicsTo(atlas);
    AddTilesTo(atlas);
}

void PlaceholderArt::AddBasicsTo(SpriteAtlasBuilder& atlas) {
    // One white unit square: overlays tint it.
    SpriteAtlasBuilder::Options overlay;
    overlay.pixelsPerUnit = 8;
    atlas.Add("overlay", 0, White(8), overlay);

    SpriteAtlasBuilder::Options particle;
    particle.pixelsPerUnit = 64;
    atlas.Add("particles", 0, SoftDot(32), particle);
    atlas.Add("particles", 1, Star(32), particle);
    atlas.Add("particles", 2, Flame(32), particle);
}

void PlaceholderArt::AddTilesTo(SpriteAtlasBuilder& atlas) {
    SpriteAtlasBuilder::Options tile;
    tile.pixelsPerUnit = kTileW;  // the block face is one unit wide
    atlas.Add(TileArt::kCollection, TileArt::kFront,
              TileFace({0.97f, 0.95f, 0.88f, 1}, {0.78f, 0.74f, 0.62f, 1}), tile);
    atlas.Add(TileArt::kCollection, TileArt::kBack,
              TileBack({0.16f, 0.55f, 0.40f, 1}, {0.75f, 0.88f, 0.78f, 0.8f}), tile);
    atlas.Add(TileArt::kCollection, TileArt::kImmobile, TileImmobile(), tile);
    // The shadow falls below and right of its block: its right and bottom borders reach under
    // the block's rounded corner, so a sliced shadow without its centre still shows all that
    // peeks out; its left and top borders lie under the block and are kept thin.
    SpriteAtlasBuilder::Options shadow = tile;
    shadow.borderRight = shadow.borderBottom = 36;
    shadow.borderLeft = shadow.borderTop = 4;
    atlas.Add(TileArt::kCollection, TileArt::kShadow, TileShadow(), shadow);
    atlas.Add(TileArt::kCollection, TileArt::kGlow, TileGlow(), tile);
    atlas.Add(TileArt::kCollection, TileArt::kPlinth, Plinth({0.20f, 0.52f, 0.38f, 1}), tile);
    atlas.Add(TileArt::kCollection, TileArt::kSecondFront,
              TileFace({0.93f, 0.96f, 0.99f, 1}, {0.55f, 0.62f, 0.75f, 1}), tile);
    atlas.Add(TileArt::kCollection, TileArt::kSecondBack,
              TileBack({0.55f, 0.20f, 0.22f, 1}, {0.95f, 0.80f, 0.55f, 0.8f}), tile);
}

}  // namespace engine
