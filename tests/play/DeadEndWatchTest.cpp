// The solver's worker: one question at a time, and only the latest question's answer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "board/BoardTestUtil.h"
#include "play/DeadEndWatch.h"

namespace {

using boardtest::T;
using namespace std::chrono_literals;

// Two free pairs side by side: cleared by taking them.
PuzzleLevel Winnable() {
    return boardtest::MakeLevel(
        {T(0, 0, 0, "B1"), T(0, 0, 4, "B1"), T(0, 0, 8, "C1"), T(0, 0, 12, "C1")});
}

// A pair stacked on itself beside a free pair: moves remain, but the lower B1 is only freed by
// taking its own partner.
PuzzleLevel Lost() {
    return boardtest::MakeLevel(
        {T(0, 0, 0, "B1"), T(1, 0, 0, "B1"), T(0, 0, 8, "C1"), T(0, 0, 12, "C1")});
}

SolveVerdict AnswerTo(DeadEndWatch& watch) {
    EXPECT_TRUE(watch.Wait(20s));
    const auto answer = watch.Take();
    EXPECT_TRUE(answer.has_value());
    EXPECT_FALSE(watch.Open()) << "a taken answer closes the question";
    return answer ? answer->verdict : SolveVerdict::Unknown;
}

TEST(DeadEndWatchTest, AnswersWhetherTheBoardCanStillBeCleared) {
    DeadEndWatch watch;
    EXPECT_FALSE(watch.Open());
    EXPECT_FALSE(watch.Take().has_value());
    watch.Ask(Lost());
    EXPECT_TRUE(watch.Open());
    EXPECT_EQ(watch.Board(), Lost());
    EXPECT_EQ(AnswerTo(watch), SolveVerdict::Unsolvable);
    watch.Ask(Winnable());
    EXPECT_EQ(AnswerTo(watch), SolveVerdict::Solvable);
}

// The board the first question was about has gone: its answer, whenever it comes, is about a
// board nobody plays any more.
TEST(DeadEndWatchTest, OnlyTheLatestQuestionIsAnswered) {
    DeadEndWatch watch;
    for (int round = 0; round < 50; ++round) {
        watch.Ask(Lost());
        watch.Ask(Winnable());
        ASSERT_EQ(AnswerTo(watch), SolveVerdict::Solvable) << "round " << round;
    }
}

TEST(DeadEndWatchTest, ACancelledQuestionIsNeverAnswered) {
    DeadEndWatch watch;
    watch.Ask(Lost());
    watch.Cancel();
    EXPECT_FALSE(watch.Open());
    EXPECT_TRUE(watch.Wait(1ms));
    // The worker may still finish the cancelled search; its answer goes nowhere.
    watch.Ask(Winnable());
    EXPECT_EQ(AnswerTo(watch), SolveVerdict::Solvable);
    watch.Cancel();
    EXPECT_FALSE(watch.Take().has_value());
}

// A search that only ends when told to, as a long one on a hard board would.
DeadEndWatch::Solver Endless(std::atomic<int>& running) {
    return [&running](const PuzzleLevel&, const SolveLimits& limits) {
        ++running;
        while (!limits.cancel->load())
            std::this_thread::yield();
        --running;
        return SolveVerdict::Unknown;
    };
}

void WaitUntil(const std::atomic<int>& running, int value) {
    while (running.load() != value)
        std::this_thread::yield();
}

// The worker must not spend a whole budget on a board that has gone: a new question, a cancel
// or the end of the watch stops the search under way.
TEST(DeadEndWatchTest, TheSearchUnderWayStopsWhenItsQuestionIsDropped) {
    std::atomic<int> running{0};
    DeadEndWatch watch;
    watch.Ask(Lost(), Endless(running));
    WaitUntil(running, 1);
    watch.Ask(Winnable());
    EXPECT_EQ(AnswerTo(watch), SolveVerdict::Solvable);
    EXPECT_EQ(running.load(), 0);

    watch.Ask(Lost(), Endless(running));
    WaitUntil(running, 1);
    watch.Cancel();
    WaitUntil(running, 0);

    {
        DeadEndWatch ending;
        ending.Ask(Lost(), Endless(running));
        WaitUntil(running, 1);
    }
    EXPECT_EQ(running.load(), 0);
}

// The game's controller is copied when its scene object is cloned: the copy has a worker of its
// own, and the original's question stays the original's.
TEST(DeadEndWatchTest, ACopyStartsWithoutAQuestion) {
    DeadEndWatch watch;
    watch.Ask(Lost());
    DeadEndWatch copy(watch);
    EXPECT_FALSE(copy.Open());
    copy.Ask(Winnable());
    EXPECT_EQ(AnswerTo(copy), SolveVerdict::Solvable);
    EXPECT_EQ(AnswerTo(watch), SolveVerdict::Unsolvable);
    // Destroyed with a question open, the watch stops its worker.
    DeadEndWatch open;
    open.Ask(Lost());
}

}  // namespace
