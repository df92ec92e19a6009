#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineTask;

// Marks the types a Routine may co_await (the engine::wait awaitables and anything built on
// them); anything else is refused at compile time, so no routine can hang on an awaitable the
// scheduler does not know.
struct RoutineAwaitable {};

// A timed routine: a C++20 coroutine that a component starts with StartRoutine and that the
// world resumes at its waits. Write routines as member or free functions, never as coroutine
// lambdas (the lambda object dangles once the routine outlives the expression that made it).
//
//     Routine GameManager::DelayedLevelLoading() {
//         co_await wait::seconds(0.5f);
//         SetStartToolCount();
//     }
//
// Inside a co_await operand, create no temporaries of lambdas that capture by value or of
// aggregates holding strings or smart pointers (see wait::until); name them first.
//
// A Routine value does nothing until it is started (StartRoutine runs its first step at once,
// before StartRoutine returns) or awaited by another routine (then it runs to its end as part
// of the awaiting routine). Dropping an unstarted Routine destroys it without running it.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    friend struct ChildRoutineAwaiter;
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await on a child routine. Control never nests: the parent suspends, and the driver loop of
// its started routine (RoutineScheduler) resumes the child; when the child ends, its final step
// names the parent as the next to resume. Chains of children that end at once, however long or
// deeply nested, thus run in constant stack space, also without optimisation or under ASan
// (where symmetric transfer is no tail call).
struct ChildRoutineAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    void await_suspend(Routine::Handle parent);
    void await_resume();
};

struct Routine::promise_type {
    RoutineTask* task = nullptr;   // the started routine this coroutine runs in
    Handle continuation;           // the awaiting parent, for children
    Routine* awaitedBy = nullptr;  // the parent's link that owns this child's frame
    std::exception_ptr exception;

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }

    // Stays suspended at its end (its owner frees the frame) and hands the parent to the driver.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    ChildRoutineAwaiter await_transform(Routine&& child) { return {std::move(child)}; }
    // Awaiting an lvalue would leave the child's frame to two owners; write co_await
    // std::move(r) or co_await Child() instead.
    void await_transform(Routine& child) = delete;
    template <class A>
    requires std::derived_from<std::remove_cvref_t<A>, RoutineAwaitable> A &&
        await_transform(A&& awaitable) {
        return std::forward<A>(awaitable);
    }
};

// Identifies a started routine for StopRoutine. Empty when the routine could not start; a handle
// of a routine that has ended stays harmless (stopping it does nothing).
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace wait {

enum class Kind { None, NextFrame, EndOfFrame, Seconds, Realtime, Until };

// One wait of a routine. Every wait lasts at least until the next routine step: a wait of zero
// seconds, or a condition that already holds, resumes in the next frame, never in the frame it
// was made in (a routine's steps are thus one frame apart unless it awaits a child).
struct Wait : RoutineAwaitable {
    Kind kind = Kind::None;
    double duration = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Seconds of scaled time (stands still while the time scale is 0).
inline Wait seconds(float s) {
    return {{}, Kind::Seconds, s, {}};
}
// Seconds of real time, not affected by the time scale.
inline Wait realtime(float s) {
    return {{}, Kind::Realtime, s, {}};
}
// The routine step of the next frame (after that frame's frame steps).
inline Wait next_frame() {
    return {{}, Kind::NextFrame, 0, {}};
}
// The end of the current frame (after the late steps and rendering); from inside an
// end-of-frame step, the end of the next frame.
inline Wait end_of_frame() {
    return {{}, Kind::EndOfFrame, 0, {}};
}
// Polled once per frame at the routine step, from the next frame on, until it returns true.
//
// g++ 12 destroys twice a temporary inside a co_await operand whose type has an implicit,
// non-trivial destructor (a lambda capturing a std::shared_ptr or std::string by value, an
// aggregate holding one): `co_await wait::until([op] { ... })` frees `op` twice. Such a
// condition is refused here at compile time; capture by reference or `this` (the routine's
// locals live in its frame while it waits), or name the condition before the co_await.
template <class F>
Wait until(F&& condition) {
    static_assert(
        std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
        "wait::until: a temporary condition with by-value captures is destroyed twice "
        "by g++ 12 inside co_await; capture by reference or this, or name it first");
    return {{}, Kind::Until, 0, std::function<bool()>(std::forward<F>(condition))};
}

}  // namespace wait

}  // namespace engine
