// The game scene keeps its level in the store once per change: a scored pair is one write, time
// passing is none, and a pair still on its way is not kept before it scores.
#include <gtest/gtest.h>

#include "PlayTestSupport.h"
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
