#include "engine/storage/DamagedFile.h"

#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::string timeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

std::filesystem::path freeAsideName(const std::filesystem::path& file) {
    const std::string base = ".damaged-" + timeStamp();
    std::filesystem::path candidate = withSuffix(file, base);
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
    std::filesystem::rename(withSuffix(file, "-wal"), withSuffix(aside, "-wal"), absent);
    std::filesystem::remove(withSuffix(file, "-shm"), absent);
    return aside;
}

} // namespace engine
