// services.json: any text gives a configuration (malformed keys skipped with a warning).
#include "engine/core/Log.h"
#include "src/services/ServicesConfig.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setSink([](const engine::LogEntry&) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lanes::ServicesConfig config = lanes::ServicesConfig::fromJsonText(text, "services.json");
    config.adjustEventToken("fuzzed");
    return 0;
}
