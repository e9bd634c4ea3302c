/*
 * Offers developer commands on the console: jumps through a race, screen switches, the next race's
 * letter and categories, and edits of the player record. awake registers the table from commands()
 * with the console's registry, and onDestroy takes the entries out again. The race jumps share one
 * path: set the round, call prepareSkippedRace, move racers, then start the race. Commands that
 * change preferences or the record store the change first, and several then restart the level.
 */
#include "src/game/DebugController.h"

#include "engine/console/CommandArguments.h"
#include "engine/console/CommandRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "src/game/CountdownController.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/input/InputController.h"
#include "src/presentation/ProgressBar.h"
#include "src/presentation/ResolutionController.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/PersistableState.h"
#include "src/progression/PersistableStateController.h"
#include "src/progression/StartCanvas.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformWall.h"
#include "src/services/CommandHandlerController.h"
#include "src/words/CategoryController.h"
#include "src/words/DatabaseController.h"
#include "src/words/PossibleCategoriesReport.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <limits>

namespace lanes {

engine::Ref<DebugController> DebugController::instance;

namespace {

using engine::CommandParameter;
using engine::ParameterKind;

constexpr const char* CLEAR_COMMAND = "clearPlayerPrefs";
constexpr const char* BONUS_TEXT_NAME = "BonusText";

// The live player record, or null without its controller. Callers change it in place and then call
// saveRecord.
PersistableState* record() {
    PersistableStateController* controller = PersistableStateController::Instance();
    return controller ? &controller->PersistableState() : nullptr;
}

// Call it only after record() gave a non-null pointer: the controller is not checked again here.
void saveRecord() {
    PersistableStateController::Instance()->Save();
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isStartLetter(char c) {
    return CategoryController::letters.find(c) != std::string_view::npos;
}

// The first character of `text`, upper-cased, when it is an ASCII letter; none for an empty text or a
// letter outside A to Z (a race's letter is one byte, so "é" can never be one).
std::optional<char> asciiLetterOf(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const char first = upperAscii(text.front());
    if (first < 'A' || first > 'Z') {
        return std::nullopt;
    }
    return first;
}

template <typename T> std::string joined(const std::vector<T>& items, const char* separator) {
    std::string text;
    for (const T& item : items) {
        // The separator goes in once the text is no longer empty, so 1, 2, 7 and 11 become
        // "1,2,7,11". This relies on items that do not format to nothing; setCategoriesManually
        // turns empty titles away beforehand.
        text.append(text.empty() ? "" : separator).append(fmt::format("{}", item));
    }
    return text;
}

// `current + amount` within [low, high], computed without overflowing.
std::int32_t clampedSum(std::int32_t current, std::int64_t amount, std::int64_t low, std::int64_t high) {
    // The sum is made in 64 bits and only narrowed once it is in range. With bounds 0 and
    // 2147483647, 2147483000 + 1000 gives 2147484000, which is cut to 2147483647, and 50 - 80
    // gives -30, which becomes 0. The bounds themselves must fit 32 bits.
    return static_cast<std::int32_t>(std::clamp(static_cast<std::int64_t>(current) + amount, low, high));
}

// A letter from the rotation kept in the player record, saved at once when one was taken from it.
char drawLetterFromRotation() {
    PersistableState* state = record();
    std::string noRecord;
    std::string& rotation = state ? state->lettersAvailable : noRecord;
    // getRandomLetter may change the string through the reference, so a copy is kept to tell
    // whether there is anything to save.
    const std::string before = rotation;
    const char letter = CategoryController::getRandomLetter(true, rotation);
    if (state != nullptr && rotation != before) {
        saveRecord();
    }
    return letter;
}

void restartLevel() {
    if (GameController::instance) {
        GameController::instance->restartLevel();
    }
}

// The first wall on the lane of `racer`, nearest the start.
PlatformWall* firstWallOf(const Character& racer) {
    // The racer's parent is taken as its lane, and only walls that are children of it count.
    // LevelBuilder::instance is not checked, so call this only after prepareSkippedRace has
    // succeeded.
    const engine::Transform* lane = racer.transform().parent();
    PlatformWall* first = nullptr;
    for (const engine::Ref<PlatformWall>& wall : LevelBuilder::instance->platformWalls) {
        if (!wall || lane == nullptr || !wall->transform().isChildOf(*lane)) {
            continue;
        }
        // A smaller z is nearer the start; on equal z the wall found first stays.
        if (first == nullptr || wall->transform().position().z < first->transform().position().z) {
            first = wall.get();
        }
    }
    return first;
}

} // namespace

// The table is built once, on the first call. Its parameter names are a contract with the
// handlers, which ask for their arguments by the same text, so a name changed here must change
// there too.
const std::vector<DebugController::Command>& DebugController::commands() {
    static const std::vector<Command> table{
        {"skipToFirstWall", "Skip To the first wall", {}, &DebugController::skipToFirstWall},
        {"skipToFinishLineAsLast",
         "Skip To the Finish and fail",
         {},
         &DebugController::skipToFinishLineAsLast},
        {"skipToFinishLine", "Skip To Finishline", {}, &DebugController::skipToFinishLine},
        {"winAllRounds", "Win all rounds", {}, &DebugController::winAllRounds},
        {"showOneTimeOfferIfPossible",
         "Show OneTimeOffer if possible",
         {},
         &DebugController::showOneTimeOfferIfPossible},
        {"toggleHideButtonsForRecording",
         "Will hide/show the buttons that causes issues when recording.",
         {},
         &DebugController::toggleHideButtonsForRecording},
        {"skipToFinishLineWithOneLetter",
         "Skip To Finishline with one letter",
         {},
         &DebugController::skipToFinishLineWithOneLetter},
        {"checkPossibleCategories",
         "Check Possible Categories",
         {CommandParameter::real("minCompletionRate"), CommandParameter::real("maxCompletionRate"),
          CommandParameter::boolean("simple", false)},
         &DebugController::checkPossibleCategories},
        {"pauseAI", "Pause AI players", {}, &DebugController::pauseAI},
        {"resumeAI", "Resume AI players", {}, &DebugController::resumeAI},
        {"toggleResolution",
         "Toggle between standard resolution and 4:5 aspect",
         {},
         &DebugController::toggleResolution},
        {"setCharacterModel",
         "Set the player charactermodel (0-9)",
         {CommandParameter::integer("modelIndex")},
         &DebugController::setCharacterModel},
        {"setStartLetter",
         "Set the start letter (A-Z)",
         {CommandParameter::text("letter")},
         &DebugController::setStartLetter},
        {"setStartLetterAndCategories",
         "Set the start letter (A-Z) and 4 category ids. (Example: A 1 2 7 11)",
         {CommandParameter::text("letter"), CommandParameter::list("categoryIds", ParameterKind::Integer)},
         &DebugController::setStartLetterAndCategories},
        {"setCategoriesManually",
         "Set the categories manually",
         {CommandParameter::text("startLetter"), CommandParameter::list("categories", ParameterKind::Text)},
         &DebugController::setCategoriesManually},
        {"setBonusText",
         "Set the bonus text at the end",
         {CommandParameter::text("bonusText")},
         &DebugController::setBonusText},
        {"unlockAll", "Unlock all skins and leagues", {}, &DebugController::unlockAll},
        {"skipWall", "Skip the current wall", {}, &DebugController::skipWall},
        {"giveDiamonds",
         "Give x amount of diamonds",
         {CommandParameter::integer("addDiamondsAmount")},
         &DebugController::giveDiamonds},
        {"setBestPosition",
         "Set best position",
         {CommandParameter::integer("bestPosition")},
         &DebugController::setBestPosition},
        {"setSkipBoostersAmount",
         "Set amount of skip boosters",
         {CommandParameter::integer("skipBoosterAmount")},
         &DebugController::setSkipBoostersAmount},
        {"toggleAutoCorrect", "Toggle auto-correct", {}, &DebugController::toggleAutoCorrect},
        {CLEAR_COMMAND, "Delete all keys in playerprefs", {}, &DebugController::clearPlayerPrefs},
    };
    return table;
}

std::vector<std::string> DebugController::commandNames() {
    std::vector<std::string> names;
    for (const Command& command : commands()) {
        names.emplace_back(command.name);
    }
    return names;
}

void DebugController::awake() {
    instance = this;
    if (CommandHandlerController* console = CommandHandlerController::Instance()) {
        registerCommands(console->registry);
    }
}

void DebugController::onDestroy() {
    if (CommandHandlerController* console = CommandHandlerController::Instance()) {
        // Matches on the owner, the last argument that registerCommands gives to registry.add.
        console->registry.removeOwnedBy(this);
    }
    // A newer controller may already have put itself here in its awake, so the reference is
    // cleared only when it still points to this one.
    if (instance.get() == this) {
        instance.reset();
    }
}

void DebugController::registerCommands(engine::CommandRegistry& registry) {
    for (const Command& command : commands()) {
        const Handler handler = command.handler;
        const bool isClear = handler == &DebugController::clearPlayerPrefs;
        // The handler holds a weak reference: a line that reloads the scene may still run commands
        // after this controller has gone.
        engine::Ref<DebugController> self(this);
        // Each run goes through this wrapper, which is where any command other than the clear one
        // takes back a pending confirmation before its handler runs.
        registry.add(
            command.name, command.description, command.parameters,
            [self, handler, isClear](const engine::CommandArguments& arguments) {
                if (!self) {
                    return;
                }
                if (!isClear) {
                    self->clearArmed = false;
                }
                (self.get()->*handler)(arguments);
            },
            this);
    }
}

// ---------------------------------------------------------------------------------------------
// Jumps through a race.

bool DebugController::prepareSkippedRace(int players, bool cleanDisplay) {
    // Clears the level, hides what was on screen and prepares a race for `players`. The result is
    // true only when there are categories, a player and a list of characters; on false the callers
    // leave without starting the race. The singletons checked here are used unchecked by the
    // helpers that run afterwards.
    GameController* game = GameController::instance.get();
    if (game == nullptr || !LevelBuilder::instance || !RoundController::instance || !UiController::instance) {
        engine::Log::warning("There is no game scene to skip in.");
        return false;
    }
    LevelBuilder::instance->clearLevel();
    UiController& ui = *UiController::instance;
    // The full clean-up is for the jump that asks for it; the others only clear the progress bar's
    // indicators.
    if (cleanDisplay) {
        ui.cleanUp();
    } else if (ui.progressBar) {
        ui.progressBar->clearIndicators();
    }
    // What the jump interrupts would otherwise build or start a race of its own later: the start
    // sequence, the round banner, a countdown or an earlier jump.
    game->stopAllCoroutines();
    RoundController& rounds = *RoundController::instance;
    rounds.stopAllCoroutines();
    ui.showCanvas(rounds.canvasGroup, false, false);
    if (CountdownController::instance) {
        ui.showCanvas(CountdownController::instance->countdownCanvasGroup, false, false);
    }
    // Comes after the stops above, which would otherwise also end any coroutine that prepareGame
    // starts on these two controllers.
    game->prepareGame(players);
    // A race without categories reloads the scene instead of being built.
    return !game->categories.empty() && game->playerCharacter && !game->characters.empty();
}

// Needs a successful prepareSkippedRace. The start canvas is optional, so a scene without one
// starts the race just the same.
void DebugController::startSkippedRace() {
    GameController::instance->startGame();
    UiController& ui = *UiController::instance;
    if (ui.startCanvas) {
        ui.showCanvas(ui.startCanvas->canvasGroup, false, false);
    }
}

// Gives the race typed words without typing: it draws a letter, draws categories for it, takes
// words from those and adds each one to the game.
void DebugController::recordDrawnWords(int count) {
    GameController& game = *GameController::instance;
    // A letter without categories in the band gives no words: draw again, as a race does.
    char letter = 'A';
    std::vector<Category> drawn;
    // Stops at the first draw that yields categories, or after MAX_LETTER_DRAWS. Both values are
    // replaced on each pass, so the letter and the categories handed on belong to the same draw.
    for (int draw = 0; draw < GameController::MAX_LETTER_DRAWS && drawn.empty(); ++draw) {
        letter = drawLetterFromRotation();
        drawn = CategoryController::getRandomCategories(letter, count, 0, 100);
    }
    for (std::string& word : CategoryController::getRandomWords(drawn, letter, SKIP_WORD_MAX_LENGTH)) {
        game.addTypedWord(std::move(word));
    }
}

namespace {

// One round further, never past the last (there is no round to prepare beyond it).
void advanceRound() {
    RoundController& rounds = *RoundController::instance;
    // With 3 rounds, round 1 becomes 2 and round 3 stays 3. The inner max keeps the upper bound at
    // 1 or more, because std::clamp needs a low bound that is not above the high one.
    rounds.currentRoundNumber =
        std::clamp(rounds.currentRoundNumber + 1, 1, std::max(rounds.totalRounds(), 1));
}

void placeAtFinish(Character& racer, float distance) {
    // With a level length of 100 and a distance of 10, the racer lands at local z 90, measured
    // from its parent; x and y are set to 0 as well.
    racer.transform().setLocalPosition({0, 0, LevelBuilder::instance->levelLength - distance});
}

} // namespace

void DebugController::skipToFirstWall(const engine::CommandArguments&) {
    // prepareSkippedRace makes the same check, but advanceRound uses the instance before that, so
    // it has to be tested here as well.
    if (!RoundController::instance) {
        return;
    }
    advanceRound();
    if (!prepareSkippedRace(5, false)) {
        return;
    }
    Character& player = *GameController::instance->playerCharacter;
    // Without a wall on the lane the player stays where prepareGame left it. Otherwise only z
    // changes, to WALL_APPROACH_DISTANCE short of the wall; both positions are world positions, so
    // differing parents do not matter.
    if (const PlatformWall* wall = firstWallOf(player)) {
        const engine::Vec3 at = player.transform().position();
        player.transform().setPosition({at.x, at.y, wall->transform().position().z - WALL_APPROACH_DISTANCE});
    }
    startSkippedRace();
}

void DebugController::skipToFinishLineAsLast(const engine::CommandArguments&) {
    if (!RoundController::instance) {
        return;
    }
    advanceRound();
    if (!prepareSkippedRace(5, false)) {
        return;
    }
    GameController& game = *GameController::instance;
    for (const engine::Ref<Character>& racer : game.characters) {
        if (racer) {
            placeAtFinish(*racer, FINISH_APPROACH_DISTANCE);
        }
    }
    // Placed last, so it also holds when the list of characters contains the player. It is one
    // unit farther back than the rest: with a level length of 100 and an approach distance of 10,
    // the others stand at 90 and the player at 89.
    placeAtFinish(*game.playerCharacter, FINISH_APPROACH_DISTANCE + 1);
    startSkippedRace();
}

void DebugController::skipToFinishLine(const engine::CommandArguments&) {
    if (!RoundController::instance) {
        return;
    }
    advanceRound();
    if (!prepareSkippedRace(5, false)) {
        return;
    }
    placeAtFinish(*GameController::instance->playerCharacter, FINISH_APPROACH_DISTANCE);
    GameController::instance->startGame();
    recordDrawnWords(FORCED_CATEGORY_COUNT);
    UiController& ui = *UiController::instance;
    if (ui.startCanvas) {
        ui.showCanvas(ui.startCanvas->canvasGroup, false, false);
    }
}

void DebugController::skipToFinishLineWithOneLetter(const engine::CommandArguments& arguments) {
    skipToFinishLine(arguments);
    // skipToFinishLine reports no result, so the game state is checked for a started race before
    // the drawn words are replaced by the single entry "A".
    if (GameController::instance && GameController::instance->gameState == GameState::GameStarted) {
        GameController::instance->wordsTyped = {"A"};
    }
}

void DebugController::winAllRounds(const engine::CommandArguments&) {
    if (!RoundController::instance) {
        return;
    }
    RoundController& rounds = *RoundController::instance;
    // Goes straight to the last round instead of one further; the max gives round 1 when there are
    // no rounds.
    rounds.currentRoundNumber = std::max(rounds.totalRounds(), 1);
    if (!prepareSkippedRace(2, true)) {
        return;
    }
    UiController::instance->setRoundNumber(rounds.currentRoundNumber);
    placeAtFinish(*GameController::instance->playerCharacter, FINISH_APPROACH_DISTANCE);
    GameController::instance->startGame();
    recordDrawnWords(1);
    UiController& ui = *UiController::instance;
    if (ui.startCanvas) {
        ui.showCanvas(ui.startCanvas->canvasGroup, false, false);
    }
}

void DebugController::showOneTimeOfferIfPossible(const engine::CommandArguments&) {
    if (GameController::instance) {
        GameController::instance->showOneTimeOfferIfPossible(true);
    }
}

void DebugController::skipWall(const engine::CommandArguments&) {
    GameController* game = GameController::instance.get();
    // Does nothing unless the player has a current wall, so the command can be given at any time.
    if (game == nullptr || !game->playerCharacter || !game->playerCharacter->currentWall) {
        return;
    }
    game->playerCharacter->wallCompleted();
    if (InputController::instance) {
        InputController::instance->hideInput();
    }
}

void DebugController::pauseAI(const engine::CommandArguments&) {
    if (GameController::instance) {
        GameController::instance->pauseAiCharacters();
    }
}

void DebugController::resumeAI(const engine::CommandArguments&) {
    if (GameController::instance) {
        GameController::instance->resumeAiCharacters();
    }
}

// ---------------------------------------------------------------------------------------------
// The screen.

void DebugController::toggleHideButtonsForRecording(const engine::CommandArguments&) {
    // The flag belongs to the class and not to an instance, so it keeps its new value through the
    // restart on the next line.
    ResolutionController::hideForRecording = !ResolutionController::hideForRecording;
    restartLevel();
}

void DebugController::toggleResolution(const engine::CommandArguments&) {
    if (ResolutionController::instance) {
        ResolutionController::instance->toggleResolution();
    }
}

void DebugController::setBonusText(const engine::CommandArguments& arguments) {
    const std::string& bonusText = arguments.getText("bonusText");
    // Goes through the loaded scenes from their roots, so it needs no reference to the text.
    // Several matches all change, and no match leaves everything as it was.
    for (engine::Scene* scene : engine::Scene::loadedScenes()) {
        for (engine::GameObject* root : scene->rootGameObjects()) {
            for (engine::Text* text : root->getComponentsInChildren<engine::Text>(true)) {
                if (text->gameObject().name() == BONUS_TEXT_NAME) {
                    text->text = bonusText;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The next race's letter and categories.

void DebugController::checkPossibleCategories(const engine::CommandArguments& arguments) {
    if (!DatabaseController::instance) {
        engine::Log::warning("The word database is not open.");
        return;
    }
    const auto minimum = static_cast<float>(arguments.getReal("minCompletionRate"));
    const auto maximum = static_cast<float>(arguments.getReal("maxCompletionRate"));
    const auto rows = DatabaseController::instance->getCategoryLetterAllowed(minimum, maximum);
    for (const std::string& line : PossibleCategoriesReport::lines(rows, arguments.getBool("simple"))) {
        engine::Log::info(line);
    }
}

void DebugController::setStartLetter(const engine::CommandArguments& arguments) {
    // Only the first character matters: "banana" is read as 'B'. An empty text, a character
    // outside A to Z or a letter missing from CategoryController::letters ends the command without
    // a message.
    const std::optional<char> letter = asciiLetterOf(arguments.getText("letter"));
    if (!letter || !isStartLetter(*letter)) {
        return;
    }
    engine::PlayerPrefs::setString(START_LETTER_KEY, std::string(1, *letter));
    restartLevel();
}

void DebugController::setStartLetterAndCategories(const engine::CommandArguments& arguments) {
    const std::string& letter = arguments.getText("letter");
    const std::vector<int>& ids = arguments.getIntList("categoryIds");
    // The checks all come before the first write, so a refused command leaves the preferences
    // untouched. The length is counted in characters, not bytes: "é" passes here although it takes
    // two or more bytes, and asciiLetterOf then turns it down.
    if (engine::Utf8::length(letter) != 1) {
        engine::Log::error("Start letter must be a single character.");
        return;
    }
    if (ids.size() != FORCED_CATEGORY_COUNT) {
        engine::Log::error("4 category ids must be entered.");
        return;
    }
    const std::optional<char> upper = asciiLetterOf(letter);
    if (!upper || !isStartLetter(*upper)) {
        engine::Log::error(fmt::format("Start letter '{}' is not supported.", letter));
        return;
    }
    if (!DatabaseController::instance) {
        engine::Log::error("The word database is not open.");
        return;
    }
    std::vector<int> unsupported;
    // On failure the ids that do not go with the letter are in `unsupported`, and the message
    // lists them.
    if (!DatabaseController::instance->isLetterCategoriesCombinationPossible(*upper, unsupported, ids)) {
        engine::Log::error(
            fmt::format("'{}' not supported for start letter '{}'.", joined(unsupported, ", "), letter));
        return;
    }
    engine::PlayerPrefs::setString(START_LETTER_KEY, std::string(1, *upper));
    engine::PlayerPrefs::setString(CATEGORY_IDS_KEY, joined(ids, ","));
    restartLevel();
}

void DebugController::setCategoriesManually(const engine::CommandArguments& arguments) {
    const std::vector<std::string>& titles = arguments.getTextList("categories");
    if (titles.empty()) {
        return;
    }
    // The titles are stored joined by commas, so a comma or an empty title would change the list.
    for (const std::string& title : titles) {
        if (title.empty() || title.find(',') != std::string::npos) {
            engine::Log::warning(fmt::format("setCategoriesManually: a title must be a non-empty text "
                                             "without commas, got \"{}\"; nothing changed",
                                             title));
            return;
        }
    }
    // Any letter from A to Z is enough here; neither CategoryController::letters nor the database
    // is asked.
    const std::optional<char> letter = asciiLetterOf(arguments.getText("startLetter"));
    if (!letter) {
        engine::Log::warning(
            fmt::format("setCategoriesManually: the start letter must be a letter from A to Z, "
                        "got \"{}\"; nothing changed",
                        arguments.getText("startLetter")));
        return;
    }
    engine::PlayerPrefs::setString(START_LETTER_KEY, std::string(1, *letter));
    engine::PlayerPrefs::setString(CATEGORIES_KEY, joined(titles, ","));
    // Three titles set the count to 3. The preferences are written even when there is no game
    // controller, and this command does not restart the level.
    if (GameController::instance) {
        GameController::instance->questionCount = static_cast<int>(titles.size());
    }
}

void DebugController::toggleAutoCorrect(const engine::CommandArguments&) {
    // A missing entry counts as on, so the first toggle stores 0. A stored value other than 1
    // counts as off and turns to 1.
    const bool wasOn = engine::PlayerPrefs::getInt(AUTO_CORRECT_KEY, 1) == 1;
    engine::PlayerPrefs::setInt(AUTO_CORRECT_KEY, wasOn ? 0 : 1);
    engine::Log::info(std::string("Auto-Correct has been ") + (wasOn ? "disabled" : "enabled"));
}

// ---------------------------------------------------------------------------------------------
// The player record.

void DebugController::setCharacterModel(const engine::CommandArguments& arguments) {
    GameController* game = GameController::instance.get();
    PersistableState* state = record();
    // An empty model list must end here: the index below would get an upper bound of -1, under its
    // lower bound of 0, which std::clamp does not allow.
    if (game == nullptr || !game->characterDatabase || game->characterDatabase->characterStubs.empty() ||
        state == nullptr) {
        return;
    }
    const auto& stubs = game->characterDatabase->characterStubs;
    // With 10 models, 42 becomes 9 and -3 becomes 0.
    const int index = std::clamp(arguments.getInt("modelIndex"), 0, static_cast<int>(stubs.size()) - 1);
    const CharacterStub& stub = stubs[static_cast<std::size_t>(index)];
    // The record keeps the model's key, not its index. It is saved even when there is no player
    // character whose model could change now.
    state->currentCharacter = stub.key();
    saveRecord();
    if (game->playerCharacter) {
        game->playerCharacter->setCharacterModel(stub.character);
    }
}

void DebugController::unlockAll(const engine::CommandArguments&) {
    GameController* game = GameController::instance.get();
    PersistableState* state = record();
    if (game == nullptr || state == nullptr || !game->characterDatabase) {
        return;
    }
    // Rebuilt from nothing, so models unlocked earlier do not appear twice.
    state->unlockedCharacters.clear();
    for (const CharacterStub& stub : game->characterDatabase->characterStubs) {
        state->unlockedCharacters.push_back(stub.key());
    }
    // Without a start canvas the leagues cannot be counted, so the tournament index stays as it is
    // while the models are still unlocked.
    if (UiController::instance && UiController::instance->startCanvas) {
        state->tournamentIndex =
            static_cast<std::int32_t>(UiController::instance->startCanvas->leagueInfoList.size());
    }
    state->bestPosition = START_BEST_POSITION;
    saveRecord();
    restartLevel();
}

void DebugController::giveDiamonds(const engine::CommandArguments& arguments) {
    PersistableState* state = record();
    if (state == nullptr) {
        return;
    }
    // Taking diamonds away stops at none; giving stops at the most the record can count.
    state->diamonds = clampedSum(state->diamonds, arguments.getInt("addDiamondsAmount"), 0,
                                 std::numeric_limits<std::int32_t>::max());
    // Saved before the restart. The message after it shows the clamped total that the record now
    // holds, not the amount typed.
    saveRecord();
    engine::Log::info(fmt::format("Diamonds: {}", state->diamonds));
    restartLevel();
}

void DebugController::setBestPosition(const engine::CommandArguments& arguments) {
    PersistableState* state = record();
    if (state == nullptr) {
        return;
    }
    // Places run from 1 to the size of the field; START_BEST_POSITION stands for "none yet".
    state->bestPosition = std::clamp(arguments.getInt("bestPosition"), 1, START_BEST_POSITION);
    saveRecord();
    engine::Log::info(fmt::format("Best position: {}", state->bestPosition));
    restartLevel();
}

void DebugController::setSkipBoostersAmount(const engine::CommandArguments& arguments) {
    PersistableState* state = record();
    if (state == nullptr) {
        return;
    }
    // A negative amount is stored as 0. The number replaces the old amount, whereas giveDiamonds
    // adds to it.
    state->skipBoostersAmount = std::max(arguments.getInt("skipBoosterAmount"), 0);
    saveRecord();
    engine::Log::info(fmt::format("Skip boosters: {}", state->skipBoostersAmount));
    restartLevel();
}

void DebugController::clearPlayerPrefs(const engine::CommandArguments&) {
    // It deletes the player's progress, so it only runs when asked for twice in a row.
    if (!clearArmed) {
        // The first call only arms and warns; the second gets past this block. Another command of
        // this controller in between disarms it through the wrapper in registerCommands, so
        // clearPlayerPrefs, pauseAI, clearPlayerPrefs ends with a second warning and nothing
        // deleted.
        clearArmed = true;
        engine::Log::warning("clearPlayerPrefs deletes every preference, the player's progress included, and "
                             "quits. Type clearPlayerPrefs again to confirm.");
        return;
    }
    // Disarmed before the deletion, so a call that still arrives before the program ends has to be
    // confirmed afresh.
    clearArmed = false;
    engine::PlayerPrefs::deleteAll();
    engine::Log::info("Every preference has been deleted; quitting.");
    engine::Application::quit();
}

} // namespace lanes
