/*
 * Moves level results between the record in memory and a key-value store and compares both sides.
 * Through the app object, SaveLevel and SaveFull must leave the result flushed; on a bare Save,
 * SaveAll only writes and LoadAll reads back. The store keeps a record as parallel arrays indexed
 * by level id, with Save_oth holding the last unlocked level and then the medal count. The later
 * tests feed LoadAll incomplete or unreadable arrays and check what is kept, recounted and logged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "base/PlatformLog.h"

namespace {

using datatest::AppFixture;
using datatest::FlushedArray;
using datatest::Iota;
using ::testing::ElementsAre;

class SaveLevelTest : public AppFixture {};

TEST_F(SaveLevelTest, OnlyAFirstMedalRaisesTheMedalCount) {
    X* x = Launch(10);
    struct Step {
        OneSave result;
        std::int32_t acquiredMedals;
    };
    // The results run in order on one record, so each count builds on the rows before it. Only a
    // change from no medal to some medal counts: level 5 stays at 1 with medal 0 and brings the
    // count to 2 with its next result.
    const Step steps[] = {
        {{4, 100, 80, 2}, 1},  // first medal of level 4
        {{4, 300, 60, 3}, 1},  // better medal, same level
        {{5, 50, 200, 0}, 1},  // a result without a medal
        {{5, 60, 150, 1}, 2},  // then level 5's first medal
        {{6, 10, 10, 1}, 3},
    };
    for (const Step& step : steps) {
        x->SaveLevel(step.result);
        EXPECT_EQ(x->_save->acquiredMedals, step.acquiredMedals);
        EXPECT_EQ(x->_save->levels[step.result.levelID], step.result);
    }
    // Everything reached the store and was flushed: a crash now loses nothing.
    EXPECT_FALSE(store.HasUnflushedChanges());
    // The second result for level 4 replaced the first, 100 became 300. Save_oth still starts with
    // 1 because SaveLevel stores the unlocked level without advancing it; raising it is up to the
    // caller.
    EXPECT_EQ(FlushedArray(store, "Save_sco")[4], 300);
    EXPECT_EQ(FlushedArray(store, "Save_med")[5], 1);
    EXPECT_THAT(FlushedArray(store, "Save_oth"), ElementsAre(1, 3));
}

TEST_F(SaveLevelTest, ResultsOutsideTheRecordNeitherCrashNorCorruptIt) {
    X* x = Launch(5);
    // A negative id has no entry to go to, so the result is dropped: no entry is added and its
    // medal is not counted.
    x->SaveLevel(OneSave(-1, 10, 10, 3));
    EXPECT_EQ(x->_save->levels.size(), 5u);
    EXPECT_EQ(x->_save->acquiredMedals, 0);

    // The record holds ids 0 to 4, so id 7 makes it grow to eight entries. The gap, 5 and 6, must
    // be filled with zero results that carry their own ids, or the rule that an entry's id equals
    // its index would break.
    x->SaveLevel(OneSave(7, 10, 10, 3));
    ASSERT_EQ(x->_save->levels.size(), 8u);
    EXPECT_EQ(x->_save->levels[6], OneSave(6, 0, 0, 0));
    EXPECT_EQ(x->_save->levels[7], OneSave(7, 10, 10, 3));
    EXPECT_EQ(FlushedArray(store, "Save_ids"), Iota(8));
}

TEST_F(SaveLevelTest, GetSaveDiscardsUnsavedChangesAndSaveFullStoresThem) {
    X* x = Launch(10);
    x->SaveLevel(OneSave(2, 500, 90, 1));

    Save& current = *x->_save;
    current.levels[2].score = 9999;
    current.lastUnlockedLevel = 9;
    // The reload happens in place: the same object comes back, so references taken earlier stay
    // valid but lose their unsaved edits, here 9999 back to 500 and 9 back to 1.
    Save& reloaded = x->GetSave();
    EXPECT_EQ(&reloaded, &current);
    EXPECT_EQ(reloaded.levels[2].score, 500);
    EXPECT_EQ(reloaded.lastUnlockedLevel, 1);

    // The level map's way: change the reloaded record and store it whole.
    reloaded.lastUnlockedLevel = 2;
    // The argument is the app's own record, so SaveFull must cope with source and target being the
    // same object.
    x->SaveFull(reloaded);
    EXPECT_THAT(FlushedArray(store, "Save_oth"), ElementsAre(2, 1));

    // A separate record takes the other path: its levels and counters must end up in the app's
    // record, which stays bound to its store, and be flushed as well.
    Save other(store);
    other.levels = current.levels;
    other.levels[3] = OneSave(3, 1, 2, 3);
    other.lastUnlockedLevel = 4;
    other.acquiredMedals = 2;
    x->SaveFull(other);
    EXPECT_EQ(&x->_save->store(), &store);
    EXPECT_EQ(x->_save->levels[3], OneSave(3, 1, 2, 3));
    EXPECT_FALSE(store.HasUnflushedChanges());
    EXPECT_THAT(FlushedArray(store, "Save_oth"), ElementsAre(4, 2));

    // Without an argument SaveFull stores the app's own record. The 7 set afterwards is never
    // saved, so LoadFull brings back 5.
    x->_save->lastUnlockedLevel = 5;
    x->SaveFull();
    EXPECT_THAT(FlushedArray(store, "Save_oth"), ElementsAre(5, 2));
    x->_save->lastUnlockedLevel = 7;
    x->LoadFull();
    EXPECT_EQ(x->_save->lastUnlockedLevel, 5);
}

TEST(SaveTest, SaveAllWritesWithoutFlushingAndLoadAllReadsItBack) {
    engine::MemoryKeyValueStore store;
    Save save(store);
    EXPECT_TRUE(save.levels.empty());
    EXPECT_EQ(save.lastUnlockedLevel, 1);
    EXPECT_EQ(save.acquiredMedals, 0);
    // A negative score and INT32_MAX check that the arrays carry signed 32-bit values unchanged.
    save.levels = {OneSave(0, 0, 0, 0), OneSave(1, -5, 7, 2), OneSave(2, INT32_MAX, 1, 3)};
    save.lastUnlockedLevel = 3;
    save.acquiredMedals = 2;
    save.SaveAll();
    EXPECT_EQ(store.FlushCount(), 0);

    // A second record on the same store sees the values although nothing was flushed: reads
    // include pending writes.
    Save loaded(store);
    loaded.LoadAll();
    EXPECT_EQ(loaded.levels, save.levels);
    EXPECT_EQ(loaded.lastUnlockedLevel, 3);
    EXPECT_EQ(loaded.acquiredMedals, 2);
}

// A damaged store keeps what is intact and never reads past an array.
TEST(SaveTest, DamagedStoreKeepsWhatIsIntact) {
    const std::string bad = "%%%%";
    // An empty `levels` means the entries are not compared for that case; `reported` says whether
    // LoadAll must log anything at all.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::vector<std::int32_t>>> arrays;
        std::vector<std::string> broken;  // keys holding text that is not an array
        std::vector<OneSave> levels;
        std::int32_t lastUnlockedLevel;
        std::int32_t acquiredMedals;
        bool reported;
    };
    // Stored counters are believed while the arrays agree: the first case keeps a medal count of 7
    // with one medal present. Once an array is short, unreadable or has a wrong id, the count is
    // taken from the medals, as in 3 becoming 2, while a readable unlocked level stays. Without
    // Save_oth the unlocked level is derived too: medals on levels 1 to 3 give 4, but medals on 1
    // to 9 give 9, not 10. Surplus values in Save_oth are ignored without a report.
    const std::vector<Case> cases = {
        {"intact, stored counters taken as they are",
         {{"Save_ids", {0, 1, 2}},
          {"Save_sco", {0, 5, 6}},
          {"Save_tim", {0, 7, 8}},
          {"Save_med", {0, 1, 0}},
          {"Save_oth", {2, 7}}},
         {},
         {{0, 0, 0, 0}, {1, 5, 7, 1}, {2, 6, 8, 0}},
         2,
         7,
         false},
        {"medals short: the medals that exist stay, the count is recounted",
         {{"Save_ids", {0, 1, 2, 3}},
          {"Save_sco", {0, 5, 6, 9}},
          {"Save_tim", {0, 7, 8, 9}},
          {"Save_med", {0, 3, 2}},
          {"Save_oth", {4, 3}}},
         {},
         {{0, 0, 0, 0}, {1, 5, 7, 3}, {2, 6, 8, 2}, {3, 9, 9, 0}},
         4,
         2,
         true},
        {"ids damaged: ids from the index, results kept",
         {{"Save_sco", {0, 5, 6}},
          {"Save_tim", {0, 7, 8}},
          {"Save_med", {0, 1, 1}},
          {"Save_oth", {3, 2}}},
         {"Save_ids"},
         {{0, 0, 0, 0}, {1, 5, 7, 1}, {2, 6, 8, 1}},
         3,
         2,
         true},
        {"an id that is not its index",
         {{"Save_ids", {0, 9, 2}},
          {"Save_sco", {0, 5, 6}},
          {"Save_tim", {0, 7, 8}},
          {"Save_med", {0, 1, 0}},
          {"Save_oth", {2, 5}}},
         {},
         {{0, 0, 0, 0}, {1, 5, 7, 1}, {2, 6, 8, 0}},
         2,
         1,
         true},
        {"Save_oth with one value",
         {{"Save_ids", {0, 1, 2}},
          {"Save_sco", {0, 5, 6}},
          {"Save_tim", {0, 7, 8}},
          {"Save_med", {0, 1, 1}},
          {"Save_oth", {3}}},
         {},
         {{0, 0, 0, 0}, {1, 5, 7, 1}, {2, 6, 8, 1}},
         3,
         2,
         true},
        {"Save_oth damaged: the medals prove the open levels",
         {{"Save_ids", {0, 1, 2, 3, 4}},
          {"Save_sco", {0, 1, 1, 1, 0}},
          {"Save_tim", {0, 1, 1, 1, 0}},
          {"Save_med", {0, 1, 2, 3, 0}}},
         {"Save_oth"},
         {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 1, 3}, {4, 0, 0, 0}},
         4,
         3,
         true},
        {"Save_oth gone after the last level of a set: the medal count opens the next set",
         {{"Save_ids", Iota(11)},
          {"Save_sco", std::vector<std::int32_t>(11, 0)},
          {"Save_tim", std::vector<std::int32_t>(11, 0)},
          {"Save_med", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}}},
         {},
         {},
         9,
         9,
         true},
        {"Save_oth with extra values",
         {{"Save_ids", {0}},
          {"Save_sco", {0}},
          {"Save_tim", {0}},
          {"Save_med", {0}},
          {"Save_oth", {1, 0, 55}}},
         {},
         {{0, 0, 0, 0}},
         1,
         0,
         false},
        {"everything damaged",
         {},
         {"Save_ids", "Save_sco", "Save_tim", "Save_med", "Save_oth"},
         {},
         1,
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryKeyValueStore store;
        for (const auto& [key, values] : c.arrays)
            IntArray::Write(store, key, values);
        for (const std::string& key : c.broken)
            store.SetString(key, bad);
        Save save(store);
        // Capturing starts after the arrays are written and the record is built, so the lines
        // checked below come from LoadAll.
        engine::ScopedLogCapture log;
        save.LoadAll();
        if (!c.levels.empty()) {
            EXPECT_EQ(save.levels, c.levels);
        }
        // This holds for each case, including those whose entries are not compared above.
        for (std::size_t k = 0; k < save.levels.size(); ++k)
            EXPECT_EQ(save.levels[k].levelID, static_cast<std::int32_t>(k));
        EXPECT_EQ(save.lastUnlockedLevel, c.lastUnlockedLevel);
        EXPECT_EQ(save.acquiredMedals, c.acquiredMedals);
        EXPECT_EQ(!log.Lines().empty(), c.reported);
    }
}

TEST(SaveTest, DamageReportNamesTheArrays) {
    engine::MemoryKeyValueStore store;
    IntArray::Write(store, "Save_ids", Iota(4));
    IntArray::Write(store, "Save_sco", Iota(4));
    IntArray::Write(store, "Save_tim", Iota(4));
    // Two medals against four entries elsewhere, and no Save_oth at all: the report must name
    // both, and for the short array also how many values it held.
    IntArray::Write(store, "Save_med", Iota(2));
    Save save(store);
    engine::ScopedLogCapture log;
    save.LoadAll();
    EXPECT_TRUE(log.Contains("Save_med 2")) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("Save_oth"));
}

TEST(SaveTest, ReloadWithoutCountersKeepsTheRecordsValues) {
    engine::MemoryKeyValueStore store;
    Save save(store);
    // These differ from the 1 and 0 of a new record, so the test can tell values that were kept
    // from values that were reset.
    save.lastUnlockedLevel = 12;
    save.acquiredMedals = 4;
    save.LoadAll();  // a store with nothing in it
    EXPECT_EQ(save.lastUnlockedLevel, 12);
    EXPECT_EQ(save.acquiredMedals, 4);
}

}  // namespace
