/*
 * Builds a race from nothing: letter and categories first, then one example word per category,
 * then a lane and a racer for each player, and last the surroundings and finish line. The letter
 * and categories come from the tutorial level when one applies, otherwise from repeated draws on
 * the rotation in the player record. Each step reads what the one before left in the members, so
 * the order is fixed. Racers get their style, skin and behaviour from index pools that shrink as
 * entries are used.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/game/GameController.h"
#include "src/game/GameControllerShared.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/CharacterStub.h"
#include "src/progression/LeagueInfo.h"
#include "src/progression/OnBoardingController.h"
#include "src/race/AIDatabase.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/NameGenerator.h"
#include "src/services/NorvikUtils.h"
#include "src/services/StaticOnlineParams.h"
#include "src/words/CategoryController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <numeric>

namespace lanes {

using game_controller::record;
using game_controller::saveRecord;

namespace {

constexpr const char* DEBUG_START_LETTER_KEY = "DEBUG_startLetter";
// Each racer uses up one style and that pool is never refilled, so a race can hold at most five
// racers.
constexpr int RUNNING_STYLE_COUNT = 5;

// The race's start letter from the rotation kept in the player record, saved at once when a letter
// was taken from it.
char drawStartLetter() {
    std::string& rotation = record().lettersAvailable;
    // getRandomLetter may change the rotation through the reference, so a copy is needed to tell
    // whether there is anything to save.
    const std::string before = rotation;
    const char letter = CategoryController::getRandomLetter(true, rotation);
    if (rotation != before) {
        saveRecord();
    }
    return letter;
}

// Takes a uniformly drawn index of `pool` and returns the value found there.
int drawFrom(const std::vector<int>& pool) {
    // The pool must not be empty. The upper bound is the size itself, which relies on range
    // excluding it.
    return pool[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(pool.size())))];
}

void removeValue(std::vector<int>& pool, int value) {
    pool.erase(std::remove(pool.begin(), pool.end(), value), pool.end());
}

std::vector<int> indicesUpTo(int count) {
    // A negative count gives an empty list rather than a huge size; a count of 3 gives 0, 1, 2.
    std::vector<int> indices(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Preparing a race.

void GameController::prepareGame(int numberOfPlayers) {
    // Emptied first because an empty list is the signal below that no tutorial level supplied the
    // categories.
    categories.clear();
    OnBoardingController* onBoarding = OnBoardingController::instance.get();
    // A stored debug letter switches the tutorial level off, so the race goes through the normal
    // draw.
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
    // Without categories there would be no walls, so the scene is reloaded and the return keeps
    // lanes and racers from being built.
    if (categories.empty()) {
        engine::Log::error(fmt::format("NO Categories found for startLetter: {0}", startLetter));
        restartLevel();
        return;
    }
    createRacers(numberOfPlayers);
    LevelBuilder::instance->setupTheme();
    LevelBuilder::instance->createSurroundings();
    LevelBuilder::instance->addFinishLine(numberOfPlayers);
    // The list of racers is only put together when somebody listens. It holds plain pointers, so
    // it does not keep the racers alive.
    if (events.racePrepared.connected()) {
        RacePrepared prepared{startLetter, categories, {}};
        for (const engine::Ref<Character>& racer : characters) {
            prepared.racers.push_back(racer.get());
        }
        events.racePrepared.emit(prepared);
    }
}

void GameController::chooseLetterAndCategories() {
    const LeagueInfo& league = currentLeague();
    // Each draw replaces the categories of the one before instead of adding to them. With four
    // wanted, a letter that yields three is dropped and the next is tried; after 16 draws the last
    // result stands, even if an earlier letter had more.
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
    // The player's skin leaves the pool before the first lane is built, since opponents in lower
    // lanes draw theirs before the player's lane is reached.
    removeValue(skins, chosenIndex);
    std::vector<int> behaviours = indicesUpTo(static_cast<int>(ais.size()));

    characters.clear();
    userPlayerIndex = userPlayerIndexFor(numberOfPlayers);
    for (int lane = 0; lane < numberOfPlayers; ++lane) {
        // Lanes beyond the colour list start again from its first entry; the list must not be
        // empty, as its size is the divisor.
        const engine::Color color = playerColors[static_cast<std::size_t>(lane) % playerColors.size()];
        engine::Transform& laneRoot =
            LevelBuilder::instance->buildPlatform(lane, color, categories, startLetter, words);
        Character& racer = engine::Instantiate(characterTemplate, &laneRoot);

        // A roster or behaviour list too short for the field repeats entries rather than fail.
        if (skins.empty()) {
            // The refill brings back the player's own skin too. With three skins and the first one
            // chosen, two opponents take 1 and 2, and a third draws from 0, 1 and 2.
            skins = indicesUpTo(static_cast<int>(stubs.size()));
        }
        if (behaviours.empty()) {
            behaviours = indicesUpTo(static_cast<int>(ais.size()));
        }
        const int style = drawFrom(runningStyles);
        const int skin = drawFrom(skins);
        // Still empty after the refill means that there are no behaviours at all; -1 then leaves
        // the opponent without an AI.
        const int behaviour = behaviours.empty() ? -1 : drawFrom(behaviours);

        const bool isUser = lane == userPlayerIndex;
        const CharacterStub& stub = isUser ? chosenSkin : stubs[static_cast<std::size_t>(skin)];
        const std::string name = isUser ? displayNameFor(playerName) : NameGenerator::getRandomName();
        racer.initialize(stub.character, style, color, isUser, name, true);

        // The style is used up by every racer, but the skin and behaviour drawn in the player's
        // lane go unused and stay in their pools for the opponents.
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

} // namespace lanes
