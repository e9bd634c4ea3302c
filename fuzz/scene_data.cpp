// The scene-data files of assets/config: any text is either read or refused with ConfigError
// naming the file; no other exception, crash or undefined behaviour.
#include "engine/core/Log.h"
#include "fuzz/FuzzInput.h"
#include "src/app/ConfigFile.h"
#include "src/app/SceneData.h"
#include "src/app/prefabs/GameUiPrefab.h"
#include "src/app/prefabs/OpponentPrefabs.h"
#include "src/app/prefabs/SkinModels.h"

using lanes::ConfigFile;
using lanes::SceneData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static's initializer replaces the log sink once per process; the comma expression only
    // gives it a value to hold.
    static const bool quiet = (engine::Log::setSink([](const engine::LogEntry&) {}), true);
    (void)quiet;
    fuzz::FuzzInput input(data, size);
    // The first byte picks the loader and the rest of its piece is dropped: '1' is 49, and 49 % 7
    // = 0 reads a tournament. An empty piece also gives 0.
    const int loader = input.nextSmall() % 7;
    const std::string_view text = input.remaining();
    try {
        // Inside the try, so that a ConfigError from reading the text counts as a refusal just
        // like one from a loader. Any other exception leaves the function and ends the run.
        const ConfigFile file = ConfigFile::fromText("fuzzed.json", text);
        switch (loader) {
        case 0:
            SceneData::tournament(file);
            break;
        case 1:
            SceneData::leagues(file);
            break;
        case 2:
            SceneData::onBoarding(file);
            break;
        case 3:
            SceneData::game(file);
            break;
        case 4:
            lanes::SkinModels::characterDatabase(file);
            break;
        case 5:
            lanes::OpponentPrefabs::aiDatabase(file);
            break;
        // Only 6 arrives here, as the remainder is at most 6.
        default:
            lanes::GameUiPrefab::looks(file);
            break;
        }
    } catch (const lanes::ConfigError&) {
    }
    return 0;
}
