/*
 * Feeds quads, rectangles, triangles and blurs to a RenderList and checks the vertices, indices
 * and commands it collects. Pushed geometry goes into shared vertex and index arrays, and a
 * command covers a run of indices drawn with one texture, blend mode and clip. A change of state,
 * a blur or the end of the base layer starts a new command. Reset comes before the first push and
 * begins a new frame. The base layer, closed by EndBaseLayer, can be compared between two lists.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/RenderList.h"

namespace {

using engine::BlendMode;
using engine::DrawCommandKind;
using engine::RenderList;
using engine::TextureHandle;
using engine::Vector2;

// Four corners in order around the square; a quad made from them becomes two triangles, so six
// indices.
const std::array<Vector2, 4> kSquare{Vector2{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(RenderListTest, ConsecutiveQuadsWithTheSameStateShareOneCommand) {
    struct Step {
        TextureHandle texture;
        BlendMode blend;
        bool clip;
        bool blurBefore;
        bool startsNewCommand;
    };
    // The eight quads give six triangle commands with 12, 6, 6, 12, 6 and 6 indices, and one blur
    // command before the fifth of them. The flag in the last column is counted below to get the
    // expected six.
    const Step steps[] = {
        {TextureHandle{1}, BlendMode::Alpha, false, false, true},
        {TextureHandle{1}, BlendMode::Alpha, false, false, false},    // same state: merged
        {TextureHandle{2}, BlendMode::Alpha, false, false, true},     // other texture
        {TextureHandle{2}, BlendMode::Additive, false, false, true},  // other blend
        {TextureHandle{2}, BlendMode::Additive, true, false, true},   // clipped
        {TextureHandle{2}, BlendMode::Additive, true, false, false},
        {TextureHandle{2}, BlendMode::Additive, true, true, true},  // a blur separates them
        {TextureHandle{}, BlendMode::Premultiplied, false, false, true},
    };
    RenderList list;
    list.Reset();
    std::size_t expectedTriangleCommands = 0;
    for (const Step& s : steps) {
        if (s.blurBefore) list.PushBlur(2);
        // The clip is part of the list's state and applies to later pushes, so it is set again for
        // each step, also to remove it.
        list.SetClip(s.clip ? std::optional<engine::PixelRect>({1, 2, 3, 4}) : std::nullopt);
        list.PushQuad(s.texture, s.blend, kSquare);
        if (s.startsNewCommand) ++expectedTriangleCommands;
    }
    std::size_t triangleCommands = 0;
    std::uint32_t nextIndex = 0;
    for (const auto& cmd : list.Commands()) {
        if (cmd.kind == DrawCommandKind::Blur) {
            EXPECT_EQ(cmd.blurStrength, 2);
            continue;
        }
        ++triangleCommands;
        // Each triangle command has to start where the one before it ended. Together with the
        // final sum this shows that no index is skipped or drawn twice.
        EXPECT_EQ(cmd.firstIndex, nextIndex) << "commands cover the index list in order";
        nextIndex += cmd.indexCount;
    }
    EXPECT_EQ(triangleCommands, expectedTriangleCommands);
    EXPECT_EQ(nextIndex, list.Indices().size());
    EXPECT_EQ(list.TriangleCount(), 2 * std::size(steps));
    EXPECT_TRUE(list.HasBlur());
    EXPECT_EQ(list.Commands()[1].indexCount, 6u);
    EXPECT_EQ(list.Commands()[0].indexCount, 12u);
}

TEST(RenderListTest, IndicesPointIntoTheSharedVertexArray) {
    RenderList list;
    list.Reset();
    list.PushRect({0, 0, 5, 5}, {255, 0, 0, 255});
    list.PushRect({10, 10, 5, 5}, {0, 255, 0, 255});
    ASSERT_EQ(list.Vertices().size(), 8u);
    // A rectangle is split along the diagonal from its first to its third corner: 0 1 2 and 0 2 3.
    // The second one uses the same pattern shifted by the 4 vertices already stored.
    const std::vector<std::uint32_t> expected{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(list.Indices(), expected);
    // Vertex 6 is the third corner of the second rectangle: 10 + 5 on both axes.
    EXPECT_EQ(list.Vertices()[6].position, Vector2(15, 15));
    EXPECT_EQ(list.Vertices()[4].color, (engine::Color32{0, 255, 0, 255}));
}

TEST(RenderListTest, BrokenTrianglesAreDroppedAndTheRestKept) {
    RenderList list;
    list.Reset();
    const std::array<engine::Vertex, 3> v{};
    // The second triangle points past the vertices, the last two indices are no triangle.
    const std::array<std::uint32_t, 8> indices{0, 1, 2, 0, 1, 3, 2, 1};
    // With three vertices only indices 0 to 2 are valid. The triangle 0 1 3 is dropped as a whole,
    // and the leftover pair 2 1 is ignored.
    list.PushTriangles({}, BlendMode::Alpha, v, indices);
    EXPECT_EQ(list.Indices(), (std::vector<std::uint32_t>{0, 1, 2}));
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].indexCount, 3u);

    // Nothing valid: no vertices and no command either.
    const std::array<std::uint32_t, 3> bad{5, 6, 7};
    list.PushTriangles(TextureHandle{9}, BlendMode::Alpha, v, bad);
    EXPECT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Vertices().size(), 3u);
}

TEST(RenderListTest, ResetKeepsNothingOfTheLastFrame) {
    RenderList list;
    list.Reset(engine::Color(1, 0, 0));
    // Clip, geometry and blur are set up here so that the second Reset has something of each kind
    // to clear.
    list.SetClip(engine::PixelRect{0, 0, 4, 4});
    list.PushRect({0, 0, 1, 1}, {});
    list.PushBlur(1);
    list.Reset(engine::Color(0, 0, 1));
    EXPECT_TRUE(list.Commands().empty());
    EXPECT_TRUE(list.Vertices().empty());
    EXPECT_FALSE(list.HasBlur());
    EXPECT_FALSE(list.Clip().has_value());
    EXPECT_EQ(list.ClearColor(), engine::Color(0, 0, 1));
    list.PushBlur(0);
    EXPECT_TRUE(list.Commands().empty()) << "a blur of strength 0 is no blur";
}

TEST(RenderListTest, ColourConversionRoundsAndClamps) {
    // Channels are clamped to 0..1, scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so
    // 128, and 0.2 gives 51.
    EXPECT_EQ(engine::ToColor32({1, 0, 0.5f, 1}), (engine::Color32{255, 0, 128, 255}));
    EXPECT_EQ(engine::ToColor32({2, -1, 0.2f, 0}), (engine::Color32{255, 0, 51, 0}));
    // Each colour channel is multiplied by alpha / 255 while alpha itself stays: 128 * 128 / 255
    // is 64.25, which becomes 64.
    EXPECT_EQ(engine::Premultiply({255, 128, 0, 128}), (engine::Color32{128, 64, 0, 128}));
    EXPECT_EQ(engine::Premultiply({200, 100, 50, 255}), (engine::Color32{200, 100, 50, 255}));
    EXPECT_EQ(engine::Premultiply({200, 100, 50, 0}), (engine::Color32{0, 0, 0, 0}));
}

}  // namespace

TEST(RenderListTest, BaseLayersCompareByWhatTheyDraw) {
    using engine::BlendMode;
    using engine::RenderList;
    // Builds a list with two base commands, a plain rectangle and a textured quad, and one
    // rectangle on top. Without the mark the list has the same drawing but no base layer.
    auto make = [](engine::Color clear, engine::Color32 colour, std::uint32_t texture, bool mark) {
        RenderList list;
        list.Reset(clear);
        list.PushRect({0, 0, 10, 10}, colour);
        list.PushQuad(engine::TextureHandle{texture}, BlendMode::Alpha,
                      {engine::Vector2{0, 0}, {5, 0}, {5, 5}, {0, 5}});
        if (mark) list.EndBaseLayer();
        // The top differs in every list: it never counts.
        list.PushRect({20, 20, static_cast<float>(texture) + 1, 5}, colour);
        return list;
    };
    const engine::Color black = engine::Color::black();
    const engine::Color32 red{255, 0, 0, 255};
    const RenderList base = make(black, red, 1, true);
    EXPECT_TRUE(base.SameBaseLayer(make(black, red, 1, true)));
    EXPECT_EQ(base.BaseCommandCount(), 2u);
    struct Case {
        const char* what;
        RenderList other;
    };
    const Case different[] = {
        {"another clear colour", make(engine::Color::white(), red, 1, true)},
        {"another vertex colour", make(black, {255, 0, 1, 255}, 1, true)},
        {"another texture", make(black, red, 2, true)},
        {"no base layer", make(black, red, 1, false)},
    };
    for (const Case& c : different)
        EXPECT_FALSE(base.SameBaseLayer(c.other)) << c.what;
    // Two lists without a base layer do not count as equal, even when their contents match, so a
    // caller never takes a missing layer for an unchanged one.
    EXPECT_FALSE(make(black, red, 1, false).SameBaseLayer(make(black, red, 1, false)));

    // Geometry after the mark never joins the base layer's last command, even in the same
    // state.
    RenderList list;
    list.Reset(black);
    list.PushRect({0, 0, 1, 1}, red);
    list.EndBaseLayer();
    list.PushRect({2, 2, 1, 1}, red);
    ASSERT_EQ(list.Commands().size(), 2u);
    // Six indices mean the first command still holds one rectangle. Had the second been merged
    // into it, the base layer would have changed after it was closed.
    EXPECT_EQ(list.Commands()[0].indexCount, 6u);
    list.Reset(black);
    EXPECT_EQ(list.BaseCommandCount(), 0u);
}
