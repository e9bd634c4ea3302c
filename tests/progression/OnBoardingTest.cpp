/*
 * Checks how OnBoardingController picks a tutorial level, its start letter and its categories from
 * the player's race counts and the remote parameters. The first group of tests uses short
 * hand-made level lists on the small word database, so each expected value can be worked out by
 * hand. The last test takes the lists from onboarding.json and the real word sources, and checks
 * the data rather than the controller. The record, the remote parameters and the word database
 * come from ProgressionFixture, and useWordDatabase has to run before categories can be looked up.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/app/ConfigFile.h"
#include "src/app/SceneData.h"
#include "src/progression/OnBoardingController.h"
#include "src/words/CategoryController.h"
#include "tests/progression/ProgressionFixture.h"

#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace lanes {
namespace {

// The database is filled while still mutable and handed out as a pointer to const, which is how
// the controller holds it.
std::shared_ptr<const OnBoardingLevelDatabase> levels(std::vector<OnBoardingLevel> list) {
    auto database = std::make_shared<OnBoardingLevelDatabase>();
    database->levels = std::move(list);
    return database;
}

std::vector<std::string> titles(const std::vector<Category>& categories) {
    std::vector<std::string> result;
    for (const auto& category : categories) {
        result.push_back(category.Title);
    }
    return result;
}

// The tutorial levels on the small test word database (fruits 1, dishes 2, bands 3, countries 4,
// animals 5).
class OnBoardingTest : public testing::ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        useWordDatabase();
        onBoarding = &engine::GameObject::create("OnBoardingController").addComponent<OnBoardingController>();
        // Each entry is a list of category ids followed by its start letters. The third level has
        // lower case letters on purpose, to show that the controller returns them in upper case.
        onBoarding->onBoardingLevelDatabase1 = levels({
            {{1}, {'A'}},
            {{5}, {'B'}},
            {{1, 4}, {'a', 'c', 'p'}},
            {{2, 3}, {'A'}},
            {{4, 5, 1}, {'C', 'B'}},
        });
        onBoarding->onBoardingLevelDatabase2 = levels({{{3}, {'W'}}});
    }

    OnBoardingController* onBoarding = nullptr;
};

TEST_F(OnBoardingTest, LevelsFollowTheStartedRacesAndEachPassTakesTheNextLetter) {
    struct Case {
        int roundsStarted;
        int levelIndex;
        char letter;
        std::vector<std::string> categories;
    };
    // With 5 levels, the level is roundsStarted mod 5 and the letter is roundsStarted div 5,
    // wrapped by that level's letter count. After 17 races, 17 mod 5 = 2 and 17 div 5 = 3; level 2
    // has 3 letters, so 3 mod 3 = 0 gives 'A' again. After 9 races, level 4 gives its second
    // letter, 'B', and its categories keep the order of the ids 4, 5, 1.
    const std::vector<Case> cases = {
        {0, 0, 'A', {"Fruits"}},
        {1, 1, 'B', {"Animals"}},
        // 7 div 5 = 1: the second letter of level 2, in upper case.
        {7, 2, 'C', {"Fruits", "Countries"}},
        {12, 2, 'P', {"Fruits", "Countries"}},
        {17, 2, 'A', {"Fruits", "Countries"}},
        {9, 4, 'B', {"Countries", "Animals", "Fruits"}},
    };
    for (const auto& c : cases) {
        record().roundsStarted = c.roundsStarted;
        const auto info = onBoarding->startOnBoarding();
        EXPECT_EQ(onBoarding->levelIndex, c.levelIndex) << "after " << c.roundsStarted << " races";
        EXPECT_EQ(info.startLetter, c.letter) << "after " << c.roundsStarted << " races";
        EXPECT_EQ(titles(info.categories), c.categories) << "after " << c.roundsStarted << " races";
    }
}

TEST_F(OnBoardingTest, UsedWhileFewerRacesAreCompletedThanTheRemoteDuration) {
    // The default duration is 12 and the comparison is strict: 11 completed races are still
    // inside, 12 are not. Raising it to 20 brings the same 12 races back inside.
    record().roundsCompleted = 11;
    EXPECT_TRUE(onBoarding->shouldUseOnBoarding());
    record().roundsCompleted = 12;
    EXPECT_FALSE(onBoarding->shouldUseOnBoarding());

    remoteConfig(R"({"RaceNewDuration": "20"})");
    EXPECT_TRUE(onBoarding->shouldUseOnBoarding());
    // A duration that is not a whole number turns the tutorial off.
    remoteConfig(R"({"RaceNewDuration": "soon"})");
    // With no completed races a positive duration would turn the tutorial on, so the false below
    // can only come from the unreadable text.
    record().roundsCompleted = 0;
    engine::LogCapture expected;
    EXPECT_FALSE(onBoarding->shouldUseOnBoarding());
}

TEST_F(OnBoardingTest, TheRemoteParameterSwitchesToTheSecondList) {
    remoteConfig(R"({"onBoardingLevelDatabase": "2"})");
    const auto info = onBoarding->startOnBoarding();
    EXPECT_EQ(info.startLetter, 'W');
    EXPECT_EQ(titles(info.categories), std::vector<std::string>{"Bands"});

    // The list is chosen anew at each startOnBoarding, so a changed parameter takes effect on the
    // same controller. No race has been started, so both calls take the first level of their list.
    remoteConfig(R"({"onBoardingLevelDatabase": "1"})");
    EXPECT_EQ(onBoarding->startOnBoarding().startLetter, 'A');
}

TEST_F(OnBoardingTest, ALevelNamingAnUnknownCategoryGivesNoCategoriesAndAWarningWithTheId) {
    // Id 1 exists and 99 does not. One unknown id empties the whole result instead of leaving a
    // shorter list of categories.
    onBoarding->onBoardingLevelDatabase1 = levels({{{1, 99}, {'A'}}});
    engine::LogCapture log;
    const auto info = onBoarding->startOnBoarding();
    EXPECT_TRUE(info.categories.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "category id 99"));
}

TEST_F(OnBoardingTest, AnEmptyLevelListGivesNoCategoriesAndAWarning) {
    // An empty list has no level to take a remainder by, so this case must be answered before any
    // index is worked out.
    onBoarding->onBoardingLevelDatabase1 = levels({});
    engine::LogCapture log;
    EXPECT_TRUE(onBoarding->startOnBoarding().categories.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no levels"));
}

// The shipped lists on the real word database: every (category, letter) pair they name must be
// playable and have an example word short enough for a wall.
class ShippedOnBoardingTest : public testing::ProgressionFixture {};

TEST_F(ShippedOnBoardingTest, EveryPairOfBothListsHasALetterRuleAndExampleWords) {
    DatabaseController& database = useWordDatabase(realWordSources());
    const auto lists = SceneData::onBoarding(ConfigFile::loadPath(configFile("onboarding.json")));
    constexpr int MAX_WORD_LENGTH = 12;
    for (const auto& list : {lists.list1, lists.list2}) {
        for (std::size_t index = 0; index < list->levels.size(); ++index) {
            const OnBoardingLevel& level = list->levels[index];
            for (const char letter : level.startLetters) {
                // Receives the ids that have no rule for the letter; it is used only to make the
                // failure message useful.
                std::vector<int> unsupported;
                EXPECT_TRUE(
                    database.isLetterCategoriesCombinationPossible(letter, unsupported, level.categoryIds))
                    << "level " << index << " with " << letter << " lacks rules for "
                    << fmt::format("{}", fmt::join(unsupported, ", "));
                for (const int id : level.categoryIds) {
                    // Ids are looked up one at a time so that a failure names the exact one. The
                    // ASSERT also guards found.front() below, which must not be called on an empty
                    // result.
                    const std::array<int, 1> single{id};
                    const auto found = database.getCategoriesFromIndices(single);
                    ASSERT_EQ(found.size(), 1u) << "category id " << id;
                    EXPECT_TRUE(
                        database.getRandomCategoryEntry(found.front(), letter, MAX_WORD_LENGTH).has_value())
                        << found.front().Title << " with " << letter;
                }
            }
        }
    }
}

} // namespace
} // namespace lanes
