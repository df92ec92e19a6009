/*
 * Checks that registering the game's art gives the same sprite frames whichever way they are made:
 * drawn, read back from the cache folder, or measured without pixels. The first two tests register
 * into separate SpriteCollections and compare them frame by frame. The last one feeds hand-made
 * atlas entries to art::FrameOf, the step that turns pixel rects at some raster scale into frames
 * in design units.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "assets/art/Atlas.h"
#include "assets/art/GameArt.h"
#include "engine/SpriteCollections.h"
#include "engine/headless/HeadlessRenderDevice.h"

namespace {

namespace fs = std::filesystem;

TEST(GameArtCache, SecondStartReadsEveryGroupBackWithTheSamePictures) {
    const fs::path folder = fs::temp_directory_path() / ("mj-game-art-" + std::to_string(getpid()));
    fs::remove_all(folder);
    engine::HeadlessRenderDevice device({1280, 720}, 1.0f);
    engine::SpriteCollections first, second;
    const art::GameArtReport a = art::RegisterGameArt(first, device, 1.0f, folder);
    // Must follow the first registration and use the same folder, since it lives on the files
    // written there.
    const art::GameArtReport b = art::RegisterGameArt(second, device, 1.0f, folder);
    EXPECT_DOUBLE_EQ(a.scale, 0.75);
    EXPECT_GT(a.drawnGroups, 0);
    EXPECT_EQ(b.drawnGroups, 0);
    // The sum is the number of groups the first run handled, so none may be lost on the second.
    EXPECT_EQ(b.cachedGroups, a.drawnGroups + a.cachedGroups);
    // The same frame shows the same pixels, whether drawn or read back.
    for (const char* collection : {"game.board", "tiles.lacquer", "menu.medals"}) {
        SCOPED_TRACE(collection);
        // Takes whichever id comes first, so the test is not tied to a frame number. The
        // collection must exist and hold at least one frame.
        const engine::SpriteFrame* fa =
            first.FindFrame(collection, first.Collection(collection)->frames().begin()->first);
        ASSERT_NE(fa, nullptr);
        const engine::SpriteFrame* fb = second.FindFrame(collection, fa->id);
        ASSERT_NE(fb, nullptr);
        EXPECT_EQ(fa->source, fb->source);
        // Each page is looked up through its own frame, because page numbers belong to one
        // SpriteCollections and need not agree between the two.
        EXPECT_EQ(first.Page(fa->page)->rgba, second.Page(fb->page)->rgba);
    }
    fs::remove_all(folder);
}

// A run with no screen registers the frame tables alone: every collection and frame the drawn
// art has, with the same places, sizes and borders, on pages that hold no pixels.
TEST(GameArtFrames, FrameTablesMatchTheDrawnArtWithoutPixels) {
    const fs::path folder =
        fs::temp_directory_path() / ("mj-frame-tables-" + std::to_string(getpid()));
    fs::remove_all(folder);
    engine::HeadlessRenderDevice device({1280, 720}, 1.0f);
    engine::SpriteCollections drawn, measured;
    const art::GameArtReport a = art::RegisterGameArt(drawn, device, 1.0f, folder);
    // Uses the scale the drawn run settled on. Rects are in whole pixels, so another scale would
    // give other places and sizes.
    const art::GameArtReport b = art::RegisterFrameTables(measured, a.scale);
    EXPECT_EQ(b.collections, a.collections);
    EXPECT_TRUE(b.missing.empty());
    ASSERT_FALSE(a.collections.empty());
    for (const std::string& name : a.collections) {
        SCOPED_TRACE(name);
        const engine::SpriteCollection* want = drawn.Collection(name);
        const engine::SpriteCollection* got = measured.Collection(name);
        ASSERT_NE(want, nullptr);
        ASSERT_NE(got, nullptr);
        // Equal counts, together with finding each wanted id below, rule out extra frames as well
        // as absent ones.
        ASSERT_EQ(got->frames().size(), want->frames().size());
        for (const auto& [id, w] : want->frames()) {
            const engine::SpriteFrame* g = got->Frame(id);
            ASSERT_NE(g, nullptr) << "frame " << id;
            EXPECT_EQ(g->source, w.source) << "frame " << id;
            EXPECT_EQ(g->size, w.size) << "frame " << id;
            EXPECT_FLOAT_EQ(g->pageScale, w.pageScale) << "frame " << id;
            EXPECT_EQ(g->pivot, w.pivot) << "frame " << id;
            EXPECT_FLOAT_EQ(g->borderLeft, w.borderLeft) << "frame " << id;
            EXPECT_FLOAT_EQ(g->borderTop, w.borderTop) << "frame " << id;
            EXPECT_FALSE(measured.HoldsPixels(g->page));
            EXPECT_TRUE(measured.Page(g->page)->Empty()) << "nothing to make the pixels from";
        }
    }
    fs::remove_all(folder);
}

TEST(GameArtFrames, PicturesKeepTheirDesignSizeAtEveryRasterScale) {
    // A sliced bar 770 x 50 design units with 25-unit ends, as the atlas holds it at the raster
    // scales of a small window, a full-HD and a 4K screen (ends rounded to whole pixels).
    struct Case {
        double scale;
    };
    for (const Case c : {Case{0.75}, Case{1.25}, Case{2.25}}) {
        SCOPED_TRACE(c.scale);
        art::AtlasEntry e;
        e.number = 1;
        // Adding 0.5 before the cast rounds to the nearest pixel. At scale 1.25 the bar is 962.5 x
        // 62.5 and becomes 963 x 63, and its 31.25 pixel ends become 31.
        e.rect = {10, 20, static_cast<int>(770 * c.scale + 0.5),
                  static_cast<int>(50 * c.scale + 0.5)};
        const int end = static_cast<int>(25 * c.scale + 0.5);
        e.borders = {end, 0, end, 0};
        e.designWidth = 770;
        e.designHeight = 50;
        // Page 3 and id 7 differ from the entry's own number 1, so a mix-up of the three would
        // show.
        const engine::SpriteFrame f = art::FrameOf(e, 3, 7);
        EXPECT_EQ(f.id, 7);
        EXPECT_EQ(f.page, 3);
        EXPECT_EQ(f.source, (engine::PixelRect{10, 20, e.rect.width, e.rect.height}));
        // The world size is the design size over 100 and must not come from the rounded pixels:
        // 963 / 1.25 would give 770.4 units, or 7.704 instead of 7.7.
        EXPECT_FLOAT_EQ(f.WorldSize().x, 7.7f);
        EXPECT_FLOAT_EQ(f.WorldSize().y, 0.5f);
        // Borders do come from whole pixels, so they may be off by half a pixel in design units.
        // At 1.25 that allows 0.4, and 31 / 1.25 = 24.8 is off by 0.2.
        EXPECT_NEAR(f.borderLeft, 25, 0.5f / c.scale);
        EXPECT_EQ(f.borderTop, 0);
        EXPECT_FALSE(f.Trimmed()) << "the whole picture, however its pixels round";
    }
}

}  // namespace
