#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "board/ExactSolver.h"
#include "board/PuzzleLevel.h"

// Asks the exact solver, on a worker thread, whether a board can still be cleared, so the frame
// never waits for a search. One question at a time: a new one cancels the one still running, and
// only the answer to the latest question is handed out, on the thread that asks for it.
//
// A copy is a fresh watch with no question (the game scene's controller is cloned as a value;
// a worker thread cannot be).
class DeadEndWatch {
  public:
    using Clock = std::chrono::steady_clock;

    struct Answer {
        SolveVerdict verdict = SolveVerdict::Unknown;
        // When the question was asked and when the solver finished.
        Clock::time_point asked, solved;
    };

    // What answers a question; the worker calls it with the search's limits (its cancel flag
    // set once the question is dropped).
    using Solver = std::function<SolveVerdict(const PuzzleLevel&, const SolveLimits&)>;

    DeadEndWatch();
    DeadEndWatch(const DeadEndWatch&);
    DeadEndWatch& operator=(const DeadEndWatch&);
    ~DeadEndWatch();

    // Asks about `board` (a copy: the caller's board may change at once), by `solver` or, when
    // it is empty, by the exact solver. A question still open is cancelled and its answer never
    // handed out.
    void Ask(PuzzleLevel board, Solver solver = {});
    // Drops the open question: the search stops soon and its answer is thrown away.
    void Cancel();
    // A question was asked whose answer has not been taken.
    bool Open() const;
    // The board of the open question (valid while Open()).
    const PuzzleLevel& Board() const { return board_; }
    // The answer to the open question once the solver has it; the question is then closed.
    std::optional<Answer> Take();
    // Blocks until the open question has its answer, at most `limit`; true when it has (or when
    // no question is open).
    bool Wait(Clock::duration limit);

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
    PuzzleLevel board_;
    // The number of the open question, 0 when none is.
    std::uint64_t open_ = 0;
};
