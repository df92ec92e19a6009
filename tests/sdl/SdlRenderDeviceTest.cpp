/*
 * Draws render lists through the SDL device into a hidden 320x240 window, reads the picture back
 * and compares single pixels with colours worked out by hand. The fixture opens a new platform for
 * each test and holds one list, which a test resets before recording a frame. The earlier tests
 * cover plain drawing: coverage, textures, blending, clipping and blur. The later ones tell the
 * device which parts of a frame are unchanged and check that the result still matches a frame
 * drawn from scratch. That makes the order of submits matter there, since each frame builds on the
 * one before it.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "SdlTestSupport.h"
#include "base/PlatformLog.h"
#include "engine/RenderList.h"

namespace {

using engine::BlendMode;
using engine::Color32;
using engine::RenderList;
using engine::Vector2;
using sdltest::Near;
using sdltest::Text;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// GoogleTest builds a new fixture object for each test, so the list, the device and its textures
// do not carry over from one test to the next.
class SdlRenderDeviceTest : public sdltest::SdlPlatformTest {
  protected:
    // Reads back straight after submitting, so the image holds this list's frame. Submitting also
    // updates whatever the device keeps between frames, which the layer tests rely on.
    engine::Image Draw(const RenderList& list) {
        Device().Submit(list);
        return Device().ReadPixels();
    }
    // The bytes are RGBA, row by row from the top. Four different texels make a flipped axis or
    // swapped channels show up as a wrong colour. The caller destroys the handle.
    engine::TextureHandle Checker(engine::TextureFilter filter) {
        // 2x2: red, green on top; blue, white below.
        const std::vector<std::uint8_t> px{255, 0, 0,   255, 0,   255, 0,   255,
                                           0,   0, 255, 255, 255, 255, 255, 255};
        return Device().CreateTexture(2, 2, px, filter);
    }
    RenderList list;
};

TEST_F(SdlRenderDeviceTest, QuadsCoverExactlyTheirPixelsWhicheverWayTheyWind) {
    EXPECT_EQ(Device().DrawableSize(), (engine::PixelSize{320, 240}));
    EXPECT_FLOAT_EQ(Device().PixelDensity(), 1.0f);
    const std::string driver = platform->RendererName();
    EXPECT_TRUE(driver == "opengl" || driver == "opengles2") << driver;

    list.Reset(engine::Color(0, 0, 1));
    // Position and size: columns 40 to 139 and rows 30 to 79 are covered, and 140 and 80 are the
    // first ones outside.
    list.PushRect({40, 30, 100, 50}, kRed);
    // The same kind of rectangle with its corners in the other turning direction.
    list.PushQuad({}, BlendMode::Alpha, {Vector2{300, 150}, {200, 150}, {200, 200}, {300, 200}},
                  kGreen);
    const engine::Image img = Draw(list);
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 240);
    struct Probe {
        int x, y;
        Color32 expected;
    };
    // Each edge is probed on its last covered pixel and on the one beside it, with no tolerance,
    // so a shift by a single pixel fails.
    const Probe probes[] = {{40, 30, kRed},     {139, 79, kRed},    {140, 79, kBlue},
                            {139, 80, kBlue},   {39, 30, kBlue},    {40, 29, kBlue},
                            {200, 150, kGreen}, {299, 199, kGreen}, {250, 100, kBlue}};
    for (const Probe& p : probes) {
        EXPECT_TRUE(Near(img.At(p.x, p.y), p.expected, 0))
            << "at " << p.x << "," << p.y << ": " << Text(img.At(p.x, p.y));
    }
}

TEST_F(SdlRenderDeviceTest, TexturesAreSampledModulatedAndUpdated) {
    const auto nearest = Checker(engine::TextureFilter::Nearest);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(Device().TextureSize(nearest), (engine::PixelSize{2, 2}));
    list.Reset(engine::Color::black());
    list.PushQuad(nearest, BlendMode::Alpha, {Vector2{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The upper right texel only, darkened to half by the vertex colour.
    list.PushQuad(nearest, BlendMode::Alpha, {Vector2{200, 0}, {300, 0}, {300, 100}, {200, 100}},
                  {Vector2{0.5f, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}}, Color32{128, 128, 128, 255});
    engine::Image img = Draw(list);
    EXPECT_TRUE(Near(img.At(25, 25), kRed)) << Text(img.At(25, 25));
    EXPECT_TRUE(Near(img.At(75, 25), kGreen)) << Text(img.At(75, 25));
    EXPECT_TRUE(Near(img.At(25, 75), kBlue)) << Text(img.At(25, 75));
    EXPECT_TRUE(Near(img.At(75, 75), kWhite)) << Text(img.At(75, 75));
    EXPECT_TRUE(Near(img.At(250, 50), {0, 128, 0, 255})) << Text(img.At(250, 50));

    // Linear filtering blends neighbouring texels in the middle of the quad.
    const auto linear = Checker(engine::TextureFilter::Linear);
    list.Reset(engine::Color::black());
    list.PushQuad(linear, BlendMode::Alpha, {Vector2{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    img = Draw(list);
    const Color32 mid = img.At(50, 50);
    // Near the centre the four texels weigh about the same. Each colour channel is full in two of
    // them, so it comes to about 127, and the bound of 60 leaves room for rounding.
    EXPECT_TRUE(mid.r > 60 && mid.g > 60 && mid.b > 60) << Text(mid);

    const std::vector<std::uint8_t> allWhite(16, 255);
    ASSERT_TRUE(Device().UpdateTexture(nearest, allWhite));
    // An update must bring the whole texture: 2 * 2 texels of 4 bytes make 16, and 8 bytes are
    // refused.
    EXPECT_FALSE(Device().UpdateTexture(nearest, std::span(allWhite).first(8)));
    list.Reset(engine::Color::black());
    list.PushQuad(nearest, BlendMode::Alpha, {Vector2{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Recorded while the texture still exists and submitted after it is gone, so the handle has to
    // be looked up again at submit time.
    list.PushQuad(linear, BlendMode::Alpha, {Vector2{200, 0}, {300, 0}, {300, 100}, {200, 100}});
    Device().DestroyTexture(linear);  // the list still names it: that quad is left out
    img = Draw(list);
    EXPECT_TRUE(Near(img.At(25, 25), kWhite)) << Text(img.At(25, 25));
    EXPECT_TRUE(Near(img.At(250, 50), kBlack)) << Text(img.At(250, 50));
    Device().DestroyTexture(nearest);
}

TEST_F(SdlRenderDeviceTest, BlendModesCombineWithWhatIsBehind) {
    struct Case {
        BlendMode mode;
        Color32 colour;
        Color32 expected;
    };
    // Over blue, with alpha 128: Alpha gives red 255 * 128 / 255 = 128 and keeps 127 of the blue.
    // Additive adds the same 128 but leaves blue at 255. Premultiplied adds its colour unscaled,
    // so 128 has to be given already multiplied.
    const Case cases[] = {
        {BlendMode::Alpha, {255, 0, 0, 128}, {128, 0, 127, 255}},
        {BlendMode::Additive, {255, 0, 0, 128}, {128, 0, 255, 255}},
        {BlendMode::Premultiplied, {128, 0, 0, 128}, {128, 0, 127, 255}},
        // Premultiplied colour with no alpha adds light without covering anything.
        {BlendMode::Premultiplied, {100, 0, 0, 0}, {100, 0, 255, 255}},
    };
    list.Reset(engine::Color::black());
    list.PushRect({0, 0, 320, 240}, kBlue);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Squares 60 wide stand 70 apart, at x 10, 80, 150 and 220, so none overlaps its
        // neighbour's result. The probes below hit their centres, 40, 110, 180 and 250.
        const float x = 10.0f + 70.0f * static_cast<float>(i);
        list.PushRect({x, 10, 60, 60}, cases[i].colour, cases[i].mode);
    }
    const engine::Image img = Draw(list);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Color32 got = img.At(40 + 70 * static_cast<int>(i), 40);
        EXPECT_TRUE(Near(got, cases[i].expected)) << "case " << i << ": " << Text(got);
    }
}

TEST_F(SdlRenderDeviceTest, ClipLimitsTheGeometryPushedWhileItIsSet) {
    list.Reset(engine::Color::black());
    // A clip applies to what is pushed after it, not to the whole list. This one lets through
    // columns 10 to 39 and rows 20 to 59 of the full-screen red.
    list.SetClip(engine::PixelRect{10, 20, 30, 40});
    list.PushRect({0, 0, 320, 240}, kRed);
    // An empty rectangle and no clip at all are opposites. Were this taken for no clip, white
    // would cover the whole window and the red and black probes would fail.
    list.SetClip(engine::PixelRect{0, 0, 0, 0});
    list.PushRect({0, 0, 320, 240}, kWhite);  // an empty clip draws nothing
    list.SetClip(std::nullopt);
    list.PushRect({200, 200, 10, 10}, kGreen);
    const engine::Image img = Draw(list);
    EXPECT_TRUE(Near(img.At(10, 20), kRed, 0));
    EXPECT_TRUE(Near(img.At(39, 59), kRed, 0));
    EXPECT_TRUE(Near(img.At(40, 59), kBlack, 0));
    EXPECT_TRUE(Near(img.At(9, 30), kBlack, 0));
    EXPECT_TRUE(Near(img.At(205, 205), kGreen, 0));
}

TEST_F(SdlRenderDeviceTest, BlurSoftensWhatCameBeforeItAndOnlyInItsRegion) {
    // White up to column 159 and black from 160. The scene is recorded anew for each blur, because
    // a list holds one frame's commands.
    auto edgeScene = [&] {
        list.Reset(engine::Color::black());
        list.PushRect({0, 0, 160, 240}, kWhite);
    };
    edgeScene();
    engine::Image sharp = Draw(list);
    EXPECT_EQ(sharp.At(159, 100).r, 255);
    EXPECT_EQ(sharp.At(160, 100).r, 0);

    edgeScene();
    list.PushBlur(2);
    list.PushRect({0, 200, 100, 40}, kRed);  // after the blur: crisp
    engine::Image blurred = Draw(list);
    // One pixel close to the edge on either side. The bounds are wide, as only the softening
    // matters and not the exact kernel.
    const int inside = blurred.At(158, 100).r, outside = blurred.At(161, 100).r;
    EXPECT_GT(inside, 100);
    EXPECT_LT(inside, 250) << "the edge is no longer a step";
    EXPECT_GT(outside, 5);
    EXPECT_LT(outside, 155);
    EXPECT_EQ(blurred.At(40, 100).r, 255) << "far from the edge nothing changes";
    EXPECT_EQ(blurred.At(280, 100).r, 0);
    EXPECT_TRUE(Near(blurred.At(99, 210), kRed, 0));
    EXPECT_TRUE(Near(blurred.At(100, 210), {255, 255, 255, 255}, 0));

    // Stronger blur spreads further.
    edgeScene();
    list.PushBlur(4);
    // Column 170 lies ten pixels into the black, where a wider blur brings in more white.
    const engine::Image wide = Draw(list);
    EXPECT_GT(wide.At(170, 100).r, blurred.At(170, 100).r);

    // A region: the upper half is blurred, the lower keeps its hard edge.
    edgeScene();
    list.PushBlur(3, engine::PixelRect{0, 0, 320, 120});
    const engine::Image region = Draw(list);
    // Row 60 is inside the region, which ends at row 119, and row 180 is well below it.
    EXPECT_GT(region.At(162, 60).r, 5);
    EXPECT_EQ(region.At(159, 180).r, 255);
    EXPECT_EQ(region.At(160, 180).r, 0);

    // More passes than the frame can halve: a flat average, no failure.
    edgeScene();
    list.PushBlur(30);
    const engine::Image flat = Draw(list);
    // The two corners start out as pure white and pure black, so being within 40 of each other
    // means the picture has evened out. Nine halvings already take 320 below one pixel.
    EXPECT_NEAR(flat.At(10, 10).r, flat.At(310, 230).r, 40);
}

TEST_F(SdlRenderDeviceTest, AKeptBaseLayerShowsWhatTheListWouldDraw) {
    // Frame by frame: the base layer (a textured board) stays, changes, or its texture's pixels
    // change; the top (a HUD rectangle) moves every frame. Every frame must look as if drawn
    // from scratch.
    const auto board = Checker(engine::TextureFilter::Nearest);
    ASSERT_TRUE(board);
    // Everything pushed before EndBaseLayer is the base, which the device may keep between frames;
    // what follows is drawn on top. The rectangle sits below the board, at row 210, so the two
    // never overlap.
    auto frame = [&](Color32 tint, float hudX) {
        list.Reset(engine::Color(0, 0, 0));
        list.PushQuad(board, BlendMode::Alpha, {Vector2{0, 0}, {200, 0}, {200, 200}, {0, 200}},
                      tint);
        list.EndBaseLayer();
        list.PushRect({hudX, 210, 20, 20}, kGreen);
        return Draw(list);
    };
    const std::vector<std::uint8_t> allWhite(16, 255);
    struct Step {
        Color32 tint;
        bool whiten;  // replace the board's pixels before the frame
        Color32 topLeft;
    };
    // Equal steps stand in a row so that a kept base gets used before something changes. A black
    // tint multiplies every texel to black. The whitened step records the same base as the frame
    // before it, so only the texture's contents tell them apart.
    const Step steps[] = {
        {kWhite, false, kRed},           {kWhite, false, kRed},
        {kWhite, false, kRed},           {{0, 0, 0, 255}, false, kBlack},  // the base changed
        {{0, 0, 0, 255}, false, kBlack}, {kWhite, false, kRed},
        {kWhite, false, kRed},           {kWhite, true, kWhite},  // same list, new texture pixels
        {kWhite, false, kWhite},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].whiten) {
            ASSERT_TRUE(Device().UpdateTexture(board, allWhite));
        }
        const float hudX = 10.0f + 20.0f * static_cast<float>(i);
        const engine::Image img = frame(steps[i].tint, hudX);
        EXPECT_TRUE(Near(img.At(50, 50), steps[i].topLeft))
            << "frame " << i << ": " << Text(img.At(50, 50));
        EXPECT_TRUE(Near(img.At(static_cast<int>(hudX) + 10, 220), kGreen)) << "frame " << i;
        // The rectangle moves 20 pixels a frame, so five pixels to its left is where it stood one
        // frame ago. Black there means the old top layer was not kept with the base.
        EXPECT_TRUE(Near(img.At(static_cast<int>(hudX) - 5, 220), kBlack)) << "frame " << i;
    }
    Device().DestroyTexture(board);
    // The base is recorded exactly as in the last step, so a kept copy would seem to fit although
    // its texture is gone.
    const engine::Image gone = frame(kWhite, 300);
    EXPECT_TRUE(Near(gone.At(50, 50), kBlack)) << "a destroyed texture is not shown from the cache";
}

TEST_F(SdlRenderDeviceTest, ABaseLayerChangedInPartIsDrawnAgainThere) {
    // A board texture under a small piece that moves along; each list says where its base
    // differs from the last one's. Every frame must look as if drawn from scratch.
    const auto board = Checker(engine::TextureFilter::Nearest);
    ASSERT_TRUE(board);
    std::uint64_t serial = 100;
    using Rects = std::vector<engine::PixelRect>;
    // A missing value says nothing about what changed, while an empty list says the base is the
    // same as before. The serial goes up by one per frame, which marks each list as the successor
    // of the last.
    auto frame = [&](float pieceX, std::optional<Rects> changed) {
        list.Reset(engine::Color(0, 0, 0));
        list.PushQuad(board, BlendMode::Alpha, {Vector2{0, 0}, {200, 0}, {200, 200}, {0, 200}});
        list.PushRect({pieceX, 20, 20, 20}, kBlack);
        list.EndBaseLayer();
        list.PushRect({250, 210, 20, 20}, kGreen);  // the HUD
        list.SetBaseChange(++serial, changed);
        return Draw(list);
    };
    frame(10, std::nullopt);
    frame(10, Rects{});  // kept from here on
    for (int step = 1; step <= 6; ++step) {
        const float x = 10.0f + 12.0f * static_cast<float>(step);
        // The rectangle must cover both the old and the new place of the piece. At step 1 x is 22:
        // the piece leaves columns 10 to 29 for 22 to 41, and columns 9 to 43 are declared.
        const engine::Image img = frame(x, Rects{{static_cast<int>(x) - 13, 19, 35, 22}});
        EXPECT_TRUE(Near(img.At(static_cast<int>(x) + 10, 30), kBlack)) << "step " << step;
        // Where the piece was one step ago the board shows again (red there, up to x 100).
        EXPECT_TRUE(Near(img.At(static_cast<int>(x) - 5, 30), kRed)) << "step " << step;
        EXPECT_TRUE(Near(img.At(150, 150), kWhite)) << "the rest stays, step " << step;
        EXPECT_TRUE(Near(img.At(260, 220), kGreen)) << "step " << step;
    }
    // A list that does not follow the last one cannot be drawn in part.
    serial += 5;
    const engine::Image jumped = frame(150, Rects{{145, 19, 30, 22}});
    EXPECT_TRUE(Near(jumped.At(160, 30), kBlack));
    EXPECT_TRUE(Near(jumped.At(88, 30), kRed)) << "the old piece is gone";
    Device().DestroyTexture(board);
}

TEST_F(SdlRenderDeviceTest, AFrameDrawnInPartsLooksAsIfDrawnWhole) {
    // A board (its own layer, with a piece on it) under a HUD: a textured badge that stays and
    // a half-transparent piece that moves over the board. Each list says where it differs
    // from the one before; the frames are drawn in parts where the device can, then all again
    // from scratch, and must look the same.
    using Rects = std::vector<engine::PixelRect>;
    const auto board = Checker(engine::TextureFilter::Nearest);
    const auto badge = Checker(engine::TextureFilter::Nearest);
    ASSERT_TRUE(board && badge);
    // The same pixels as Checker makes, needed to restore the badge: the first run leaves it
    // white, and the second must start from the same state.
    const std::vector<std::uint8_t> checker{255, 0, 0,   255, 0,   255, 0,   255,
                                            0,   0, 255, 255, 255, 255, 255, 255};
    const std::vector<std::uint8_t> allWhite(16, 255);
    struct Step {
        const char* what;
        float boardPieceX;
        float hudPieceX;
        // Covers the changes of both layers, in window pixels. Without a value nothing is known
        // about the difference.
        std::optional<Rects> changed;
        bool baseChanged = false;
        bool whitenBadge = false;  // new pixels for the badge before the frame
        bool jump = false;         // a list that does not follow the one before
        bool read = true;
    };
    // The rectangles hold the old and the new place with a one pixel margin: a piece going from 10
    // to 30 covers columns 10 to 49, and 9 to 50 are declared. The badge step declares only the
    // moving piece, so the device has to notice the new texture pixels by itself.
    const Step steps[] = {
        {"the first frame", 10, 10, std::nullopt, false, false, false, false},
        {"the HUD piece moves: drawn whole into the kept picture", 10, 30, Rects{{9, 149, 42, 22}}},
        {"and again: drawn in part", 10, 50, Rects{{29, 149, 42, 22}}},
        {"the board's piece moves", 40, 50, Rects{{9, 19, 52, 22}}, true},
        {"nothing changed", 40, 50, Rects{}},
        {"the badge's pixels change", 40, 70, Rects{{49, 149, 42, 22}}, false, true},
        {"a list that does not follow", 40, 90, Rects{{69, 149, 42, 22}}, false, false, true},
        {"in part again", 60, 110, Rects{{39, 19, 42, 22}, {89, 149, 42, 22}}, true},
    };
    auto run = [&](bool inParts) {
        EXPECT_TRUE(Device().UpdateTexture(badge, checker));
        std::vector<engine::Image> shown;
        std::uint64_t serial = inParts ? 100 : 1000;
        for (const Step& step : steps) {
            if (step.whitenBadge) {
                EXPECT_TRUE(Device().UpdateTexture(badge, allWhite));
            }
            serial += step.jump ? 5 : 1;
            list.Reset(engine::Color(0, 0, 0));
            list.PushQuad(board, BlendMode::Alpha, {Vector2{0, 0}, {200, 0}, {200, 200}, {0, 200}});
            list.PushRect({step.boardPieceX, 20, 20, 20}, kBlack);
            list.EndBaseLayer();
            list.PushQuad(badge, BlendMode::Alpha,
                          {Vector2{220, 20}, {300, 20}, {300, 100}, {220, 100}});
            list.PushRect({step.hudPieceX, 150, 20, 20}, {0, 255, 0, 128});
            if (inParts) {
                list.SetBaseChange(serial, step.baseChanged ? step.changed : Rects{});
                // Names the frame that the rectangles are relative to. At the jump the serial goes
                // from 106 to 111, so the list refers to 110, which was never submitted, and the
                // kept picture cannot be built upon.
                list.SetFrameChange(serial - 1, step.changed);
            }
            Device().Submit(list);
            // The first frame is submitted without being read, so the images start with the second
            // step.
            if (step.read) shown.push_back(Device().ReadPixels());
        }
        return shown;
    };
    const std::vector<engine::Image> parts = run(true);
    const std::vector<engine::Image> whole = run(false);
    ASSERT_EQ(parts.size(), whole.size());
    // Counts images rather than steps, since a step that was not read has none.
    std::size_t read = 0;
    for (const Step& step : steps) {
        if (!step.read) continue;
        const engine::Image& a = parts[read];
        const engine::Image& b = whole[read];
        ++read;
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        // Counts pixels whose colour differs, leaving alpha out. No tolerance is given: the
        // half-transparent piece blended twice over white would leave red at about 63 instead of
        // 127, and such traces of an earlier frame must not pass.
        int differing = 0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4)
            differing += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
                         a.rgba[i + 2] != b.rgba[i + 2];
        EXPECT_EQ(differing, 0) << step.what;
    }
    // And both look as they should at the end.
    const engine::Image& last = parts.back();
    // Equal pictures could both be wrong, so the last one is also checked against known colours.
    // Here half-transparent green lies over the board's white quarter: 255 * 127 / 255 leaves 127
    // of red and blue.
    EXPECT_TRUE(Near(last.At(120, 160), {128, 255, 128, 255}, 3)) << Text(last.At(120, 160));
    EXPECT_TRUE(Near(last.At(95, 160), kBlue)) << "where the HUD piece was";
    EXPECT_TRUE(Near(last.At(70, 30), kBlack));
    EXPECT_TRUE(Near(last.At(45, 30), kRed)) << "where the board's piece was";
    EXPECT_TRUE(Near(last.At(230, 30), kWhite)) << "the badge's new pixels";
    Device().DestroyTexture(board);
    Device().DestroyTexture(badge);
}

// The picture already has the window's full size and is opaque black, not an empty image.
TEST_F(SdlRenderDeviceTest, ReadingBeforeTheFirstFrameGivesABlankPicture) {
    const engine::Image img = Device().ReadPixels();
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    EXPECT_EQ(img.At(100, 100), kBlack);
}

TEST_F(SdlRenderDeviceTest, TexturesTheDeviceCannotMakeAreRefusedWithAMessage) {
    engine::ScopedLogCapture log;
    const std::vector<std::uint8_t> few(16);
    // 3x3 texels need 36 bytes and only 16 are given.
    EXPECT_FALSE(Device().CreateTexture(3, 3, few, engine::TextureFilter::Linear));
    EXPECT_FALSE(Device().CreateTexture(-1, 3, few, engine::TextureFilter::Linear));
    const std::vector<std::uint8_t> wide(static_cast<std::size_t>(200000) * 4);
    // The byte count is right for this one, so only the width can be the reason for refusing it.
    EXPECT_FALSE(Device().CreateTexture(200000, 1, wide, engine::TextureFilter::Linear));
    // One line for each refusal.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("200000x1"));
    // An empty handle is a valid question with the answer zero by zero.
    EXPECT_EQ(Device().TextureSize({}), (engine::PixelSize{0, 0}));
}

}  // namespace
