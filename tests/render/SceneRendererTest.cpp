/*
 * Draws small scenes through the fixture's renderer and checks the resulting RenderList: the
 * order, place and texture of its quads, its clear colour, clips and blur commands, and the
 * rectangles it reports as changed. A test registers frames under the collection "test" or one of
 * its own, places sprites that refer to them by number, then calls Render(), which refills the one
 * list the fixture owns. Anything still needed from an earlier frame therefore has to be read or
 * copied before the next Render(). Expected pixels follow from the fixture's camera: 100 pixels
 * per unit, the origin at (500, 500), and pixel y running downwards.
 */
#include "RenderTestSupport.h"

#include <functional>
#include <optional>

#include "base/PlatformLog.h"
#include "engine/BlurEffect.h"
#include "engine/RenderResources.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/World.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using rendertest::Quads;
using rendertest::QuadsWith;

// Adds only a sprite maker to the fixture. No camera is made in advance, since several tests need
// cameras with masks, depths or screen areas of their own.
class SceneRendererTest : public rendertest::RenderFixture {
  protected:
    // The sprite refers to its frame by number in the collection "test", so the frame can be
    // registered before or after this call, as long as it is there when the scene is rendered. The
    // camera stands at z = -10 and looks towards larger z, so a larger `at.z` is farther away.
    engine::Sprite* AddSprite(const std::string& name, int frame, Vector3 at, int layer = 0) {
        engine::GameObject* o = world().CreateGameObject(name);
        o->transform()->SetLocalPosition(at);
        o->SetLayer(layer);
        auto* s = o->AddComponent<engine::Sprite>();
        s->collection = "test";
        s->spriteId = frame;
        return s;
    }
};

// Three rules are told apart by one scene: depth first, then sorting order. Each frame lies on its
// own page, so the texture of a quad names the sprite it came from.
TEST_F(SceneRendererTest, DrawsBackToFrontThenBySortingOrderThenHierarchy) {
    AddCamera();
    // A braced list is evaluated from left to right, so pages[i] is the page of frame i.
    const int pages[] = {AddFrame("test", 0, 4, 4), AddFrame("test", 1, 4, 4),
                         AddFrame("test", 2, 4, 4), AddFrame("test", 3, 4, 4)};
    // Made nearest first: the order of making must not decide.
    AddSprite("near", 0, {0, 0, -1});
    AddSprite("far", 1, {0.2f, 0, 2});
    // Made before the other sprite at z = 0, so hierarchy order alone would draw it first; its
    // order of 5 against 0 has to put it later.
    engine::Sprite* sameDepthHigh = AddSprite("same depth, higher order", 2, {0, 0, 0});
    sameDepthHigh->sortingOrder = 5;
    AddSprite("same depth, made last", 3, {0.1f, 0, 0});
    const auto quads = Quads(Render());
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].texture, TextureOf(pages[1])) << "farthest first";
    EXPECT_EQ(quads[1].texture, TextureOf(pages[3])) << "same depth: lower sorting order first";
    EXPECT_EQ(quads[2].texture, TextureOf(pages[2]));
    EXPECT_EQ(quads[3].texture, TextureOf(pages[0])) << "nearest last";
}

// The masks split the layers without overlap: the board takes all but layer 5, the hud only layer
// 5. Were a layer in both masks, its sprite would be drawn twice and the count of two would fail.
TEST_F(SceneRendererTest, CamerasDrawTheLayersOfTheirMaskInDepthOrder) {
    engine::Camera* board = AddCamera("Board", 0, ~(1 << 5));
    engine::Camera* hud = AddCamera("Hud", 1, 1 << 5);
    // With clearing on, the hud would paint its background over the board and add a third quad, as
    // the second part of the test shows.
    hud->clearColor = false;
    board->backgroundColor = {0, 1, 0, 1};
    const int world0 = AddFrame("test", 0, 4, 4), hud0 = AddFrame("test", 1, 4, 4);
    AddSprite("on the board", 0, {0, 0, 0}, 0);
    AddSprite("on the hud", 1, {0, 0, 0}, 5);
    const auto& l = Render();
    EXPECT_EQ(l.ClearColor(), (engine::Color{0, 1, 0, 1}));
    const auto quads = Quads(l);
    ASSERT_EQ(quads.size(), 2u) << "each sprite once, by the camera whose mask has its layer";
    EXPECT_EQ(quads[0].texture, TextureOf(world0));
    EXPECT_EQ(quads[1].texture, TextureOf(hud0));
    EXPECT_EQ(l.BaseCommandCount(), 1u) << "the full-screen board under the HUD is the base";

    // A second camera that clears paints its background over what the first drew.
    hud->clearColor = true;
    hud->backgroundColor = {1, 0, 0, 1};
    const auto cleared = Quads(Render());
    // Board sprite, hud background, hud sprite. The background is a plain coloured quad, which is
    // why its texture handle is null.
    ASSERT_EQ(cleared.size(), 3u);
    EXPECT_FALSE(cleared[1].texture);
    EXPECT_EQ(cleared[1].v[0].color, (engine::Color32{255, 0, 0, 255}));

    // A camera switched off draws nothing; alone, the board is no base under anything.
    hud->SetEnabled(false);
    // The hud's sprite goes too, because no other camera has layer 5 in its mask.
    EXPECT_EQ(Quads(Render()).size(), 1u);
    EXPECT_EQ(list.BaseCommandCount(), 0u);
}

// BaseChanged() has three kinds of answer: no value when the change cannot be told or covers
// everything, an empty list when nothing changed, and otherwise the rectangles to draw again.
// EXPECT_FALSE tests only for the missing value; an empty list would not pass it.
TEST_F(SceneRendererTest, TheBaseLayerTellsWhereItChangedSinceTheLastFrame) {
    using Rects = std::vector<engine::PixelRect>;
    engine::Camera* board = AddCamera("Board", 0, ~(1 << 5));
    engine::Camera* hud = AddCamera("Hud", 1, 1 << 5);
    hud->clearColor = false;
    AddFrame("test", 0, 100, 100);  // one unit: 100 x 100 pixels around its place
    engine::Sprite* a = AddSprite("a", 0, {-3, 0, 0});
    engine::Sprite* b = AddSprite("b", 0, {0, 0, 0});
    // Starts behind b (z = 1 against 0), so that a later step can bring it in front by changing
    // depth alone.
    engine::Sprite* c = AddSprite("c", 0, {3, 0, 1});
    AddSprite("hud", 0, {0, 3, 0}, 5);

    EXPECT_FALSE(Render().BaseChanged()) << "the first frame has nothing to compare with";
    const std::uint64_t first = list.Serial();
    EXPECT_EQ(Render().BaseChanged(), Rects{}) << "nothing changed";
    // The serial number goes up by one with each Render(), whether or not anything changed.
    EXPECT_EQ(list.Serial(), first + 1);

    struct Step {
        const char* what;
        std::function<void()> change;
        std::optional<Rects> expected;
    };
    // The steps build on each other, so their order matters: each is compared with the frame left
    // by the one before. For example, a changes colour at 169 and not 149 because the first step
    // already moved it to 170..270.
    const Step steps[] = {
        // a spans 150..250 across and moves to 170..270; one pixel more on every side, the
        // old and the new place in one rectangle since they overlap.
        {"a moves",
         [&] {
             a->transform()->SetLocalPosition({-2.8f, 0, 0});
         },
         Rects{{149, 449, 122, 102}}},
        {"b is hidden", [&] { b->gameObject()->SetActive(false); }, Rects{{449, 449, 102, 102}}},
        {"b shows again", [&] { b->gameObject()->SetActive(true); }, Rects{{449, 449, 102, 102}}},
        // c passes in front of b in depth: only c's place is drawn again.
        {"c passes b",
         [&] {
             c->transform()->SetLocalPosition({3, 0, -1});
         },
         Rects{{749, 449, 102, 102}}},
        // Changes far apart keep rectangles of their own.
        {"a and c change colour",
         [&] {
             a->color = {1, 0, 0, 1};
             c->color = {0, 0, 1, 1};
         },
         Rects{{169, 449, 102, 102}, {749, 449, 102, 102}}},
        {"only the hud changes",
         [&] {
             // The hud is drawn above the base, so its movement leaves the base untouched.
             world().Find("hud")->transform()->SetLocalPosition({1, 3, 0});
         },
         Rects{}},
        {"the background changes",
         [&] {
             board->backgroundColor = {1, 0, 0, 1};
         },
         std::nullopt},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Render().BaseChanged(), step.expected) << step.what;
    }

    // Many changes all over are joined into a few rectangles that still hold them all.
    std::vector<engine::Sprite*> dots;
    // The dots are 100 pixels wide but only 80 apart, at x = 50, 130, ... 930, so neighbours
    // overlap and the row spans pixels 0 to 980 across and 850 to 950 down.
    for (int i = 0; i < 12; ++i)
        dots.push_back(AddSprite("dot", 0, {-4.5f + 0.8f * static_cast<float>(i), -4, 0}));
    // Takes the new dots into the frame that the colour change is then compared with; without it
    // their appearance would be part of the change.
    Render();
    for (engine::Sprite* dot : dots)
        dot->color = {0, 1, 0, 1};
    const auto& many = Render().BaseChanged();
    ASSERT_TRUE(many);
    EXPECT_LE(many->size(), 4u);
    for (int i = 0; i < 12; ++i) {
        // The cast cuts off fractions, so x may be one pixel off; the extra pixel around each
        // changed place makes up for that.
        const int x = 500 + static_cast<int>(100 * (-4.5f + 0.8f * static_cast<float>(i)));
        const bool inside =
            std::any_of(many->begin(), many->end(), [x](const engine::PixelRect& r) {
                // A dot has to lie wholly within one rectangle; being covered by two together does
                // not count.
                return r.x <= x - 50 && x + 50 <= r.x + r.width && r.y <= 850 &&
                       950 <= r.y + r.height;
            });
        EXPECT_TRUE(inside) << "dot " << i;
    }
}

// FrameChanged() covers all cameras, while BaseChanged() covers only what lies under the top one.
// FrameChangeSince() gives the serial of the frame from which the reported change counts, so a run
// of unchanged frames keeps pointing at the frame that began it.
TEST_F(SceneRendererTest, TheWholeFrameTellsWhereItChangedAndSinceWhichFrame) {
    using Rects = std::vector<engine::PixelRect>;
    engine::Camera* board = AddCamera("Board", 0, ~(1 << 5));
    engine::Camera* hud = AddCamera("Hud", 1, 1 << 5);
    hud->clearColor = false;
    AddFrame("test", 0, 100, 100);
    engine::Sprite* tile = AddSprite("tile", 0, {-3, 0, 0});
    engine::Sprite* label = AddSprite("label", 0, {0, 3, 0}, 5);

    EXPECT_FALSE(Render().FrameChanged()) << "the first frame has nothing to compare with";
    const std::uint64_t first = list.Serial();
    // Frames a loop at rest makes without showing them: the change holds since the first.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Render().FrameChanged(), Rects{});
        EXPECT_EQ(list.FrameChangeSince(), first);
    }

    struct Step {
        const char* what;
        std::function<void()> change;
        std::optional<Rects> frame;
        std::optional<Rects> base;
    };
    // In the first step the label goes from 450..550 to 550..650 across, at 150..250 down. The
    // joined place is 200 x 100 pixels, and one more on each side gives {449, 149, 202, 102}. The
    // base stays empty there, since the label belongs to the top camera.
    const Step steps[] = {
        {"the label on the top camera moves",
         [&] {
             label->transform()->SetLocalPosition({1, 3, 0});
         },
         Rects{{449, 149, 202, 102}}, Rects{}},
        {"a tile of the board changes colour",
         [&] {
             tile->color = {1, 0, 0, 1};
         },
         Rects{{149, 449, 102, 102}}, Rects{{149, 449, 102, 102}}},
        {"the top camera starts clearing its area",
         [&] {
             // A background on the top camera touches the whole screen, even though no item moved,
             // but the base below it is the same as before.
             hud->clearColor = true;
             hud->backgroundColor = {0, 0, 1, 1};
         },
         Rects{{0, 0, 1000, 1000}}, Rects{}},
        {"it clears in another colour",
         [&] {
             hud->backgroundColor = {0, 1, 0, 1};
         },
         Rects{{0, 0, 1000, 1000}}, Rects{}},
        {"it stops", [&] { hud->clearColor = false; }, Rects{{0, 0, 1000, 1000}}, Rects{}},
    };
    for (const Step& step : steps) {
        // Taken before the change, so the changed frame has the serial before + 1. The second
        // Render() below changes nothing and must still name that frame as the start of the run.
        const std::uint64_t before = list.Serial();
        step.change();
        Render();
        EXPECT_EQ(list.FrameChanged(), step.frame) << step.what;
        EXPECT_EQ(list.BaseChanged(), step.base) << step.what;
        EXPECT_EQ(Render().FrameChanged(), Rects{}) << step.what;
        EXPECT_EQ(list.FrameChangeSince(), before + 1) << "the changed frame starts a new run";
    }

    // A blur changes pixels no item accounts for: neither its frame nor the next one is known.
    auto* blur = hud->gameObject()->AddComponent<engine::BlurEffect>();
    blur->strength = 2;
    EXPECT_FALSE(Render().FrameChanged());
    blur->SetEnabled(false);
    // The frame before this one still had the blur, so there is nothing reliable to compare with;
    // only the next frame can be compared again.
    EXPECT_FALSE(Render().FrameChanged());
    EXPECT_EQ(Render().FrameChanged(), Rects{});
    board->backgroundColor = {1, 1, 0, 1};
    EXPECT_FALSE(Render().FrameChanged()) << "the background behind everything changed";
}

TEST_F(SceneRendererTest, CameraOnPartOfTheScreenClipsAndMaps) {
    engine::Camera* c = AddCamera();
    // The rectangle is in fractions of the screen with y counted from the bottom, so y = 0 to 0.5
    // becomes pixels 500 to 1000 down.
    c->rect = {0.5f, 0, 0.5f, 0.5f};  // lower-right quarter
    AddFrame("test", 0, 100, 100);
    AddSprite("unit", 0, {0, 0, 0});
    const auto& l = Render();
    EXPECT_EQ(l.ClearColor(), engine::Color::black()) << "outside the camera's quarter";
    const auto quads = Quads(l);
    // A camera that fills only part of the screen cannot use the list's clear colour for its
    // background, so it draws one as a quad in its own area.
    ASSERT_EQ(quads.size(), 2u) << "the camera's background, then the sprite";
    EXPECT_EQ(quads[0].minX(), 500);
    EXPECT_EQ(quads[0].minY(), 500);
    // The quarter is 500 x 500 pixels showing 10 units high: 50 pixels per unit; its centre is
    // pixel (750, 750) of the drawable.
    EXPECT_FLOAT_EQ(quads[1].minX(), 725);
    // One unit is 50 pixels here, so the sprite spans 750 - 25 = 725 to 750 + 25 = 775 both ways.
    EXPECT_FLOAT_EQ(quads[1].maxY(), 775);
    ASSERT_TRUE(l.Commands().back().clip.has_value());
    EXPECT_EQ(*l.Commands().back().clip, (engine::PixelRect{500, 500, 500, 500}));
}

// Each sprite fails for one reason only. The view reaches 5 units to each side, so x = 20 is
// outside it, and z = -20 lies 10 units behind the camera. The camera fills the screen, so its
// background is the clear colour and adds no quad.
TEST_F(SceneRendererTest, NothingDrawnOutsideTheViewOrClipRangeOrWhenHidden) {
    AddCamera();
    AddFrame("test", 0, 100, 100);
    AddSprite("off to the side", 0, {20, 0, 0});
    AddSprite("behind the camera", 0, {0, 0, -20});
    AddSprite("transparent", 0, {0, 0, 0})->color.a = 0;
    AddSprite("inactive", 0, {0, 0, 0})->gameObject()->SetActive(false);
    AddSprite("disabled", 0, {0, 0, 0})->SetEnabled(false);
    EXPECT_TRUE(Quads(Render()).empty());
}

TEST_F(SceneRendererTest, MissingFramesAreLoggedOnceAndDrawNothing) {
    AddCamera();
    AddFrame("test", 0, 4, 4);
    AddSprite("missing number", 7, {0, 0, 0});
    engine::Sprite* unknown = AddSprite("missing collection", 0, {0, 0, 0});
    unknown->collection = "nowhere";
    // Captures from here on, before the first Render(), because a missing frame is noticed when it
    // is drawn and not when the sprite is set up.
    engine::ScopedLogCapture log;
    EXPECT_TRUE(Quads(Render()).empty());
    Render();
    ASSERT_EQ(log.Lines().size(), 2u) << "one line per missing frame, not per frame drawn";
    EXPECT_TRUE(log.Contains("collection \"test\" frame 7"));
    EXPECT_TRUE(log.Contains("\"nowhere\" frame 0 (no such collection)"));
    using Missing = std::vector<std::pair<std::string, int>>;
    const engine::SpriteCollections& registry = renderer.collections();
    // Listed by collection name, not in the order the sprites were made.
    EXPECT_EQ(registry.MissingFrames(), (Missing{{"nowhere", 0}, {"test", 7}}));
    // Art for the frame comes in: only what still lacks stays listed.
    AddFrame("test", 7, 4, 4);
    Render();
    EXPECT_EQ(registry.MissingFrames(), (Missing{{"nowhere", 0}}));
}

// The frame has 100 picture pixels per unit and the screen 100 pixels per unit, so one picture
// pixel is one screen pixel. A width of 300 leaves 300 - 2 x 10 = 280 for the middle, and the 3 x
// 3 parts make nine quads.
TEST_F(SceneRendererTest, SlicedSpriteKeepsItsBordersAndCanLeaveOutItsCentre) {
    AddCamera();
    const int page = AddFrame("test", 0, 40, 40, 100, 10);
    engine::GameObject* o = world().CreateGameObject("panel");
    auto* s = o->AddComponent<engine::SlicedSprite>();
    s->collection = "test";
    s->dimensions = {300, 100};
    auto quads = QuadsWith(Render(), TextureOf(page));
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads[0].maxX() - quads[0].minX(), 10) << "a corner keeps its 10 pixels";
    EXPECT_FLOAT_EQ(quads[1].maxX() - quads[1].minX(), 280) << "the edge stretches";
    s->fillCenter = false;
    EXPECT_EQ(QuadsWith(Render(), TextureOf(page)).size(), 8u);
    // Narrower than its borders: the borders share what there is.
    s->fillCenter = true;
    s->dimensions = {10, 100};
    quads = QuadsWith(Render(), TextureOf(page));
    ASSERT_FALSE(quads.empty());
    // Both borders want 10 + 10 = 20 pixels but only 10 are there, so each is cut to half.
    EXPECT_FLOAT_EQ(quads[0].maxX() - quads[0].minX(), 5);
}

TEST_F(SceneRendererTest, FramesWithDenserPagesDrawAtTheirPictureSize) {
    AddCamera();
    // A 40 x 20 picture with 5-pixel ends held at twice the pixels on its page.
    const int page = renderer.collections().RegisterPage("dense", engine::Image(80, 40));
    engine::SpriteFrame f;
    f.id = 0;
    f.page = page;
    f.source = {0, 0, 80, 40};
    f.pageScale = 2;
    f.size = {40, 20};
    f.pixelsPerUnit = 10;
    f.borderLeft = f.borderRight = 5;
    renderer.collections().RegisterCollection("dense", {f});
    // The source is 80 x 40 page pixels, which at scale 2 is the full 40 x 20 picture, so nothing
    // counts as cut away. Comparing without the scale would get this wrong.
    ASSERT_FALSE(renderer.collections().Frame("dense", 0)->Trimmed());

    engine::GameObject* plain = world().CreateGameObject("plain");
    auto* s = plain->AddComponent<engine::Sprite>();
    s->collection = "dense";
    auto quads = Quads(Render());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].maxX() - quads[0].minX(), 400) << "4 units of 100 pixels";
    EXPECT_FLOAT_EQ(quads[0].v[2].uv.x, 1) << "the whole source";
    EXPECT_FLOAT_EQ(quads[0].v[2].uv.y, 1);
    plain->SetActive(false);

    auto* bar = world().CreateGameObject("bar")->AddComponent<engine::SlicedSprite>();
    bar->collection = "dense";
    bar->dimensions = {100, 20};
    quads = Quads(Render());
    // Only left and right borders are set, so the bar is one row of three parts, not nine.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].maxX() - quads[0].minX(), 50) << "an end keeps its 5 picture pixels";
    EXPECT_FLOAT_EQ(quads[2].maxX() - quads[0].minX(), 1000) << "10 units wide";
    EXPECT_FLOAT_EQ(quads[0].v[1].uv.x, 5.0f / 40.0f) << "the end's part of the picture";
}

TEST_F(SceneRendererTest, TrimmedFramesDrawOnlyTheirPixelsWhereTheyLie) {
    AddCamera();
    // A 100 x 100 picture whose only opaque pixels are a 20 x 10 block at the top right.
    engine::Image picture(100, 100);
    for (int y = 5; y < 15; ++y) {
        for (int x = 70; x < 90; ++x)
            picture.Set(x, y, {255, 0, 0, 255});
    }
    engine::SpriteAtlasBuilder atlas("trim");
    engine::SpriteAtlasBuilder::Options o;
    o.trim = true;
    atlas.Add("test", 0, picture, o);
    atlas.Commit(renderer.collections());
    const engine::SpriteFrame* f = renderer.collections().Frame("test", 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->size, (Vector2{100, 100}));
    EXPECT_EQ(f->source.width, 20);
    // Measured from the bottom left corner of the picture: the block begins at column 70, and its
    // last row is 14 counted from the top, which leaves 100 - 15 = 85 rows below it.
    EXPECT_EQ(f->trimOffset, (Vector2{70, 85}));

    engine::Sprite* s = AddSprite("sprite", 0, {0, 0, 0});
    auto quads = Quads(Render());
    ASSERT_EQ(quads.size(), 1u);
    // The whole picture would span pixels 450..550; its opaque block lies at 520..540 across and
    // 455..465 down.
    EXPECT_FLOAT_EQ(quads[0].minX(), 520);
    EXPECT_FLOAT_EQ(quads[0].maxX(), 540);
    EXPECT_FLOAT_EQ(quads[0].minY(), 455);
    EXPECT_FLOAT_EQ(quads[0].maxY(), 465);
    s->flipX = true;
    quads = Quads(Render());
    ASSERT_EQ(quads.size(), 1u);
    // Flipping mirrors the whole picture about its centre at 500, not just the block in place:
    // 520..540 becomes 460..480.
    EXPECT_FLOAT_EQ(quads[0].minX(), 460);
    EXPECT_FLOAT_EQ(quads[0].maxX(), 480);
}

TEST_F(SceneRendererTest, PicturesDrawnMuchSmallerThanTheirPixelsUseTheHalfSizePage) {
    AddCamera();
    // 201 x 101 pixels at 100 per unit: 2 x 1 units, 200 x 100 screen pixels at scale 1.
    const int page = AddFrame("test", 0, 201, 101);
    engine::Sprite* s = AddSprite("sprite", 0, {0, 0, 0});
    struct Case {
        float scale;
        bool half;
    };
    // At 0.7 the 201 pixels still cover about 140 on the screen, so the full page is kept; at 0.5
    // they cover about 100, two picture pixels to each screen pixel, and the half copy takes over.
    const Case cases[] = {{1, false}, {0.7f, false}, {0.5f, true}, {0.2f, true}};
    for (const Case& c : cases) {
        s->transform()->SetLocalScale({c.scale, c.scale, 1});
        const auto quads = Quads(Render());
        ASSERT_EQ(quads.size(), 1u);
        const engine::PixelSize size = device.TextureSize(quads[0].texture);
        if (!c.half) {
            EXPECT_EQ(quads[0].texture, TextureOf(page)) << "scale " << c.scale;
            continue;
        }
        // Odd sizes round up: 201 / 2 gives 101 and 101 / 2 gives 51. The picture then ends half a
        // texel before the page does, at 100.5 / 101 = 201 / 202, and a coordinate of 1 would
        // stretch it slightly.
        EXPECT_EQ(size, (engine::PixelSize{101, 51})) << "scale " << c.scale;
        // The same picture edge: 201 of the half page's 202 texel halves.
        EXPECT_NEAR(quads[0].v[1].uv.x, 201.0f / 202.0f, 1e-4f);
        EXPECT_NEAR(quads[0].v[2].uv.y, 101.0f / 102.0f, 1e-4f);
    }

    // Half-size pixels average their 2 x 2 block, colours weighted by alpha: a transparent
    // neighbour does not darken an edge.
    engine::Image picture(3, 2);
    picture.Set(0, 0, {200, 100, 0, 255});
    picture.Set(1, 0, {0, 0, 0, 0});
    picture.Set(0, 1, {100, 100, 0, 255});
    picture.Set(1, 1, {0, 0, 255, 0});
    picture.Set(2, 0, {10, 20, 30, 255});
    picture.Set(2, 1, {10, 20, 30, 255});
    const engine::Image half = engine::HalfSize(picture);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    // Only the two opaque pixels count for colour: red is (200 + 100) / 2 = 150, where a plain
    // average of four would give 75. Alpha is averaged over all four: 510 / 4 = 127.5, rounded to
    // 128.
    EXPECT_EQ(half.At(0, 0), (engine::Color32{150, 100, 0, 128}));
    EXPECT_EQ(half.At(1, 0), (engine::Color32{10, 20, 30, 255})) << "the odd column alone";
}

// The masks 1 and 2 stand for layers 0 and 1. With no hud background, the commands are exactly the
// board's sprite, the blur and the hud's sprite, so the blur reaches the board but not what is
// drawn after it.
TEST_F(SceneRendererTest, BlurOnACameraComesBeforeTheCamerasAboveIt) {
    engine::Camera* board = AddCamera("Board", 0, 1);
    engine::Camera* hud = AddCamera("Hud", 1, 2);
    hud->clearColor = false;
    AddFrame("test", 0, 4, 4);
    AddSprite("board sprite", 0, {0, 0, 0}, 0);
    AddSprite("hud sprite", 0, {0, 0, 0}, 1);
    auto* blur = board->gameObject()->AddComponent<engine::BlurEffect>();
    blur->strength = 3;
    const auto& l = Render();
    ASSERT_EQ(l.Commands().size(), 3u);
    EXPECT_EQ(l.Commands()[1].kind, engine::DrawCommandKind::Blur);
    EXPECT_EQ(l.Commands()[1].blurStrength, 3);
    blur->SetEnabled(false);
    EXPECT_FALSE(Render().HasBlur());
    blur->SetEnabled(true);
    blur->strength = 0;
    EXPECT_FALSE(Render().HasBlur());
}

TEST_F(SceneRendererTest, RegistryDropsFramesOutsideTheirPage) {
    engine::SpriteCollections& registry = renderer.collections();
    const int page = registry.RegisterPage("small", engine::Image(10, 10));
    engine::SpriteFrame inside{}, outside{}, noPage{};
    inside.id = 1;
    inside.page = page;
    inside.source = {0, 0, 10, 10};
    outside = inside;
    outside.id = 2;
    // Starts at 5 and is 10 wide, so it ends at 15 on a page of 10.
    outside.source = {5, 5, 10, 10};
    noPage = inside;
    noPage.id = 3;
    noPage.page = 99;
    engine::ScopedLogCapture log;
    registry.RegisterCollection("c", {inside, outside, noPage});
    EXPECT_NE(registry.FindFrame("c", 1), nullptr);
    EXPECT_EQ(registry.FindFrame("c", 2), nullptr);
    EXPECT_EQ(registry.FindFrame("c", 3), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("frame 2 lies outside its page \"small\""));
}

// A scene's art leaves with it: a while after the next scene comes (not at once, while the
// change fades over it), the page textures only the last scene drew are gone from the device,
// and they come back with their pixels when that scene is shown again: read again from their
// source where the registry let go of them, uploaded from the registry's copy where not.
TEST_F(SceneRendererTest, ASceneChangeReleasesTheLastScenesPagesAndTheyComeBackIntact) {
    const engine::Image menuPixels(8, 8, {10, 200, 30, 255});
    int madeAgain = 0;
    engine::SpriteCollections& registry = renderer.collections();
    // The function refers to locals of this test, so it may run only while the test body does. Its
    // count shows how often the registry had to ask for the pixels again.
    const int menuPage = registry.RegisterPage("menu art", menuPixels, [&] {
        ++madeAgain;
        return menuPixels;
    });
    engine::SpriteFrame menuFrame;
    menuFrame.id = 1;
    menuFrame.page = menuPage;
    menuFrame.source = {0, 0, 8, 8};
    menuFrame.size = {8, 8};
    // Kept in the fixture's own list as well, because AddFrame below registers "test" again from
    // that list and would otherwise leave this frame out.
    frames["test"].push_back(menuFrame);
    registry.RegisterCollection("test", frames["test"]);
    const engine::Color32 levelColour{40, 50, 220, 255};
    AddFrame("test", 2, 6, 6, 100, 0, levelColour);  // no source: the registry keeps its pixels

    for (const int frame : {1, 2}) {
        // The scene number doubles as the frame it shows. `frame` is captured by value, since the
        // function runs after the loop has ended.
        harness.RegisterScene(frame, [this, frame](engine::World&) {
            AddCamera();
            AddSprite("Picture", frame, {0, 0, 0});
        });
    }
    // Renders one more frame by itself and gives the texture of its only quad; any other number of
    // quads gives a null handle, which the assertions then catch.
    auto shown = [this] {
        const std::vector<rendertest::DrawnQuad> quads = Quads(Render());
        return quads.size() == 1 ? quads[0].texture : engine::TextureHandle{};
    };
    const int settle = engine::RenderResources::kSceneSettleFrames;

    harness.LoadScene(1);
    harness.StepFrames(2);
    const engine::TextureHandle menu = shown();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(registry.HoldsPixels(menuPage)) << "the texture holds them";

    harness.LoadScene(2);
    harness.StepFrames(2);
    const engine::TextureHandle level = shown();
    ASSERT_TRUE(level);
    EXPECT_NE(device.Texture(menu), nullptr) << "kept while the change fades";
    harness.StepFrames(settle);
    EXPECT_EQ(device.Texture(menu), nullptr) << "the menu's art went";
    EXPECT_NE(device.Texture(level), nullptr);
    EXPECT_EQ(renderer.resources().pageTextureCount(), 1u);

    harness.LoadScene(1);
    // Long enough both for the menu to be shown and for the wait after the change to run out, so
    // the level's page is released too.
    harness.StepFrames(settle + 2);
    const engine::TextureHandle menuAgain = shown();
    ASSERT_TRUE(menuAgain);
    ASSERT_NE(device.Texture(menuAgain), nullptr);
    EXPECT_EQ(device.Texture(menuAgain)->pixels.rgba, menuPixels.rgba);
    // The first upload used the pixels given at registration, so only this second one had to call
    // the function.
    EXPECT_EQ(madeAgain, 1) << "read again from its source, once";
    EXPECT_EQ(device.Texture(level), nullptr) << "the level's art went in turn";

    harness.LoadScene(2);
    harness.StepFrames(2);
    const engine::TextureHandle levelAgain = shown();
    ASSERT_TRUE(levelAgain);
    EXPECT_EQ(device.Texture(levelAgain)->pixels.rgba, engine::Image(6, 6, levelColour).rgba);
}

}  // namespace
