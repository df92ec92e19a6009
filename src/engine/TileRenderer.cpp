#include "engine/TileRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/RenderContext.h"
#include "engine/RenderResources.h"
#include "engine/SpriteCollections.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

namespace {

// Burn progress is drawn in steps; each step is one made picture per face picture.
constexpr int kBurnSteps = 24;

float Hash(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float SmoothNoise(float x, float y) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1),
                d = Hash(ix + 1, iy + 1);
    return Lerp(Lerp(a, b, sx), Lerp(c, d, sx), sy);
}

// Where the burn reaches first (0) and last (1): noise, so the face goes in ragged patches.
float BurnOrder(int x, int y, int w, int h) {
    const float u = static_cast<float>(x) / static_cast<float>(std::max(1, w));
    const float v = static_cast<float>(y) / static_cast<float>(std::max(1, h));
    const float n = 0.6f * SmoothNoise(u * 5, v * 5) + 0.3f * SmoothNoise(u * 11, v * 11) +
                    0.1f * SmoothNoise(u * 23, v * 23);
    return std::clamp(n, 0.0f, 1.0f);
}

// The face picture at a burn level: burned-away pixels are transparent, the front of the burn
// glows from yellow to red, and the part about to burn is charred.
Image BurnedPicture(const Image& page, const PixelRect& source, float level) {
    Image out(source.width, source.height);
    constexpr float kGlowBand = 0.06f, kCharBand = 0.16f;
    // The threshold runs a little past both ends so that level 0 leaves the face whole and
    // level 1 removes all of it.
    const float threshold = level * (1 + kGlowBand + kCharBand) - kGlowBand;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            Color32 c = page.At(source.x + x, source.y + y);
            const float n = BurnOrder(x, y, source.width, source.height);
            if (n < threshold) {
                c.a = 0;
            } else if (n < threshold + kGlowBand) {
                const float t = (n - threshold) / kGlowBand;  // 0 at the burned side
                const Color hot = Color::Lerp({1.0f, 0.95f, 0.45f, 1}, {0.75f, 0.15f, 0.05f, 1}, t);
                c = {static_cast<std::uint8_t>(hot.r * 255), static_cast<std::uint8_t>(hot.g * 255),
                     static_cast<std::uint8_t>(hot.b * 255), c.a};
            } else if (n < threshold + kGlowBand + kCharBand) {
                const float t = (n - threshold - kGlowBand) / kCharBand;  // 0 next to the glow
                const float k = 0.25f + 0.75f * t;
                c.r = static_cast<std::uint8_t>(c.r * k * 0.9f);
                c.g = static_cast<std::uint8_t>(c.g * k * 0.8f);
                c.b = static_cast<std::uint8_t>(c.b * k * 0.7f);
            }
            out.Set(x, y, c);
        }
    }
    return out;
}

// On a dark block: how light the ash of a greyed face is, relative to the grey it is greyed
// with, and how much of the face it covers.
constexpr float kAshLevel = 0.55f;
constexpr float kAshCover = 0.8f;

// The face picture's shape in white: light and ash drawn through it stay inside the rounded
// face.
Image FaceShape(const Image& page, const PixelRect& source) {
    Image out(source.width, source.height);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x)
            out.Set(x, y, {255, 255, 255, page.At(source.x + x, source.y + y).a});
    }
    return out;
}

Color32 Scaled(Color c, float k, float alpha) {
    return ToColor32({c.r * k, c.g * k, c.b * k, c.a * alpha});
}

float Area(const std::array<Vector3, 4>& p) {
    float a = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector3& u = p[i];
        const Vector3& v = p[(i + 1) % 4];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

std::array<Vector3, 4> Map(const Matrix4x4& m, const std::array<Vector3, 4>& local) {
    return {m.MultiplyPoint3x4(local[0]), m.MultiplyPoint3x4(local[1]),
            m.MultiplyPoint3x4(local[2]), m.MultiplyPoint3x4(local[3])};
}

}  // namespace

TileRenderer::TileRenderer() {
    material.SetTexture("_MainTex", {TileArt::kCollection, TileArt::kFront});
    material.SetFloat("_HighlightTexVal", 0);
    material.SetFloat("_UnselectableTexVal", 0);
    material.SetFloat("_ColorMix", 0);
    material.SetColor("_CustomColor", Color::white());
    material.SetFloat("_ReversedHorizontalAngle", 1);
    material.SetFloat("_LayerColorVal", 0);
    material.SetFloat("_Level", 0);
}

void TileRenderer::OnDestroy() {
    if (World* w = world()) w->tweens().Kill(&material);
}

Bounds TileRenderer::bounds() const {
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector3 h = blockSize * 0.5f;
    Bounds b(m.MultiplyPoint3x4({-h.x, -h.y, -h.z}), {});
    for (int i = 1; i < 8; ++i) {
        b.Encapsulate(
            m.MultiplyPoint3x4({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z}));
    }
    return b;
}

void TileRenderer::Draw(RenderContext& context) const {
    const Matrix4x4& world = transform()->localToWorldMatrix();
    const Matrix4x4 m = context.view().worldToPixels * world;
    const float hw = blockSize.x * 0.5f, hh = blockSize.y * 0.5f, hd = blockSize.z * 0.5f;

    // The block's colour from the material.
    const float highlight = Clamp01(material.GetFloat("_HighlightTexVal"));
    const float grey = Clamp01(material.GetFloat("_UnselectableTexVal"));
    const float mix = Clamp01(material.GetFloat("_ColorMix"));
    const Color custom = material.GetColor("_CustomColor");
    const float reversed = std::clamp(material.GetFloat("_ReversedHorizontalAngle"), -1.0f, 1.0f);
    const float layerShade =
        std::clamp(1 - 0.35f * material.GetFloat("_LayerColorVal"), 0.2f, 1.6f);
    const float level = Clamp01(material.GetFloat("_Level"));
    const float alpha = 1 - level;

    Color tint{Lerp(1, custom.r, mix), Lerp(1, custom.g, mix), Lerp(1, custom.b, mix), 1};
    // A colour multiplied into a dark block only darkens it further: a green hint reads as
    // dark green and a grey block as a slightly darker one. There the colour's hue (what each
    // channel has above its grey part) is added as light over the face, so a hint glows, and
    // a colour without hue washes the face with flat ash, so a greyed block loses its own hue
    // and reads as unavailable.
    Color light{0, 0, 0, 0};
    Color ash{0, 0, 0, 0};
    if (darkBlock) {
        const float lowest = std::min({custom.r, custom.g, custom.b});
        const float highest = std::max({custom.r, custom.g, custom.b});
        const float keep = Lerp(1, lowest, mix);
        tint = {keep, keep, keep, 1};
        light = {(custom.r - lowest) * mix, (custom.g - lowest) * mix, (custom.b - lowest) * mix,
                 1};
        const float hueless = 1 - Clamp01((highest - lowest) * 4);
        const float ashGrey = kAshLevel * lowest;
        ash = {ashGrey, ashGrey, ashGrey, kAshCover * mix * hueless};
    }
    tint = Color::Lerp(tint, {tint.r * 0.62f, tint.g * 0.62f, tint.b * 0.62f, 1}, grey);
    tint = Color::Lerp(tint, {tint.r * 1.0f, tint.g * 0.93f, tint.b * 0.58f, 1}, highlight);
    tint = {tint.r * layerShade, tint.g * layerShade, tint.b * layerShade, 1};

    const SpriteCollections& art = context.collections();
    auto frameOf = [&art](const TextureRef& ref) -> const SpriteFrame* {
        return ref.empty() ? nullptr : art.Frame(ref.collection, ref.frame);
    };
    auto drawFrame = [&](const SpriteFrame* frame, const std::array<Vector3, 4>& pixels,
                         Color32 colour, BlendMode blend) {
        if (frame == nullptr) {
            context.PushPixelQuad({}, blend, pixels, {}, colour);
        } else {
            context.PushPixelQuad(context.FrameTexture(*frame), blend, pixels,
                                  context.FrameUV(*frame, 0, 0, 1, 1), colour);
        }
    };

    // Back to front within the block: the plinth and the back, the sides, the face.
    if (alpha > 0) {
        // Only the part the face does not cover is drawn: a strip on the right and one along
        // the bottom (with the face's rounded corners), which saves most of the plinth's pixels
        // on a board of many tiles.
        const float px0 = -hw + plinthOffset.x, px1 = hw + plinthOffset.x;
        const float py0 = -hh + plinthOffset.y, py1 = hh + plinthOffset.y;
        const float z = hd * 0.9f;
        struct Piece {
            float x0, y0, x1, y1;
        };
        Piece pieces[2] = {{px0, py0, px1, py1}, {0, 0, 0, 0}};
        int pieceCount = 1;
        const float corner = TileArt::kCornerRadius * blockSize.x;
        if (plinthOffset.x >= 0 && plinthOffset.y <= 0 && corner < hw && corner < hh) {
            pieces[0] = {std::max(px0, hw - corner), py0, px1, py1};
            pieces[1] = {px0, py0, std::max(px0, hw - corner), std::min(py1, -hh + corner)};
            pieceCount = 2;
        }
        const SpriteFrame* plinthFrame = frameOf(plinth);
        bool opened = false;
        for (int i = 0; i < pieceCount; ++i) {
            const Piece& pc = pieces[i];
            if (pc.x1 <= pc.x0 || pc.y1 <= pc.y0) continue;
            const std::array<Vector3, 4> quad = Map(m, {Vector3{pc.x0, pc.y1, z},
                                                        {pc.x1, pc.y1, z},
                                                        {pc.x1, pc.y0, z},
                                                        {pc.x0, pc.y0, z}});
            if (Area(quad) <= 0) continue;
            if (!opened) {
                context.BeginItem(context.DepthOf(world.MultiplyPoint3x4({0, 0, hd})),
                                  sortingOrder);
                opened = true;
            }
            const Color32 colour = Scaled(tint, 0.9f, alpha);
            if (plinthFrame == nullptr) {
                context.PushPixelQuad({}, BlendMode::Alpha, quad, {}, colour);
            } else {
                const float w = px1 - px0, h = py1 - py0;
                context.PushPixelQuad(
                    context.FrameTexture(*plinthFrame), BlendMode::Alpha, quad,
                    context.FrameUV(*plinthFrame, (pc.x0 - px0) / w, (pc.y0 - py0) / h,
                                    (pc.x1 - px0) / w, (pc.y1 - py0) / h),
                    colour);
            }
        }
        // The back as seen from behind: its top-left corner is the face's top-right.
        const std::array<Vector3, 4> backQuad =
            Map(m, {Vector3{hw, hh, hd}, {-hw, hh, hd}, {-hw, -hh, hd}, {hw, -hh, hd}});
        if (Area(backQuad) > 0) {
            context.BeginItem(context.DepthOf(world.MultiplyPoint3x4({0, 0, hd})), sortingOrder);
            drawFrame(frameOf(back), backQuad, Scaled(tint, 1, alpha), BlendMode::Alpha);
        }
        // Sides, each in a face half and a back half, seen only while the block is turned.
        struct Side {
            Vector3 a, b;  // the side's edge on the face, in drawing order seen from outside
        };
        const Side sides[] = {
            {{-hw, hh, 0}, {hw, hh, 0}},    // top
            {{hw, hh, 0}, {hw, -hh, 0}},    // right
            {{hw, -hh, 0}, {-hw, -hh, 0}},  // bottom
            {{-hw, -hh, 0}, {-hw, hh, 0}},  // left
        };
        bool sideItem = false;
        for (const Side& s : sides) {
            const Vector3 fa{s.a.x, s.a.y, -hd}, fb{s.b.x, s.b.y, -hd};
            const Vector3 ma{s.a.x, s.a.y, 0}, mb{s.b.x, s.b.y, 0};
            const Vector3 ba{s.a.x, s.a.y, hd}, bb{s.b.x, s.b.y, hd};
            const std::array<Vector3, 4> front = Map(m, {fb, fa, ma, mb});
            if (Area(front) <= 0) continue;
            if (!sideItem) {
                context.BeginItem(context.DepthOf(world.MultiplyPoint3x4({0, 0, 0})), sortingOrder);
                sideItem = true;
            }
            const Color faceSide{sideColor.r * tint.r, sideColor.g * tint.g, sideColor.b * tint.b,
                                 1};
            context.PushPixelQuad({}, BlendMode::Alpha, front, {}, Scaled(faceSide, 0.85f, alpha));
            const Color backSide{backSideColor.r * tint.r, backSideColor.g * tint.g,
                                 backSideColor.b * tint.b, 1};
            context.PushPixelQuad({}, BlendMode::Alpha, Map(m, {mb, ma, ba, bb}), {},
                                  Scaled(backSide, 0.85f, alpha));
        }
    }

    // The face.
    const std::array<Vector3, 4> faceQuad =
        Map(m, {Vector3{-hw, hh, -hd}, {hw, hh, -hd}, {hw, -hh, -hd}, {-hw, -hh, -hd}});
    if (Area(faceQuad) <= 0) return;
    context.BeginItem(context.DepthOf(world.MultiplyPoint3x4({0, 0, -hd})), sortingOrder);
    const SpriteFrame* face = frameOf(material.GetTexture("_MainTex"));
    const Color32 faceColour = Scaled(tint, 1, 1);
    if (level <= 0 || face == nullptr) {
        drawFrame(face, faceQuad, faceColour, BlendMode::Alpha);
    } else if (level < 1) {
        const int step =
            std::clamp(static_cast<int>(std::lround(level * kBurnSteps)), 1, kBurnSteps - 1);
        const Image* page = art.Page(face->page);
        const PixelRect src = face->source;
        const std::string key = "burn|" + std::to_string(face->page) + "|" + std::to_string(src.x) +
                                "|" + std::to_string(src.y) + "|" + std::to_string(src.width) +
                                "|" + std::to_string(src.height) + "|" + std::to_string(step);
        const TextureHandle burned = context.resources().Derived(key, [&] {
            return page ? BurnedPicture(*page, src, static_cast<float>(step) / kBurnSteps)
                        : Image();
        });
        context.PushPixelQuad(burned, BlendMode::Alpha, faceQuad,
                              {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, faceColour);
    }
    if (darkBlock && level <= 0 && face != nullptr &&
        (ash.a > 0 || std::max({light.r, light.g, light.b}) > 0)) {
        const Image* page = art.Page(face->page);
        const PixelRect src = face->source;
        const std::string key = "shape|" + std::to_string(face->page) + "|" +
                                std::to_string(src.x) + "|" + std::to_string(src.y) + "|" +
                                std::to_string(src.width) + "|" + std::to_string(src.height);
        const TextureHandle shape = context.resources().Derived(
            key, [&] { return page ? FaceShape(*page, src) : Image(); });
        const std::array<Vector2, 4> uv{Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        if (shape && ash.a > 0) {
            context.PushPixelQuad(
                shape, BlendMode::Alpha, faceQuad, uv,
                ToColor32({ash.r * layerShade, ash.g * layerShade, ash.b * layerShade, ash.a}));
        }
        if (shape && std::max({light.r, light.g, light.b}) > 0) {
            context.PushPixelQuad(
                shape, BlendMode::Additive, faceQuad, uv,
                ToColor32({light.r * layerShade, light.g * layerShade, light.b * layerShade, 1}));
        }
    }
    // The back design shows through while the tile is (turning) face down.
    const float backShow = Clamp01((1 - reversed) * 0.5f);
    if (backShow > 0 && alpha > 0) {
        drawFrame(frameOf(back), faceQuad, Scaled(tint, 1, backShow * alpha), BlendMode::Alpha);
    }
    if (highlight > 0 && alpha > 0) {
        const float g = TileArt::kGlowMargin * blockSize.x;
        const std::array<Vector3, 4> rim = Map(m, {Vector3{-hw - g, hh + g, -hd},
                                                   {hw + g, hh + g, -hd},
                                                   {hw + g, -hh - g, -hd},
                                                   {-hw - g, -hh - g, -hd}});
        drawFrame(frameOf(glow), rim,
                  ToColor32({glowColor.r, glowColor.g, glowColor.b, highlight * alpha}),
                  BlendMode::Additive);
    }
}

}  // namespace engine
