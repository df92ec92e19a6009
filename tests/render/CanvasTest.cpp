/*
 * Lays out canvas rectangles, renders a frame and measures where the resulting quads land. The
 * fixture supplies a camera, a picture in the "ui" collection and a canvas; AddRect and AddImage
 * build the hierarchy on it, and Drawn reduces the image's one quad to its edges. Layout values
 * count y upwards from the bottom while drawn edges count it downwards from the top, so vertical
 * expectations are flipped. The button test sends pointer input through the harness instead and
 * reads clicks and tint.
 */
#include "RenderTestSupport.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ClickDispatcher.h"
#include "engine/RectTransform.h"
#include "engine/UIImage.h"
#include "engine/World.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using rendertest::Quads;
using rendertest::QuadsWith;

// An overlay canvas with a 1000 x 1000 reference resolution over the fixture's world camera.
class CanvasTest : public rendertest::RenderFixture {
  protected:
    void SetUp() override {
        AddCamera();
        // AddImage leaves spriteId at its default, which resolves to this frame 0, so
        // TextureOf(page) picks out the quads of those images.
        page = AddFrame("ui", 0, 10, 10);
        canvasObject = world().CreateGameObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {1000, 1000};
    }

    // The anchors are fractions of the parent's rectangle. The size is added to the span between
    // them, so it is the full size only where both anchors coincide, and the position moves the
    // pivot away from its anchor point.
    RectTransform* AddRect(engine::GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                           Vector2 pivot, Vector2 size, Vector2 position) {
        engine::GameObject* o = world().CreateGameObject("Rect", parent);
        auto* r = o->AddComponent<RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->sizeDelta = size;
        r->anchoredPosition = position;
        return r;
    }

    engine::UIImage* AddImage(RectTransform* r) {
        auto* image = r->gameObject()->AddComponent<engine::UIImage>();
        image->collection = "ui";
        return image;
    }

    // The drawn rectangle of the image's quad in drawable pixels: left, top, right, bottom.
    std::array<float, 4> Drawn() {
        // Renders anew on each call, so the result reflects layout fields changed since the last
        // one.
        const auto quads = QuadsWith(Render(), TextureOf(page));
        EXPECT_EQ(quads.size(), 1u);
        // EXPECT_EQ does not leave the function, so this guard keeps quads[0] from reading an
        // empty vector; the caller then gets four zeros.
        if (quads.empty()) return {};
        return {quads[0].minX(), quads[0].minY(), quads[0].maxX(), quads[0].maxY()};
    }

    int page = 0;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(CanvasTest, AnchorsPlaceRectanglesWithinTheCanvas) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, size, position;
        std::array<float, 4> drawn;  // left, top, right, bottom in drawable pixels
    };
    // In the second case the pivot, the top-right corner, sits at (990, 990) from the bottom-left,
    // so a height of 50 spans 940 to 990 and is drawn from 10 to 60. In the third, the width is
    // 1000 - 40 = 960 around x 500, giving 20 to 980.
    const Case cases[] = {
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {400, 450, 600, 550}},
        {"top-right corner, inset",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -10},
         {890, 10, 990, 60}},
        {"stretched along the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {-40, 80},
         {0, 20},
         {20, 900, 980, 980}},
        {"upper anchor at 30 % across",
         {0, 0},
         {0.3f, 1},
         {0, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0, 300, 1000}},
    };
    // One rectangle is reused for all cases, because Drawn expects exactly one quad with this
    // texture.
    RectTransform* r = AddRect(canvasObject, {}, {}, {}, {}, {});
    AddImage(r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->sizeDelta = c.size;
        r->anchoredPosition = c.position;
        const auto d = Drawn();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(d[i], c.drawn[i], 0.01f) << "edge " << i;
    }
}

TEST_F(CanvasTest, ScalesWithTheScreenAndNestsInParentRectangles) {
    // The panel has no image, so it adds no quad and only serves as the parent rectangle, covering
    // 100 to 500 on both axes.
    RectTransform* panel = AddRect(canvasObject, {0, 0}, {0, 0}, {0, 0}, {400, 400}, {100, 100});
    RectTransform* child =
        AddRect(panel->gameObject(), {0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddImage(child);
    auto d = Drawn();
    // The child fills the panel's upper-right quarter: x 300..500, y 300..500 from the bottom.
    EXPECT_NEAR(d[0], 300, 0.01f);
    EXPECT_NEAR(d[2], 500, 0.01f);
    EXPECT_NEAR(d[1], 500, 0.01f);
    EXPECT_NEAR(d[3], 700, 0.01f);

    // A screen twice as large in both directions draws everything twice as large.
    harness.screen().SetSize(2000, 2000);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    d = Drawn();
    EXPECT_NEAR(d[0], 600, 0.01f);
    EXPECT_NEAR(d[3], 1400, 0.01f);

    // A wider screen, matched half way between width and height.
    harness.screen().SetSize(4000, 1000);
    EXPECT_NEAR(canvas->scaleFactor(), 2, 1e-4f) << "sqrt(4 * 1)";
    // The canvas measures the screen divided by the scale: 4000 / 2 = 2000 units across, although
    // the reference width is 1000.
    EXPECT_NEAR(canvas->size().x, 2000, 0.01f);
}

TEST_F(CanvasTest, DrawsOverTheWorldInHierarchyOrder) {
    // A second picture gives the two images different textures, which is how the checks below tell
    // their quads apart.
    const int second = AddFrame("ui", 1, 10, 10);
    RectTransform* a = AddRect(canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddImage(a);
    RectTransform* b =
        AddRect(canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    AddImage(b)->spriteId = 1;
    // Nearer in z than the first, but later in the hierarchy decides.
    b->transform()->SetLocalPosition({0, 0, 5});
    const auto quads = Quads(Render());
    ASSERT_EQ(quads.size(), 2u) << "the world camera does not draw the canvas";
    EXPECT_EQ(quads[0].texture, TextureOf(page));
    EXPECT_EQ(quads[1].texture, TextureOf(second));
}

TEST_F(CanvasTest, FillAmountKeepsTheLeftPart) {
    RectTransform* r =
        AddRect(canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
    engine::UIImage* image = AddImage(r);
    // A quarter of the 200 pixel width is 50, so the right edge moves from 600 to 450 while the
    // left edge stays at 400.
    image->fillAmount = 0.25f;
    auto d = Drawn();
    EXPECT_NEAR(d[0], 400, 0.01f);
    EXPECT_NEAR(d[2], 450, 0.01f);
    image->fillAmount = 0;
    // Drawn cannot be used here, since it expects one quad and an image with no fill produces
    // none.
    EXPECT_TRUE(QuadsWith(Render(), TextureOf(page)).empty());
}

TEST_F(CanvasTest, LayoutTweensMoveTheRectangle) {
    RectTransform* r =
        AddRect(canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    engine::UIImage* image = AddImage(r);
    engine::DOAnchorPos(*r, {100, 0}, 0.5f).SetEase(engine::Ease::Linear);
    engine::DOSizeDelta(*r, {300, 100}, 0.5f);
    engine::DOFillAmount(*image, 0, 0.5f);
    // Steps through the whole duration of all three tweens, so the fields must hold the exact end
    // values and are compared without tolerance.
    harness.StepSeconds(0.5f);
    EXPECT_EQ(r->anchoredPosition, (Vector2{100, 0}));
    EXPECT_EQ(r->sizeDelta, (Vector2{300, 100}));
    EXPECT_EQ(image->fillAmount, 0);
    // The tween has emptied the image, which would then draw no quad to measure. Filled again, it
    // is 300 wide around x 600, hence 450 to 750.
    image->fillAmount = 1;
    const auto d = Drawn();
    EXPECT_NEAR(d[0], 450, 0.01f);
    EXPECT_NEAR(d[2], 750, 0.01f);
}

TEST_F(CanvasTest, ButtonClicksOnlyWhileInteractableAndTintsWhileHeld) {
    // Covers x 100 to 300 and y 100 to 200 from the bottom-left, so the point (200, 150) hits its
    // middle and (50, 50) misses it.
    RectTransform* r = AddRect(canvasObject, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 100});
    engine::UIImage* image = AddImage(r);
    auto* button = r->gameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    harness.world().CreateGameObject("Clicks")->AddComponent<engine::ClickDispatcher>();
    harness.Step();  // layout, collider fit

    const Vector2 inside{200, 150}, outside{50, 50};  // screen points, from the bottom-left
    harness.TapScreen(inside);
    EXPECT_EQ(clicks, 1);
    harness.TapScreen(outside);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    harness.TapScreen(inside);
    EXPECT_EQ(clicks, 1);
    harness.Step();
    EXPECT_EQ(image->tint, button->disabledColor);

    button->SetInteractable(true);
    // Press and release are delivered separately so that the held state can be checked between
    // them.
    harness.Deliver(harness.PointerDown(inside));
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(image->tint, button->pressedColor);
    harness.Deliver(harness.PointerUp(inside));
    // The second click comes from this press alone; the tap made while the button was disabled is
    // not made up for later.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->tint, button->normalColor);
}

}  // namespace
