// The bonus stage's scene data (endgame.json): any text is either read or refused with ConfigError
// naming the file, and whatever is read holds only numbers the course can be built from (a number
// out of its range keeps the default, with a warning).
#include "engine/core/Log.h"
#include "src/app/ConfigFile.h"
#include "src/app/EndGameSceneData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using lanes::ConfigFile;
using lanes::EndGameSceneData;

namespace {

bool positive(float value) {
    return std::isfinite(value) && value > 0;
}

bool usable(const EndGameSceneData& data) {
    return data.endGameMovementSpeed > 0 && positive(data.swipeSensitivity) &&
           positive(data.keySteeringRate) && data.angleMovementBound >= 0 && data.angleMovementBound < 90 &&
           data.cylinderGap >= 1 && data.cylinderGap <= 1000 && data.numberOfCylinders >= 1 &&
           data.numberOfCylinders <= 64 && positive(data.blockSize.x) && positive(data.blockSize.y) &&
           positive(data.blockSize.z) && positive(data.cylinderRadius) && !data.cylinderColors.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setSink([](const engine::LogEntry&) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const EndGameSceneData read = EndGameSceneData::read(ConfigFile::fromText("endgame.json", text));
        if (!usable(read)) {
            std::abort();
        }
    } catch (const lanes::ConfigError&) {
    }
    return 0;
}
