/*
 * Draws a demo picture of stacked tiles with a turning tile, a blurred panel and some text, using
 * nothing but quads in a render list. The constructor lays out the tiles and makes the textures
 * once, Update only advances the time and the turning angle, and Render rebuilds the whole list
 * for each frame. Render first works out the scale and origin that fit the board to the screen,
 * and DrawTile relies on both. What lies in front is decided by the order of the quads, so the
 * sequence inside Render matters.
 */
#include "DemoScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/SystemFonts.h"

namespace demo {

using engine::BlendMode;
using engine::Color32;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Tile block in board units: face width and height, and thickness towards the viewer.
constexpr float kTileW = 1.0f;
constexpr float kTileH = 1.3f;
constexpr float kTileD = 0.45f;
constexpr float kGap = 0.04f;
// The board is seen from slightly below and to the left, so the blocks show their left and
// bottom sides: an orthographic view, tilted.
const Quaternion kView = Quaternion::Euler(-16.0f, 14.0f, 0.0f);
// Points from the board towards the light, up, left and towards the viewer, which is why the
// shadows in Render are shifted down and to the right.
const Vector3 kLight = Vector3(-0.45f, 0.6f, 0.65f).Normalized();

constexpr Color32 kIvory{246, 241, 224, 255};
constexpr Color32 kJade{34, 128, 96, 255};

// The colours below go with these by index, and the constructor picks symbols with % 6, so both
// lists and that number have to change together.
const char* const kSymbols[] = {"東", "南", "西", "北", "中", "發"};
constexpr Color32 kSymbolColours[] = {{28, 42, 110, 255}, {28, 42, 110, 255}, {28, 42, 110, 255},
                                      {28, 42, 110, 255}, {190, 32, 36, 255}, {22, 120, 52, 255}};

// Scales the three colour channels and leaves alpha alone. The clamp keeps a factor above 1 from
// wrapping round in the 8-bit channel; for example 246 * 0.82 = 201.72 becomes 202.
Color32 Shade(Color32 c, float s) {
    auto ch = [s](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * s), 0L, 255L));
    };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Expects a normal of length 1 that is already turned into view space. A side turned away from the
// light still gets 0.55, and one that faces it fully gets 1.
float Lambert(Vector3 normal) {
    return 0.55f + 0.45f * std::max(0.0f, Vector3::Dot(normal, kLight));
}

// The tile's front: ivory with a soft bevel towards its edges.
engine::Image MakeFace(int w, int h) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // This is the distance to the nearest border in pixels, 0 on the outermost row or
            // column.
            const float edge = static_cast<float>(std::min({x, y, w - 1 - x, h - 1 - y}));
            // The bevel is 9 percent of the width, about 11.5 pixels at a width of 128, and inside
            // it the factor stays at 1.
            const float bevel = std::clamp(edge / (0.09f * w), 0.0f, 1.0f);
            // The rim has 0.82 of the light and the middle has all of it, less up to 0.05 towards
            // the bottom.
            const float light = 0.82f + 0.18f * bevel - 0.05f * static_cast<float>(y) / h;
            image.Set(x, y, Shade(kIvory, light));
        }
    }
    return image;
}

}  // namespace

DemoScene::DemoScene(engine::Platform& platform, int tileCount, int blurStrength)
    : platform_(platform), blurStrength_(blurStrength) {
    // At least one tile is kept, so the extent that Render measures is never empty.
    tileCount = std::clamp(tileCount, 1, 2000);
    // The grid is made wider than high. For 50 tiles, the root of 75 is 8.66, which gives 9
    // columns, and 9 / 1.7 gives 5 rows.
    const int cols = std::clamp(static_cast<int>(std::ceil(std::sqrt(tileCount * 1.5))), 2, 40);
    const int rows = std::max(1, static_cast<int>(std::lround(cols / 1.7)));
    int placed = 0;
    // Each layer is two columns and two rows smaller than the one below, but never less than one
    // tile, so the loop always ends. With 50 tiles the first layer takes 45 and the 7 by 3 layer
    // above it takes the other 5.
    for (int layer = 0; placed < tileCount; ++layer) {
        const int c = std::max(1, cols - 2 * layer), r = std::max(1, rows - 2 * layer);
        for (int row = 0; row < r && placed < tileCount; ++row) {
            for (int col = 0; col < c && placed < tileCount; ++col) {
                Tile t;
                // Each layer is centred on the origin, so upper layers sit over the middle of
                // lower ones. Row 0 is at the top, as y grows upwards here.
                t.position = {(col - (c - 1) * 0.5f) * (kTileW + kGap),
                              ((r - 1) * 0.5f - row) * (kTileH + kGap), layer * kTileD};
                // Since 7 leaves 1 when divided by 6, the symbol moves on by one from tile to
                // tile, and by one more at each new layer.
                t.symbol = (placed * 7 + layer) % 6;
                tiles_.push_back(t);
                ++placed;
            }
        }
    }
    MakeTextures();
}

DemoScene::~DemoScene() {
    engine::RenderDevice& device = platform_.Renderer();
    // The scene owns the textures it made, so the platform and its renderer must still exist when
    // the scene goes.
    device.DestroyTexture(faceTexture_);
    for (engine::TextureHandle t : symbols_)
        device.DestroyTexture(t);
    device.DestroyTexture(label_);
    device.DestroyTexture(panelCaption_);
}

void DemoScene::MakeTextures() {
    engine::RenderDevice& device = platform_.Renderer();
    // The image has nearly the proportions of the face, 128 * 1.3 = 166.4, so it is not visibly
    // stretched.
    const engine::Image face = MakeFace(128, 166);
    faceTexture_ =
        device.CreateTexture(face.width, face.height, face.rgba, engine::TextureFilter::Linear);

    engine::TextStyle symbolStyle = engine::SystemFonts::Default(96);
    for (const char* symbol : kSymbols) {
        const engine::Image glyph =
            platform_.Text().Rasterize(symbolStyle, symbol, 0, engine::TextAlignment::Center);
        // The handles are stored in the order of kSymbols, which lets a tile's symbol number pick
        // its texture.
        symbols_.push_back(device.CreateTexture(glyph.width, glyph.height, glyph.rgba,
                                                engine::TextureFilter::Linear));
    }

    // Text sizes follow the height of the drawable at this moment. At 1080 pixels the label gets
    // 1080 / 26 = 41. The textures are not made again in Render, so the text keeps this size if
    // the drawable changes.
    const int height = device.DrawableSize().height;
    engine::TextStyle labelStyle = engine::SystemFonts::Default(std::max(14, height / 26));
    const engine::Image label = platform_.Text().Rasterize(
        labelStyle,
        "Grüße aus Köln · Très élégant, garçon ! · ¡Qué año mágico! · Ação e coração · "
        "Città più bella · 東南西北中發",
        device.DrawableSize().width * 8 / 10, engine::TextAlignment::Center);
    label_ =
        device.CreateTexture(label.width, label.height, label.rgba, engine::TextureFilter::Linear);

    const engine::Image caption =
        platform_.Text().Rasterize(engine::SystemFonts::Default(std::max(12, height / 30)),
                                   "Blur · 模糊", 0, engine::TextAlignment::Left);
    panelCaption_ = device.CreateTexture(caption.width, caption.height, caption.rgba,
                                         engine::TextureFilter::Linear);
}

void DemoScene::Update(double seconds, bool moving) {
    time_ += seconds;
    // The angle advances 70 degrees a second, a full turn in a little over 5 s. Wrapping at 360
    // keeps the float small and therefore precise.
    if (moving) turnAngle_ = std::fmod(turnAngle_ + static_cast<float>(seconds) * 70.0f, 360.0f);
}

// Projects the block's corners, leaves out the faces turned away and adds the others to the list.
// It uses the unit_ and origin_ that Render has set for this frame.
void DemoScene::DrawTile(engine::RenderList& list, const Tile& tile, float angle) {
    const Quaternion turn = Quaternion::Euler(0.0f, angle, 0.0f);
    const float scale = tile.turning ? 1.7f : 1.0f;
    auto project = [&](Vector3 local) {
        // The point is turned about the tile's own centre, then moved to its place, and only then
        // tilted with the board. Dropping z afterwards makes the view orthographic.
        const Vector3 v = kView * (tile.position + turn * (local * scale));
        // Board y grows upwards and screen y downwards, so y is subtracted.
        return Vector2{origin_.x + unit_ * v.x, origin_.y - unit_ * v.y};
    };
    const float hw = kTileW / 2, hh = kTileH / 2, hd = kTileD / 2;

    struct Face {
        std::array<Vector3, 4> corners;
        Vector3 normal;
    };
    // The order matters to the loop below: 0 is the front, 1 the back and the rest are sides.
    // Corners run clockwise from the top left as seen from outside, which puts the face texture
    // upright.
    const Face faces[] = {
        {{Vector3{-hw, hh, hd}, {hw, hh, hd}, {hw, -hh, hd}, {-hw, -hh, hd}}, {0, 0, 1}},
        {{Vector3{hw, hh, -hd}, {-hw, hh, -hd}, {-hw, -hh, -hd}, {hw, -hh, -hd}}, {0, 0, -1}},
        {{Vector3{-hw, hh, -hd}, {-hw, hh, hd}, {-hw, -hh, hd}, {-hw, -hh, -hd}}, {-1, 0, 0}},
        {{Vector3{hw, hh, hd}, {hw, hh, -hd}, {hw, -hh, -hd}, {hw, -hh, hd}}, {1, 0, 0}},
        {{Vector3{-hw, hh, -hd}, {hw, hh, -hd}, {hw, hh, hd}, {-hw, hh, hd}}, {0, 1, 0}},
        {{Vector3{-hw, -hh, hd}, {hw, -hh, hd}, {hw, -hh, -hd}, {-hw, -hh, -hd}}, {0, -1, 0}},
    };
    for (std::size_t f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        const Vector3 n = kView * (turn * face.normal);
        // The viewer is on the +z side. A block is convex, so the faces that remain do not cover
        // each other and need no sorting. The small limit also drops faces seen exactly edge-on.
        if (n.z <= 1e-4f) continue;  // facing away
        const float light = Lambert(n);
        std::array<Vector2, 4> p;
        for (std::size_t i = 0; i < 4; ++i)
            p[i] = project(face.corners[i]);
        if (f == 0) {
            list.PushQuad(faceTexture_, BlendMode::Alpha, p, Shade({255, 255, 255, 255}, light));
            ++tileQuads_;
            // The symbol sits on the face, inset, keeping the glyph's proportions.
            const engine::TextureHandle symbol = symbols_[static_cast<std::size_t>(tile.symbol)];
            const engine::PixelSize size = platform_.Renderer().TextureSize(symbol);
            // An empty glyph texture is skipped, which also prevents a division by zero height.
            if (size.width > 0 && size.height > 0) {
                // These are half sizes: sh is 0.78 * 0.65 = 0.507, and sw may not exceed 0.8 * 0.5
                // = 0.4, so a wide glyph stays inside the face.
                const float sh = 0.78f * hh,
                            sw = std::min(0.8f * hw, sh * size.width / size.height);
                const float z = hd + 0.001f;
                list.PushQuad(symbol, BlendMode::Alpha,
                              {project({-sw, sh, z}), project({sw, sh, z}), project({sw, -sh, z}),
                               project({-sw, -sh, z})},
                              Shade(kSymbolColours[tile.symbol], 0.6f + 0.4f * light));
                ++tileQuads_;
            }
        } else if (f == 1) {
            list.PushQuad({}, BlendMode::Alpha, p, Shade(kJade, light));
            ++tileQuads_;
        } else {
            // Sides: ivory front half, jade back half, as a real tile is made of two layers.
            auto mid = [&](std::size_t a, std::size_t b) {
                return project((face.corners[a] + face.corners[b]) * 0.5f);
            };
            // Two corners lie on the front edge (z = +hd), two on the back edge.
            const bool firstIsFront = face.corners[0].z > 0;
            const bool secondIsFront = face.corners[1].z > 0;
            // This holds for the top and bottom, whose first two corners lie on the same edge. The
            // top starts with its back edge, so corners 0 and 1 get jade and 2 and 3 get ivory.
            if (firstIsFront == secondIsFront) {
                // Corners 0,1 share a side; the front/back edge runs 1-2 and 3-0.
                const Vector2 m12 = mid(1, 2), m30 = mid(3, 0);
                const Color32 c01 = firstIsFront ? kIvory : kJade;
                const Color32 c23 = firstIsFront ? kJade : kIvory;
                list.PushQuad({}, BlendMode::Alpha, {p[0], p[1], m12, m30}, Shade(c01, light));
                list.PushQuad({}, BlendMode::Alpha, {m30, m12, p[2], p[3]}, Shade(c23, light));
            } else {
                // The left and right sides have corners 0 and 1 on different edges, so the cut
                // runs between the middles of 0-1 and 2-3. On the left side corner 0 is at the
                // back, so its half is jade.
                const Vector2 m01 = mid(0, 1), m23 = mid(2, 3);
                const Color32 c03 = firstIsFront ? kIvory : kJade;
                const Color32 c12 = firstIsFront ? kJade : kIvory;
                list.PushQuad({}, BlendMode::Alpha, {p[0], m01, m23, p[3]}, Shade(c03, light));
                list.PushQuad({}, BlendMode::Alpha, {m01, p[1], p[2], m23}, Shade(c12, light));
            }
            // Each side was pushed as two quads, one for each colour.
            tileQuads_ += 2;
        }
    }
}

void DemoScene::Render(engine::RenderList& list) {
    const engine::PixelSize size = platform_.Renderer().DrawableSize();
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    list.Reset(engine::Color(0.05f, 0.16f, 0.11f));
    // The count starts again for each frame and includes the shadows as well as the blocks and
    // symbols.
    tileQuads_ = 0;

    // Felt: a vertical gradient.
    list.PushQuad({}, BlendMode::Alpha,
                  std::array<engine::Vertex, 4>{engine::Vertex{{0, 0}, {26, 86, 58, 255}, {}},
                                                {{w, 0}, {26, 86, 58, 255}, {}},
                                                {{w, h}, {9, 38, 26, 255}, {}},
                                                {{0, h}, {9, 38, 26, 255}, {}}});

    // Fit the board's projected extent into the left two thirds of the screen.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Tile& t : tiles_) {
        const Vector3 v = kView * t.position;
        // A whole tile is added around each centre, not just half, which leaves room for the
        // thickness that the tilt brings into view.
        minX = std::min(minX, v.x - kTileW);
        maxX = std::max(maxX, v.x + kTileW);
        minY = std::min(minY, v.y - kTileH);
        maxY = std::max(maxY, v.y + kTileH);
    }
    // The smaller of the two scales is used, so the board fits in both directions.
    unit_ = std::min(0.66f * w / (maxX - minX), 0.66f * h / (maxY - minY));
    // Places the middle of the measured extent at 0.44 of the width and 0.58 of the height. The y
    // part is added because projection subtracts it again.
    origin_ = {0.44f * w - unit_ * (minX + maxX) * 0.5f, 0.58f * h + unit_ * (minY + maxY) * 0.5f};

    // Layer by layer: shadows first, then the blocks from the back to the front.
    std::vector<const Tile*> order;
    for (const Tile& t : tiles_)
        order.push_back(&t);
    // Lower layers come first. Within a layer, tiles with a smaller z after the tilt are further
    // away and are drawn earlier, so nearer blocks cover them.
    std::sort(order.begin(), order.end(), [](const Tile* a, const Tile* b) {
        const float za = (kView * a->position).z, zb = (kView * b->position).z;
        if (a->position.z != b->position.z) return a->position.z < b->position.z;
        return za < zb;
    });
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        // Comparing floats for equality works here because all tiles of a layer got their z from
        // the same product, layer * kTileD.
        while (j < order.size() && order[j]->position.z == order[i]->position.z)
            ++j;
        for (std::size_t k = i; k < j; ++k) {
            // The shadow lies at the height of the block's back face, shifted away from the light.
            // All shadows of a layer are pushed before its blocks, so none darkens a neighbour.
            const Vector3 base = order[k]->position + Vector3(0.16f, -0.16f, -kTileD / 2);
            std::array<Vector2, 4> s;
            const Vector3 corners[] = {
                {-0.5f, 0.65f, 0}, {0.5f, 0.65f, 0}, {0.5f, -0.65f, 0}, {-0.5f, -0.65f, 0}};
            for (std::size_t c = 0; c < 4; ++c) {
                const Vector3 v = kView * (base + corners[c]);
                s[c] = {origin_.x + unit_ * v.x, origin_.y - unit_ * v.y};
            }
            list.PushQuad({}, BlendMode::Alpha, s, Color32{0, 0, 0, 70});
            ++tileQuads_;
        }
        for (std::size_t k = i; k < j; ++k)
            DrawTile(list, *order[k], 0.0f);
        // Continue with the first tile of the next layer.
        i = j;
    }

    // The turning tile, left of the board, foreshortening as it turns about its vertical axis.
    Tile turning;
    turning.turning = true;
    turning.symbol = 5;
    // Placed to the left of the board's measured edge and raised towards the viewer. It is not in
    // tiles_, so it does not influence the fit.
    turning.position = {(minX - 1.3f), 0.0f, 3.0f};
    const Vector2 saveOrigin = origin_;
    DrawTile(list, turning, turnAngle_);
    origin_ = saveOrigin;

    // A frosted panel over the right part of the board.
    const engine::PixelRect panel{static_cast<int>(0.55f * w), static_cast<int>(0.2f * h),
                                  static_cast<int>(0.4f * w), static_cast<int>(0.68f * h)};
    // The blur is pushed after the board and before the panel's tint and caption, so those two are
    // drawn sharp on top of it.
    list.PushBlur(blurStrength_, panel);
    list.PushRect({static_cast<float>(panel.x), static_cast<float>(panel.y),
                   static_cast<float>(panel.width), static_cast<float>(panel.height)},
                  {255, 255, 255, 40});
    const engine::PixelSize cap = platform_.Renderer().TextureSize(panelCaption_);
    // The caption is centred across the panel and starts 0.04 of the screen height below its top.
    const float cx = panel.x + (panel.width - cap.width) * 0.5f, cy = panel.y + 0.04f * h;
    list.PushQuad(panelCaption_, BlendMode::Alpha,
                  {Vector2{cx, cy},
                   {cx + cap.width, cy},
                   {cx + cap.width, cy + cap.height},
                   {cx, cy + cap.height}},
                  Color32{255, 255, 255, 230});

    // The label, centred at the top, with a soft drop shadow.
    const engine::PixelSize ls = platform_.Renderer().TextureSize(label_);
    const float lx = (w - ls.width) * 0.5f, ly = 0.03f * h;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass is the dark copy, shifted by a 360th of the height but by at least one
        // pixel: 3 pixels at 1080. The second pass puts the bright text over it without a shift.
        const float o = pass == 0 ? std::max(1.0f, h / 360.0f) : 0.0f;
        list.PushQuad(label_, BlendMode::Alpha,
                      {Vector2{lx + o, ly + o},
                       {lx + o + ls.width, ly + o},
                       {lx + o + ls.width, ly + o + ls.height},
                       {lx + o, ly + o + ls.height}},
                      pass == 0 ? Color32{0, 0, 0, 150} : Color32{255, 248, 220, 255});
    }
}

}  // namespace demo
