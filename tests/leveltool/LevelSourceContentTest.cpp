// Every shipped level deals: many seeded deals per level, each of which must succeed and reach
// every tile, with tile sets that cover the pairs.
#include <gtest/gtest.h>

#include "base/PlatformLog.h"
#include "base/Random.h"
#include "base/Resources.h"
#include "board/PuzzleLevelFileHandler.h"
#include "board/PuzzleOperations.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// One kDeals run is made for each level, so the normal build plays 64 x 1000 deals.
constexpr int kDeals = 100;  // the sanitizers slow the generator tenfold
#else
constexpr int kDeals = 1000;
#endif

// Each set is counted as one pair per face: nine for a numbered suit, four winds, three dragons,
// two for seasons or flowers. BAMBOO 2 with DRAGONS 1 gives 9 * 2 + 3 = 21 pairs.
std::int32_t FacePairs(const TileSetCounts& sets) {
    std::int32_t pairs = 0;
    for (const auto& [set, count] : sets) {
        switch (set) {
            case TileSet::BAMBOO:
            case TileSet::COINS:
            case TileSet::CHARACTERS:
                pairs += 9 * count;
                break;
            case TileSet::WINDS:
                pairs += 4 * count;
                break;
            case TileSet::DRAGONS:
                pairs += 3 * count;
                break;
            case TileSet::SEASONS:
            case TileSet::FLOWERS:
                pairs += 2 * count;
                break;
        }
    }
    return pairs;
}

class ShippedLevelDeals : public ::testing::TestWithParam<std::int32_t> {
  protected:
    // The content root must be set before the first LoadXML, which takes just an id.
    static void SetUpTestSuite() { engine::Resources::SetRoot(MAHJONG_CONTENT_DIR); }
};

TEST_P(ShippedLevelDeals, EveryDealSucceedsAndReachesEveryTile) {
    const std::int32_t id = GetParam();
    const auto level = PuzzleLevelFileHandler::LoadXML(id);
    ASSERT_TRUE(level);

    std::int32_t paired = 0, find = 0;
    for (const auto& layer : level->pattern.Layers) {
        for (const auto& t : layer.tiles) {
            if (t.type == TileType::FIND) ++find;
            // IMMOBILE, FIND and UNLOCKING tiles need no face pair from the tile sets, so they
            // stay out of the count.
            if (t.type != TileType::IMMOBILE && t.type != TileType::FIND &&
                t.type != TileType::UNLOCKING) {
                ++paired;
            }
        }
    }
    EXPECT_EQ(paired % 2, 0);
    EXPECT_GE(FacePairs(level->tileSets) * 2, paired);
    EXPECT_EQ(find > 0, level->gameModes == GameMode::FIND);

    engine::ScopedLogCapture log;
    // Both generators are seeded once, outside the loop: the deals differ from one another, yet a
    // failing one comes back on the next run. Level 5 uses 1005 and 2005.
    PuzzleOperations::SeedRandom(static_cast<std::uint32_t>(1000 + id));
    engine::Random::Seed(static_cast<std::uint32_t>(2000 + id));
    for (int deal = 0; deal < kDeals; ++deal) {
        // Dealing writes into the board, so each round starts from a fresh copy.
        PuzzleLevel board = PuzzleOperations::CopyLevel(*level);
        const auto solution = PuzzleOperations::GenerateSolvablePuzzle(board, false);
        ASSERT_TRUE(solution) << "level " << id << ", deal " << deal;
        // The solution lists tiles, not pairs, so its length must equal the tile count.
        ASSERT_EQ(static_cast<std::int32_t>(solution->size()), PuzzleOperations::CountTiles(board))
            << "level " << id << ", deal " << deal << " left tiles unreached";
    }
    // gtest evaluates the streamed message on failure alone, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelDeals, ::testing::Range(0, 64));

}  // namespace
