#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Whether the game's writes to disk are getting through, so that the game can tell the player when
// they are not (a full disk above all). The stores report every failed write and the first write
// that succeeds again; a failed write leaves what was stored before untouched. Main thread only.
class StorageStatus {
public:
    struct Failure {
        std::filesystem::path file;
        // SQLite's or the system's text.
        std::string reason;
        bool diskFull = false;
    };

    // Records a failed write to `file`. The first failure of a series is logged as an error in
    // plain words; the ones after it stay quiet until writes succeed again.
    static void writeFailed(const std::filesystem::path& file, const std::string& reason, bool diskFull);
    // Records a write that went through; ends a series of failures (logged once).
    static void writeSucceeded();

    // The latest failure while writes are failing, or none when the last write went through.
    static const std::optional<Failure>& currentFailure();
    // A number that moves on with every change between failing and working, for a screen that
    // redraws its notice only when it changes.
    static std::uint64_t changeCount();

    // True when the disk that holds `file` (or would hold it) has no room left to speak of: SQLite
    // reports a full disk as a plain I/O error when it is the shared-memory or log file that cannot grow.
    static bool diskIsFull(const std::filesystem::path& file);

    // The sentence the game shows and logs for `failure`.
    static std::string messageFor(const Failure& failure);
};

} // namespace engine
