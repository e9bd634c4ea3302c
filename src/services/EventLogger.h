#pragma once

#include <string_view>

namespace lanes {

// GameAnalytics design and progression events for the game code. Every call returns at once.
class EventLogger {
public:
    // Encrypted preference keys of the level-finish attribution step.
    static constexpr std::string_view FINISH_NUM_KEY = "FinishNum";
    static constexpr std::string_view UP_PLAY_10_KEY = "UpPlay10";

    // Logs "GameAnalytics_logCustomEvent: " + the name, then sends a design event with that name.
    static void logCustomEvent(std::string_view eventName);
    // Progression event Start: the application's version, then the level number as "00000".
    static void LogLevelStarted(int levelNumber);
    // Progression event Fail.
    static void LogLevelFailed(int levelNumber);
    // The level-finish attribution step, then progression event Complete.
    static void LogLevelCompleted(int levelNumber);

private:
    static void GameFinishAdjustEvent();
    static void progression(std::string_view status, int levelNumber);
};

} // namespace lanes
