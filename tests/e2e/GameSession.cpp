/*
 * Brings the whole game up without a window inside a test process and clears it away again. The
 * constructor resets the process-wide state, points storage at a fresh temporary directory, seeds
 * the random generators and writes preferences and remote parameters; only then does it load the
 * start scene and attach the driver, so the scene starts on prepared ground. The destructor runs
 * the same reset and deletes the directory. Since this state belongs to the process, one session
 * must end before the next is built.
 */
#include "tests/e2e/GameSession.h"

#include "engine/core/Application.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/app/Boot.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/AdEventJson.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/NVRewardAd.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/NorvikManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ReviewView.h"
#include "src/services/ServicesConfig.h"
#include "src/services/StaticOnlineParams.h"
#include "src/words/ListHelper.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lanes::testing {

std::filesystem::path GameSession::makeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the name it chose over the six X's in place, so it needs the string's own
    // writable buffer, and `pattern` then holds the path of the created directory.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    return pattern;
}

GameSession::GameSession(const Options& options) : root(makeTempDir("lanes-game")), data(root / "data") {
    resetProcessState();
    engine::Paths::setPackageDir(options.packageDir);
    // Set before the preferences and remote parameters are written, so what they store goes to
    // this session's directory.
    engine::Paths::setDataDir(data);
    ServicesConfig::setCurrent(ServicesConfig{});

    engine::Random::initState(options.seed);
    // ListHelper has a generator apart from the engine's; both need the seed for a run to repeat.
    // The cast keeps the low 32 bits.
    ListHelper::seed(static_cast<std::uint32_t>(options.seed));
    writeRemoteConfig(options);
    for (const auto& [key, value] : options.intPreferences) {
        engine::PlayerPrefs::setInt(key, value);
    }
    for (const auto& [key, value] : options.stringPreferences) {
        engine::PlayerPrefs::setString(key, value);
    }

    adNetwork = std::make_shared<ScriptedAdNetwork>();
    adNetwork->setInterstitialReady(true);
    adNetwork->setVideoReady(true);
    NorvikAdManager::Instance().setNetwork(adNetwork);
    // Made even when recording is off, so there is a recorder to ask; it then just stays empty.
    recorder = std::make_shared<RecordingAnalyticsBackend>();
    if (options.recordAnalytics) {
        AnalyticsBackends::add(recorder);
    }

    Boot::registerScenes();
    engine::SceneManager::loadSceneImmediately(Boot::START_SCENE_INDEX);
    platform = std::make_unique<engine::HeadlessPlatform>();
    engine::MainLoop::attach(*platform);
    gameDriver = std::make_unique<GameDriver>(*platform);
}

GameSession::~GameSession() {
    // The driver was built on *platform, so it goes first.
    gameDriver.reset();
    resetProcessState();
    engine::Paths::setDataDir(root / "after-session");
    engine::Paths::setPackageDir({});
    std::error_code ignored;
    // The error_code form reports a failed removal without throwing, which must not happen in a
    // destructor.
    std::filesystem::remove_all(root, ignored);
}

void GameSession::resetProcessState() {
    engine::EngineLoop::clearHooks();
    engine::SceneManager::reset();
    engine::Physics::reset();
    engine::RenderSettings::reset();
    engine::Input::reset();
    engine::Time::reset();
    engine::Application::resetQuitRequest();
    AnalyticsBackends::clear();
    NorvikManager::resetForTests();
    NorvikAnalyticsManager::resetForTests();
    NorvikAdManager::resetForTests();
    NVRewardAd::resetForTests();
    AdEventJson::resetForTests();
    ReviewView::resetForTests();
    NorvikUtils::roundSuccess = false;
    PersistableStateController::resetForTests();
    ServicesConfig::reset();
}

void GameSession::writeRemoteConfig(const Options& options) {
    // A whole delivery, as the publisher's configuration sends it: every parameter at its default
    // unless the test says otherwise.
    nlohmann::ordered_json remote = nlohmann::ordered_json::object();
    for (const NorvikOnlineParam& parameter : StaticOnlineParams::all()) {
        remote[parameter.Key] = parameter.DefaultValue;
    }
    if (!options.onboarding) {
        remote["RaceNewDuration"] = "0";
    }
    // Applied last, so a test's own value wins over the defaults and over the "0" that switching
    // onboarding off has just put in RaceNewDuration.
    for (const auto& [key, value] : options.remoteParameters) {
        remote[key] = value;
    }
    NorvikUtils::setRemoteConfig(remote.dump());
}

} // namespace lanes::testing
