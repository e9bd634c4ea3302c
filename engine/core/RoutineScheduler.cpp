/*
 * Keeps started coroutines in one list and resumes them at two steps of a frame. A routine enters
 * through start, which runs it up to its first wait; later passes go through resumeWhere, where a
 * test on the routine's wait picks the entries handed to resumeEntry. Entries are flagged as
 * finished first and erased by removeFinished once no resume is under way, so a routine may start
 * or stop others while a pass walks the list.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cxxabi.h>
#include <fmt/format.h>
#include <typeinfo>

namespace engine {
namespace {

std::string typeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its text with malloc, hence std::free; when demangling fails, the
    // raw name is used.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

std::string describeOwner(const Component& owner) {
    return fmt::format("{} on \"{}\"", typeName(owner), owner.name());
}

} // namespace

RoutineScheduler& RoutineScheduler::instance() {
    // Never destroyed: components freed during static destruction must still find it.
    static RoutineScheduler* scheduler = new RoutineScheduler();
    return *scheduler;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid() || routine.done()) {
        return {};
    }
    // Each entry has its own allocation, so the reference taken below stays good when the routine
    // starts others in its first run and the vector grows. Ids begin at 1, which keeps 0 for a
    // handle that is not valid.
    entries.push_back(
        std::make_unique<Entry>(Entry{&owner, owner.lifeToken(), std::move(routine), ++lastId}));
    Entry& entry = *entries.back();
    ++owner.routineCount;
    ++resumeDepth;
    resumeEntry(entry);
    --resumeDepth;
    return {entry.id};
}

void RoutineScheduler::stop(const Component& owner, RoutineHandle handle) {
    if (!handle.valid() || owner.routineCount == 0) {
        return;
    }
    for (auto& entry : entries) {
        if (entry->id == handle.id && entry->owner == &owner && !entry->finished) {
            // A coroutine frame must not be destroyed while it executes, so a running routine is
            // only flagged; it goes on to its next wait and resumeEntry then finishes it.
            if (entry->running) {
                entry->stopRequested = true;
            } else {
                finish(*entry);
            }
            // Leaves the loop at once: finish can run destructors that start routines, and that
            // growth would invalidate the iterators.
            return;
        }
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    if (owner.routineCount == 0) {
        return;
    }
    // By index: destroying a routine's frame may start or stop other routines.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = *entries[i];
        if (entry.owner != &owner || entry.finished) {
            continue;
        }
        if (entry.running) {
            entry.stopRequested = true;
        } else {
            finish(entry);
        }
    }
    removeFinished();
}

template <class Ready> void RoutineScheduler::resumeWhere(Ready&& ready) {
    ++resumeDepth;
    // Routines started during this pass are appended and wait for the next pass.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries[i];
        if (entry.finished || entry.running) {
            continue;
        }
        // The owner is gone, so its pointer must not be used; finish checks the same token before
        // it touches routineCount.
        if (entry.ownerToken.expired()) {
            finish(entry);
            continue;
        }
        if (ready(entry.routine)) {
            resumeEntry(entry);
        }
    }
    --resumeDepth;
    removeFinished();
}

void RoutineScheduler::resumeFrameWaits() {
    const std::int64_t frame = Time::frameCount();
    const double now = Time::time();
    resumeWhere([frame, now](const Routine& routine) {
        switch (routine.wait()) {
        case RoutineWait::NextFrame:
            return routine.notBeforeFrame() <= frame;
        case RoutineWait::Seconds:
            // Example: waitForSeconds(0) begun in frame 10 has its time reached at once but
            // notBeforeFrame 11, so it goes on in frame 11 at the earliest.
            return routine.notBeforeFrame() <= frame && now >= routine.waitUntil();
        default:
            return false;
        }
    });
}

void RoutineScheduler::resumeEndOfFrameWaits() {
    const std::int64_t frame = Time::frameCount();
    resumeWhere([frame](const Routine& routine) {
        return routine.wait() == RoutineWait::EndOfFrame && routine.notBeforeFrame() <= frame;
    });
}

void RoutineScheduler::resumeEntry(Entry& entry) {
    entry.running = true;
    std::exception_ptr failure;
    const bool ended = entry.routine.resume(failure);
    entry.running = false;
    if (failure) {
        Log::error(fmt::format("The routine of {} failed: {}", describeOwner(*entry.owner),
                               describeRoutineFailure(failure)));
    }
    if (ended || entry.stopRequested) {
        finish(entry);
    }
}

void RoutineScheduler::finish(Entry& entry) {
    entry.finished = true;
    hasFinished = true;
    if (!entry.ownerToken.expired()) {
        --entry.owner->routineCount;
    }
    // Moved out first: destroying the frame runs destructors that may come back to the scheduler.
    Routine ended = std::move(entry.routine);
}

void RoutineScheduler::removeFinished() {
    if (!hasFinished || resumeDepth > 0) {
        return;
    }
    hasFinished = false;
    // finish has already emptied the routines of these entries, so erasing them destroys no
    // coroutine frame whose destructors could change the list meanwhile.
    std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return entry->finished; });
}

std::size_t RoutineScheduler::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return !entry->finished; }));
}

void RoutineScheduler::clear() {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]->finished && !entries[i]->running) {
            finish(*entries[i]);
        }
    }
    removeFinished();
}

} // namespace engine
