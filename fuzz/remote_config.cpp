// Remote configuration as delivered: any text is stored, and every parameter then reads either
// its remote value or its default.
#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "src/services/NorvikUtils.h"
#include "src/services/StaticOnlineParams.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace {

// The run's scratch folder in memory-backed space goes when the process ends.
void removeAtExit(const std::string& dir) {
    static std::string kept;
    kept = dir;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(kept, ignored);
    });
}

// The store lives in memory-backed temporary space for the run's length.
void setUp() {
    char pattern[] = "/dev/shm/lanes-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::abort();
    }
    removeAtExit(pattern);
    engine::Paths::setDataDir(pattern);
    engine::Log::setSink([](const engine::LogEntry& entry) {
        // The configuration is never logged whole; a long fuzzed text must not reach the log.
        if (entry.text.size() > 4096) {
            std::abort();
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lanes::NorvikUtils::setRemoteConfig(text);
    using lanes::StaticOnlineParams;
    lanes::NorvikUtils::On(StaticOnlineParams::DifficultyLadder);
    lanes::NorvikUtils::OnlineParametersIntByNorvikSDK(StaticOnlineParams::RaceNewDuration, 12);
    lanes::NorvikUtils::OnlineParametersIntByNorvikSDK(StaticOnlineParams::Adjust_level_x, 1);
    lanes::NorvikUtils::OnlineParametersByNorvikSDK(StaticOnlineParams::onBoardingLevelDatabase);
    return 0;
}
