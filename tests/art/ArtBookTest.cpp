/*
 * Draws the game's pictures and judges them by their pixels: that each is there, has the right
 * size, and can be told from those it must not be confused with. The tests take atlases and tile
 * images from books that Book() draws once per scale and keeps for the whole run, so they share
 * them and must not depend on order. Most use the 0.5 book; only the EveryPicture suite also draws
 * at 1.0. The comparisons rest on helpers for difference, coverage and warmth, with limits chosen
 * per kind of picture. The catalogue's numbering and the choice of scale are checked without
 * drawing a book.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtTestUtil.h"
#include "assets/art/ArtBook.h"
#include "assets/art/ArtCatalog.h"
#include "base/PlatformLog.h"

namespace {

using art::ArtBook;
using art::TileTheme;
using arttest::CoveredPixels;
using arttest::Difference;
using arttest::Warmth;

// Books are expensive to draw; each scale is drawn once for the whole suite.
ArtBook& Book(double scale) {
    // Static, so the books live until the program ends and the references handed out stay valid.
    // The key is a double compared exactly, which works because callers pass literals such as 0.5
    // and 1.0.
    static std::map<double, std::unique_ptr<ArtBook>> books;
    auto& book = books[scale];
    // The lookup above inserts a null pointer for a new scale, and that null marks a book not yet
    // drawn.
    if (!book) book = std::make_unique<ArtBook>(scale);
    return *book;
}

// The parameter is the scale of the book under test.
class EveryPicture : public ::testing::TestWithParam<double> {};

TEST_P(EveryPicture, RendersAtItsSizeWithSomethingDrawn) {
    ArtBook& book = Book(GetParam());
    const std::vector<art::ArtGroup> catalog = art::BuildCatalog();
    ASSERT_FALSE(catalog.empty());
    for (const art::ArtGroup& group : catalog) {
        const art::Atlas* atlas = book.GroupAtlas(group.name);
        ASSERT_NE(atlas, nullptr) << group.name;
        // Equal counts, with each piece found by number below, rule out stray entries in the atlas
        // as long as numbers don't repeat, which NoCollectionRepeatsANumber checks.
        ASSERT_EQ(atlas->entries.size(), group.pieces.size()) << group.name;
        for (const art::ArtPiece& piece : group.pieces) {
            SCOPED_TRACE(group.name + " #" + std::to_string(piece.number) + " " + piece.label);
            const art::AtlasEntry* entry = atlas->Find(piece.number);
            ASSERT_NE(entry, nullptr);
            const engine::Image image = atlas->Extract(piece.number);
            // The scale really drawn, taken from the width alone; the height is then checked
            // against it, so a stretched picture fails.
            const double scale = static_cast<double>(image.width) / piece.width;
            // Only a lower limit: a finer drawing passes. The slack covers rounding to whole
            // pixels. For a piece 100 wide with detail 1 at scale 0.5 the limit is 0.495 - 0.01 =
            // 0.485, so 49 pixels pass and 48 do not.
            EXPECT_GE(scale, GetParam() * piece.detail * 0.99 - 1.0 / piece.width)
                << "drawn coarser than asked";
            EXPECT_NEAR(image.height, piece.height * scale, 1.5);
            // A blank picture means a painter drew nothing (or outside its box).
            EXPECT_GT(CoveredPixels(image), image.width * image.height / 50);
            // The entry keeps the width in design units, whatever scale the pixels were drawn at.
            EXPECT_EQ(entry->designWidth, static_cast<float>(piece.width));
            // Slices must leave a middle to stretch.
            EXPECT_LT(entry->borders.left + entry->borders.right, image.width);
            EXPECT_LT(entry->borders.top + entry->borders.bottom, image.height);
        }
    }
}

// The 0.5 book is shared with the other suites; the 1.0 book is drawn for this one alone.
INSTANTIATE_TEST_SUITE_P(TwoScales, EveryPicture, ::testing::Values(0.5, 1.0));

TEST(ArtNumbers, EveryNumberTheScenesShowExists) {
    // Kept by hand: a scene that starts to show another number needs it added here. The check runs
    // one way, so a collection may hold more numbers than are listed.
    const struct {
        const char* collection;
        std::vector<int> numbers;
    } kNeeded[] = {
        {"game.board", {43, 44, 49, 50, 51, 52}},
        {"game.switches", {21, 22, 16, 17}},
        {"game.awards", {47, 46, 29, 23, 26, 20, 31, 25, 56, 55, 27, 21, 30, 54}},
        {"menu.switches", {21, 22, 16, 17}},
        {"menu.medals", {44, 45, 46, 47}},
        {"menu.tools", {29, 23, 26, 20, 31, 25, 56, 55, 27, 21, 30, 54}},
        {"menu.goal", {6, 13, 14, 15}},
        {"game.timebar", {1, 2, 3, 4, 5}},
        {"game.tools", {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}},
    };
    const ArtBook& book = Book(0.5);
    for (const auto& need : kNeeded) {
        const std::vector<int> have = book.Numbers(need.collection);
        // Tells a collection with no numbers at all apart from one that lacks a few, which the
        // loop below reports one by one.
        ASSERT_FALSE(have.empty()) << need.collection;
        for (int n : need.numbers) {
            EXPECT_TRUE(std::find(have.begin(), have.end(), n) != have.end())
                << need.collection << " lacks #" << n;
        }
    }
}

TEST(ArtNumbers, NoCollectionRepeatsANumber) {
    for (const art::ArtGroup& group : art::BuildCatalog()) {
        // Each number with the label that took it first. It starts empty for every group, since a
        // number only has to be unique within its own collection.
        std::map<int, std::string> seen;
        for (const art::ArtPiece& piece : group.pieces) {
            // On a repeat, emplace leaves the first label in place and returns false, so the
            // message can name both pieces. Lookups by number, as in Atlas::Find, rely on this.
            EXPECT_TRUE(seen.emplace(piece.number, piece.label).second)
                << group.name << " #" << piece.number << ": " << seen[piece.number] << " and "
                << piece.label;
        }
    }
}

TEST(ArtNumbers, StateVariantsOfOneIconDiffer) {
    // Owned and not owned, counted and at rest, on and off must not look alike.
    ArtBook& book = Book(0.5);
    // Every number here also stands in the table of EveryNumberTheScenesShowExists, so a missing
    // picture is named there. The medals are compared as a chain of neighbours, 44 to 45, 45 to 46
    // and 46 to 47.
    const struct {
        const char* collection;
        int a, b;
    } kPairs[] = {{"game.awards", 47, 46}, {"game.awards", 29, 23},   {"game.awards", 26, 20},
                  {"game.awards", 31, 25}, {"game.awards", 56, 55},   {"game.awards", 27, 21},
                  {"game.awards", 30, 54}, {"game.switches", 21, 22}, {"game.switches", 16, 17},
                  {"menu.medals", 44, 45}, {"menu.medals", 45, 46},   {"menu.medals", 46, 47},
                  {"menu.goal", 14, 15},   {"game.board", 43, 44},    {"game.board", 51, 52}};
    for (const auto& p : kPairs) {
        const art::Atlas* atlas = book.GroupAtlas(p.collection);
        ASSERT_NE(atlas, nullptr);
        EXPECT_GT(Difference(atlas->Extract(p.a), atlas->Extract(p.b)), 6.0)
            << p.collection << " #" << p.a << " vs #" << p.b;
    }
}

// Holds a reference to the shared book, so the fresh fixture that googletest makes for each test
// doesn't draw it again.
class TileFaces : public ::testing::Test {
  protected:
    ArtBook& book_ = Book(0.5);
};

TEST_F(TileFaces, FacesOfASuitAreAllDifferent) {
    for (TileTheme theme : art::kTileThemes) {
        for (const art::SuitInfo& suit : art::kSuits) {
            std::vector<engine::Image> faces;
            // Faces count from 1 but the vector from 0, which is why the messages below add 1 to
            // both indices.
            for (int n = 1; n <= suit.faces; ++n) {
                faces.push_back(book_.TileFace(theme, suit.letter, n));
                ASSERT_FALSE(faces.back().Empty()) << suit.letter << n;
            }
            // Takes each pair once: a suit of nine faces gives 36 comparisons.
            for (int i = 0; i < suit.faces; ++i) {
                for (int j = i + 1; j < suit.faces; ++j) {
                    EXPECT_GT(Difference(faces[i], faces[j]), 6.0)
                        << art::ThemeName(theme) << " " << suit.letter << i + 1 << " vs "
                        << suit.letter << j + 1;
                }
            }
        }
    }
}

TEST_F(TileFaces, FlowersAndSeasonsDifferInEveryPairing) {
    // Any flower pairs with any flower and any season with any season, so a flower must never
    // be mistaken for a season: every pairing differs, and flowers are warm where seasons are
    // cool.
    for (TileTheme theme : art::kTileThemes) {
        // Four flowers against four seasons make 16 pairings in each theme.
        for (int f = 1; f <= 4; ++f) {
            const engine::Image flower = book_.TileFace(theme, 'F', f);
            for (int s = 1; s <= 4; ++s) {
                const engine::Image season = book_.TileFace(theme, 'S', s);
                // A much higher bar than the 6.0 between faces of one suit.
                EXPECT_GT(Difference(flower, season), 20.0)
                    << art::ThemeName(theme) << " F" << f << " vs S" << s;
                // Warmth is compared pair by pair, with no fixed limit, so even the coolest flower
                // must be warmer than the warmest season of its theme.
                EXPECT_GT(Warmth(flower), Warmth(season))
                    << art::ThemeName(theme) << " F" << f << " vs S" << s;
            }
        }
    }
}

TEST_F(TileFaces, TheTwoThemesLookDifferent) {
    for (const art::SuitInfo& suit : art::kSuits) {
        for (int n = 1; n <= suit.faces; ++n) {
            // The same face in both themes must differ by 3.0, a low bar beside the 30.0 asked of
            // the blocks and backs below.
            EXPECT_GT(Difference(book_.TileFace(TileTheme::Classic, suit.letter, n),
                                 book_.TileFace(TileTheme::Lacquer, suit.letter, n)),
                      3.0)
                << suit.letter << n;
        }
    }
    EXPECT_GT(Difference(book_.TileBlock(TileTheme::Classic), book_.TileBlock(TileTheme::Lacquer)),
              30.0);
    EXPECT_GT(Difference(book_.TileBack(TileTheme::Classic), book_.TileBack(TileTheme::Lacquer)),
              30.0);
    EXPECT_GT(Difference(book_.ImmobileBlock(TileTheme::Classic),
                         book_.ImmobileBlock(TileTheme::Lacquer)),
              20.0);
}

TEST_F(TileFaces, SpecialPiecesStandApartFromFaces) {
    for (TileTheme theme : art::kTileThemes) {
        // The block, its selected look, the back and the stone are different pictures.
        const engine::Image block = book_.TileBlock(theme);
        // The selected look is a variant of the same block, so it has a lower bar than the back
        // and the stone.
        EXPECT_GT(Difference(block, book_.TileBlock(theme, true)), 4.0);
        EXPECT_GT(Difference(block, book_.TileBack(theme)), 15.0);
        EXPECT_GT(Difference(block, book_.ImmobileBlock(theme)), 12.0);
        // The six lock groups' decorations are told apart, and each half is its own picture.
        for (int g = 0; g < 6; ++g) {
            // The last argument picks the half. Groups are compared by this half only, in 15
            // pairs, while the other half is compared with its partner.
            const engine::Image left = book_.Noznice(theme, g, false);
            EXPECT_GT(Difference(left, book_.Noznice(theme, g, true)), 4.0) << g;
            for (int h = g + 1; h < 6; ++h) {
                EXPECT_GT(Difference(left, book_.Noznice(theme, h, false)), 4.0)
                    << g << " vs " << h;
            }
        }
        // Only has to show something; it isn't compared with the other pieces.
        EXPECT_GT(CoveredPixels(book_.FindFace(theme)), 0);
    }
}

// The keyboard focus must never hide the tile it marks, and must not read as the warm
// selection: a cool outline with a clear middle, in both themes (on tiles and on panel
// buttons) and on the map.
TEST_F(TileFaces, TheFocusRingsAreCoolOutlinesWithAClearMiddle) {
    // Pairs of atlas group and picture number: two rings for each theme, then the one for the map.
    std::vector<std::pair<std::string, int>> rings;
    for (TileTheme theme : art::kTileThemes) {
        rings.emplace_back(art::TileGroupName(theme), art::tilepiece::kFocusRing);
        rings.emplace_back(art::TileGroupName(theme), art::tilepiece::kButtonFocusRing);
    }
    rings.emplace_back("menu.level", 10);
    for (const auto& [group, number] : rings) {
        SCOPED_TRACE(group);
        const art::Atlas* atlas = book_.GroupAtlas(group);
        ASSERT_NE(atlas, nullptr);
        const engine::Image ring = atlas->Extract(number);
        ASSERT_FALSE(ring.Empty());
        int middleCovered = 0, middle = 0;
        // Scans the middle half in each direction. A ring of 100 by 80 is read over columns 25 to
        // 74 and rows 20 to 59, which is 2000 of its 8000 pixels.
        for (int y = ring.height / 4; y < ring.height * 3 / 4; ++y) {
            for (int x = ring.width / 4; x < ring.width * 3 / 4; ++x) {
                ++middle;
                // Reads the alpha byte, the fourth of each pixel's four: in a picture 100 wide, x
                // 2 and y 1 give (100 + 2) * 4 + 3 = 411. Alpha up to 8 still counts as clear, so
                // a faint trace of a soft edge is allowed.
                middleCovered +=
                    ring.rgba[(static_cast<std::size_t>(y) * ring.width + x) * 4 + 3] > 8 ? 1 : 0;
            }
        }
        EXPECT_EQ(middleCovered, 0) << "the ring covers the middle of what it marks";
        // Guards against passing with a blank picture, whose middle would be clear as well. In the
        // 100 by 80 example more than 500 pixels must be covered.
        EXPECT_GT(CoveredPixels(ring), middle / 4) << "too little ring to see";
        // Cool colours give negative warmth, so the ring has to lie well below zero and not merely
        // under the warm selection.
        EXPECT_LT(Warmth(ring), -40) << "not the cool colour that sets it apart";
    }
}

TEST_F(TileFaces, UnknownFacesGiveEmptyPictures) {
    // An unknown suit letter, then numbers just outside the range at both ends: faces start at 1,
    // and B stops before 10 and D before 4. Lock groups run from 0 to 5. Each must give an empty
    // picture, not a neighbouring one.
    EXPECT_TRUE(book_.TileFace(TileTheme::Classic, 'X', 1).Empty());
    EXPECT_TRUE(book_.TileFace(TileTheme::Classic, 'B', 0).Empty());
    EXPECT_TRUE(book_.TileFace(TileTheme::Classic, 'B', 10).Empty());
    EXPECT_TRUE(book_.TileFace(TileTheme::Lacquer, 'D', 4).Empty());
    EXPECT_TRUE(book_.Noznice(TileTheme::Classic, 6, false).Empty());
    EXPECT_TRUE(book_.Noznice(TileTheme::Classic, -1, true).Empty());
    // Lower-case letters name the same faces.
    EXPECT_EQ(Difference(book_.TileFace(TileTheme::Classic, 'w', 2),
                         book_.TileFace(TileTheme::Classic, 'W', 2)),
              0.0);
    // An unknown name gives a null atlas but an empty collection, so callers of GroupAtlas have to
    // check the pointer.
    EXPECT_EQ(book_.GroupAtlas("no.such.collection"), nullptr);
    EXPECT_TRUE(book_.Collection("no.such.collection").empty());
}

TEST(ArtScale, FollowsTheDrawableHeightInQuarterSteps) {
    // The expected values fit the height divided by 1000 and rounded up to the next quarter: 1080
    // gives 1.08 and so 1.25, while 750 is already a quarter step and stays at 0.75.
    EXPECT_DOUBLE_EQ(ArtBook::ScaleForDrawableHeight(720), 0.75);
    EXPECT_DOUBLE_EQ(ArtBook::ScaleForDrawableHeight(750), 0.75);
    EXPECT_DOUBLE_EQ(ArtBook::ScaleForDrawableHeight(1080), 1.25);
    EXPECT_DOUBLE_EQ(ArtBook::ScaleForDrawableHeight(2160), 2.25);
    // Small heights stop at 0.5: by rounding alone 100 would give 0.25, and 0 would give no size
    // at all.
    EXPECT_DOUBLE_EQ(ArtBook::ScaleForDrawableHeight(100), 0.5);
    EXPECT_DOUBLE_EQ(ArtBook::ScaleForDrawableHeight(0), 0.5);
}

}  // namespace

namespace {

TEST(MapLayers, ParallaxLayersRepeatWithoutASeam) {
    // The two layers behind the level map are laid side by side: the last column must run on
    // into the first as smoothly as any two neighbouring columns do.
    const art::Atlas* atlas = Book(0.5).GroupAtlas("menu.map");
    ASSERT_NE(atlas, nullptr);
    for (int number : {4, 5}) {
        const engine::Image layer = atlas->Extract(number);
        ASSERT_FALSE(layer.Empty());
        // Adds up the absolute differences of the four channels and averages them over the rows,
        // so the layer's height doesn't matter. Two columns that differ by 10 in red alone, in
        // every row, give 10.
        const auto columnDifference = [&](int a, int b) {
            double sum = 0;
            for (int y = 0; y < layer.height; ++y) {
                const engine::Color32 p = layer.At(a, y), q = layer.At(b, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) +
                       std::abs(p.a - q.a);
            }
            return sum / layer.height;
        };
        // The layer's own steps from column to column serve as the yardstick, so a busy picture is
        // allowed a larger step at the join than a smooth one.
        std::vector<double> neighbours;
        for (int x = 1; x < layer.width; ++x)
            neighbours.push_back(columnDifference(x - 1, x));
        // The percentile is read by position, which needs ascending order. With 1000 steps the
        // index is 990, leaving nine positions above it.
        std::sort(neighbours.begin(), neighbours.end());
        // A hard cut through a cloud or a hill stands out above nearly every natural step.
        const double p99 = neighbours[neighbours.size() * 99 / 100];
        // The join is the step from the last column back to the first, which the loop over
        // neighbours doesn't include.
        EXPECT_LE(columnDifference(layer.width - 1, 0), p99) << "layer #" << number;
    }
}

}  // namespace
