/*
 * Picks the tutorial level for a starting race from the player record and turns it into a start
 * letter and categories. shouldUseOnBoarding compares completed races with a remote limit, while
 * startOnBoarding steps through the chosen list by started races. Empty categories are the signal
 * to draw the race normally. The record's controller must exist before either call, and the word
 * database before categories are fetched.
 */
#include "src/progression/OnBoardingController.h"

#include "engine/core/Log.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/NorvikUtils.h"
#include "src/services/StaticOnlineParams.h"
#include "src/words/DatabaseController.h"

#include <array>
#include <cctype>
#include <fmt/format.h>

namespace lanes {

engine::Ref<OnBoardingController> OnBoardingController::instance;

void OnBoardingController::awake() {
    instance = this;
}

bool OnBoardingController::shouldUseOnBoarding() const {
    const int duration = NorvikUtils::OnlineParametersIntByNorvikSDK(
        StaticOnlineParams::RaceNewDuration, StaticOnlineParams::RaceNewDurationFallback);
    // With a duration of 3, records with 0, 1 or 2 completed races get the tutorial and the third
    // completion ends it.
    return PersistableStateController::Instance()->PersistableState().roundsCompleted < duration;
}

std::shared_ptr<const OnBoardingLevelDatabase> OnBoardingController::onBoardingLevelDatabase() const {
    const int chosen = NorvikUtils::OnlineParametersIntByNorvikSDK(
        StaticOnlineParams::onBoardingLevelDatabase, StaticOnlineParams::onBoardingLevelDatabaseFallback);
    return chosen == 1 ? onBoardingLevelDatabase1 : onBoardingLevelDatabase2;
}

OnBoardingController::OnBoardingInfo OnBoardingController::startOnBoarding() {
    const auto database = onBoardingLevelDatabase();
    if (!database || database->levels.empty()) {
        engine::Log::warning("The onboarding level list has no levels; the race is drawn normally");
        return {};
    }
    const int roundsStarted = PersistableStateController::Instance()->PersistableState().roundsStarted;
    const int levelCount = static_cast<int>(database->levels.size());
    // The empty list has already returned, so this cannot divide by zero. With 4 levels and 9
    // races started the index is 1 and the pass below is 2.
    levelIndex = roundsStarted % levelCount;
    // Copied into the member, so the level stays usable after the local database pointer is gone.
    level = database->levels[static_cast<std::size_t>(levelIndex)];
    // Also guards the remainder below, which would divide by zero without a start letter.
    if (level.startLetters.empty() || level.categoryIds.empty()) {
        engine::Log::warning(fmt::format("Onboarding level {0} names no start letter or no "
                                         "category; the race is drawn normally",
                                         levelIndex));
        return {};
    }

    OnBoardingInfo info;
    // Each full pass through the list moves every level on to its next start letter.
    const auto pass = static_cast<std::size_t>(roundsStarted / levelCount);
    // Letters wrap separately from levels: on pass 2, a level with two letters is back at its
    // first.
    const char letter = level.startLetters[pass % level.startLetters.size()];
    info.startLetter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // The letter is already set when this comes back empty, so the categories are what tells a
    // usable level.
    info.categories = fetchCategories(level);
    return info;
}

std::vector<Category> OnBoardingController::fetchCategories(const OnBoardingLevel& chosen) const {
    std::vector<Category> found;
    for (const std::int32_t id : chosen.categoryIds) {
        // Ids are looked up one at a time, which keeps the level's order and lets the warning name
        // the missing one.
        const std::array<int, 1> single{id};
        auto categories = DatabaseController::instance->getCategoriesFromIndices(single);
        if (categories.empty()) {
            engine::Log::warning(fmt::format("Onboarding level {0} names category id {1}, which the "
                                             "word database lacks; the race is drawn "
                                             "normally",
                                             levelIndex, id));
            // One missing id drops the categories already found, so a race is not built from part
            // of a level.
            return {};
        }
        found.push_back(std::move(categories.front()));
    }
    return found;
}

} // namespace lanes
