#include <gtest/gtest.h>

#include <string>

#include "ui/HookList.h"

namespace {

TEST(HookListTest, CallbacksRunInTheOrderTheyWereAdded) {
    HookList hooks;
    std::string trace;
    hooks.Add([&] { trace += "a"; });
    const HookList::Token b = hooks.Add([&] { trace += "b"; });
    hooks.Add([&] { trace += "c"; });
    hooks.Run();
    EXPECT_EQ(trace, "abc");

    EXPECT_TRUE(hooks.Remove(b));
    EXPECT_FALSE(hooks.Remove(b));
    hooks.Run();
    EXPECT_EQ(trace, "abcac");

    hooks.Set([&] { trace += "z"; });
    hooks.Run();
    EXPECT_EQ(trace, "abcacz");
    EXPECT_EQ(hooks.size(), 1u);
    EXPECT_EQ(hooks.Add(nullptr), 0u);
    EXPECT_EQ(hooks.size(), 1u);
}

// A hook that clears its own list (a one-time step) runs once, and the others of that run
// still run; callbacks added during a run wait for the next one.
TEST(HookListTest, CallbacksMayChangeTheListWhileItRuns) {
    HookList hooks;
    int once = 0;
    int later = 0;
    int added = 0;
    hooks.Add([&] {
        ++once;
        hooks.Clear();
        hooks.Add([&] { ++added; });
    });
    hooks.Add([&] { ++later; });
    hooks.Run();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(added, 0);
    hooks.Run();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 1);
}

}  // namespace
