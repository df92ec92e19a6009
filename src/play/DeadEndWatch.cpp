#include "play/DeadEndWatch.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The worker thread and what it shares with the asking thread, all under one lock but the
// cancel flag, which the solver reads while it runs.
struct DeadEndWatch::Worker {
    std::mutex lock;
    std::condition_variable changed;
    bool stop = false;
    // The question waiting for the worker (0: none), with its board and budget.
    std::uint64_t queued = 0;
    PuzzleLevel board;
    Solver solver;
    Clock::time_point asked;
    // The cancel flag of the question the worker is on, shared with the solver.
    std::shared_ptr<std::atomic<bool>> cancel;
    // The last answer, and the question it answers.
    std::uint64_t answered = 0;
    Answer answer;
    std::uint64_t lastNumber = 0;
    std::thread thread;

    Worker() : thread([this] { Loop(); }) {}

    ~Worker() {
        {
            std::lock_guard<std::mutex> hold(lock);
            stop = true;
            if (cancel) cancel->store(true);
        }
        changed.notify_all();
        thread.join();
    }

    void Loop() {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            changed.wait(hold, [this] { return stop || queued != 0; });
            if (stop) return;
            const std::uint64_t number = queued;
            queued = 0;
            PuzzleLevel mine = std::move(board);
            const Solver solve = std::move(solver);
            const Clock::time_point when = asked;
            SolveLimits limits;
            cancel = std::make_shared<std::atomic<bool>>(false);
            const std::shared_ptr<std::atomic<bool>> flag = cancel;
            limits.cancel = flag.get();
            hold.unlock();
            const SolveVerdict verdict =
                solve ? solve(mine, limits) : ExactSolver::Solve(mine, limits).verdict;
            const Clock::time_point done = Clock::now();
            hold.lock();
            cancel.reset();
            // A cancelled search says Unknown; it answers nobody.
            if (!flag->load()) {
                answered = number;
                answer = {verdict, when, done};
            }
            changed.notify_all();
        }
    }

    // Cancels whatever runs or waits; the caller holds the lock.
    void DropAll() {
        queued = 0;
        if (cancel) cancel->store(true);
    }
};

DeadEndWatch::DeadEndWatch() = default;

DeadEndWatch::DeadEndWatch(const DeadEndWatch&) : DeadEndWatch() {}

DeadEndWatch& DeadEndWatch::operator=(const DeadEndWatch& other) {
    if (this != &other) Cancel();
    return *this;
}

DeadEndWatch::~DeadEndWatch() = default;

void DeadEndWatch::Ask(PuzzleLevel board, Solver solver) {
    if (!worker_) worker_ = std::make_unique<Worker>();
    board_ = board;
    {
        std::lock_guard<std::mutex> hold(worker_->lock);
        worker_->DropAll();
        open_ = ++worker_->lastNumber;
        worker_->queued = open_;
        worker_->board = std::move(board);
        worker_->solver = std::move(solver);
        worker_->asked = Clock::now();
    }
    worker_->changed.notify_all();
}

void DeadEndWatch::Cancel() {
    if (open_ == 0) return;
    open_ = 0;
    std::lock_guard<std::mutex> hold(worker_->lock);
    worker_->DropAll();
}

bool DeadEndWatch::Open() const {
    return open_ != 0;
}

std::optional<DeadEndWatch::Answer> DeadEndWatch::Take() {
    if (open_ == 0) return std::nullopt;
    std::lock_guard<std::mutex> hold(worker_->lock);
    if (worker_->answered != open_) return std::nullopt;
    open_ = 0;
    return worker_->answer;
}

bool DeadEndWatch::Wait(Clock::duration limit) {
    if (open_ == 0) return true;
    std::unique_lock<std::mutex> hold(worker_->lock);
    return worker_->changed.wait_for(hold, limit, [this] { return worker_->answered == open_; });
}
