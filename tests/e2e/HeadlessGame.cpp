/*
 * Gives the end-to-end tests a game they can boot and play by keyboard. A package directory with
 * the fixture's words is built once per process, and boot() starts a GameSession on it and waits
 * until the game scene is up. From there a test starts the race, runs to a wall, types an answer
 * and repeats, with the helpers driving frames through the session's driver. The other helpers
 * read the controllers' static instances, so they need a finished boot().
 */
#include "tests/e2e/HeadlessGame.h"

#include "engine/input/KeyCode.h"
#include "engine/storage/Paths.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/JsonlAnalyticsBackend.h"
#include "src/words/DatabaseController.h"
#include "src/words/WordDatabaseBuilder.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace lanes::testing {
namespace {

// Tutorial levels of the race fixture's database: Fruits and Animals with B, then three and four
// categories, so that a test sees the levels in order.
constexpr const char* FIXTURE_ONBOARDING = R"({
  "onBoardingLevelDatabase1": [
    {"categoryIds": [1, 2], "startLetters": ["B", "C"]},
    {"categoryIds": [3, 4, 5], "startLetters": ["M"]},
    {"categoryIds": [6, 1, 2, 3], "startLetters": ["p", "S"]}
  ],
  "onBoardingLevelDatabase2": [
    {"categoryIds": [5, 6], "startLetters": ["T"]}
  ]
})";

// The scene data of the game with the fixture's onboarding levels, and the fixture's own word
// database in place of the packaged one, in a package dir that lives for the whole test run.
// The package dir of this process, removed when the process ends.
const TempDir& packageRoot() {
    static const TempDir root("lanes-e2e-package");
    return root;
}

std::filesystem::path buildPackageDir() {
    const std::filesystem::path dir = packageRoot().path();
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::create_directories(assets);
    std::filesystem::copy(std::filesystem::path(LANES_PACKAGE_DIR) / "assets" / "config", assets / "config",
                          std::filesystem::copy_options::recursive);
    // Written after the copy, since it replaces the packaged file of that name. The unnamed stream
    // closes at the end of the statement, so the file is complete before anyone reads it.
    std::ofstream(assets / "config" / "onboarding.json") << FIXTURE_ONBOARDING;
    WordDatabaseBuilder::build(std::filesystem::path(LANES_SOURCE_DIR) / "tests/e2e/fixtures/words",
                               assets / "words.db");
    return dir;
}

} // namespace

const std::filesystem::path& HeadlessGame::packageDir() {
    // Built on the first call and shared by later tests of the process, which saves copying the
    // files and building the database again.
    static const std::filesystem::path dir = buildPackageDir();
    return dir;
}

void HeadlessGame::TearDown() {
    session.reset();
}

void HeadlessGame::boot(Options options) {
    GameSession::Options sessionOptions;
    sessionOptions.seed = options.seed;
    sessionOptions.packageDir = packageDir();
    sessionOptions.onboarding = options.onboarding;
    sessionOptions.remoteParameters = options.remoteParameters;
    sessionOptions.intPreferences = options.intPreferences;
    sessionOptions.stringPreferences = options.stringPreferences;
    // The last session resets the process when it ends, so it must end before the next begins.
    session.reset();
    session = std::make_unique<GameSession>(sessionOptions);

    // Both are waited for because the helpers below use them without waiting themselves.
    ASSERT_TRUE(driver().runUntil([] { return GameController::instance && DatabaseController::instance; },
                                  RACE_START_TIMEOUT))
        << "the game scene did not come up";
    // An empty list means that the test has no wish, and the record keeps its own letters.
    // Otherwise they are set once the game is up, and saved.
    if (!options.lettersAvailable.empty()) {
        PersistableStateController::Instance()->PersistableState().lettersAvailable =
            options.lettersAvailable;
        PersistableStateController::Instance()->Save();
    }
}

GameController& HeadlessGame::game() const {
    // ASSERT cannot be used in a function that returns a value, so this only records the failure.
    // Callers must be past boot(), when the controller exists.
    EXPECT_TRUE(GameController::instance) << "no game controller";
    return *GameController::instance;
}

RoundController& HeadlessGame::rounds() const {
    EXPECT_TRUE(RoundController::instance) << "no round controller";
    return *RoundController::instance;
}

Character& HeadlessGame::player() const {
    EXPECT_TRUE(game().playerCharacter) << "no player character";
    return *game().playerCharacter;
}

// Null covers three cases: no game scene, no player character, or a player who is not at a wall.
// That makes it fit for wait conditions during a scene change.
PlatformWall* HeadlessGame::playerWall() const {
    if (!GameController::instance || !GameController::instance->playerCharacter) {
        return nullptr;
    }
    return GameController::instance->playerCharacter->currentWall.get();
}

void HeadlessGame::startRace() {
    ASSERT_TRUE(driver().runUntil([] { return GameDriver::isClickable("StartCanvas/StartButton"); },
                                  RACE_START_TIMEOUT))
        << "the start button is not clickable";
    // Queued means the click was accepted, not yet handled; the race starts in a later frame,
    // hence the wait on the game state.
    ASSERT_EQ(driver().clickButton("StartCanvas/StartButton"), engine::ClickOutcome::Queued);
    ASSERT_TRUE(
        driver().runUntil([this] { return game().gameState == GameState::GameStarted; }, RACE_START_TIMEOUT))
        << "the race did not start";
}

// Stops at a wall or at the finish, where finalPosition goes above 0. False therefore means
// finished or timed out, and callers who care check finalPosition. If the player already stands at
// a wall, it returns true at once.
bool HeadlessGame::runToNextWall(float timeoutSeconds) {
    driver().runUntil([this] { return playerWall() != nullptr || player().finalPosition > 0; },
                      timeoutSeconds);
    return playerWall() != nullptr;
}

// Returns when the key presses have been applied. In a local race the wall has been judged by
// then, as playToFinish relies on; in a room's race the server's verdict comes later and the
// caller must wait for it.
void HeadlessGame::answer(const std::string& text) {
    for (char c : text) {
        driver().typeText(std::string(1, c));
    }
    driver().pressKey(engine::KeyCode::Return);
    ASSERT_TRUE(driver().runUntilInputApplied());
}

// Takes the first entry for the wall's category and letter. With none, the test is marked as
// failed and an empty string comes back, so that front() is not called on an empty list.
std::string HeadlessGame::rightAnswerFor(const PlatformWall& wall) const {
    const auto entries = DatabaseController::instance->getAllCategoryEntries(wall.category, wall.startLetter);
    EXPECT_TRUE(entries && !entries->empty()) << "no answer for " << wall.category.Title;
    return entries && !entries->empty() ? entries->front().Entry : std::string();
}

void HeadlessGame::playToFinish() {
    while (runToNextWall()) {
        PlatformWall* wall = playerWall();
        answer(rightAnswerFor(*wall));
        // Also keeps the loop from running forever: at a wall that stayed closed, runToNextWall
        // would return true at once, again and again.
        ASSERT_NE(playerWall(), wall) << "a right answer left the wall closed";
    }
    // The loop also ends on a timeout, and this tells that apart from a real finish.
    ASSERT_GT(player().finalPosition, 0) << "the player did not reach the finish line";
}

std::vector<std::string> HeadlessGame::designEvents() const {
    std::vector<std::string> texts;
    // Keeps the order in which the events were recorded, so a test can check sequences as well as
    // presence.
    for (const AnalyticsEvent& event : analytics().eventsOf(AnalyticsBackends::GAME_ANALYTICS)) {
        if (event.kind == "design") {
            texts.push_back(event.event);
        }
    }
    return texts;
}

bool HeadlessGame::sent(const std::string& eventText) const {
    const std::vector<std::string> texts = designEvents();
    return std::find(texts.begin(), texts.end(), eventText) != texts.end();
}

// Reads the files in the data directory, so it has to be called while the session is alive; they
// are deleted with it.
std::vector<nlohmann::ordered_json> HeadlessGame::jsonlLines(const std::string& backend) const {
    return JsonlAnalyticsBackend::readLines(dataDir() / "analytics", backend);
}

} // namespace lanes::testing
