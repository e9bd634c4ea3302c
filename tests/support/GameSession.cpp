/*
 * Boots the game inside the test process and takes it down again. The constructor clears what an
 * earlier game left, sets paths, seeds, remote parameters, preferences and services, and only then
 * loads the start scene, so the game's first code already finds them. The driver then runs frames
 * on the headless platform until a condition holds.
 */
#include "tests/support/GameSession.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/MainLoop.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/app/Boot.h"
#include "src/game/GameController.h"
#include "src/race/Character.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ServicesConfig.h"
#include "src/services/StaticOnlineParams.h"
#include "src/words/ListHelper.h"
#include "tests/support/ProcessState.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace lanes::testing {

GameSession::GameSession(const Options& options) : root("lanes-game"), data(root.path() / "data") {
    // Must come first: it also clears the configuration, the advert network and the analytics back
    // ends that are set further down.
    ProcessState::reset();
    engine::Paths::setPackageDir(options.packageDir);
    engine::Paths::setDataDir(data);
    ServicesConfig::setCurrent(ServicesConfig{});

    engine::Random::initState(options.seed);
    // The word lists have a generator of their own, which takes only the low 32 bits: seed
    // 4294967297 becomes 1 here.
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
    // Created even when recording is off, because analytics() dereferences it; it then simply
    // stays empty.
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
    // The driver was built on the platform, so it goes while the platform and the game state still
    // exist.
    gameDriver.reset();
    ProcessState::reset();
    // The directory is removed after this body, when the member root is destroyed, so later writes
    // are pointed elsewhere first.
    engine::Paths::setDataDir(root.path() / "after-session");
    engine::Paths::setPackageDir({});
}

bool GameSession::everyoneFinished() {
    const GameController* game = GameController::instance.get();
    // An empty field counts as not finished; all_of would call it finished.
    if (game == nullptr || game->characters.empty()) {
        return false;
    }
    return std::all_of(game->characters.begin(), game->characters.end(),
                       [](const auto& racer) { return racer && racer->finalPosition > 0; });
}

bool GameSession::runUntilEveryoneFinished() {
    constexpr float FIELD_FINISH_TIMEOUT_SECONDS = 180;
    return gameDriver->runUntil(everyoneFinished, FIELD_FINISH_TIMEOUT_SECONDS);
}

void GameSession::writeRemoteConfig(const Options& options) {
    // A whole delivery, as the publisher's configuration sends it: every parameter at its default
    // unless the test says otherwise.
    nlohmann::ordered_json remote = nlohmann::ordered_json::object();
    // Later writes to the same key win: defaults first, then the onboarding switch, then the
    // test's own values. A test that passes RaceNewDuration "5" with onboarding off therefore gets
    // "5", not "0".
    for (const NorvikOnlineParam& parameter : StaticOnlineParams::all()) {
        remote[parameter.Key] = parameter.DefaultValue;
    }
    if (!options.onboarding) {
        remote["RaceNewDuration"] = "0";
    }
    for (const auto& [key, value] : options.remoteParameters) {
        remote[key] = value;
    }
    NorvikUtils::setRemoteConfig(remote.dump());
}

} // namespace lanes::testing
