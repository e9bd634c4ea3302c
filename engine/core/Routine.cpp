#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

namespace engine {
std::string describeRoutineFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    Handle parent = promise.parent;
    // A failure ends the whole chain: the awaiting routine must not go on as if the inner one had
    // done its work.
    if (!parent || promise.root->failure) {
        return std::noop_coroutine();
    }
    promise.root->leaf = parent;
    return parent;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

bool Routine::done() const {
    return !handle || handle.done();
}

bool Routine::resume() {
    std::exception_ptr failure;
    const bool ended = resume(failure);
    if (failure) {
        Log::error(fmt::format("A routine failed: {}", describeRoutineFailure(failure)));
    }
    return ended;
}

bool Routine::resume(std::exception_ptr& failure) {
    if (done()) {
        return true;
    }
    promise_type& root = handle.promise();
    Handle target = root.leaf ? root.leaf : handle;
    root.wait = RoutineWait::None;
    target.resume();
    if (root.failure) {
        failure = std::exchange(root.failure, nullptr);
        // Destroying the frame also destroys every nested routine it was awaiting.
        handle.destroy();
        handle = {};
        return true;
    }
    return handle.done();
}

RoutineWait Routine::wait() const {
    return done() ? RoutineWait::None : handle.promise().wait;
}

double Routine::waitUntil() const {
    return done() ? 0.0 : handle.promise().until;
}

std::int64_t Routine::notBeforeFrame() const {
    return done() ? 0 : handle.promise().notBeforeFrame;
}

void Routine::runBlocking(Routine routine, float frameSeconds) {
    while (!routine.resume()) {
        // Waits in seconds are skipped outright; a frame wait is one frame of the given length, so
        // that routines stepping by Time::deltaTime() make progress.
        if (routine.wait() != RoutineWait::Seconds) {
            Time::beginFrame(frameSeconds);
        }
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle outer) noexcept {
    promise_type& inner = handle.promise();
    inner.parent = outer;
    inner.root = outer.promise().root;
    inner.root->leaf = handle;
    // Symmetric transfer: the inner routine runs at once, in the same frame, up to its first wait.
    return handle;
}

namespace detail {

void WaitAwaiter::await_suspend(Routine::Handle suspended) const noexcept {
    Routine::promise_type& root = *suspended.promise().root;
    root.leaf = suspended;
    root.wait = kind;
    root.until = kind == RoutineWait::Seconds ? Time::time() + seconds : 0.0;
    // Frame and seconds waits never resume in the frame they began; an end-of-frame wait may.
    root.notBeforeFrame = Time::frameCount() + (kind == RoutineWait::EndOfFrame ? 0 : 1);
}

} // namespace detail

} // namespace engine
