/*
 * Moves a damaged file to a free name beside it, its SQLite companion files following. The caller
 * must have closed the database first, and may then create a new file under the old name.
 */
#include "engine/storage/DamagedFile.h"

#include "engine/storage/Paths.h"

#include <fmt/format.h>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

std::filesystem::path freeAsideName(const std::filesystem::path& file) {
    const std::string base = ".damaged-" + Paths::keptAsideTimeStamp();
    std::filesystem::path candidate = withSuffix(file, base);
    // Counting starts at 2: if the plain name is taken, "-2" is tried, then "-3".
    for (int n = 2; std::filesystem::exists(candidate); ++n) {
        candidate = withSuffix(file, fmt::format("{}-{}", base, n));
    }
    return candidate;
}

} // namespace

std::filesystem::path DamagedFile::keepAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = freeAsideName(file);
    std::filesystem::rename(file, aside);
    // The write-ahead log may hold the newest part of the content, so it travels with the file.
    std::error_code absent;
    // Errors are ignored because either companion may be absent; SQLite finds a log by the
    // database's name plus "-wal".
    std::filesystem::rename(withSuffix(file, "-wal"), withSuffix(aside, "-wal"), absent);
    std::filesystem::remove(withSuffix(file, "-shm"), absent);
    return aside;
}

} // namespace engine
