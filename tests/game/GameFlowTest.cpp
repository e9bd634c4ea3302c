/*
 * Runs the booted game scene through start screen, race, countdown, results, quits and the
 * tutorial, then checks the stored record, what is on screen and the analytics sent. A test either
 * presses the start button and lets frames run until a state is reached, or sets the round number
 * and calls prepareGame to get a race at once. Both ways need bootGameScene first, because game()
 * and rounds() dereference the scene's controllers. Values the scene should find when it comes up
 * go into the record or remote config before the boot. Where a test prepares several races in one
 * scene, clearLevel comes between them.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/game/CountdownController.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/CharacterLockPivot.h"
#include "src/progression/OnBoardingController.h"
#include "src/race/AI.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformWall.h"
#include "tests/game/GameSceneFixture.h"

#include <fmt/format.h>
#include <set>

namespace lanes {
namespace {

class GameFlowTest : public testing::GameSceneFixture {
protected:
    // Races drawn from the word database unless a test asks for the tutorial.
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Tests that want the tutorial call remoteConfig again with "12" before they boot the
        // scene.
        remoteConfig(R"({"RaceNewDuration": "0"})");
    }

    // Reads the skin from the model on display, not from the record, so a previewed skin can be
    // told apart from the stored choice.
    static std::string modelName(const Character& character) { return character.characterModel->name(); }

    // The player's character at the first wall of its lane.
    PlatformWall& standAtFirstWall() {
        Character& player = *game().playerCharacter;
        // The walls of all lanes share one list, so the wall number alone does not settle it;
        // having the same parent transform as the player picks the player's lane.
        for (const auto& wall : LevelBuilder::instance->platformWalls) {
            if (wall && wall->wallNumber == 1 && wall->transform().parent() == player.transform().parent()) {
                // Called directly instead of running there, which gives quitRound and
                // successfullySkippedGate a current wall without playing any frames.
                player.wallReached(*wall);
                return *wall;
            }
        }
        // A fatal ASSERT returns without a value and cannot be used in a function that returns a
        // reference. The failure is recorded and some wall is handed back so that the caller can
        // go on.
        ADD_FAILURE() << "the player's lane has no first wall";
        return *LevelBuilder::instance->platformWalls.front();
    }
};

TEST_F(GameFlowTest, TheStartScreenShowsTheChosenSkinAndTheStoredName) {
    // Written before the boot, since the start screen fills its name field and skin from the
    // record when the scene loads.
    record().playerName = "Ada";
    record().currentCharacter = "Ninja";
    bootGameScene();
    ASSERT_TRUE(game().playerCharacter);
    EXPECT_EQ(modelName(*game().playerCharacter), "Ninja");
    EXPECT_EQ(UiController::instance->playerNameInputField->text(), "Ada");
    EXPECT_EQ(game().playerName, "Ada");
    const auto publisher = recorder->eventsOf(AnalyticsBackends::PUBLISHER);
    const bool mainPageShown =
        std::any_of(publisher.begin(), publisher.end(), [](const AnalyticsEvent& event) {
            // The level name is searched for in the dumped payload, so the check does not depend
            // on which field carries it.
            return event.event == "App_Fun_Show" &&
                   event.payload.dump().find("Level_00000") != std::string::npos;
        });
    EXPECT_TRUE(mainPageShown);
}

TEST_F(GameFlowTest, BrowsingOntoALockedSkinPreviewsItWithoutChangingTheChoice) {
    bootGameScene();
    // Robo, Ninja (both free), then Fox for diamonds.
    game().changeCharacter(1);
    EXPECT_EQ(record().currentCharacter, "Ninja");
    // One step past Ninja lies Fox, which is locked: the model and the lock change, while the
    // record keeps the last free skin passed.
    game().changeCharacter(1);
    EXPECT_EQ(modelName(*game().playerCharacter), "Fox");
    EXPECT_EQ(record().currentCharacter, "Ninja");
    EXPECT_TRUE(UiController::instance->characterLockPivot->gameObject().activeSelf());

    // Paging left from the first skin wraps round past the locked one-time offers to Knight.
    game().changeCharacter(-1);
    game().changeCharacter(-1);
    game().changeCharacter(-1);
    EXPECT_EQ(modelName(*game().playerCharacter), "Knight");
    // The way back from Fox leads over Ninja and Robo. Both are free and so stored in passing,
    // which leaves Robo as the choice when locked Knight is reached.
    EXPECT_EQ(record().currentCharacter, "Robo");

    // A skin bought meanwhile is stored once it is refreshed.
    record().unlockedCharacters.push_back("Knight");
    // A step of 0 stays on Knight but runs the ownership check again, which now finds the skin
    // unlocked, stores it and takes the lock away.
    game().changeCharacter(0);
    EXPECT_EQ(record().currentCharacter, "Knight");
    EXPECT_FALSE(UiController::instance->characterLockPivot->gameObject().activeSelf());
}

TEST_F(GameFlowTest, ALockedSkinLeftOnDisplayIsNotRaced) {
    bootGameScene();
    // Ninja is chosen on the way to Fox, which stays locked.
    game().changeCharacter(1);
    game().changeCharacter(1);
    ASSERT_EQ(modelName(*game().playerCharacter), "Fox");
    // Starting dresses the player in the stored skin again: the record says Ninja from the first
    // step, while Fox was just a preview.
    game().startButtonPressed();
    EXPECT_EQ(modelName(*game().playerCharacter), "Ninja");
}

TEST_F(GameFlowTest, TheNameIsStoredAsTypedAndTheDefaultNameRacesAsYou) {
    bootGameScene();
    game().setPlayerName("Ada\n");
    EXPECT_EQ(record().playerName, "Ada");
    // The round number stays 0 until the first round is announced, so a test that calls
    // prepareGame directly sets it by hand.
    rounds().currentRoundNumber = 1;
    game().prepareGame(5);
    EXPECT_EQ(game().playerCharacter->nameText->text, "Ada");

    game().setPlayerName("");
    EXPECT_EQ(record().playerName, "Player");
    LevelBuilder::instance->clearLevel();
    game().prepareGame(5);
    EXPECT_EQ(game().playerCharacter->nameText->text, "You");
}

TEST_F(GameFlowTest, ARaceHasOneLanePerRacerWithThePlayerInTheMiddleAndDistinctOpponents) {
    bootGameScene();
    // Changed after the boot, so prepareGame itself has to take the player's skin from the record.
    record().currentCharacter = "Ninja";
    rounds().currentRoundNumber = 1;
    for (const int racers : {3, 4, 5}) {
        // The walls of the previous race must be gone, or the wall count below would not be that
        // of a single race.
        LevelBuilder::instance->clearLevel();
        game().prepareGame(racers);
        ASSERT_EQ(static_cast<int>(game().characters.size()), racers);
        // Five lanes, 0 to 4, have their middle at 2 and three lanes at 1. Four have no middle,
        // and the player takes lane 1.
        const int lane = racers == 5 ? 2 : 1;
        EXPECT_EQ(game().userPlayerIndex, lane);
        EXPECT_EQ(game().characters[lane].get(), game().playerCharacter.get());
        // A set drops duplicates, so its size equals the number of racers only when no two share a
        // style. The skins are checked the same way, without the player's.
        std::set<int> styles;
        std::set<std::string> opponentSkins;
        for (const auto& racer : game().characters) {
            styles.insert(racer->runningStyle);
            EXPECT_EQ(racer->isUser, racer.get() == game().playerCharacter.get());
            if (!racer->isUser) {
                EXPECT_TRUE(racer->ai) << "every opponent has a behaviour";
                opponentSkins.insert(modelName(*racer));
            }
        }
        EXPECT_EQ(static_cast<int>(styles.size()), racers) << "running styles repeat";
        EXPECT_EQ(static_cast<int>(opponentSkins.size()), racers - 1) << "opponent skins repeat";
        EXPECT_FALSE(opponentSkins.contains("Ninja")) << "an opponent wears the player's skin";
        EXPECT_EQ(modelName(*game().playerCharacter), "Ninja");
        // Each lane has one wall per category: two categories and five racers, for example, make
        // ten walls.
        EXPECT_EQ(LevelBuilder::instance->platformWalls.size(), game().categories.size() * racers);
        EXPECT_EQ(game().words.size(), game().categories.size());
    }
}

TEST_F(GameFlowTest, TheStartButtonCountsPlayersUpBuildsTheCrowdAndAnnouncesRoundOne) {
    bootGameScene();
    game().startButtonPressed();
    const int players = rounds().remainingPlayers;
    EXPECT_GE(players, 985);
    EXPECT_LE(players, 1008);
    EXPECT_TRUE(rounds().playerCounterContainer->activeSelf());

    runFor(1.25f);
    const int halfWay = std::stoi(rounds().playerCounterText->text);
    // The margin allows for the count being read between frames: with 1000 players, anything from
    // 450 to 550 passes.
    EXPECT_NEAR(halfWay, players / 2, players / 20);
    // Together with the 1.25 seconds above this makes 2.55, just past the end of the count, when
    // the label changes from a bare number to a sentence.
    runFor(1.3f);
    EXPECT_EQ(rounds().playersRemainingText->text, fmt::format("{0} remaining players", players));

    // 150 tiles beside the character-select one, one a frame; the first round is announced half a
    // second after the last.
    ASSERT_TRUE(runUntil([] { return LevelBuilder::instance->levelContainer->childCount() == 151; }, 1));
    EXPECT_EQ(rounds().currentRoundNumber, 0);
    // The extra tenth over the half second leaves room for the frames in which the wait is
    // noticed.
    ASSERT_TRUE(runUntil([] { return rounds().currentRoundNumber == 1; }, 0.6f));
    EXPECT_EQ(rounds().readyText->text, "Are you\nready?");
    EXPECT_EQ(rounds().remainingPlayers, players);
}

TEST_F(GameFlowTest, TheCrowdStandsOnTheSurfaceOfWaterThemesAndFloatsOverTheSky) {
    struct Case {
        int league;
        bool flat;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        record().tournamentIndex = c.league;
        bootGameScene();
        game().startButtonPressed();
        // At least 151 rather than exactly, as the surface is a child of the container as well.
        ASSERT_TRUE(runUntil([] { return LevelBuilder::instance->levelContainer->childCount() >= 151; }, 3));
        // Both bounds start at 0, so in the flat case a single tile above or below that height
        // would move one of them and fail the test.
        float lowest = 0;
        float highest = 0;
        for (engine::Transform* tile : LevelBuilder::instance->levelContainer->children()) {
            // The crowd stands from z = 5 on; the character's own tile and the surface lie at 0.
            if (tile->localPosition().z >= 5) {
                lowest = std::min(lowest, tile->localPosition().y);
                highest = std::max(highest, tile->localPosition().y);
            }
        }
        if (c.flat) {
            EXPECT_EQ(lowest, 0);
            EXPECT_EQ(highest, 0);
        } else {
            EXPECT_LT(lowest, -10);
            EXPECT_GT(highest, 10);
        }
    }
}

TEST_F(GameFlowTest, TheCountdownNamesTheAdvancingPlacesThenCountsToTheStart) {
    bootGameScene();
    game().startButtonPressed();
    ASSERT_TRUE(runUntil([] { return game().gameState == GameState::CountdownStarted; }, 8));
    // Taken right after the state changed, as the zero point for the six seconds measured below.
    const double countdownStart = engine::Time::time();
    EXPECT_EQ(
        UiController::instance->positionText->text,
        "Be <color=#FFD700>1st</color>, <color=#C0C0C0>2nd</color> or <color=#CD7F32>3rd</color> to pass "
        "the round!");
    // The looks at 2.9 and 3.1 seconds bracket the moment at which the places give way to the
    // numbers.
    runFor(2.9f);
    EXPECT_TRUE(UiController::instance->positionText->gameObject().activeSelf());
    runFor(0.2f);
    EXPECT_FALSE(UiController::instance->positionText->gameObject().activeSelf());

    // Three seconds of places, then 3, 2, 1 a second apart and "GO".
    ASSERT_TRUE(runUntil([] { return game().gameState == GameState::GameStarted; }, 4));
    EXPECT_NEAR(engine::Time::time() - countdownStart, 6.0, 0.1);
    for (const auto& racer : game().characters) {
        EXPECT_TRUE(racer->isMoving());
    }
    EXPECT_EQ(record().roundsStarted, 1);
    EXPECT_TRUE(sent("roundStarted:00001"));

    // The flickering letter settles on the start letter, and the overlay fades out a second later.
    runFor(0.1f);
    EXPECT_EQ(CountdownController::instance->letterShufflingText->text, std::string(1, game().startLetter));
    runFor(1.6f);
    EXPECT_FALSE(CountdownController::instance->countdownCanvasGroup->gameObject().activeSelf());
}

TEST_F(GameFlowTest, ARaceAnsweredAtEveryWallEndsWithThePlayerFirstAndTheResultRecorded) {
    bootGameScene();
    game().startButtonPressed();
    ASSERT_TRUE(runUntil([] { return game().gameState == GameState::GameStarted; }, 15));
    const std::size_t walls = game().categories.size();
    // The player answers each wall with its example word as soon as it stands there.
    const bool finished = runUntil(
        [] {
            // The condition doubles as the player: it is evaluated again and again while frames
            // run, and answers whenever a wall is current. Between walls currentWall is empty and
            // it just waits.
            Character& player = *game().playerCharacter;
            if (player.currentWall) {
                player.currentWall->validate(player.currentWall->word);
            }
            return game().gameState == GameState::GameOver;
        },
        60);
    ASSERT_TRUE(finished);
    EXPECT_EQ(game().wordsTyped.size(), walls);
    EXPECT_EQ(game().endPosition, 1);
    EXPECT_EQ(record().roundsCompleted, 1);
    EXPECT_EQ(record().wallsCompleted, static_cast<int>(walls));
    EXPECT_TRUE(sent("roundCompleted:00001"));
    EXPECT_TRUE(sent("Stage:Pass:Level_00000"));
    // The counter runs down to the second round's count.
    EXPECT_GE(rounds().remainingPlayers, 480);
    EXPECT_LE(rounds().remainingPlayers, 620);
}

TEST_F(GameFlowTest, AnAcceptedWordJoinsTheTypedWordsAndBoostsThePlayer) {
    bootGameScene();
    rounds().currentRoundNumber = 1;
    game().prepareGame(5);
    // Called without a wall and without validation, so the test covers just what follows once a
    // word has been accepted.
    game().addTypedWord("Sheep");
    EXPECT_EQ(game().wordsTyped, std::vector<std::string>{"Sheep"});
    runFor(0.1f);
    EXPECT_GT(game().playerCharacter->speedBoost, 0.9f);
}

TEST_F(GameFlowTest, FinishingOnTheLastAdvancingPlaceAdvancesAndOneLaterEliminates) {
    bootGameScene();
    rounds().currentRoundNumber = 1;
    game().prepareGame(5);
    // Three racers advance from this round, so places 3 and 4 lie on either side of the limit.
    game().setEndPosition(3);
    game().startEndGame();
    EXPECT_EQ(game().gameState, GameState::EndGame) << "the bonus stage comes first";
    // Completion is recorded when the bonus stage ends, not when the player finishes, so the
    // checks on the record have to come after this call.
    endBonusStage();
    EXPECT_FALSE(game().isEliminated);
    EXPECT_EQ(record().roundsCompleted, 1);
    EXPECT_TRUE(sent("roundCompleted:00001"));

    LevelBuilder::instance->clearLevel();
    game().prepareGame(5);
    game().setEndPosition(4);
    game().gameOver();
    EXPECT_TRUE(game().isEliminated);
    // Still 1 from the first race: a failed round must not add to the completed ones.
    EXPECT_EQ(record().roundsCompleted, 1);
    EXPECT_TRUE(sent("roundFailed:00001"));
    EXPECT_TRUE(UiController::instance->eliminatedContainer->activeSelf());
}

TEST_F(GameFlowTest, WinningTheLastRoundShowsTheWinAndMakesFirstTheBestPosition) {
    bootGameScene();
    rounds().currentRoundNumber = 5;
    game().prepareGame(5);
    // Nobody runs this race, so the racer's own place and the game's end position are both set by
    // hand.
    game().playerCharacter->finalPosition = 1;
    game().setEndPosition(1);
    game().startEndGame();
    endBonusStage();
    EXPECT_TRUE(UiController::instance->gameWonContainer->activeSelf());
    EXPECT_FALSE(UiController::instance->roundCompleteContainer->activeSelf());
    EXPECT_EQ(UiController::instance->playerPositionCanvasGroup->alpha, 0);
    // In the last round the finishing place is the tournament place, so winning it gives 1.
    EXPECT_EQ(record().bestPosition, 1);
}

TEST_F(GameFlowTest, TheBestPositionIsLoweredOnlyInTheHighestUnlockedLeague) {
    record().tournamentIndex = 1;
    bootGameScene();
    rounds().currentRoundNumber = 1;
    game().prepareGame(5);
    // League 1 is the highest unlocked one according to the record. Playing in league 0 must
    // therefore leave the best position at its starting value.
    game().currentLeagueIndex = 0;
    game().setEndPosition(5);
    game().gameOver();
    EXPECT_EQ(record().bestPosition, GameController::START_BEST_POSITION);

    // The same finish is evaluated once more, now in the highest league, so the league index is
    // the one thing that differs.
    game().currentLeagueIndex = 1;
    game().gameOver();
    // Eliminated in round 1: a place among the players round 2 no longer holds (620 to 984).
    EXPECT_GE(record().bestPosition, 620);
    EXPECT_LT(record().bestPosition, 985);
}

// The analytics of a quit and of an elimination, in the order the backends expect them.
TEST_F(GameFlowTest, AQuitAndAnEliminationSendTheirAnalyticsInOrder) {
    adverts->setInterstitialReady(true);
    // The script reports SHOW and nothing after it, so the advert stays open until the test itself
    // reports CLOSE.
    adverts->setInterstitialScript({NorvikIntersitialStatus::SHOW});
    bootGameScene();
    rounds().currentRoundNumber = 1;
    game().prepareGame(5);
    PlatformWall& wall = standAtFirstWall();
    // Put together before quitting, so that nothing has to be read from the wall afterwards.
    const std::string quitAt = fmt::format("categoryQuit:{0}:{1}", wall.category.Tag, game().startLetter);
    // Booting and preparing may already have sent events. Comparing from this count onwards leaves
    // those caused by the quit, and the whole list is compared, so an extra or misplaced event
    // fails too.
    std::size_t before = customEvents().size();
    game().quitRound();
    std::vector<std::string> texts = customEvents();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()),
              (std::vector<std::string>{"Stage:Quit:Level_00000", "levelQuit:00000", "roundQuit:00001",
                                        quitAt, "wallQuit:01:01", "Ad:click:BackHome"}));

    // Ends the freeze that the quit began. It also leaves a scene load pending, but the test runs
    // no further frame, so the second half still works on the booted scene.
    adverts->reportInterstitialNow(NorvikIntersitialStatus::CLOSE);
    LevelBuilder::instance->clearLevel();
    game().prepareGame(5);
    game().setEndPosition(5);
    before = customEvents().size();
    game().gameOver();
    texts = customEvents();
    const std::vector<std::string> sentOnFailure(texts.begin() + static_cast<std::ptrdiff_t>(before),
                                                 texts.end());
    // Guards the two index accesses below; further events may follow them.
    ASSERT_GE(sentOnFailure.size(), 2U);
    EXPECT_EQ(sentOnFailure[0], "roundFailed:00001");
    EXPECT_EQ(sentOnFailure[1], "Stage:Failed:Level_00000");
}

TEST_F(GameFlowTest, QuittingAtAWallReportsItRemovesTheWallAndFreezesUntilTheAdvertCloses) {
    adverts->setInterstitialReady(true);
    adverts->setInterstitialScript({NorvikIntersitialStatus::SHOW});
    bootGameScene();
    rounds().currentRoundNumber = 1;
    game().prepareGame(5);
    PlatformWall& wall = standAtFirstWall();
    const std::string tag = wall.category.Tag;
    game().quitRound();
    EXPECT_TRUE(sent(fmt::format("categoryQuit:{0}:{1}", tag, game().startLetter)));
    EXPECT_TRUE(sent("wallQuit:01:01"));
    EXPECT_TRUE(sent("roundQuit:00001"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // With the advert still open, time stands still and the scene change is not even queued. Both
    // wait for CLOSE.
    EXPECT_FALSE(engine::SceneManager::hasPendingLoad());

    adverts->reportInterstitialNow(NorvikIntersitialStatus::CLOSE);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(engine::SceneManager::hasPendingLoad());
}

TEST_F(GameFlowTest, ASkippedWallOpensAsIfAnsweredAndNothingHappensAwayFromWalls) {
    bootGameScene();
    rounds().currentRoundNumber = 1;
    game().prepareGame(5);
    // Straight after prepareGame the player has no current wall, so the skip has nothing to open
    // or report.
    game().successfullySkippedGate();
    EXPECT_FALSE(sent("wallSkipped:01:01"));

    standAtFirstWall();
    game().successfullySkippedGate();
    EXPECT_TRUE(sent("wallSkipped:01:01"));
    EXPECT_TRUE(game().playerCharacter->isMoving());
    EXPECT_FALSE(game().playerCharacter->currentWall);
}

TEST_F(GameFlowTest, PausedOpponentsStandAndResumeRunning) {
    bootGameScene();
    rounds().currentRoundNumber = 1;
    game().prepareGame(5);
    // All racers are set running first, so that an opponent standing later can be put down to the
    // pause.
    for (const auto& racer : game().characters) {
        racer->startMoving();
    }
    game().pauseAiCharacters();
    for (const auto& racer : game().characters) {
        // One comparison covers both cases: the player must still move, and the opponents must
        // not.
        EXPECT_EQ(racer->isMoving(), racer->isUser);
    }
    game().resumeAiCharacters();
    for (const auto& racer : game().characters) {
        EXPECT_TRUE(racer->isMoving());
    }
}

TEST_F(GameFlowTest, ATutorialLevelWithAnUnknownCategoryFallsBackToANormalDraw) {
    remoteConfig(R"({"RaceNewDuration": "12"})");
    bootGameScene();
    auto broken = std::make_shared<OnBoardingLevelDatabase>();
    // A single level with categories 3 and 9999 and the letter S. Category 3 exists, as the first
    // tutorial level uses it, so the fallback can come only from 9999.
    broken->levels = {{{3, 9999}, {'S'}}};
    OnBoardingController::instance->onBoardingLevelDatabase1 = broken;
    rounds().currentRoundNumber = 1;
    // Has to exist before prepareGame, which logs the warning while it draws the race.
    engine::LogCapture log;
    game().prepareGame(5);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "9999"));
    EXPECT_FALSE(game().categories.empty());
    EXPECT_EQ(game().characters.size(), 5u);
}

TEST_F(GameFlowTest, TheFirstTutorialLevelIsPlayedUnlessADebugLetterIsPending) {
    remoteConfig(R"({"RaceNewDuration": "12"})");
    bootGameScene();
    rounds().currentRoundNumber = 1;
    game().prepareGame(5);
    EXPECT_EQ(game().startLetter, 'S');
    ASSERT_EQ(game().categories.size(), 2u);
    EXPECT_EQ(game().categories[0].Id, 3);
    EXPECT_EQ(game().categories[1].Id, 14);

    // Set between two races of one scene, which shows that prepareGame looks for the letter at
    // every draw and prefers it to the tutorial's S.
    engine::PlayerPrefs::setString("DEBUG_startLetter", "T");
    LevelBuilder::instance->clearLevel();
    game().prepareGame(5);
    EXPECT_EQ(game().startLetter, 'T');
}

} // namespace
} // namespace lanes
