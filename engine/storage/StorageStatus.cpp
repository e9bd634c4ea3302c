/*
 * Keeps one process-wide record of whether saves are reaching the disk. Stores report their
 * outcomes, which set or clear the current failure and move the change counter only when the
 * situation changes; a screen can poll that counter and fetch the failure and its message once it
 * has moved.
 */
#include "engine/storage/StorageStatus.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <sys/statvfs.h>

namespace engine {
namespace {

struct State {
    std::optional<StorageStatus::Failure> failure;
    std::uint64_t changes = 0;
};

State& state() {
    static State current;
    return current;
}

} // namespace

void StorageStatus::writeFailed(const std::filesystem::path& file, const std::string& reason, bool diskFull) {
    State& current = state();
    // A change of cause, such as an I/O error turning into a full disk, starts a new series. A
    // repeat of the same kind still replaces the file and reason below, but without a log line or
    // a counter step.
    const bool firstOfSeries = !current.failure || current.failure->diskFull != diskFull;
    current.failure = Failure{file, reason, diskFull};
    if (firstOfSeries) {
        ++current.changes;
        Log::error(fmt::format("{0} ({1}: {2})", messageFor(*current.failure), file.string(), reason));
    }
}

void StorageStatus::writeSucceeded() {
    State& current = state();
    // Outside a failure series a success changes nothing, so it can be reported after every write.
    if (!current.failure) {
        return;
    }
    current.failure.reset();
    ++current.changes;
    Log::warning("Saving works again: the progress is saved.");
}

const std::optional<StorageStatus::Failure>& StorageStatus::currentFailure() {
    return state().failure;
}

std::uint64_t StorageStatus::changeCount() {
    return state().changes;
}

bool StorageStatus::diskIsFull(const std::filesystem::path& file) {
    // Less than this is no room for a save: one write-ahead log frame and its index take more.
    constexpr unsigned long long NO_ROOM_BYTES = 64 * 1024;
    struct statvfs disk {};
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (::statvfs(folder.c_str(), &disk) != 0) {
        return false;
    }
    // f_bavail counts the blocks open to unprivileged users: 15 free blocks of 4096 bytes make
    // 61440, under the limit of 65536, so the disk is full; 16 blocks are not under it.
    return static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < NO_ROOM_BYTES;
}

std::string StorageStatus::messageFor(const Failure& failure) {
    if (failure.diskFull) {
        return "The disk is full: your progress cannot be saved. What was saved before is kept; free some "
               "space and the game saves again.";
    }
    return "Your progress cannot be saved: the game's files cannot be written. What was saved before is "
           "kept.";
}

} // namespace engine
