/*
 * Plants odd values in an in-memory key-value store, launches the app on it and checks both the
 * loaded X and the log. The order counts: the store is filled first, the log capture opened next
 * and Launch called last, so that the captured lines come from the load. The last test goes the
 * other way: it spoils the fields of a launched X and checks what SaveTools writes back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "base/PlatformLog.h"

// Stored values a game could not have written (a damaged or hand-edited store): the wrong kind,
// counts out of range. Each reads as the first-run value with one line in the log; no count is
// ever negative.
namespace {

using datatest::AppFixture;
using datatest::FlushedArray;

class XStoredValuesTest : public AppFixture {
  protected:
    // Lists the counts in the slot order of the "Save_tls" array, so a loaded X compares directly
    // with an array literal.
    std::vector<std::int32_t> Counts(const X& x) const {
        return {x.coins,       x.undoCount,  x.shuffleCount, x.hintCount,
                x.dragonCount, x.smokeCount, x.luckCount};
    }
};

TEST_F(XStoredValuesTest, ValuesOfTheWrongKindReadAsFirstRunValues) {
    struct Case {
        const char* key;
        std::function<void(engine::KeyValueStore&)> store;
        std::function<bool(const X&)> firstRunValue;
    };
    const Case cases[] = {
        {"session", [](auto& s) { s.SetString("session", "12"); },
         [](const X& x) { return x.session == 1; }},  // first-run 0, then this launch
        {"session", [](auto& s) { s.SetInt("session", -7); },
         [](const X& x) { return x.session == 1; }},
        {"sounds", [](auto& s) { s.SetString("sounds", "abc"); },
         [](const X& x) { return x.sounds; }},
        {"music", [](auto& s) { s.SetString("music", "0"); }, [](const X& x) { return x.music; }},
        {"tileset", [](auto& s) { s.SetString("tileset", ""); },
         [](const X& x) { return x.classicTileset; }},
        {"tutorial5", [](auto& s) { s.SetString("tutorial5", "1"); },
         [](const X& x) { return !x.fifthTutorial; }},
        {"rated", [](auto& s) { s.SetString("rated", "yes"); },
         [](const X& x) { return !x.rated; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh store for each case; otherwise keys left by the previous case and its launch
        // would carry over.
        store = engine::MemoryKeyValueStore();
        // Present so that the first half loads rather than creates.
        store.SetInt("sounds", 1);
        store.SetInt("tut1menu", 0);
        // Runs after the two good values, so the "sounds" case replaces the valid 1 with its bad
        // string.
        c.store(store);
        engine::ScopedLogCapture log;
        X* x = Launch(1);
        EXPECT_TRUE(c.firstRunValue(*x));
        // ASSERT rather than EXPECT, since the next lines index the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr(std::string("\"") + c.key + "\""));
        EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("first-run value"));
    }
}

// The largest session a store can hold is kept, not overflowed.
TEST_F(XStoredValuesTest, SessionStopsAtTheLargestValue) {
    store.SetInt("session", INT_MAX - 1);
    // The first launch counts INT_MAX - 1 up to INT_MAX; the second has no room left and must stay
    // there.
    EXPECT_EQ(Launch(1)->session, INT_MAX);
    EXPECT_EQ(Launch(1)->session, INT_MAX);
    EXPECT_EQ(store.GetInt("session"), INT_MAX);
}

TEST_F(XStoredValuesTest, ToolCountsOutOfRangeReadAsFirstRunValues) {
    // Slot by slot: -1 coins become the first-run 150, 3 is kept, INT_MAX is over the limit and
    // becomes 0, kMaxCount itself is still allowed, one more is not, and INT_MIN becomes 0.
    IntArray::Write(
        store, "Save_tls",
        std::vector<std::int32_t>{-1, 3, INT_MAX, X::kMaxCount, X::kMaxCount + 1, INT_MIN, 0});
    engine::ScopedLogCapture log;
    X* x = Launch(1);
    EXPECT_EQ(Counts(*x), (std::vector<std::int32_t>{150, 3, 0, X::kMaxCount, 0, 0, 0}));
    // The four bad counts share one line instead of logging one each.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("coins -1"));
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("shuffle 2147483647"));
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("dragon breath 1000000000"));
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("smoke bomb -2147483648"));
}

TEST_F(XStoredValuesTest, NegativeCountsAreNeverStored) {
    X* x = Launch(1);
    // Written straight into the fields, past the checks made at load, so SaveTools has to catch
    // them itself.
    x->hintCount = -2;
    x->coins = -50;
    x->undoCount = 4;
    engine::ScopedLogCapture log;
    x->SaveTools();
    // On saving, a negative count becomes 0, even for coins, whose first-run value is 150.
    EXPECT_EQ(FlushedArray(store, "Save_tls"), (std::vector<std::int32_t>{0, 4, 0, 0, 0, 0, 0}));
    // The live fields are corrected too, so memory and store agree after the save.
    EXPECT_EQ(x->hintCount, 0);
    EXPECT_EQ(x->coins, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("coins -50, hint -2"));
}

}  // namespace
