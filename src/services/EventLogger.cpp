/*
 * Forwards level progress to GameAnalytics and, when a level is completed, also sends the Adjust
 * finish events. That step keeps a finish counter and a one-time flag in encrypted preferences, so
 * both carry over between sessions.
 */
#include "src/services/EventLogger.h"

#include "engine/core/Log.h"
#include "engine/storage/SecurePrefs.h"
#include "src/services/AdjustEvents.h"
#include "src/services/AnalyticsServices.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ServicesConfig.h"
#include "src/services/StaticOnlineParams.h"

#include <fmt/format.h>
#include <string>

namespace lanes {

void EventLogger::logCustomEvent(std::string_view eventName) {
    engine::Log::info("GameAnalytics_logCustomEvent: " + std::string(eventName));
    AnalyticsServices::gameAnalyticsDesign(eventName);
}

void EventLogger::LogLevelStarted(int levelNumber) {
    progression("Start", levelNumber);
}

void EventLogger::LogLevelFailed(int levelNumber) {
    progression("Fail", levelNumber);
}

void EventLogger::LogLevelCompleted(int levelNumber) {
    GameFinishAdjustEvent();
    progression("Complete", levelNumber);
}

void EventLogger::progression(std::string_view status, int levelNumber) {
    // The number is padded to five digits: 7 becomes "00007", while 123456 keeps all six.
    AnalyticsServices::gameAnalyticsProgression(status, ServicesConfig::applicationVersion(),
                                                fmt::format("{:05}", levelNumber));
}

void EventLogger::GameFinishAdjustEvent() {
    const ServicesConfig& config = ServicesConfig::current();
    NorvikAnalyticsManager& analytics = NorvikAnalyticsManager::Instance();
    analytics.AdjustLogEventToken(config.adjustEventToken(AdjustEvents::FIRST_FINISH), true);
    analytics.AdjustLogEventToken(config.adjustEventToken(AdjustEvents::LEVEL_FINISH));
    analytics.AdjustLogEventToken(config.adjustEventToken(AdjustEvents::LEVEL_FINISH_SECOND));

    const std::string finishKey(FINISH_NUM_KEY);
    // Counts completions, whatever the level number, and is stored before the checks below use it.
    const int finished = engine::SecurePrefs::getInt(finishKey, 0) + 1;
    engine::SecurePrefs::setInt(finishKey, finished);

    // With a parameter of 5, this passes at the fifth finish and at each later one. The fallback
    // of 0 passes from the first finish.
    if (NorvikUtils::OnlineParametersIntByNorvikSDK(StaticOnlineParams::Adjust_level_x, 0) <= finished) {
        engine::Log::info(fmt::format("当前关卡为：{0}", finished));
        analytics.AdjustLogEventToken(config.adjustEventToken(AdjustEvents::LEVEL_MILESTONE), true);
    }
    const std::string upPlayKey(UP_PLAY_10_KEY);
    // Testing for 10 or more together with the stored flag sends this once, even if the count is
    // already past 10 when the flag is first read.
    if (finished >= 10 && engine::SecurePrefs::getInt(upPlayKey, 0) == 0) {
        engine::SecurePrefs::setInt(upPlayKey, 1);
        analytics.AdjustLogEventToken(config.adjustEventToken(AdjustEvents::TEN_LEVELS));
    }
}

} // namespace lanes
