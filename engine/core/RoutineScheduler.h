#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

// The message of a routine's failure (what() of a std::exception).
std::string describeRoutineFailure(const std::exception_ptr& failure);

// Holds every routine started with Component::startCoroutine and resumes each at the frame step it
// waits for. Internal to the engine: game code goes through Component and EngineLoop.
class RoutineScheduler {
public:
    // The one scheduler of the process.
    static RoutineScheduler& instance();

    // Runs `routine` for `owner` at once up to its first wait and keeps it when it has not ended.
    RoutineHandle start(Component& owner, Routine routine);
    // Stops the routine; one that is running right now is stopped as soon as its resume returns.
    void stop(const Component& owner, RoutineHandle handle);
    void stopAll(const Component& owner);
    // Resumes the routines waiting for a frame, or for seconds that have passed (after update).
    void resumeFrameWaits();
    // Resumes the routines waiting for the end of the frame (after rendering).
    void resumeEndOfFrameWaits();
    // Number of routines held (tests).
    std::size_t size() const;
    // Drops every routine (tests, process reset).
    void clear();

private:
    struct Entry {
        Component* owner;
        std::weak_ptr<const void> ownerToken;
        Routine routine;
        std::uint64_t id;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };

    RoutineScheduler() = default;
    template <class Ready> void resumeWhere(Ready&& ready);
    void resumeEntry(Entry& entry);
    void finish(Entry& entry);
    void removeFinished();

    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t lastId = 0;
    int resumeDepth = 0; // entries are only removed when no pass over them is under way
    bool hasFinished = false;
};

} // namespace engine
