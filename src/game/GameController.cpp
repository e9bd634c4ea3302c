#include "src/game/GameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/game/CountdownController.h"
#include "src/game/RoundController.h"
#include "src/input/InputController.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/ProgressBar.h"
#include "src/presentation/UiController.h"
#include "src/presentation/VibrationController.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/CharacterLockPivot.h"
#include "src/progression/CharacterStub.h"
#include "src/progression/LeagueInfo.h"
#include "src/progression/OnBoardingController.h"
#include "src/progression/Ordinal.h"
#include "src/progression/PersistableStateController.h"
#include "src/progression/RecordValues.h"
#include "src/progression/StartCanvas.h"
#include "src/race/AI.h"
#include "src/race/AIDatabase.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/NameGenerator.h"
#include "src/race/PlatformWall.h"
#include "src/race/ThemeController.h"
#include "src/services/AdjustEvents.h"
#include "src/services/EventLogger.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ReviewView.h"
#include "src/services/ServicesConfig.h"
#include "src/services/StaticOnlineParams.h"
#include "src/words/CategoryController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <numeric>

namespace lanes {

engine::Ref<GameController> GameController::instance;

namespace {

constexpr const char* DEBUG_MAX_WORD_LENGTH_KEY = "DEBUG_maxWordLength";
constexpr const char* DEBUG_START_LETTER_KEY = "DEBUG_startLetter";
constexpr int DEFAULT_MAX_WORD_LENGTH = 12;
constexpr int RUNNING_STYLE_COUNT = 5;
constexpr float ADVANCING_PLACES_SECONDS = 3.0f;
constexpr float LETTER_FLICKER_SECONDS = 0.05f;
constexpr float COUNT_STEP_SECONDS = 1.0f;
constexpr float START_LETTER_HOLD_SECONDS = 1.0f;
constexpr float END_SCREEN_DELAY_SECONDS = 0.5f;
constexpr int ROUNDS_BEFORE_REVIEW = 4;
// The round whose win counts as a tournament pass for the league analytics.
constexpr int TOURNAMENT_PASS_ROUND = 10;
const engine::Vec3 CHARACTER_SELECT_POSITION{0, -0.75f, 0};
// Start-screen tiles face the camera.
constexpr float START_TILE_TURN_DEGREES = 180;
constexpr float CAMERA_PULL_BACK = 5;
constexpr float CAMERA_PULL_BACK_SECONDS = 4;
constexpr float CROWD_HALF_WIDTH = 20;
constexpr float CROWD_NEAREST_Z = 5;
constexpr float CROWD_FARTHEST_Z = 70;

PersistableState& record() {
    return PersistableStateController::Instance()->PersistableState();
}

void saveRecord() {
    PersistableStateController::Instance()->Save();
}

// The race's start letter from the rotation kept in the player record, saved at once when a letter
// was taken from it.
char drawStartLetter() {
    std::string& rotation = record().lettersAvailable;
    const std::string before = rotation;
    const char letter = CategoryController::getRandomLetter(true, rotation);
    if (rotation != before) {
        saveRecord();
    }
    return letter;
}

std::string levelText() {
    return fmt::format("Level_{0:05}", record().roundsCompleted);
}

int currentRoundNumber() {
    return RoundController::instance ? RoundController::instance->currentRoundNumber : 0;
}

void logEvent(const std::string& text) {
    EventLogger::logCustomEvent(text);
}

// Takes a uniformly drawn index of `pool` and returns the value found there.
int drawFrom(const std::vector<int>& pool) {
    return pool[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(pool.size())))];
}

void removeValue(std::vector<int>& pool, int value) {
    pool.erase(std::remove(pool.begin(), pool.end(), value), pool.end());
}

std::vector<int> indicesUpTo(int count) {
    std::vector<int> indices(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

void setShown(engine::GameObject* object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Small rules, kept static so that they can be checked without a scene.

std::string GameController::numberToOrdinal(int number) {
    return ordinal(number);
}

std::string GameController::positionToColorString(int position) {
    switch (position) {
    case 1:
        return "#FFD700";
    case 2:
        return "#C0C0C0";
    case 3:
        return "#CD7F32";
    default:
        // The quotes belong to the value: the rich-text colour tag reads them as a colour name.
        return "\"black\"";
    }
}

void GameController::logEndFlow(std::string_view flowStepName) {
    logEvent(fmt::format("endFlow:{0:05}:{1}", record().endGamesStarted, flowStepName));
}

std::string GameController::passRoundText(int playersAdvancing) {
    std::string places;
    for (int position = 1; position <= playersAdvancing; ++position) {
        if (position > 1) {
            places += position == playersAdvancing ? " or " : ", ";
        }
        places +=
            fmt::format("<color={0}>{1}</color>", positionToColorString(position), numberToOrdinal(position));
    }
    return "Be " + places + " to pass the round!";
}

int GameController::userPlayerIndexFor(int numberOfPlayers) {
    return numberOfPlayers == 5 ? 2 : 1;
}

std::string GameController::displayNameFor(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "player" ? std::string("You") : std::string(name);
}

std::string GameController::sanitizePlayerName(std::string_view name) {
    std::u32string kept;
    for (const char32_t codepoint : engine::Utf8::decode(name)) {
        const bool control = codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
        if (!control && kept.size() < static_cast<std::size_t>(MAX_PLAYER_NAME_LENGTH)) {
            kept.push_back(codepoint);
        }
    }
    if (kept.empty()) {
        return "Player";
    }
    return engine::Utf8::encode(kept);
}

int GameController::tournamentPositionFor(const Round& current, const Round& next, bool lastRound,
                                          int finalPosition) {
    if (lastRound) {
        return finalPosition;
    }
    // Players who reach the next round are ahead; the player ranks among those who drop out here.
    return engine::Random::range(next.maxPlayersRemaining, current.minPlayersRemaining);
}

bool GameController::isOneTimeOfferDue(int roundsCompleted, int startBias, int interval) {
    if (interval <= 0) {
        return false;
    }
    return (roundsCompleted + startBias) % interval == 0;
}

float GameController::oneTimeOfferProgress(int roundsCompleted, int startBias, int interval) {
    if (roundsCompleted <= 0 || interval <= 0) {
        return 0;
    }
    float cycles = static_cast<float>(roundsCompleted + startBias) / static_cast<float>(interval);
    if (cycles < 1 && interval > startBias) {
        // The first cycle is shorter by the start bias.
        cycles = static_cast<float>(roundsCompleted) / static_cast<float>(interval - startBias);
    }
    return cycles - std::floor(cycles);
}

// ---------------------------------------------------------------------------------------------
// Scene life.

void GameController::awake() {
    instance = this;
}

void GameController::start() {
    maxWordLength = engine::PlayerPrefs::getInt(DEBUG_MAX_WORD_LENGTH_KEY, DEFAULT_MAX_WORD_LENGTH);
    playerName = record().playerName;
    if (UiController::instance && UiController::instance->playerNameInputField) {
        UiController::instance->playerNameInputField->setTextWithoutNotify(playerName);
    }
    setStartCharacterInCharacterSelect();

    auto& analytics = NorvikAnalyticsManager::Instance();
    analytics.AppFunShow("MainPage", levelText());
    analytics.AdjustLogEventToken(ServicesConfig::current().adjustEventToken(AdjustEvents::FIRST_START),
                                  true);
}

const LeagueInfo& GameController::currentLeague() const {
    return UiController::instance->startCanvas->currentLeague();
}

bool GameController::isOnHighestUnlockedLeague() const {
    return currentLeagueIndex == record().tournamentIndex;
}

int GameController::oneTimeOfferFrequencyStartBias() const {
    return NorvikUtils::OnlineParametersIntByNorvikSDK(StaticOnlineParams::SkinFrequencyStartBias,
                                                       StaticOnlineParams::SkinFrequencyStartBiasFallback);
}

int GameController::roundIntervalToShowOneTimeOffer() const {
    return NorvikUtils::OnlineParametersIntByNorvikSDK(StaticOnlineParams::RoundIntervalToShowSkin,
                                                       StaticOnlineParams::RoundIntervalToShowSkinFallback);
}

// ---------------------------------------------------------------------------------------------
// Preparing a race.

void GameController::prepareGame(int numberOfPlayers) {
    categories.clear();
    OnBoardingController* onBoarding = OnBoardingController::instance.get();
    if (engine::PlayerPrefs::getString(DEBUG_START_LETTER_KEY).empty() && onBoarding &&
        onBoarding->shouldUseOnBoarding()) {
        auto info = onBoarding->startOnBoarding();
        startLetter = info.startLetter;
        categories = std::move(info.categories);
    }
    // A tutorial level that could not be built leaves no categories: the race is drawn normally.
    if (categories.empty()) {
        chooseLetterAndCategories();
    }
    words = CategoryController::getRandomWords(categories, startLetter, maxWordLength);
    wordsTyped.clear();
    if (categories.empty()) {
        engine::Log::error(fmt::format("NO Categories found for startLetter: {0}", startLetter));
        restartLevel();
        return;
    }
    createRacers(numberOfPlayers);
    LevelBuilder::instance->setupTheme();
    LevelBuilder::instance->createSurroundings();
    LevelBuilder::instance->addFinishLine(numberOfPlayers);
}

void GameController::chooseLetterAndCategories() {
    const LeagueInfo& league = currentLeague();
    for (int draw = 0; draw < MAX_LETTER_DRAWS && static_cast<int>(categories.size()) < questionCount;
         ++draw) {
        startLetter = drawStartLetter();
        const float lowerBound =
            NorvikUtils::On(StaticOnlineParams::DifficultyLadder) ? league.minCompletionRate : 1.0f;
        categories = CategoryController::getRandomCategories(startLetter, questionCount, lowerBound,
                                                             league.maxCompletionRate);
    }
}

void GameController::createRacers(int numberOfPlayers) {
    const auto& stubs = characterDatabase->characterStubs;
    const CharacterStub& chosenSkin = characterDatabase->getPersistedChosenCharacter();
    const int chosenIndex = characterDatabase->getCharacterIndex(chosenSkin);
    const auto ais = aiDatabase->getRandomAIs(numberOfPlayers - 1);

    // Pools for draws without repetition: every racer runs in its own style, every opponent wears its own
    // skin (never the player's) and has its own behaviour.
    std::vector<int> runningStyles = indicesUpTo(RUNNING_STYLE_COUNT);
    std::vector<int> skins = indicesUpTo(static_cast<int>(stubs.size()));
    removeValue(skins, chosenIndex);
    std::vector<int> behaviours = indicesUpTo(static_cast<int>(ais.size()));

    characters.clear();
    userPlayerIndex = userPlayerIndexFor(numberOfPlayers);
    for (int lane = 0; lane < numberOfPlayers; ++lane) {
        const engine::Color color = playerColors[static_cast<std::size_t>(lane) % playerColors.size()];
        engine::Transform& laneRoot =
            LevelBuilder::instance->buildPlatform(lane, color, categories, startLetter, words);
        Character& racer = engine::Instantiate(characterTemplate, &laneRoot);

        // A roster or behaviour list too short for the field repeats entries rather than fail.
        if (skins.empty()) {
            skins = indicesUpTo(static_cast<int>(stubs.size()));
        }
        if (behaviours.empty()) {
            behaviours = indicesUpTo(static_cast<int>(ais.size()));
        }
        const int style = drawFrom(runningStyles);
        const int skin = drawFrom(skins);
        const int behaviour = behaviours.empty() ? -1 : drawFrom(behaviours);

        const bool isUser = lane == userPlayerIndex;
        const CharacterStub& stub = isUser ? chosenSkin : stubs[static_cast<std::size_t>(skin)];
        const std::string name = isUser ? displayNameFor(playerName) : NameGenerator::getRandomName();
        racer.initialize(stub.character, style, color, isUser, name, true);

        removeValue(runningStyles, style);
        if (isUser) {
            playerCharacter = &racer;
        } else {
            if (behaviour >= 0) {
                racer.setAI(ais[static_cast<std::size_t>(behaviour)]);
                removeValue(behaviours, behaviour);
            }
            removeValue(skins, skin);
        }
        characters.emplace_back(&racer);
    }
}

// ---------------------------------------------------------------------------------------------
// Countdown and start.

void GameController::startCountdown() {
    gameState = GameState::CountdownStarted;
    startCoroutine(countdown());
}

engine::Routine GameController::countdown() {
    UiController& ui = *UiController::instance;
    CountdownController::instance->showCountdownCanvas();
    setShown(&ui.currentRoundNumberText->gameObject(), true);
    setShown(&ui.positionText->gameObject(), true);
    ui.positionText->text = passRoundText(RoundController::instance->currentRound().playersAdvancing());
    co_await engine::waitForSeconds(ADVANCING_PLACES_SECONDS);

    setShown(&ui.positionText->gameObject(), false);
    for (const auto& racer : characters) {
        if (racer) {
            racer->getReadyToRun();
        }
    }
    startCoroutine(shuffleLetters());
    startCoroutine(countToGo());
}

engine::Routine GameController::shuffleLetters() {
    while (gameState != GameState::GameStarted) {
        std::string noRotation;
        CountdownController::instance->setLetter(CategoryController::getRandomLetter(false, noRotation));
        co_await engine::waitForSeconds(LETTER_FLICKER_SECONDS);
    }
    CountdownController::instance->setLetter(startLetter);
    co_await engine::waitForSeconds(START_LETTER_HOLD_SECONDS);
    UiController::instance->showCanvas(CountdownController::instance->countdownCanvasGroup, false, true);
}

engine::Routine GameController::countToGo() {
    for (int count = 3; count >= 0; --count) {
        CountdownController::instance->showCountdown(count);
        co_await engine::waitForSeconds(count > 0 ? COUNT_STEP_SECONDS : 0.0f);
    }
    setShown(&UiController::instance->currentRoundNumberText->gameObject(), false);
    startGame();
}

void GameController::startGame() {
    auto& analytics = NorvikAnalyticsManager::Instance();
    const int round = currentRoundNumber();
    OnBoardingController* onBoarding = OnBoardingController::instance.get();
    if (onBoarding && onBoarding->shouldUseOnBoarding()) {
        logEvent(fmt::format("onboardingLevelStarted:{0:05}:{1}", onBoarding->levelIndex, startLetter));
    }
    if (round >= 2) {
        logEndFlow("5_NewRoundStart");
    }
    logEvent(fmt::format("roundStarted:{0:05}", round));
    analytics.DesignEvent("Stage", "Start", levelText());
    if (round == 1) {
        analytics.DesignEvent("Stage", "Start", fmt::format("Tour_{0}", currentLeagueIndex));
    }
    EventLogger::LogLevelStarted(record().roundsCompleted);
    NorvikUtils::roundSuccess = false;

    gameState = GameState::GameStarted;
    LevelBuilder::instance->showAllWallText();
    UiController& ui = *UiController::instance;
    ui.showCanvas(ui.gameCanvasGroup, true, true);
    analytics.DesignEvent("Interstitial", "impression", "BackHome");
    ui.progressBar->initialize(static_cast<int>(categories.size()));
    for (const auto& racer : characters) {
        if (racer) {
            racer->startMoving();
        }
    }
    if (VibrationController::instance) {
        VibrationController::instance->playVibration(HapticKind::LightImpact);
    }
    RecordValues::increment(record().roundsStarted);
    saveRecord();
}

void GameController::addTypedWord(std::string word) {
    const int length = static_cast<int>(engine::Utf8::length(word));
    wordsTyped.push_back(std::move(word));
    if (playerCharacter) {
        playerCharacter->addSpeedBoost(length - 1);
    }
}

void GameController::setEndPosition(int position) {
    endPosition = position;
}

// ---------------------------------------------------------------------------------------------
// The result.

void GameController::startEndGame() {
    gameState = GameState::EndGame;
    endGameOutcome = EndGameOutcome{};
    EndGameController* stage = EndGameController::instance.get();
    if (stage == nullptr || !playerCharacter) {
        // A scene without the stage records the advancing result at once, as the stage's end would.
        gameOver();
        return;
    }
    stage->startEndGame(*playerCharacter, wordsTyped);
}

void GameController::endGameFinished(const EndGameOutcome& outcome) {
    if (gameState != GameState::EndGame) {
        return;
    }
    endGameOutcome = outcome;
    gameOver();
}

void GameController::gameOver() {
    gameState = GameState::GameOver;
    if (CameraController::instance) {
        CameraController::instance->lookAtCharacterFront();
    }
    const RoundController& rounds = *RoundController::instance;
    const int finalPosition = playerCharacter ? playerCharacter->finalPosition : endPosition;
    const int position =
        tournamentPositionFor(rounds.currentRound(), rounds.nextRound(), rounds.isLastRound(), finalPosition);
    if (endPosition > rounds.currentRound().playersAdvancing()) {
        recordElimination(position);
    } else {
        recordAdvance();
    }
    if (isOnHighestUnlockedLeague() && position < record().bestPosition) {
        record().bestPosition = position;
        saveRecord();
    }
    startCoroutine(endRoutine(isEliminated));
}

void GameController::recordElimination(int position) {
    auto& analytics = NorvikAnalyticsManager::Instance();
    const std::string level = levelText();
    logEvent(fmt::format("roundFailed:{0:05}", currentRoundNumber()));
    analytics.DesignEvent("Stage", "Failed", level);
    analytics.AppOperation("PlayGame", "", "Fail", "", level);
    EventLogger::LogLevelFailed(record().roundsCompleted);
    NorvikUtils::roundSuccess = false;

    UiController& ui = *UiController::instance;
    setShown(ui.eliminatedContainer.get(), true);
    ui.showCanvas(ui.continueCanvasGroup, false, false);
    ui.setEliminatedPositionText(position);
    setShown(ui.gameWonContainer.get(), false);
    setShown(ui.roundCompleteContainer.get(), false);
    isEliminated = true;
}

void GameController::recordAdvance() {
    auto& analytics = NorvikAnalyticsManager::Instance();
    const int round = currentRoundNumber();
    OnBoardingController* onBoarding = OnBoardingController::instance.get();
    if (onBoarding && onBoarding->shouldUseOnBoarding()) {
        logEvent(fmt::format("onboardingLevelCompleted:{0:05}:{1}", onBoarding->levelIndex, startLetter));
    }
    logEvent(fmt::format("roundCompleted:{0:05}", round));
    const std::string level = levelText();
    analytics.DesignEvent("Stage", "Pass", level);
    analytics.AppOperation("PlayGame", "", "Success", "", level);
    if (round == TOURNAMENT_PASS_ROUND) {
        analytics.DesignEvent("Stage", "Pass", fmt::format("Tour_{0}", currentLeagueIndex));
    }
    EventLogger::LogLevelCompleted(record().roundsCompleted);
    NorvikUtils::roundSuccess = true;
    RecordValues::increment(record().roundsCompleted);
    saveRecord();

    UiController& ui = *UiController::instance;
    if (RoundController::instance->isLastRound()) {
        setShown(ui.gameWonContainer.get(), true);
        setShown(ui.roundCompleteContainer.get(), false);
        ui.playerPositionCanvasGroup->alpha = 0;
    } else {
        setShown(ui.gameWonContainer.get(), false);
        setShown(ui.roundCompleteContainer.get(), true);
        RoundController::instance->getPlayersForUpcomingRound(3, 1.2f);
    }
    setShown(ui.eliminatedContainer.get(), false);
}

engine::Routine GameController::endRoutine(bool eliminated) {
    UiController::instance->showCanvas(UiController::instance->gameCanvasGroup, false, true);
    if (!eliminated) {
        co_await engine::waitForSeconds(END_SCREEN_DELAY_SECONDS);
        showOneTimeOfferIfPossible(false);
        logEndFlow("2_EndScreenShown");
    }
    if (record().roundsCompleted >= ROUNDS_BEFORE_REVIEW && !eliminated && NorvikUtils::FirstShowReview()) {
        closeReviewView = false;
        engine::Ref<GameController> self(this);
        ReviewView::Show([self] {
            if (self) {
                self->closeReviewView = true;
            }
        });
        while (!closeReviewView) {
            co_await engine::nextFrame();
        }
    }
    // The results screen of a later stage of the game takes over from here.
}

// ---------------------------------------------------------------------------------------------
// Leaving, skipping and pausing.

void GameController::restartLevel() {
    engine::SceneManager::loadScene(GAME_SCENE_INDEX);
}

bool GameController::playerStandsAtWall() const {
    return playerCharacter && playerCharacter->currentWall;
}

void GameController::quitRound() {
    auto& analytics = NorvikAnalyticsManager::Instance();
    const int round = currentRoundNumber();
    analytics.DesignEvent("Stage", "Quit", levelText());
    logEvent(fmt::format("levelQuit:{0:05}", record().roundsCompleted));
    logEvent(fmt::format("roundQuit:{0:05}", round));
    const bool atWall = playerStandsAtWall();
    if (atWall) {
        const PlatformWall& wall = *playerCharacter->currentWall;
        logEvent(fmt::format("categoryQuit:{0}:{1}", wall.category.Tag, wall.startLetter));
        logEvent(fmt::format("wallQuit:{0:02}:{1:02}", round, wall.wallNumber));
    }
    analytics.DesignEvent("Ad", "click", "BackHome");
    analytics.AdEvent("BackHomeButton", "", "BackHomeInterstitial", "Interstitial");
    if (atWall) {
        playerCharacter->currentWall->destroyWall();
    }
    // The race stands still until the advert has gone.
    engine::Time::setTimeScale(0);
    NorvikAdManager::Instance().ShowInterstitial(
        [](NorvikIntersitialStatus status) {
            if (status == NorvikIntersitialStatus::FAIL || status == NorvikIntersitialStatus::CLOSE) {
                engine::Time::setTimeScale(1);
                engine::SceneManager::loadScene(GAME_SCENE_INDEX);
            }
        },
        "GliderIV");
}

void GameController::successfullySkippedGate() {
    if (!playerStandsAtWall()) {
        return;
    }
    const PlatformWall& wall = *playerCharacter->currentWall;
    logEvent(fmt::format("wallSkipped:{0:02}:{1:02}", currentRoundNumber(), wall.wallNumber));
    logEvent(fmt::format("categorySkipped:{0}:{1}", wall.category.Tag, wall.startLetter));
    playerCharacter->wallCompleted();
    if (InputController::instance) {
        InputController::instance->hideInput();
    }
}

void GameController::pauseAiCharacters() {
    for (const auto& racer : characters) {
        if (racer && racer->ai) {
            racer->ai->pause();
        }
    }
}

void GameController::resumeAiCharacters() {
    for (const auto& racer : characters) {
        if (racer && racer->ai) {
            racer->ai->resume();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The one-time skin offer's schedule.

void GameController::showOneTimeOfferIfPossible(bool ignoreFrequencyCheck) {
    const int completed = record().roundsCompleted;
    if (!ignoreFrequencyCheck &&
        !isOneTimeOfferDue(completed, oneTimeOfferFrequencyStartBias(), roundIntervalToShowOneTimeOffer())) {
        return;
    }
    // The offer itself (its canvas and its skin) belongs to the results stage of the game, which asks
    // characterDatabase->getOneTimeOfferToShow() when it presents it.
}

float GameController::getOneTimeOfferProgress() const {
    return oneTimeOfferProgress(record().roundsCompleted, oneTimeOfferFrequencyStartBias(),
                                roundIntervalToShowOneTimeOffer());
}

float GameController::getPreviousOneTimeOfferProgress() const {
    return oneTimeOfferProgress(record().roundsCompleted - 1, oneTimeOfferFrequencyStartBias(),
                                roundIntervalToShowOneTimeOffer());
}

// ---------------------------------------------------------------------------------------------
// The start screen.

void GameController::setStartCharacterInCharacterSelect() {
    characterSelectCharacterStub = &characterDatabase->getPersistedChosenCharacter();
    const int index = characterDatabase->getCharacterIndex(*characterSelectCharacterStub);
    createCharacterPlatform(CHARACTER_SELECT_POSITION, index,
                            playerColors[static_cast<std::size_t>(userPlayerIndex) % playerColors.size()],
                            true);
    changeCharacter(0);
}

void GameController::createCharacterPlatform(engine::Vec3 platformPosition, int characterModelIndex,
                                             engine::Color color, bool isUser) {
    LevelBuilder& builder = *LevelBuilder::instance;
    builder.setupTheme();
    engine::Transform& tileRoot = builder.buildSingleTile(color);
    tileRoot.setLocalPosition(platformPosition);
    tileRoot.setLocalRotation(engine::Rotation::fromEuler(engine::Vec3(0, START_TILE_TURN_DEGREES, 0)));

    Character& character = engine::Instantiate(characterTemplate, &tileRoot);
    if (isUser) {
        playerCharacter = &character;
    }
    const auto& stub = characterDatabase->characterStubs[static_cast<std::size_t>(characterModelIndex)];
    character.initialize(stub.character, 0, color, false, "", false);
    // Start-screen characters are scenery: they must never set off a trigger.
    character.capsuleCollider->setEnabled(false);
}

void GameController::changeCharacter(int direction) {
    const CharacterStub& shown =
        direction == 0 ? *characterSelectCharacterStub
                       : characterDatabase->getNextVisible(*characterSelectCharacterStub, direction);
    CharacterLockPivot* lockPivot =
        UiController::instance ? UiController::instance->characterLockPivot.get() : nullptr;
    if (lockPivot) {
        lockPivot->hideLockPivot();
    }
    characterSelectCharacterStub = &shown;
    if (!shown.isUnlocked()) {
        // A locked skin is only previewed; the record keeps the last unlocked choice.
        if (lockPivot) {
            lockPivot->showLockPivot(shown);
        }
    } else {
        record().currentCharacter = shown.key();
        saveRecord();
    }
    if (playerCharacter) {
        playerCharacter->setCharacterModel(shown.character);
    }
}

void GameController::setPlayerName(std::string name) {
    playerName = sanitizePlayerName(name);
    record().playerName = playerName;
    saveRecord();
}

bool GameController::shouldSpawnOnSamePlane() const {
    return ThemeController::instance->currentTheme != LevelTheme::FlyingPlatforms;
}

void GameController::startButtonPressed() {
    auto& analytics = NorvikAnalyticsManager::Instance();
    analytics.DesignEvent("Basic", "click", "start");
    analytics.AppFunClick("Start", "MainPage");
    analytics.AppOperation("PlayGame", "MainPage", "enter", "", levelText());
    if (isOnHighestUnlockedLeague()) {
        record().hasNotificationOnStart = false;
        saveRecord();
    }
    // A locked skin left on display is not carried into the race.
    if (playerCharacter) {
        playerCharacter->setCharacterModel(characterDatabase->getPersistedChosenCharacter().character);
    }
    UiController& ui = *UiController::instance;
    ui.showCanvas(ui.startCanvas->canvasGroup, false, false);
    RoundController::instance->getPlayersForUpcomingRound(2.5f, 0);
    startCoroutine(spawnCharacterPlatformsRandomly(CROWD_PLATFORM_COUNT, CROWD_ANIMATION_TIME,
                                                   CROWD_DELAY_TIME, shouldSpawnOnSamePlane()));

    engine::Ref<engine::Transform> camera(&CameraController::instance->mainCamera->transform());
    const engine::Vec3 from = camera->position();
    startCoroutine(AnimationHelper::AnimateGlobalPosition(CAMERA_PULL_BACK_SECONDS, camera, from,
                                                          from + engine::Vec3(0, 0, -CAMERA_PULL_BACK),
                                                          engine::AnimationCurve::easeInOut()));
}

engine::Routine GameController::spawnCharacterPlatformsRandomly(int platformCount, float animationTime,
                                                                float delayTime, bool spawnOnSamePlane) {
    const float waitPerPlatform = animationTime / static_cast<float>(platformCount);
    const int skinCount = static_cast<int>(characterDatabase->characterStubs.size());
    for (int platform = 0; platform < platformCount; ++platform) {
        const float x = engine::Random::range(-CROWD_HALF_WIDTH, CROWD_HALF_WIDTH);
        const float y = spawnOnSamePlane ? 0.0f : engine::Random::range(-CROWD_HALF_WIDTH, CROWD_HALF_WIDTH);
        const float z = engine::Random::range(CROWD_NEAREST_Z, CROWD_FARTHEST_Z);
        const int skin = engine::Random::range(0, skinCount);
        const float red = engine::Random::range(0.0f, 1.0f);
        const float green = engine::Random::range(0.0f, 1.0f);
        const float blue = engine::Random::range(0.0f, 1.0f);
        createCharacterPlatform(engine::Vec3(x, y, z), skin, engine::Color(red, green, blue, 1), false);

        // At least one frame per platform, so the crowd grows visibly even on a slow frame.
        float waited = 0;
        do {
            co_await engine::nextFrame();
            waited += engine::Time::deltaTime();
        } while (waited < waitPerPlatform);
    }
    co_await engine::waitForSeconds(delayTime);
    RoundController::instance->startNextRound();
}

} // namespace lanes
