#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// An exclusive hold on a data dir, so that two copies of the game never write one record: the lock
// file `<dir>/letterlanes.lock` is locked with flock(2), which the system releases when the process
// ends however it ends (a crash or a kill leaves no stale lock).
class DataDirLock {
public:
    // The hold on `dir`, or none when another process holds it. Throws std::runtime_error naming the
    // lock file when it cannot be created or locked for another reason.
    static std::optional<DataDirLock> acquire(const std::filesystem::path& dir);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    // Lets the data dir go.
    ~DataDirLock();

    // The lock file's name inside a data dir.
    static constexpr const char* FILE_NAME = "letterlanes.lock";

private:
    explicit DataDirLock(int lockedFile) : descriptor(lockedFile) {}
    int descriptor = -1;
};

} // namespace engine
