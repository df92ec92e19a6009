// What the in-game lessons need from the shipped level files, checked on the files the game
// reads (content/Puzzles through the level loader), with the board's own free-tile rule.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <unordered_set>

#include "base/PlatformLog.h"
#include "base/Random.h"
#include "base/Resources.h"
#include "board/PuzzleLevelFileHandler.h"
#include "board/PuzzleOperations.h"

namespace {

class LessonFacts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
        for (std::int32_t id = 0; id < PuzzleLevelFileHandler::CountLevelFiles(); ++id) {
            auto level = PuzzleLevelFileHandler::LoadXML(id);
            ASSERT_TRUE(level) << "level " << id;
            levels_.push_back(std::move(*level));
        }
    }
    static void TearDownTestSuite() { levels_.clear(); }

    static const PuzzleLevel& Level(std::int32_t id) {
        return levels_.at(static_cast<std::size_t>(id));
    }

    static const PuzzleTile* TileAt(const PuzzleLevel& level, std::int32_t row, std::int32_t column,
                                    std::int32_t layer) {
        return PuzzleOperations::GetTileDataAtLocation(level, row, column, layer);
    }

    static std::int32_t Count(const PuzzleLevel& level, TileType type) {
        std::int32_t n = 0;
        for (const auto& layer : level.pattern.Layers) {
            for (const auto& t : layer.tiles)
                n += t.type == type ? 1 : 0;
        }
        return n;
    }

    // The first level (from 1) that uses a tile type, or 0.
    static std::int32_t FirstLevelWith(TileType type) {
        for (std::int32_t id = 1; id < static_cast<std::int32_t>(levels_.size()); ++id) {
            if (Count(Level(id), type) > 0) return id;
        }
        return 0;
    }

    static std::vector<PuzzleLevel> levels_;
};

std::vector<PuzzleLevel> LessonFacts::levels_;

TEST_F(LessonFacts, TheGameHasEntryZeroAndSixtyThreeLevels) {
    ASSERT_EQ(levels_.size(), 64u);
    EXPECT_GT(PuzzleOperations::CountTiles(Level(0)), 0);
}

TEST_F(LessonFacts, Level1LeavesRoomForEveryStepOfTheFirstLesson) {
    // One match, free play down to 16 tiles or fewer, then a hinted match and its undo.
    const PuzzleLevel& level = Level(1);
    EXPECT_GE(PuzzleOperations::CountTiles(level), 20);
    std::int32_t covered = 0;
    for (std::int32_t l = 0; l < level.LayersCount(); ++l) {
        for (const auto& t : level.GetLayer(l)->tiles) {
            covered += PuzzleOperations::IsSomethingOver(level, t.row, t.column, l) ? 1 : 0;
        }
    }
    EXPECT_GE(covered, 4) << "the lucky charm needs covered tiles to grey";
}

// Level 2 as the lesson plays it: the stored faces, no deal.
class Level2Lesson : public LessonFacts {
  protected:
    // Board states are sets of the tiles still on the board, one bit per tile.
    void SetUp() override {
        const PuzzleLevel& level = Level(2);
        for (std::int32_t l = 0; l < level.LayersCount(); ++l) {
            for (const auto& t : level.GetLayer(l)->tiles)
                tiles_.push_back(t);
        }
        ASSERT_LE(tiles_.size(), 64u);
    }

    PuzzleLevel Board(std::uint64_t present) const {
        // Every layer is kept, even an emptied one, so that tile layer numbers stay valid.
        PuzzleLevel board = PuzzleOperations::CopyLevel(Level(2));
        for (auto& layer : board.pattern.Layers)
            layer.tiles.clear();
        for (std::size_t i = 0; i < tiles_.size(); ++i) {
            if (present >> i & 1) board.GetLayer(tiles_[i].layer)->addTile(tiles_[i]);
        }
        return board;
    }

    std::size_t Index(std::int32_t row, std::int32_t column, std::int32_t layer) const {
        for (std::size_t i = 0; i < tiles_.size(); ++i) {
            const auto& t = tiles_[i];
            if (t.row == row && t.column == column && t.layer == layer) return i;
        }
        ADD_FAILURE() << "no tile at row " << row << ", column " << column << ", layer " << layer;
        return 0;
    }

    bool Free(const PuzzleLevel& board, std::size_t i) const {
        return PuzzleOperations::IsSelectable(board, tiles_[i]);
    }

    std::vector<std::pair<std::size_t, std::size_t>> Moves(std::uint64_t present) const {
        const PuzzleLevel board = Board(present);
        std::vector<std::size_t> free;
        for (std::size_t i = 0; i < tiles_.size(); ++i) {
            if ((present >> i & 1) && Free(board, i)) free.push_back(i);
        }
        std::vector<std::pair<std::size_t, std::size_t>> moves;
        for (std::size_t a = 0; a < free.size(); ++a) {
            for (std::size_t b = a + 1; b < free.size(); ++b) {
                if (PuzzleOperations::FormPair(tiles_[free[a]], tiles_[free[b]])) {
                    moves.emplace_back(free[a], free[b]);
                }
            }
        }
        return moves;
    }

    std::uint64_t All() const { return tiles_.size() == 64 ? ~0ull : (1ull << tiles_.size()) - 1; }

    std::vector<PuzzleTile> tiles_;
};

TEST_F(Level2Lesson, EveryTileHasItsStoredFace) {
    for (const auto& t : tiles_) {
        EXPECT_FALSE(t.tileValue.empty()) << "row " << t.row << ", column " << t.column;
    }
}

TEST_F(Level2Lesson, TheTwoTaughtPairsAreFreeInTurn) {
    const std::size_t a = Index(12, 17, 2), b = Index(12, 25, 2);
    const std::size_t c = Index(12, 18, 1), d = Index(12, 24, 1);
    EXPECT_TRUE(PuzzleOperations::FormPair(tiles_[a], tiles_[b]));
    EXPECT_TRUE(PuzzleOperations::FormPair(tiles_[c], tiles_[d]));
    const PuzzleLevel start = Board(All());
    EXPECT_TRUE(Free(start, a));
    EXPECT_TRUE(Free(start, b));
    const PuzzleLevel afterFirst = Board(All() & ~(1ull << a) & ~(1ull << b));
    EXPECT_TRUE(Free(afterFirst, c));
    EXPECT_TRUE(Free(afterFirst, d));
}

TEST_F(Level2Lesson, EveryWayOfPlayingOnEndsInADeadEndThatAShuffleClears) {
    const std::uint64_t start = All() & ~(1ull << Index(12, 17, 2)) & ~(1ull << Index(12, 25, 2)) &
                                ~(1ull << Index(12, 18, 1)) & ~(1ull << Index(12, 24, 1));
    // The lesson sets its dead-end watch only after the second pair, so a move must remain.
    ASSERT_FALSE(Moves(start).empty());

    std::unordered_set<std::uint64_t> seen;
    std::vector<std::uint64_t> todo{start}, deadEnds;
    while (!todo.empty()) {
        const std::uint64_t state = todo.back();
        todo.pop_back();
        if (!seen.insert(state).second) continue;
        ASSERT_NE(state, 0u) << "the stored faces let the board be cleared";
        const auto moves = Moves(state);
        if (moves.empty()) deadEnds.push_back(state);
        for (const auto& [x, y] : moves)
            todo.push_back(state & ~(1ull << x) & ~(1ull << y));
    }
    ASSERT_FALSE(deadEnds.empty());

    // The lesson then shuffles: the faces left must re-deal into a board that can be cleared.
    engine::ScopedLogCapture quiet;
    PuzzleOperations::SeedRandom(2);
    for (const std::uint64_t state : deadEnds) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            PuzzleLevel board = Board(state);
            const auto solution = PuzzleOperations::GenerateSolvablePuzzle(board, true);
            ASSERT_TRUE(solution);
            EXPECT_EQ(static_cast<std::int32_t>(solution->size()),
                      PuzzleOperations::CountTiles(board));
        }
    }
}

TEST_F(LessonFacts, Level3OutlastsThirtySecondsAndRepeatsItsFaces) {
    const PuzzleLevel& level = Level(3);
    // Even at a move every 0.7 s, the fastest a hand can tap pairs, the board takes 30 s.
    EXPECT_GE(PuzzleOperations::CountTiles(level) / 2 * 0.7, 30.0);
    // The dragon breath burns every tile of the tapped face: most faces come four times.
    engine::ScopedLogCapture quiet;
    PuzzleOperations::SeedRandom(3);
    engine::Random::Seed(3);
    for (int deal = 0; deal < 20; ++deal) {
        PuzzleLevel board = PuzzleOperations::CopyLevel(level);
        ASSERT_TRUE(PuzzleOperations::GenerateSolvablePuzzle(board, false));
        std::map<std::string, int> faces;
        for (const auto& layer : board.pattern.Layers) {
            for (const auto& t : layer.tiles)
                ++faces[t.tileValue];
        }
        int repeated = 0;
        for (const auto& layer : board.pattern.Layers) {
            for (const auto& t : layer.tiles)
                repeated += faces[t.tileValue] >= 4 ? 1 : 0;
        }
        EXPECT_GE(repeated * 2, PuzzleOperations::CountTiles(board)) << "deal " << deal;
    }
}

TEST_F(LessonFacts, Level5IsAFindLevelWithAFreeFindTileOnTop) {
    const PuzzleLevel& level = Level(5);
    EXPECT_EQ(level.gameModes, GameMode::FIND);
    const PuzzleTile* tile = TileAt(level, 12, 21, 4);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->type, TileType::FIND);
    EXPECT_TRUE(PuzzleOperations::IsSelectable(level, *tile));
}

TEST_F(LessonFacts, Level19HasAFreeFaceDownTileOnTop) {
    const PuzzleTile* tile = TileAt(Level(19), 12, 21, 3);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->type, TileType::REVERSED);
    EXPECT_TRUE(PuzzleOperations::IsSelectable(Level(19), *tile));
}

TEST_F(LessonFacts, Level28HasLocksWhoseKeysAreFree) {
    const PuzzleLevel& level = Level(28);
    EXPECT_GT(Count(level, TileType::LOCKED), 0);
    EXPECT_EQ(Count(level, TileType::UNLOCKING), 2);
    // After the match the lesson restores every tile but the one at row 12, column 21, layer
    // 3; a tile the lesson greyed there would stay grey.
    const PuzzleTile* tile = TileAt(level, 12, 21, 3);
    if (tile != nullptr) {
        EXPECT_TRUE(tile->type == TileType::LOCKED || tile->type == TileType::UNLOCKING);
    }
}

TEST_F(LessonFacts, EachFeatureIsIntroducedOnItsLessonLevelAndUsedLater) {
    std::int32_t firstFindMode = 0;
    for (std::int32_t id = 1; id < 64 && firstFindMode == 0; ++id) {
        if (Level(id).gameModes == GameMode::FIND) firstFindMode = id;
    }
    EXPECT_EQ(firstFindMode, 5);
    EXPECT_EQ(FirstLevelWith(TileType::FIND), 5);
    EXPECT_EQ(FirstLevelWith(TileType::IMMOBILE), 10);
    EXPECT_EQ(FirstLevelWith(TileType::REVERSED), 19);
    EXPECT_EQ(FirstLevelWith(TileType::LOCKED), 28);
    EXPECT_EQ(FirstLevelWith(TileType::UNLOCKING), 28);
    // ...and each comes back in the last set of nine.
    for (const TileType type :
         {TileType::FIND, TileType::IMMOBILE, TileType::REVERSED, TileType::LOCKED}) {
        std::int32_t uses = 0;
        for (std::int32_t id = 55; id <= 63; ++id)
            uses += Count(Level(id), type) > 0 ? 1 : 0;
        EXPECT_GT(uses, 0) << static_cast<int>(type);
    }
}

TEST_F(LessonFacts, EveryLockHasItsPairOfFreeKeys) {
    // A key that is not free at the start could leave the deal generator drawing keys forever.
    for (std::int32_t id = 0; id < 64; ++id) {
        const PuzzleLevel& level = Level(id);
        std::map<std::int32_t, int> keys, locks;
        for (const auto& layer : level.pattern.Layers) {
            for (const auto& t : layer.tiles) {
                if (t.type == TileType::UNLOCKING) {
                    ++keys[t.lockGroup];
                    EXPECT_TRUE(PuzzleOperations::IsSelectable(level, t))
                        << "level " << id << ": key at row " << t.row << ", column " << t.column;
                }
                if (t.type == TileType::LOCKED) ++locks[t.lockGroup];
                if (t.type == TileType::LOCKED || t.type == TileType::UNLOCKING) {
                    EXPECT_GE(t.lockGroup, 0);
                    EXPECT_LE(t.lockGroup, 5) << "level " << id;
                }
            }
        }
        for (const auto& [group, n] : keys) {
            EXPECT_EQ(n, 2) << "level " << id << ", group " << group;
            EXPECT_GT(locks[group], 0) << "level " << id << ", group " << group;
        }
        for (const auto& [group, n] : locks) {
            EXPECT_EQ(keys[group], 2) << "level " << id << ", group " << group;
        }
    }
}

}  // namespace
