// The result a won level leaves in the save, and the medal rule.

#include <gtest/gtest.h>

#include "data/DataTestSupport.h"
#include "play/LevelResult.h"
#include "play/PlayTestSupport.h"

namespace {

// Only the three medal times are filled in, shortest first; the rest of the level keeps its
// defaults.
PuzzleLevel Times(float gold, float silver, float bronze) {
    PuzzleLevel level;
    level.goldTime = gold;
    level.silverTime = silver;
    level.bronzeTime = bronze;
    return level;
}

TEST(MedalRule, EachLimitIsStrict) {
    const PuzzleLevel level = Times(75, 100, 165);
    // Medals run from 3 for gold down to 0 for none. A time equal to a limit has already missed
    // it: 74.99 earns 3 but 75 earns 2, and 165 earns nothing.
    const std::pair<float, int> cases[] = {{0, 3},   {74.99f, 3}, {75, 2},  {99.9f, 2},
                                           {100, 1}, {164.9f, 1}, {165, 0}, {500, 0}};
    for (const auto& [t, medal] : cases)
        EXPECT_EQ(MedalForTime(level, t), medal) << "t = " << t;
}

class LevelResultTest : public datatest::AppFixture {
  protected:
    void SetUp() override { x = Launch(63); }
    // The stored state before a win: an entry for the level and the two counters.
    void Given(std::int32_t level, OneSave entry, std::int32_t lastUnlocked, std::int32_t medals) {
        Save& save = x->GetSave();
        // The level number is the index into the list itself, so it must lie within the list;
        // nothing here checks it.
        save.levels[static_cast<std::size_t>(level)] = entry;
        save.lastUnlockedLevel = lastUnlocked;
        save.acquiredMedals = medals;
        x->SaveFull();
    }
    X* x = nullptr;
};

TEST_F(LevelResultTest, KeepsTheBestMedalScoreAndTime) {
    struct Case {
        const char* name;
        OneSave before;
        float time;
        std::int32_t score;
        OneSave after;
    };
    // Times 75 / 100 / 165 (as raised at load).
    const Case cases[] = {
        {"a first win records everything", {4, 0, 0, 0}, 80.4f, 900, {4, 900, 80, 2}},
        {"a slower win keeps the time, raises medal and score",
         {4, 500, 150, 1},
         160,
         700,
         {4, 700, 150, 1}},
        {"a slower win with a better medal", {4, 500, 120, 0}, 130, 300, {4, 500, 120, 1}},
        {"a faster win with a lower score keeps the score",
         {4, 900, 90, 2},
         60,
         400,
         {4, 900, 60, 3}},
        {"a half second rounds to the even second", {4, 0, 0, 0}, 70.5f, 1, {4, 1, 70, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one app object, so the entry is put back each time; otherwise the best
        // of one case would carry into the next.
        Given(4, c.before, 10, 5);
        const LevelResultOutcome out =
            WriteLevelResult(*x, 4, Times(75, 100, 165), c.time, c.score, GameManager::kLastLevel);
        EXPECT_EQ(out.saved, c.after);
        EXPECT_EQ(x->GetSave().levels[4], c.after);
    }
}

TEST_F(LevelResultTest, TheNextLevelOpensOnlyFromTheFrontier) {
    struct Case {
        const char* name;
        std::int32_t level;
        std::int32_t lastUnlocked;
        std::int32_t medalsBefore;  // the win adds one when the level had none
        std::int32_t lastUnlockedAfter;
    };
    // A set is nine levels, and the medal of the win itself counts towards it. Level 18 needs 18
    // medals: 16 + 1 leaves it shut, 17 + 1 opens level 19.
    const Case cases[] = {
        {"the last level opened opens the next", 17, 17, 3, 18},
        {"an earlier level opens nothing", 17, 20, 3, 20},
        {"a set's last level without every medal opens nothing", 18, 18, 16, 18},
        {"a set's last level with every medal opens the next set", 18, 18, 17, 19},
        // Replaying the ninth level of a set once further levels are open must not open a
        // level the player has not reached.
        {"a set's last level replayed opens nothing", 18, 25, 30, 25},
        {"never beyond the last level", 63, 63, 62, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Given(c.level, OneSave(c.level, 0, 0, 0), c.lastUnlocked, c.medalsBefore);
        WriteLevelResult(*x, c.level, Times(75, 100, 165), 50, 100, GameManager::kLastLevel);
        EXPECT_EQ(x->GetSave().lastUnlockedLevel, c.lastUnlockedAfter);
        // A win in 50 s earns medal 3, yet the counter rises by one: it counts levels that have a
        // medal, not the medals' worth.
        EXPECT_EQ(x->GetSave().acquiredMedals, c.medalsBefore + 1);
    }
}

TEST_F(LevelResultTest, ToolCountsAreStoredWithTheResult) {
    x->hintCount = 4;
    WriteLevelResult(*x, 3, Times(75, 100, 165), 50, 100, GameManager::kLastLevel);
    // The hint count was changed in memory only, so finding it among the flushed values shows that
    // writing the result stored the tools too.
    const std::vector<std::int32_t> tools = datatest::FlushedArray(store, "Save_tls");
    ASSERT_EQ(tools.size(), 7u);
    EXPECT_EQ(tools[3], 4);
}

}  // namespace
