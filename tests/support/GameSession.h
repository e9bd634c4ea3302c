#pragma once

#include "engine/platform/HeadlessPlatform.h"
#include "src/app/GameDriver.h"
#include "src/services/RecordingAnalyticsBackend.h"
#include "src/services/ScriptedAdNetwork.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace lanes::testing {

// One boot of the real game in this process: a fresh data dir, the process-wide engine and service
// state reset, the remote parameters and preferences given, a scripted advert network with adverts
// ready, a recording analytics back end (unless turned off), a seeded random stream, the start scene loaded
// and a headless platform attached. Everything is reset again when the session ends. The e2e fixture and the
// race benchmark share it.
class GameSession {
public:
    struct Options {
        std::uint64_t seed = 1;
        // Where the word database and the scene data come from.
        std::filesystem::path packageDir;
        // Off: the remote parameter RaceNewDuration is "0", so every race is drawn normally.
        bool onboarding = false;
        // Further remote parameters, as the publisher's configuration would deliver them.
        std::map<std::string, std::string> remoteParameters;
        // Preferences set before the game starts (debug overrides such as "DEBUG_inputType").
        std::map<std::string, int> intPreferences;
        std::map<std::string, std::string> stringPreferences;
        // Keep every analytics event in memory for analytics() (off for measurements).
        bool recordAnalytics = true;
    };

    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    GameDriver& driver() { return *gameDriver; }
    // The headless platform the game runs on (a second driver may run frames on it too).
    engine::Platform& headlessPlatform() { return *platform; }
    ScriptedAdNetwork& ads() { return *adNetwork; }
    const RecordingAnalyticsBackend& analytics() const { return *recorder; }
    const std::filesystem::path& dataDir() const { return data; }

    // True when the game has a race and every racer of it has crossed the finish line.
    static bool everyoneFinished();
    // Runs until every racer has finished, for at most three minutes of game time; false when the
    // field had not finished by then or the game stopped.
    bool runUntilEveryoneFinished();

private:
    static void writeRemoteConfig(const Options& options);

    TempDir root;
    std::filesystem::path data;
    std::unique_ptr<engine::HeadlessPlatform> platform;
    std::unique_ptr<GameDriver> gameDriver;
    std::shared_ptr<ScriptedAdNetwork> adNetwork;
    std::shared_ptr<RecordingAnalyticsBackend> recorder;
};

} // namespace lanes::testing
