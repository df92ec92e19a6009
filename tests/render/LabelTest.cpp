#include "RenderTestSupport.h"

#include "engine/Canvas.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace {

using engine::Label;
using engine::Vector2;
using rendertest::Quads;

class LabelTest : public rendertest::RenderFixture {
  protected:
    void SetUp() override { AddCamera(); }

    Label* AddLabel(const std::string& text, Vector2 box) {
        auto* l = world().CreateGameObject("Label")->AddComponent<Label>();
        l->text = text;
        l->size = box;
        return l;
    }

    // Whether `label`'s text fits its box at `size`, measured as auto-size measures (world
    // labels at 200 pixels per unit).
    bool Fits(const Label& label, float size) {
        const int px = static_cast<int>(std::lround(size * 20));
        const int wrap = label.wordWrap ? static_cast<int>(label.size.x * 200) : 0;
        const engine::TextMetrics m = text.MeasureText(label.StyleAt(px), label.text, wrap);
        return !m.wordCut && m.width <= label.size.x * 200 && m.height <= label.size.y * 200;
    }
};

// The headless rasterizer sets every Latin character 0.6 of the pixel size wide and lines 1.25
// pixel sizes apart, so the sizes that fit are known.
TEST_F(LabelTest, AutoSizeFindsTheLargestSizeThatFits) {
    struct Case {
        const char* what;
        const char* text;
        Vector2 box;
        bool wrap;
        float expectLow, expectHigh;
    };
    const Case cases[] = {
        // 10 characters in 4 units (800 px) at 20 px per point: 800 / (10 * 0.6 * 20) = 6.7.
        {"limited by width", "ABCDEFGHIJ", {4, 1}, false, 6.6f, 6.75f},
        // One short word in a low box: 200 px / (1.25 * 20) = 8.
        {"limited by height", "AB", {4, 1}, false, 7.9f, 8.05f},
        {"fits at the largest size", "A", {10, 10}, false, 20, 20},
        // Wrapped onto two lines it can grow past the one-line size.
        {"wrapping helps", "ABCDE ABCDE", {4, 2}, true, 6.0f, 12.0f},
        // Cut in two, the word would fit two lines at size 8; kept whole it is one line at 6.7.
        {"a word is never cut to grow", "ABCDEFGHIJ", {4, 2}, true, 6.6f, 6.75f},
        {"nothing fits: the smallest size",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         {0.1f, 0.1f},
         false,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label* l = AddLabel(c.text, c.box);
        l->autoSize = true;
        l->fontSizeMin = 1;
        l->fontSizeMax = 20;
        l->wordWrap = c.wrap;
        const float size = l->ResolvedFontSize(text);
        EXPECT_GE(size, c.expectLow);
        EXPECT_LE(size, c.expectHigh);
        if (size > 1 && size < 20) {
            EXPECT_TRUE(Fits(*l, size));
            EXPECT_FALSE(Fits(*l, size + 0.1f)) << "a larger size would also fit";
        }
    }
    Label* fixed = AddLabel("ABCDEFGHIJ", {1, 1});
    fixed->fontSize = 12;
    EXPECT_EQ(fixed->ResolvedFontSize(text), 12) << "without auto-size the size is kept";
}

TEST_F(LabelTest, WorldLabelIsSetAtTheScreensPixelSize) {
    Label* l = AddLabel("Hi", {});
    l->fontSize = 5;  // half a unit: 50 pixels at 100 pixels per unit
    const auto quads = Quads(Render());
    ASSERT_EQ(quads.size(), 1u);
    // "Hi": 2 x 30 px wide, one 62.5 px line (rounded to 63), centred on the origin.
    EXPECT_NEAR(quads[0].maxX() - quads[0].minX(), 60, 0.01f);
    EXPECT_NEAR(quads[0].maxY() - quads[0].minY(), 63, 0.01f);
    EXPECT_NEAR((quads[0].minX() + quads[0].maxX()) / 2, 500, 0.01f);
    EXPECT_EQ(text.LastText(), "Hi");

    // Scaled up by its object: set at the larger size, not stretched.
    l->transform()->SetLocalScale({2, 2, 2});
    const auto big = Quads(Render());
    ASSERT_EQ(big.size(), 1u);
    EXPECT_NEAR(big[0].maxX() - big[0].minX(), 120, 0.01f);
    const auto* record = device.Texture(big[0].texture);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, 120);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInItsBox) {
    Label* l = AddLabel("Hi", {4, 2});
    l->fontSize = 5;
    struct Case {
        engine::HorizontalAlignment h;
        engine::VerticalAlignment v;
        float left, top;
    };
    // The box spans pixels 300..700 across and 400..600 down.
    const Case cases[] = {
        {engine::HorizontalAlignment::Left, engine::VerticalAlignment::Top, 300, 400},
        {engine::HorizontalAlignment::Right, engine::VerticalAlignment::Bottom, 640, 537},
        {engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle, 470, 468.5f},
    };
    for (const Case& c : cases) {
        l->alignment = c.h;
        l->verticalAlignment = c.v;
        const auto quads = Quads(Render());
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].minX(), c.left, 0.01f);
        EXPECT_NEAR(quads[0].minY(), c.top, 0.01f);
    }
}

TEST_F(LabelTest, CanvasLabelMeasuresInCanvasUnitsAndFades) {
    engine::GameObject* canvasObject = world().CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {500, 500};  // 2 screen pixels per canvas unit
    engine::GameObject* o = world().CreateGameObject("Label", canvasObject);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->sizeDelta = {300, 40};
    auto* l = o->AddComponent<Label>();
    l->text = "ABCDEFGHIJ";
    l->autoSize = true;
    l->fontSizeMin = 4;
    l->fontSizeMax = 100;
    // Canvas labels measure at 2 pixels per canvas unit: 600 px / (10 * 0.6 * 2) = 50 by width,
    // 80 px / (1.25 * 2) = 32 by height.
    EXPECT_NEAR(l->ResolvedFontSize(text), 32, 0.3f);
    const auto quads = Quads(Render());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].maxY() - quads[0].minY(), 80, 1.5f)
        << "32 units at 2 pixels each, 1.25 lines";

    engine::DOFade(*l, 0, 0.2f);
    harness.StepSeconds(0.2f);
    EXPECT_EQ(l->color.a, 0);
    EXPECT_TRUE(Quads(Render()).empty());
}

TEST_F(LabelTest, LineBreaksAndWrappingMakeMoreLines) {
    Label* l = AddLabel("one\ntwo", {});
    l->fontSize = 2;
    EXPECT_EQ(text.MeasureText(l->StyleAt(20), l->text, 0).lineCount, 2);
    l->text = "one two three four";
    l->size = {1.25f, 3};
    const auto quads = Quads(Render());
    ASSERT_EQ(quads.size(), 1u);
    // 20 px text wrapped at 125 px: "one two" is 7 * 12 = 84 px, "three four" 120 px.
    EXPECT_NEAR(quads[0].maxY() - quads[0].minY(), 2 * 25, 0.01f);
}

}  // namespace

TEST_F(LabelTest, AScenesFirstFrameLeavesTextOutOfViewForTheNext) {
    // The camera shows x from -5 to 5; the second label stands well to the right of it.
    Label* shown = AddLabel("Shown", {2, 1});
    Label* away = AddLabel("Away", {2, 1});
    away->transform()->SetLocalPosition({9, 0, 0});
    // Right of the view, but its box's own width around it reaches in: text may run past a box.
    Label* edge = AddLabel("Edge", {2, 1});
    edge->transform()->SetLocalPosition({6.5f, 0, 0});
    for (Label* l : {shown, away, edge})
        l->fontSize = 5;

    Render();
    EXPECT_EQ(text.RasterizeCount(), 2);
    EXPECT_NE(text.LastText(), "Away");
    EXPECT_EQ(world().TakeWake(), std::optional<double>(0)) << "the next frame must come";

    Render();
    EXPECT_EQ(text.RasterizeCount(), 3);
    EXPECT_EQ(text.LastText(), "Away");
    EXPECT_EQ(world().TakeWake(), std::nullopt);
}
