/*
 * Holds a data dir through an open, locked descriptor: acquire takes the lock without waiting,
 * moves hand the descriptor on, and closing it releases the lock. The lock file stays on disk, so
 * its presence alone does not mean the dir is held.
 */
#include "engine/storage/DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::optional<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / FILE_NAME;
    // O_CLOEXEC keeps a program started with exec from inheriting the descriptor and prolonging
    // the lock.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        throw std::runtime_error(
            fmt::format("Cannot create the lock file {0}: {1}", file.string(), std::strerror(errno)));
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int reason = errno;
        ::close(descriptor);
        if (reason == EWOULDBLOCK) {
            return std::nullopt;
        }
        throw std::runtime_error(fmt::format("Cannot lock {0}: {1}", file.string(), std::strerror(reason)));
    }
    return DataDirLock(descriptor);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : descriptor(other.descriptor) {
    // -1 marks an empty object, so the descriptor is closed once.
    other.descriptor = -1;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        descriptor = other.descriptor;
        other.descriptor = -1;
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

} // namespace engine
