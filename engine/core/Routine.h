#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// What a suspended routine waits for before it is resumed again.
enum class RoutineWait {
    None,       // not suspended yet, or finished
    NextFrame,  // resumed in the next frame, after update
    Seconds,    // resumed after update once scaled time has reached `until`
    EndOfFrame, // resumed after rendering, in this frame or the next
};

// A timed routine: a C++20 coroutine that runs over several frames. A member function returning
// `Routine` uses `co_await nextFrame()`, `co_await waitForSeconds(s)`, `co_await endOfFrame()` and
// `co_await otherRoutine` (runs that routine to its end first). A routine does nothing until it is
// started with `Component::startCoroutine` (which runs it at once up to its first wait) or awaited
// by another routine. Routines take their arguments by value; a lambda coroutine never captures.
// Name a routine before awaiting it (`Routine fade = ...; co_await fade;`): g++ 12 can destroy the
// temporaries of a `co_await f(...)` expression twice, which frees captured handles under a
// running routine.
// An exception escaping a routine ends it and every routine awaiting it, and is logged.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double until = 0;                // scaled time for Seconds
        std::int64_t notBeforeFrame = 0; // NextFrame/Seconds never resume in the frame they began
        promise_type* root = this;       // the outermost routine of a nested chain
        Handle leaf;                     // root only: the innermost routine that is suspended
        Handle parent;                   // the routine awaiting this one, if any
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle finished) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { root->failure = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // True when the routine holds a coroutine.
    bool valid() const { return static_cast<bool>(handle); }
    // True when the routine has run to its end (or holds nothing).
    bool done() const;
    // Runs the routine from where it waits up to its next wait; true when it has ended.
    // A failure inside the routine is logged and ends it.
    bool resume();
    // The wait of the innermost suspended routine.
    RoutineWait wait() const;
    double waitUntil() const;
    std::int64_t notBeforeFrame() const;

    // Drives a routine to its end outside any scene: each frame-wait begins a frame of
    // `frameSeconds` on Time (so routines stepping by Time::deltaTime() progress), seconds-waits
    // are skipped through. For tools and tests; a routine that never ends never returns.
    static void runBlocking(Routine routine, float frameSeconds = 1.0f / 60.0f);

    // Awaiting a routine runs it to its end before the awaiting routine goes on.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle(h) {}
    // As resume(), but a failure is handed to the caller in `failure` instead of being logged.
    bool resume(std::exception_ptr& failure);

    Handle handle;

    friend class RoutineScheduler;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle suspended) const noexcept;
    void await_resume() const noexcept {}
};
} // namespace detail

// Suspends until the next frame.
inline detail::WaitAwaiter nextFrame() {
    return {RoutineWait::NextFrame, 0};
}
// Suspends for `seconds` of scaled time (at least until the next frame).
inline detail::WaitAwaiter waitForSeconds(float seconds) {
    return {RoutineWait::Seconds, seconds};
}
// Suspends until the end of the frame, after rendering.
inline detail::WaitAwaiter endOfFrame() {
    return {RoutineWait::EndOfFrame, 0};
}

// Identifies a started routine so that it can be stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace engine
