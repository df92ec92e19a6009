#include "RenderTestSupport.h"

#include "engine/Material.h"
#include "engine/TileRenderer.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::TileArt::kCollection;
using rendertest::Near;
using rendertest::QuadsWith;

// A tile block 1 x 1.3 x 0.3 at the origin, with its face, back, plinth and glow pictures on
// pages of their own.
class TileRendererTest : public rendertest::RenderFixture {
  protected:
    void SetUp() override {
        AddCamera();
        front = AddFrame(kCollection, engine::TileArt::kFront, 64, 64);
        back = AddFrame(kCollection, engine::TileArt::kBack, 8, 8);
        plinth = AddFrame(kCollection, engine::TileArt::kPlinth, 8, 8);
        glow = AddFrame(kCollection, engine::TileArt::kGlow, 8, 8);
        immobile = AddFrame(kCollection, engine::TileArt::kImmobile, 8, 8);
        tile = world().CreateGameObject("Tile")->AddComponent<engine::TileRenderer>();
    }

    // The face quad's corners in drawing order (top-left, top-right, bottom-right, bottom-left
    // as seen from the front).
    std::array<Vector2, 4> FaceCorners() {
        const auto quads = QuadsWith(Render(), TextureOf(front));
        EXPECT_EQ(quads.size(), 1u);
        std::array<Vector2, 4> c{};
        if (quads.empty()) return c;
        for (int i = 0; i < 4; ++i)
            c[i] = quads[0].v[i].position;
        return c;
    }

    int front = 0, back = 0, plinth = 0, glow = 0, immobile = 0;
    engine::TileRenderer* tile = nullptr;
};

TEST_F(TileRendererTest, FaceCornersFollowTheWholeTransform) {
    struct Case {
        const char* what;
        Vector3 euler;
        std::array<Vector2, 4> corners;
    };
    // 100 pixels per unit around pixel (500, 500); the face lies 0.15 in front of the centre.
    const float c60 = 0.5f, s60 = std::sqrt(3.0f) / 2;
    const float shift = -0.15f * s60;  // the face swings sideways as the block turns
    const Case cases[] = {
        {"flat", {0, 0, 0}, {Vector2{450, 435}, {550, 435}, {550, 565}, {450, 565}}},
        {"turned 60 degrees about its vertical axis",
         {0, 60, 0},
         {Vector2{500 + 100 * (-0.5f * c60 + shift), 435},
          {500 + 100 * (0.5f * c60 + shift), 435},
          {500 + 100 * (0.5f * c60 + shift), 565},
          {500 + 100 * (-0.5f * c60 + shift), 565}}},
        {"shaken a quarter turn",
         {0, 0, 90},
         {Vector2{435, 550}, {435, 450}, {565, 450}, {565, 550}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tile->transform()->SetLocalEulerAngles(c.euler);
        const auto corners = FaceCorners();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(corners[i], c.corners[i])) << "corner " << i;
    }
}

TEST_F(TileRendererTest, TurnedAwayShowsTheBackAndNotTheFace) {
    tile->transform()->SetLocalEulerAngles({0, 180, 0});
    const auto& l = Render();
    EXPECT_TRUE(QuadsWith(l, TextureOf(front)).empty());
    const auto backs = QuadsWith(l, TextureOf(back));
    ASSERT_EQ(backs.size(), 1u);
    EXPECT_FLOAT_EQ(backs[0].minX(), 450);
    EXPECT_FLOAT_EQ(backs[0].maxX(), 550);

    // Half turned, the sides show (untextured, in the block's two side colours, shaded) and
    // the face is a sliver.
    tile->sideColor = {1, 0, 0, 1};
    tile->backSideColor = {0, 0, 1, 1};
    tile->transform()->SetLocalEulerAngles({0, 80, 0});
    const auto sides = QuadsWith(Render(), engine::TextureHandle{});
    ASSERT_EQ(sides.size(), 2u) << "the face layer's half and the back layer's half of one side";
    EXPECT_EQ(sides[0].v[0].color, (engine::Color32{217, 0, 0, 255}));
    EXPECT_EQ(sides[1].v[0].color, (engine::Color32{0, 0, 217, 255}));
}

TEST_F(TileRendererTest, PlinthPeeksOutBelowAndRightOfTheFace) {
    const auto& l = Render();
    const auto quads = rendertest::Quads(l);
    const auto strips = QuadsWith(l, TextureOf(plinth));
    ASSERT_FALSE(strips.empty());
    float right = 0, bottom = 0;
    for (const auto& s : strips) {
        right = std::max(right, s.maxX());
        bottom = std::max(bottom, s.maxY());
    }
    EXPECT_NEAR(right, 550 + 100 * 0.09f, 0.05f);
    EXPECT_NEAR(bottom, 565 + 100 * 0.09f, 0.05f);
    // Drawn before the face, which covers its inner edge.
    EXPECT_EQ(quads.back().texture, TextureOf(front));
}

// Each material property changes what is drawn.
TEST_F(TileRendererTest, MaterialPropertiesShowOnTheBlock) {
    engine::Material& m = tile->material;
    auto faceColour = [&] {
        const auto q = QuadsWith(Render(), TextureOf(front));
        return q.empty() ? engine::Color32{0, 0, 0, 0} : q[0].v[0].color;
    };
    const engine::Color32 plain = faceColour();
    EXPECT_EQ(plain, (engine::Color32{255, 255, 255, 255}));

    m.SetColor("_CustomColor", {200 / 255.0f, 70 / 255.0f, 70 / 255.0f, 1});
    m.SetFloat("_ColorMix", 1);
    EXPECT_EQ(faceColour(), (engine::Color32{200, 70, 70, 255})) << "full mix of the custom colour";
    m.SetFloat("_ColorMix", 0.5f);
    EXPECT_NEAR(faceColour().g, 162.5, 1) << "half mix";
    m.SetFloat("_ColorMix", 0);

    m.SetFloat("_UnselectableTexVal", 1);
    const engine::Color32 greyed = faceColour();
    EXPECT_LT(greyed.r, 200);
    EXPECT_EQ(greyed.r, greyed.b);
    m.SetFloat("_UnselectableTexVal", 0);

    m.SetFloat("_LayerColorVal", 1);
    EXPECT_LT(faceColour().r, 180) << "layer shading darkens";
    m.SetFloat("_LayerColorVal", 0);

    m.SetFloat("_HighlightTexVal", 1);
    const auto& lit = Render();
    const auto rims = QuadsWith(lit, TextureOf(glow));
    ASSERT_EQ(rims.size(), 1u);
    EXPECT_EQ(rims[0].blend, engine::BlendMode::Additive);
    EXPECT_LT(rims[0].minX(), 450) << "the rim surrounds the face";
    EXPECT_LT(QuadsWith(lit, TextureOf(front))[0].v[0].color.b, 200) << "a warm tint";
    m.SetFloat("_HighlightTexVal", 0);

    m.SetFloat("_ReversedHorizontalAngle", -1);
    const auto backOverFace = QuadsWith(Render(), TextureOf(back));
    ASSERT_EQ(backOverFace.size(), 1u) << "face down: the back design covers the face";
    EXPECT_EQ(backOverFace[0].v[0].color.a, 255);
    m.SetFloat("_ReversedHorizontalAngle", 0);
    EXPECT_EQ(QuadsWith(Render(), TextureOf(back))[0].v[0].color.a, 128) << "half way";
    m.SetFloat("_ReversedHorizontalAngle", 1);
    EXPECT_TRUE(QuadsWith(Render(), TextureOf(back)).empty());

    m.SetTexture("_MainTex", {kCollection, engine::TileArt::kImmobile});
    EXPECT_EQ(QuadsWith(Render(), TextureOf(immobile)).size(), 1u);
    m.SetTexture("_MainTex", {kCollection, engine::TileArt::kFront});
}

// A dark block: multiplying a colour in would only darken it, so the hint's hue is added as
// light through the face's shape and a grey washes the face with neutral ash. A light block
// gets neither.
TEST_F(TileRendererTest, ADarkBlockGlowsWhenHintedAndTurnsAshWhenGreyed) {
    engine::Material& m = tile->material;
    const struct { float r, g, b; } navy{53, 62, 79};
    tile->sideColor = {53 / 255.0f, 62 / 255.0f, 79 / 255.0f, 1};
    // What a navy texel of the face shows: multiplied by the face quad's colour, then the
    // quads drawn over the face in its shape (ash blended over it, light added to it).
    auto navyTexel = [&] {
        float c[3] = {navy.r, navy.g, navy.b};
        for (const auto& q : rendertest::Quads(Render())) {
            if (q.texture == TextureOf(front)) {
                const engine::Color32 k = q.v[0].color;
                c[0] *= k.r / 255.0f, c[1] *= k.g / 255.0f, c[2] *= k.b / 255.0f;
            } else if (q.minX() == 450 && q.maxX() == 550 && q.texture) {
                const engine::Color32 k = q.v[0].color;
                const float a = k.a / 255.0f;
                const float add[3] = {k.r * a, k.g * a, k.b * a};
                for (int i = 0; i < 3; ++i)
                    c[i] = q.blend == engine::BlendMode::Additive ? c[i] + add[i]
                                                                  : c[i] * (1 - a) + add[i];
            }
        }
        return std::array<float, 3>{c[0], c[1], c[2]};
    };
    const engine::Color hintGreen{115 / 255.0f, 210 / 255.0f, 90 / 255.0f, 1};
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    struct Case {
        const char* what;
        bool dark;
        engine::Color colour;
    };
    const Case cases[] = {{"dark, hinted", true, hintGreen},
                          {"dark, greyed", true, grey},
                          {"light, hinted", false, hintGreen},
                          {"light, greyed", false, grey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tile->darkBlock = c.dark;
        m.SetFloat("_ColorMix", 0);
        const auto plain = navyTexel();
        EXPECT_FLOAT_EQ(plain[1], navy.g) << "no mix: the block as painted";
        m.SetColor("_CustomColor", c.colour);
        m.SetFloat("_ColorMix", 1);
        const auto shown = navyTexel();
        if (!c.dark) {
            // Multiplied only: every channel darker by the colour.
            EXPECT_NEAR(shown[1], navy.g * c.colour.g, 0.6f);
            EXPECT_NEAR(shown[2], navy.b * c.colour.b, 0.6f);
        } else if (c.colour.g > c.colour.r) {
            EXPECT_GT(shown[1], plain[1] + 50) << "the green glows";
            EXPECT_GT(shown[1], shown[0] + 50);
            EXPECT_GT(shown[1], shown[2] + 50);
        } else {
            EXPECT_NEAR(shown[0], shown[2], 6) << "the navy's blue is gone";
            EXPECT_LT(shown[2], plain[2] - 10) << "less blue than a free block";
        }
    }
}

TEST_F(TileRendererTest, BurnDissolvesTheFaceAndFadesTheBlock) {
    tile->material.SetFloat("_Level", 0.5f);
    const auto& l = Render();
    EXPECT_TRUE(QuadsWith(l, TextureOf(front)).empty()) << "a burned picture replaces the face";
    EXPECT_EQ(renderer.resources().derivedTextureCount(), 1u);
    for (const auto& q : QuadsWith(l, TextureOf(plinth)))
        EXPECT_EQ(q.v[0].color.a, 128);

    // The burned picture: transparent holes, glowing edges, untouched parts.
    engine::TextureHandle burned;
    for (const auto& q : rendertest::Quads(l)) {
        if (q.texture && q.texture != TextureOf(plinth)) burned = q.texture;
    }
    const auto* record = device.Texture(burned);
    ASSERT_NE(record, nullptr);
    int holes = 0, whole = 0, glowing = 0;
    for (std::size_t i = 0; i < record->pixels.rgba.size(); i += 4) {
        const auto* p = &record->pixels.rgba[i];
        if (p[3] == 0)
            ++holes;
        else if (p[0] == 255 && p[1] == 255 && p[2] == 255)
            ++whole;
        else if (p[0] > p[2] + 60)
            ++glowing;
    }
    EXPECT_GT(holes, 0);
    EXPECT_GT(whole, 0);
    EXPECT_GT(glowing, 0);

    tile->material.SetFloat("_Level", 1);
    EXPECT_TRUE(rendertest::Quads(Render()).empty()) << "fully burned: nothing left";
}

TEST_F(TileRendererTest, BoundsMeasureTheScaledBlock) {
    tile->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    tile->transform()->SetLocalPosition({1, 2, 3});
    const engine::Bounds b = tile->bounds();
    EXPECT_TRUE(Near(b.size.xy(), {0.5f, 0.65f}, 1e-5f));
    EXPECT_NEAR(b.size.z, 0.15f, 1e-5f);
    EXPECT_TRUE(Near(b.center.xy(), {1, 2}, 1e-5f));
}

TEST_F(TileRendererTest, DestroyingTheTileStopsItsMaterialTweens) {
    engine::Tween t = engine::DOFloat(tile->material, *tile, "_HighlightTexVal", 1, 1);
    harness.Step(0.1f);
    EXPECT_TRUE(t.IsActive());
    world().Destroy(tile->gameObject());
    harness.Step(0.1f);
    EXPECT_FALSE(t.IsActive());
    harness.Step(0.5f);  // a live tween would write into the freed material (ASan sees it)
}

// A board under a HUD is kept between frames and drawn again only where it changed: a tile
// greyed through its material alone (no transform or sprite change) must be drawn again.
TEST_F(TileRendererTest, AMaterialChangeRedrawsTheKeptBoardWhereTheTileIs) {
    engine::Camera* hud = AddCamera("Hud", 1, 1 << 5);
    hud->clearColor = false;
    Render();
    ASSERT_EQ(Render().BaseChanged(), std::vector<engine::PixelRect>{}) << "a still board";

    engine::Material& m = tile->material;
    m.SetColor("_CustomColor", {0.5f, 0.5f, 0.5f, 1});
    for (const float mix : {0.3f, 0.7f, 1.0f}) {
        m.SetFloat("_ColorMix", mix);
        const auto& changed = Render().BaseChanged();
        ASSERT_TRUE(changed) << "mix " << mix;
        // The face spans 450..550 across and 435..565 down.
        const bool covered =
            std::any_of(changed->begin(), changed->end(), [](const engine::PixelRect& r) {
                return r.x <= 450 && 550 <= r.x + r.width && r.y <= 435 && 565 <= r.y + r.height;
            });
        EXPECT_TRUE(covered) << "mix " << mix;
    }
    EXPECT_EQ(Render().BaseChanged(), std::vector<engine::PixelRect>{}) << "greyed and still";
    EXPECT_EQ(QuadsWith(list, TextureOf(front))[0].v[0].color,
              (engine::Color32{128, 128, 128, 255}));
}

}  // namespace
