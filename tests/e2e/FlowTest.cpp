/*
 * Plays the game through its buttons, from the start screen through the player count, the round
 * banner and the countdown to a running race, then through the tutorial's levels and the settings
 * menu. Clicks are merely queued, so simulated time has to run before their effect is read. The
 * tests poll for a state or a text with a time limit, then compare what the screen shows with the
 * controllers behind it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "src/game/CountdownController.h"
#include "src/game/CountdownText.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/presentation/SoundController.h"
#include "src/presentation/UiController.h"
#include "src/presentation/VibrationController.h"
#include "src/race/Character.h"
#include "src/words/Category.h"
#include "tests/e2e/HeadlessGame.h"

#include <algorithm>

namespace lanes::testing {
namespace {

// The texts of the countdown's popping numbers alive this frame.
std::vector<std::string> poppingTexts() {
    std::vector<std::string> texts;
    for (const engine::Transform* child : CountdownController::instance->countdownContainer->children()) {
        // Children without a countdown text, or whose text is not set, are skipped, so the
        // container may hold other objects too.
        if (const auto* popping = child->gameObject().getComponent<CountdownText>();
            popping && popping->text) {
            texts.push_back(popping->text->text);
        }
    }
    return texts;
}

} // namespace

TEST_F(HeadlessGame, TheStartButtonCountsThePlayersUpAndAnnouncesRoundOne) {
    boot({.lettersAvailable = "B"});
    ASSERT_TRUE(driver().runUntil([] { return GameDriver::isClickable("StartCanvas/StartButton"); },
                                  RACE_START_TIMEOUT));
    ASSERT_EQ(driver().clickButton("StartCanvas/StartButton"), engine::ClickOutcome::Queued);
    // The count is zero until the start button draws it, so this waits for the draw. It is kept in
    // a local to show later that round 1 does not draw again.
    ASSERT_TRUE(driver().runUntil([this] { return rounds().remainingPlayers > 0; }, 5));
    const int remaining = rounds().remainingPlayers;
    EXPECT_GE(remaining, 985);
    EXPECT_LE(remaining, 1008);

    // The counter runs up from 0 over 2.5 seconds, so half-way it shows about half the field.
    driver().runFor(1.25f);
    // With 1000 players the counter should read about 500 here, and 400 to 600 is accepted. The
    // margin absorbs the frames between the draw and the start of the wait.
    const int halfWay = std::stoi(rounds().playerCounterText->text);
    EXPECT_NEAR(halfWay, remaining / 2, remaining / 10);

    ASSERT_TRUE(driver().runUntil([this] { return rounds().currentRoundNumber == 1; }, RACE_START_TIMEOUT));
    EXPECT_EQ(rounds().readyText->text, "Are you\nready?");
    EXPECT_EQ(rounds().remainingPlayersText->text, std::to_string(remaining) + " remaining players");
    EXPECT_EQ(rounds().remainingPlayers, remaining) << "round 1 keeps the count the start button drew";
}

TEST_F(HeadlessGame, TheCountdownPopsThreeTwoOneGoAndSettlesOnTheStartLetter) {
    // Offering a single letter makes the shuffle's outcome known in advance.
    boot({.lettersAvailable = "B"});
    ASSERT_TRUE(driver().runUntil([] { return GameDriver::isClickable("StartCanvas/StartButton"); },
                                  RACE_START_TIMEOUT));
    driver().clickButton("StartCanvas/StartButton");
    ASSERT_TRUE(driver().runUntil([this] { return game().gameState == GameState::CountdownStarted; },
                                  RACE_START_TIMEOUT));
    // The state changes first, and the text is given one frame to follow.
    driver().frame();
    EXPECT_EQ(
        UiController::instance->positionText->text,
        "Be <color=#FFD700>1st</color>, <color=#C0C0C0>2nd</color> or <color=#CD7F32>3rd</color> to pass "
        "the round!")
        << "round 1 of the standard tournament lets 3 of 5 through";

    std::vector<std::string> popped;
    std::size_t mostAtOnce = 0;
    const double countdownStart = engine::Time::time();
    double goTime = 0;
    // The condition doubles as a sampler: each time it is asked, it records the numbers on screen,
    // and it ends the wait once the race has started.
    ASSERT_TRUE(driver().runUntil(
        [&] {
            const std::vector<std::string> alive = poppingTexts();
            mostAtOnce = std::max(mostAtOnce, alive.size());
            for (const std::string& text : alive) {
                // A number may still be fading while the next one is up, so looking at the last
                // entry alone is not enough. With "3" and "2" both alive after both were recorded,
                // "3" differs from the last entry "2", and only the search through the list keeps
                // it from being added again. This also means that GO sets its time once, at first
                // sight.
                if (popped.empty() || (popped.back() != text &&
                                       std::find(popped.begin(), popped.end(), text) == popped.end())) {
                    popped.push_back(text);
                    if (text == "GO") {
                        goTime = engine::Time::time();
                    }
                }
            }
            return game().gameState == GameState::GameStarted;
        },
        RACE_START_TIMEOUT));

    EXPECT_EQ(popped, (std::vector<std::string>{"3", "2", "1", "GO"}));
    EXPECT_LE(mostAtOnce, 2u);
    // Three seconds of the advancing places, then one second per number.
    EXPECT_NEAR(goTime - countdownStart, 6.0, 0.1);
    EXPECT_EQ(game().startLetter, 'B');
    for (const auto& racer : game().characters) {
        EXPECT_TRUE(racer->isMoving()) << "every racer runs from GO";
    }
    driver().runFor(0.1f);
    EXPECT_EQ(CountdownController::instance->letterShufflingText->text, "B");
}

TEST_F(HeadlessGame, TutorialRacesFollowTheLevelListOneLevelPerStartedRace) {
    boot({.onboarding = true});
    // What one tutorial race must show: its category titles in list order, its letter in upper
    // case, and the analytics event with a five-digit level number counted from 0.
    struct Level {
        std::vector<std::string> titles;
        char letter;
        std::string event;
    };
    // The fixture's first list; the third level's letter is stored in lower case.
    const std::vector<Level> levels{
        {{"Fruits", "Animals"}, 'B', "onboardingLevelStarted:00000:B"},
        {{"Countries", "Colours", "Jobs"}, 'M', "onboardingLevelStarted:00001:M"},
        {{"Sports", "Fruits", "Animals", "Countries"}, 'P', "onboardingLevelStarted:00002:P"},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.event);
        startRace();
        std::vector<std::string> titles;
        for (const Category& category : game().categories) {
            titles.push_back(category.Title);
        }
        EXPECT_EQ(titles, level.titles);
        EXPECT_EQ(game().startLetter, level.letter);
        EXPECT_TRUE(sent(level.event));

        // Quitting the race reloads the game scene, back at the start screen for the next race.
        const engine::Ref<GameController> quitting = GameController::instance;
        // The race is abandoned unfinished, yet the next pass expects the next level, so it is
        // starting a race that moves the tutorial on.
        ASSERT_EQ(driver().clickButton("ExitButton"), engine::ClickOutcome::Queued);
        ASSERT_TRUE(driver().runUntil([] { return GameDriver::isClickable("ExitConfirmButton"); }, 2));
        ASSERT_EQ(driver().clickButton("ExitConfirmButton"), engine::ClickOutcome::Queued);
        // Without this wait, the next startRace could act on the scene that is being left.
        ASSERT_TRUE(driver().runUntil([&] { return !quitting && GameController::instance; }, 10));
    }
}

} // namespace lanes::testing

namespace lanes::testing {

TEST_F(HeadlessGame, TheStartScreensGearOpensTheSettingsWhoseSoundSwitchTurnsSoundOffAndOn) {
    boot();
    driver().runFor(0.2f);
    engine::GameObject* panel =
        engine::SceneManager::activeScene().find("StartScreenCanvas/StartCanvas/SettingsPanel");
    ASSERT_NE(panel, nullptr);
    // The cast is unchecked and holds because the panel is a UI object. Its height is the measure
    // of the menu: 0 when closed, more than 200 when open.
    auto& rect = static_cast<engine::RectTransform&>(panel->transform());
    EXPECT_EQ(rect.sizeDelta().y, 0) << "the menu starts closed";
    const engine::Transform* vibration = panel->transform().find("VibrationSwitch");
    ASSERT_NE(vibration, nullptr);
    EXPECT_EQ(vibration->gameObject().activeSelf(), VibrationController::supportsVibrations())
        << "the vibration switch shows only with haptics";

    ASSERT_EQ(driver().clickButton("SettingsButton"), engine::ClickOutcome::Queued);
    driver().runFor(0.5f);
    EXPECT_GT(rect.sizeDelta().y, 200) << "the gear opens the menu";

    // The switch is judged against the state found here, so the test does not depend on sound
    // being on at first. The second click puts the setting back.
    const bool soundBefore = SoundController::soundEnabled();
    ASSERT_EQ(driver().clickButton("SoundSwitch"), engine::ClickOutcome::Queued);
    driver().runFor(0.2f);
    EXPECT_NE(SoundController::soundEnabled(), soundBefore);
    EXPECT_GT(rect.sizeDelta().y, 200) << "a switch in the menu leaves it open";
    ASSERT_EQ(driver().clickButton("SoundSwitch"), engine::ClickOutcome::Queued);
    driver().runFor(0.2f);
    EXPECT_EQ(SoundController::soundEnabled(), soundBefore);

    ASSERT_EQ(driver().clickButton("SettingsButton"), engine::ClickOutcome::Queued);
    // Closing is given the same half second as opening before the height must be exactly 0.
    driver().runFor(0.5f);
    EXPECT_EQ(rect.sizeDelta().y, 0) << "the gear closes it again";
}

} // namespace lanes::testing
