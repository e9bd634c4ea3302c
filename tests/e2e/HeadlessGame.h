#pragma once

#include "engine/core/Log.h"
#include "src/app/GameDriver.h"
#include "src/services/RecordingAnalyticsBackend.h"
#include "src/services/ScriptedAdNetwork.h"
#include "tests/support/GameSession.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lanes {
class Character;
class GameController;
class PlatformWall;
class RoundController;
} // namespace lanes

namespace lanes::testing {

// Boots the real game, start scene and game scene, on the race fixture's small word database with
// a scripted advert network, a fresh data dir and a seeded random stream, and drives it through the
// same GameDriver the autoplay bot uses. Each test calls boot() with the options it needs.
class HeadlessGame : public ::testing::Test {
public:
    struct Options {
        std::uint64_t seed = 1;
        // Off: the remote parameter RaceNewDuration is "0", so every race is drawn normally.
        bool onboarding = false;
        // Letters left in the player record's rotation, so the race's letter is one of them.
        std::string lettersAvailable;
        // Further remote parameters, as the publisher's configuration would deliver them.
        std::map<std::string, std::string> remoteParameters;
        // Preferences set before the game starts (debug overrides such as "DEBUG_inputType").
        std::map<std::string, int> intPreferences;
        std::map<std::string, std::string> stringPreferences;
    };

    // Seconds a test waits for the pre-race sequence (crowd, banner, countdown), or for a racer.
    static constexpr float RACE_START_TIMEOUT = 30;
    static constexpr float RACE_TIMEOUT = 240;

    // The fixture's package dir (word database and scene data), built once per test run.
    static const std::filesystem::path& packageDir();

protected:
    void TearDown() override;

    // Boots the game and runs until the start screen is up.
    void boot(Options options);
    void boot() { boot(Options{}); }

    GameDriver& driver() { return session->driver(); }
    engine::Platform& platform() { return session->headlessPlatform(); }
    ScriptedAdNetwork& ads() { return session->ads(); }
    const RecordingAnalyticsBackend& analytics() const { return session->analytics(); }

    GameController& game() const;
    RoundController& rounds() const;
    // The player's character of the current race (or of the start screen).
    Character& player() const;
    // The wall the player's character stands at, or nullptr.
    PlatformWall* playerWall() const;

    // Presses the start button and runs until the race is on (every racer running).
    void startRace();
    // Runs until the player's character stands at a wall; false when the race ended first.
    bool runToNextWall(float timeoutSeconds = RACE_TIMEOUT);
    // Types `text` into the player's wall field a letter a frame and presses Return.
    void answer(const std::string& text);
    // A word of the wall's category that the database accepts as it stands.
    std::string rightAnswerFor(const PlatformWall& wall) const;
    // Answers every wall right until the player's character crosses the finish line.
    void playToFinish();

    // The texts of the GameAnalytics design events sent so far, in order.
    std::vector<std::string> designEvents() const;
    // True when a design event with exactly this text was sent.
    bool sent(const std::string& eventText) const;
    // The JSON lines written to `<data dir>/analytics/<backend>.jsonl`.
    std::vector<nlohmann::ordered_json> jsonlLines(const std::string& backend) const;

    const std::filesystem::path& dataDir() const { return session->dataDir(); }

    engine::LogCapture log;

private:
    std::unique_ptr<GameSession> session;
};

} // namespace lanes::testing
