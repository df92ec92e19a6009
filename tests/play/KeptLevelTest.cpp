// The game scene keeps its level in the store once per change: a scored pair is one write, time
// passing is none, and a pair still on its way is not kept before it scores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "base/PlatformLog.h"
#include "play/SavedLevel.h"

namespace {

using playtest::GameSceneFixture;

class KeptLevelTest : public GameSceneFixture {};

}  // namespace

TEST_F(KeptLevelTest, EachScoredPairIsOneWriteAndIdleTimeNone) {
    GameManager& gm = Open(4);
    ASSERT_TRUE(gm.dealtSolution.has_value());
    harness.StepSeconds(3);
    EXPECT_FALSE(store.HasKey(SavedLevel::kKey)) << "a fresh deal is nothing to continue";

    const Solution moves = *gm.dealtSolution;
    for (int pair = 1; pair <= 2; ++pair) {
        const int before = store.FlushCount();
        PlayMoves(gm, Solution(moves.begin() + 2 * (pair - 1), moves.begin() + 2 * pair));
        // On its way to the box the pair is not scored yet, so not kept either.
        harness.StepSeconds(0.5f);
        EXPECT_EQ(store.FlushCount(), before) << "pair " << pair;
        harness.StepSeconds(1.5f);
        EXPECT_EQ(store.FlushCount(), before + 1) << "pair " << pair;
        // The clock runs and the bonus window closes: nothing more is written.
        harness.StepSeconds(8);
        EXPECT_EQ(store.FlushCount(), before + 1) << "pair " << pair;

        const std::optional<SavedLevel> kept = SavedLevel::Read(store);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->score, gm.Score());
        EXPECT_EQ(kept->undo.size(), static_cast<std::size_t>(2 * pair));
        EXPECT_EQ(kept->board.size(), static_cast<std::size_t>(gm.RemainingTiles()));
        EXPECT_EQ(kept->dealSeed, gm.dealSeed);
        EXPECT_LT(kept->timeFromStart, gm.timeFromStart - 7);
    }
}

// Asked to continue a kept level that no longer fits its file (another layout, or a tile on a
// slot the file lacks), the scene deals a new board and drops the kept state, naming the level.
TEST_F(KeptLevelTest, AKeptLevelThatNoLongerFitsItsFileIsDroppedForANewDeal) {
    // A kept state of the real level 4, taken from play.
    GameManager& first = Open(4);
    PlayMoves(first, Solution(first.dealtSolution->begin(), first.dealtSolution->begin() + 2));
    harness.StepSeconds(2);
    const std::optional<SavedLevel> kept = SavedLevel::Read(store);
    ASSERT_TRUE(kept.has_value());

    struct Case {
        const char* name;
        void (*change)(SavedLevel&);
    };
    const Case cases[] = {
        {"another layout", [](SavedLevel& s) { s.levelFingerprint ^= 1; }},
        {"a slot the file lacks", [](SavedLevel& s) { s.board[0].column += 1; }},
        {"one slot twice", [](SavedLevel& s) { s.undo[0].tile = s.board[0]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedLevel changed = *kept;
        c.change(changed);
        SavedLevel::Write(store, changed);
        std::vector<std::string> lines;
        engine::PlatformLog::SetSink([&lines](std::string_view l) { lines.emplace_back(l); });
        GameManager::resumeSavedLevel = true;
        GameManager& gm = Open(4);
        engine::PlatformLog::ResetSink();
        EXPECT_FALSE(GameManager::resumeSavedLevel);
        EXPECT_FALSE(store.HasKey(SavedLevel::kKey));
        EXPECT_EQ(gm.Score(), 0);
        EXPECT_EQ(gm.UndoTiles().size(), 0u);
        bool named = false;
        for (const std::string& line : lines)
            named = named || line.find("saved state of level 4 does not match its level file") !=
                                 std::string::npos;
        EXPECT_TRUE(named);
    }
}
