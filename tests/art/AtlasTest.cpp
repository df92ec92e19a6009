#include <gtest/gtest.h>

#include <vector>

#include "assets/art/Atlas.h"
#include "assets/art/Paint.h"

namespace {

using art::PackShelves;
using art::PictureSize;
using art::PixelRect;

void ExpectSound(const art::ShelfPacking& p, const std::vector<PictureSize>& sizes, int padding) {
    ASSERT_EQ(p.rects.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const PixelRect& r = p.rects[i];
        EXPECT_EQ(r.width, sizes[i].width) << i;
        EXPECT_EQ(r.height, sizes[i].height) << i;
        EXPECT_GE(r.x - padding, 0) << i;
        EXPECT_GE(r.y - padding, 0) << i;
        EXPECT_LE(r.x + r.width + padding, p.width) << i;
        EXPECT_LE(r.y + r.height + padding, p.height) << i;
        // With their padding, no two pictures share a pixel (so filtering never mixes them).
        const PixelRect padded{r.x - padding, r.y - padding, r.width + 2 * padding,
                               r.height + 2 * padding};
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const PixelRect& o = p.rects[j];
            const PixelRect otherPadded{o.x - padding, o.y - padding, o.width + 2 * padding,
                                        o.height + 2 * padding};
            EXPECT_FALSE(padded.Overlaps(otherPadded) && r.width > 0 && o.width > 0 &&
                         r.height > 0 && o.height > 0)
                << i << " and " << j;
        }
    }
}

TEST(ShelfPacker, PlacesEveryPictureWithoutOverlap) {
    art::paint::Noise noise(3);
    for (int round = 0; round < 20; ++round) {
        std::vector<PictureSize> sizes;
        const int count = 1 + round * 7;
        for (int i = 0; i < count; ++i) {
            sizes.push_back(
                {static_cast<int>(noise.Range(1, 300)), static_cast<int>(noise.Range(1, 300))});
        }
        const auto packing = PackShelves(sizes, 2, 4096);
        SCOPED_TRACE(round);
        ExpectSound(packing, sizes, 2);
        // Shelves waste room, but an atlas several times the pictures' area would be a fault.
        double area = 0;
        for (const PictureSize& s : sizes)
            area += (s.width + 4.0) * (s.height + 4.0);
        EXPECT_LT(static_cast<double>(packing.width) * packing.height, area * 2.5 + 4096);
        EXPECT_LE(packing.width, 4096);
    }
}

// The atlas is texture memory: a few large pictures must not leave a whole column empty beside
// them (a map's pages with the small pieces of the same group once filled two thirds of their
// atlas), and no side may pass the width limit while another layout keeps within it.
TEST(ShelfPacker, LeavesLittleRoomEmptyAndKeepsWithinTheLimit) {
    const std::vector<PictureSize> smallPieces{{285, 63}, {180, 180}, {105, 120}, {83, 83}};
    struct Case {
        const char* name;
        std::vector<PictureSize> large;
        int maxWidth;
        double minFill;
    };
    const std::vector<Case> cases{
        {"five map pages", std::vector<PictureSize>(5, {720, 375}), 4096, 0.85},
        {"the same pages on a dense screen", std::vector<PictureSize>(5, {1920, 1000}), 4096, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PictureSize> sizes = c.large;
        sizes.insert(sizes.end(), smallPieces.begin(), smallPieces.end());
        const auto packing = PackShelves(sizes, 2, c.maxWidth);
        ExpectSound(packing, sizes, 2);
        double area = 0;
        for (const PictureSize& s : sizes)
            area += (s.width + 4.0) * (s.height + 4.0);
        EXPECT_GE(area / (static_cast<double>(packing.width) * packing.height), c.minFill);
        EXPECT_LE(packing.width, c.maxWidth);
        EXPECT_LE(packing.height, c.maxWidth);
    }
}

TEST(ShelfPacker, EdgeCases) {
    EXPECT_TRUE(PackShelves(std::vector<PictureSize>{}).rects.empty());
    // A picture wider than the width limit still fits: the atlas grows to hold it.
    const std::vector<PictureSize> wide{{5000, 10}, {20, 20}};
    const auto p = PackShelves(wide, 2, 4096);
    ExpectSound(p, wide, 2);
    EXPECT_GE(p.width, 5004);
    // Zero-sized pictures get empty rects and do not break the packing.
    const std::vector<PictureSize> withEmpty{{0, 0}, {10, 10}, {0, 5}};
    ExpectSound(PackShelves(withEmpty, 1), withEmpty, 1);
    // A tall narrow limit forces one picture per shelf.
    const std::vector<PictureSize> column{{30, 10}, {30, 20}, {30, 30}};
    const auto c = PackShelves(column, 0, 40);
    ExpectSound(c, column, 0);
    EXPECT_EQ(c.height, 60);
}

TEST(ShelfPacker, ComposedAtlasGivesBackEveryPictureAndExtrudesEdges) {
    std::vector<engine::Image> pictures;
    for (int i = 0; i < 12; ++i) {
        engine::Image img(7 + i * 3, 5 + (i * 5) % 17);
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                img.Set(x, y,
                        {static_cast<std::uint8_t>(i * 20), static_cast<std::uint8_t>(x * 9),
                         static_cast<std::uint8_t>(y * 13), 255});
            }
        }
        pictures.push_back(img);
    }
    const auto packing = PackShelves(pictures, 2);
    art::Atlas atlas;
    atlas.image = art::ComposeAtlas(packing, pictures, 2);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        atlas.entries.push_back({static_cast<int>(i) + 1, packing.rects[i], {}, 1, 1});
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(atlas.Extract(static_cast<int>(i) + 1).rgba, pictures[i].rgba) << i;
        // The padding repeats the edge: the pixel left of the top-left corner equals it.
        const PixelRect& r = packing.rects[i];
        EXPECT_EQ(atlas.image.At(r.x - 1, r.y), atlas.image.At(r.x, r.y)) << i;
        EXPECT_EQ(atlas.image.At(r.x + r.width + 1, r.y + r.height + 1),
                  atlas.image.At(r.x + r.width - 1, r.y + r.height - 1))
            << i;
    }
    EXPECT_TRUE(atlas.Extract(99).Empty());
}

}  // namespace
