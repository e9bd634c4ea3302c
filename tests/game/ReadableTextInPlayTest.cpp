#include "engine/core/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "src/app/BonusStageBot.h"
#include "src/app/GameDriver.h"
#include "src/app/prefabs/StartScreenPrefab.h"
#include "src/app/prefabs/WallPrefab.h"
#include "src/endgame/EndGameController.h"
#include "src/game/DebugController.h"
#include "src/game/RoundController.h"
#include "src/input/InputController.h"
#include "src/input/InputType.h"
#include "src/presentation/UiController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformWall.h"
#include "src/words/DatabaseController.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/TextChecks.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <set>
#include <string>
#include <vector>

namespace lanes {
namespace {

using testing::TextChecks;

struct WindowShape {
    int width;
    int height;
};

// The texts filled during play, looked at as a player meets them: the banner and the countdown,
// a wall's screen with a long answer, a wrong one and a right one, the names over the racers, the
// bonus stage and the results, with the widest name a player can give and a large diamond count,
// in a phone-shaped and in a landscape window.
class ReadableTextInPlayTest : public testing::GameSceneFixture,
                               public ::testing::WithParamInterface<WindowShape> {
protected:
    // Game seconds between two looks while a stretch of play runs.
    static constexpr float LOOK_EVERY = 0.25f;

    void SetUp() override {
        GameSceneFixture::SetUp();
        remoteConfig(R"({"RaceNewDuration": "0"})");
        record().playerName = std::string(StartScreenPrefab::NAME_CHARACTER_LIMIT, 'W');
        record().diamonds = 987654321;
        engine::Screen::setSize(GetParam().width, GetParam().height);
    }

    void TearDown() override {
        engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        GameSceneFixture::TearDown();
    }

    // Runs every check on what is shown now; each problem is kept once, with the moment it was
    // first seen at.
    void look(const std::string& moment) {
        std::vector<std::string> found = TextChecks::unreadable(TextChecks::Scope::Shown);
        for (const std::string& sign : TextChecks::unrimmedSigns()) {
            found.push_back(sign + " has no rim");
        }
        // The letters of an accepted word fly from it to the letter counter, over whatever is
        // between; the bonus stage's word drops in from three times its size.
        for (const std::string& misfit :
             TextChecks::misfits({"/FlyingLetter", "BonusTextContainer/BonusText"})) {
            found.push_back(misfit);
        }
        for (const std::string& name : crowdedNames()) {
            found.push_back(name);
        }
        for (const std::string& problem : found) {
            if (seen.insert(problem).second) {
                problems.push_back(moment + ": " + problem);
            }
        }
        ++looks;
    }

    // Runs frames until `done` holds (at most `timeout` game seconds), looking every LOOK_EVERY.
    template <class Done> bool lookUntil(const std::string& moment, Done done, float timeout) {
        for (float waited = 0; waited < timeout; waited += LOOK_EVERY) {
            look(moment);
            if (runUntil(done, LOOK_EVERY)) {
                look(moment);
                return true;
            }
        }
        return done();
    }

    // Runs `seconds` of play, looking every LOOK_EVERY.
    void watchFor(const std::string& moment, float seconds) {
        lookUntil(
            moment, [] { return false; }, seconds);
    }

    // The names over the racers each fit the lane they run on, so that neighbours never overlap.
    static std::vector<std::string> crowdedNames() {
        std::vector<std::string> crowded;
        if (!LevelBuilder::instance || !game().playerCharacter) {
            return crowded;
        }
        const float lane = LevelBuilder::instance->laneStep();
        for (const auto& racer : game().characters) {
            const engine::TextMesh* name = racer ? racer->nameText.get() : nullptr;
            if (name != nullptr && name->isActiveAndEnabled() && !name->text.empty() &&
                TextChecks::worldWidth(*name) > lane) {
                crowded.push_back(fmt::format("the name \"{}\" is {:.2f} wide over lanes {:.2f} apart",
                                              name->text, TextChecks::worldWidth(*name), lane));
            }
        }
        return crowded;
    }

    // True when a result card shows `text` now.
    static bool shownOnCards(const std::string& text) {
        const auto shown = TextChecks::texts(TextChecks::Scope::Shown);
        return std::any_of(shown.begin(), shown.end(), [&](const engine::Text* each) {
            return each->text == text &&
                   TextChecks::pathOf(each->transform()).find("PlayerPositionCards") != std::string::npos;
        });
    }

    PlatformWall* playerWall() const { return game().playerCharacter->currentWall.get(); }

    // Runs until the player stands at a wall; false when the race ended first.
    bool runToWall() {
        lookUntil(
            "running",
            [this] { return playerWall() != nullptr || game().gameState != GameState::GameStarted; }, 60);
        return playerWall() != nullptr;
    }

    // Types `answer` a letter a frame, as a keyboard delivers it.
    void type(const std::string& answer) {
        for (char c : answer) {
            driver.typeText(std::string(1, c));
        }
        ASSERT_TRUE(driver.runUntilInputApplied());
    }
    void submit() {
        driver.pressKey(engine::KeyCode::Return);
        ASSERT_TRUE(driver.runUntilInputApplied());
    }
    void clearField() {
        for (int i = 0; i < WallPrefab::ANSWER_CHARACTER_LIMIT; ++i) {
            driver.pressKey(engine::KeyCode::Backspace);
        }
        ASSERT_TRUE(driver.runUntilInputApplied());
    }

    // The longest answer of `category` with `letter` that the answer field takes, as the database
    // spells it.
    static std::string longestAnswerOf(const Category& category, char letter) {
        const auto entries = DatabaseController::instance->getAllCategoryEntries(category, letter);
        std::string longest;
        if (entries) {
            for (const CategoryEntry& entry : *entries) {
                const auto length = static_cast<int>(engine::Utf8::length(entry.Entry));
                if (entry.Entry.size() > longest.size() && length <= WallPrefab::ANSWER_CHARACTER_LIMIT) {
                    longest = entry.Entry;
                }
            }
        }
        return longest;
    }

    void expectNoProblems() {
        EXPECT_GT(looks, 0);
        EXPECT_THAT(problems, ::testing::IsEmpty());
    }

    GameDriver driver{platform};
    std::set<std::string> seen;
    std::vector<std::string> problems;
    int looks = 0;
};

// The crowd's counter, the round's banner and the countdown with its places and flickering letter.
TEST_P(ReadableTextInPlayTest, TheBannerAndTheCountdownRead) {
    bootGameScene();
    look("start screen");
    game().startButtonPressed();
    ASSERT_TRUE(lookUntil(
        "counting players", [] { return rounds().currentRoundNumber == 1; }, 8));
    ASSERT_TRUE(lookUntil(
        "banner", [] { return game().gameState == GameState::CountdownStarted; }, 10));
    ASSERT_TRUE(lookUntil(
        "countdown", [] { return game().gameState == GameState::GameStarted; }, 10));
    watchFor("GO", 2);
    expectNoProblems();
}

// Walls of the hardest categories for the screen: the longest title of a letter and the longest
// answer that the field takes. At each, the longest answer typed (with its bonus), turned down for
// its letter and for its category, then accepted with its praise and the accepted word; the names
// over the racers all along.
TEST_P(ReadableTextInPlayTest, WallsReadWithTheirLongestAnswersWrongOnesAndRightOnes) {
    bootGameScene();
    const char letter = 'S';
    const std::vector<Category> categories = DatabaseController::instance->getCategories(letter, 0, 1000);
    ASSERT_FALSE(categories.empty());
    auto byTitle = [](const Category& a, const Category& b) { return a.Title.size() < b.Title.size(); };
    const Category& longestTitle = *std::max_element(categories.begin(), categories.end(), byTitle);
    auto byAnswer = [letter](const Category& a, const Category& b) {
        return longestAnswerOf(a, letter).size() < longestAnswerOf(b, letter).size();
    };
    const Category& longestAnswer = *std::max_element(categories.begin(), categories.end(), byAnswer);
    engine::PlayerPrefs::setString(DebugController::START_LETTER_KEY, std::string(1, letter));
    engine::PlayerPrefs::setString(DebugController::CATEGORY_IDS_KEY,
                                   fmt::format("{},{}", longestTitle.Id, longestAnswer.Id));
    // The race is drawn from the letter's categories when the scene comes up, from these two only.
    bootGameScene();
    game().questionCount = 2;
    game().startButtonPressed();
    ASSERT_TRUE(runUntil([] { return game().gameState == GameState::GameStarted; }, 20));

    int walls = 0;
    while (runToWall()) {
        PlatformWall& wall = *playerWall();
        ++walls;
        const std::string longest = longestAnswerOf(wall.category, wall.startLetter);
        ASSERT_FALSE(longest.empty());
        type(longest);
        look("typing \"" + longest + "\" at " + wall.category.Title);
        ASSERT_FALSE(wall.rejectionText->isActiveAndEnabled());
        EXPECT_THAT(UiController::instance->bonusText->text, ::testing::StartsWith("Bonus"))
            << "a long answer's bonus";

        clearField();
        type(std::string(1, wall.startLetter == 'Q' ? 'Z' : 'Q') + "uite a wrong answer");
        submit();
        ASSERT_TRUE(wall.rejectionText->isActiveAndEnabled());
        EXPECT_EQ(wall.rejectionText->text, fmt::format("Must start with {}", wall.startLetter));
        watchFor("rejected for its letter", 1);

        clearField();
        type(std::string(1, wall.startLetter) + "zzzzzzzzzzzzzzzzzzzz");
        submit();
        ASSERT_TRUE(wall.rejectionText->isActiveAndEnabled());
        EXPECT_EQ(wall.rejectionText->text, "Not in " + wall.category.Title);
        watchFor("rejected as outside " + wall.category.Title, 1);

        clearField();
        type(longest);
        submit();
        ASSERT_NE(playerWall(), &wall) << "the longest answer opened the wall";
        watchFor("accepted \"" + longest + "\"", 3);
    }
    EXPECT_EQ(walls, longestTitle.Id == longestAnswer.Id ? 1 : 2);
    expectNoProblems();
}

// The bonus stage's signs, multipliers and headings, then the results with their cards.
TEST_P(ReadableTextInPlayTest, TheBonusStageAndTheResultsRead) {
    bootGameScene();
    game().startButtonPressed();
    ASSERT_TRUE(runUntil([] { return game().gameState == GameState::GameStarted; }, 20));
    // Every wall answered with its example word at once: the player finishes first.
    ASSERT_TRUE(lookUntil(
        "racing",
        [] {
            Character& player = *game().playerCharacter;
            if (player.currentWall) {
                player.currentWall->validate(player.currentWall->word);
            }
            return game().gameState == GameState::EndGame;
        },
        90));
    look("bonus stage");
    BonusStageBot bot(driver, BonusStageProfile::forSkill(BotSkill::Expert), 7);
    driver.addFrameObserver([this, frames = 0]() mutable {
        if (++frames % 15 == 0 && game().gameState == GameState::EndGame) {
            look("bonus stage");
        }
    });
    ASSERT_TRUE(bot.play());
    ASSERT_TRUE(lookUntil(
        "results", [] { return game().gameState == GameState::GameOver; }, 10));
    // The offer of a new skin comes first: looked at, then declined as a player would.
    ASSERT_TRUE(lookUntil(
        "skin offer", [] { return GameDriver::isClickable("NoThanksButton"); }, 10));
    watchFor("skin offer", 1);
    ASSERT_EQ(driver.clickButton("NoThanksButton"), engine::ClickOutcome::Queued);
    ASSERT_TRUE(driver.runUntilInputApplied());
    // The player's card, with the widest name, among the others.
    const std::string name(StartScreenPrefab::NAME_CHARACTER_LIMIT, 'W');
    ASSERT_TRUE(lookUntil(
        "results", [&name] { return shownOnCards(name); }, 10));
    watchFor("results", 6);
    expectNoProblems();
}

// The letter circle's answer on the wall's screen, long and then turned down.
TEST_P(ReadableTextInPlayTest, TheLetterCirclesAnswerReads) {
    engine::PlayerPrefs::setInt(InputController::INPUT_TYPE_KEY, static_cast<int>(InputType::LetterCircle));
    bootGameScene();
    game().startButtonPressed();
    ASSERT_TRUE(runUntil([] { return game().gameState == GameState::GameStarted; }, 20));
    ASSERT_TRUE(runToWall());
    PlatformWall& wall = *playerWall();
    ASSERT_TRUE(wall.displayedInputText->isActiveAndEnabled()) << "the circle writes into the display";
    const std::string longest = longestAnswerOf(wall.category, wall.startLetter);
    wall.displayInputText(longest);
    look("the circle's \"" + longest + "\"");
    wall.validate(std::string(1, wall.startLetter == 'Q' ? 'Z' : 'Q') + "uite wrong");
    ASSERT_TRUE(wall.rejectionText->isActiveAndEnabled());
    watchFor("the circle's answer rejected", 1);
    expectNoProblems();
}

// An elimination: the player answers only once enough opponents are home, and the screen says so
// with the place and the revive offer.
TEST_P(ReadableTextInPlayTest, AnEliminationReads) {
    bootGameScene();
    game().startButtonPressed();
    ASSERT_TRUE(runUntil([] { return game().gameState == GameState::GameStarted; }, 20));
    ASSERT_TRUE(runToWall());
    const int advancing = rounds().currentRound().playersAdvancing();
    ASSERT_TRUE(lookUntil(
        "waiting at a wall",
        [advancing] {
            int home = 0;
            for (const auto& racer : game().characters) {
                home += racer && !racer->isUser && racer->finalPosition > 0 ? 1 : 0;
            }
            return home >= advancing;
        },
        120));
    ASSERT_TRUE(lookUntil(
        "racing last",
        [] {
            Character& player = *game().playerCharacter;
            if (player.currentWall) {
                player.currentWall->validate(player.currentWall->word);
            }
            return game().gameState == GameState::GameOver;
        },
        90));
    ASSERT_TRUE(game().isEliminated);
    ASSERT_TRUE(lookUntil(
        "eliminated", [] { return UiController::instance->eliminatedContainer->activeInHierarchy(); }, 10));
    watchFor("eliminated", 6);
    expectNoProblems();
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ReadableTextInPlayTest,
                         ::testing::Values(WindowShape{360, 640}, WindowShape{540, 960},
                                           WindowShape{1280, 720}, WindowShape{2560, 1440}),
                         [](const ::testing::TestParamInfo<WindowShape>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

} // namespace
} // namespace lanes
