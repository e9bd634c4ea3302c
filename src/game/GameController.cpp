/*
 * Holds the game flow's small text and number rules together with the scene object's start-up. The
 * object publishes itself in awake; start then loads the word limit and player name before
 * announcing the start screen. The static rules work from their arguments, apart from a random
 * draw for the tournament position and the record read for end-flow logs. The one-time offer's two
 * rules share a start bias and an interval, and the accessors at the end fetch such values from
 * online parameters.
 */
#include "src/game/GameController.h"

#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "engine/ui/InputField.h"
#include "src/game/GameControllerShared.h"
#include "src/presentation/UiController.h"
#include "src/progression/LeagueInfo.h"
#include "src/progression/Ordinal.h"
#include "src/progression/StartCanvas.h"
#include "src/services/NorvikUtils.h"
#include "src/services/StaticOnlineParams.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <numeric>

namespace lanes {

engine::Ref<GameController> GameController::instance;

using game_controller::levelText;
using game_controller::logEvent;
using game_controller::record;

namespace {

constexpr const char* DEBUG_MAX_WORD_LENGTH_KEY = "DEBUG_maxWordLength";
constexpr int DEFAULT_MAX_WORD_LENGTH = 12;

} // namespace

// ---------------------------------------------------------------------------------------------
// Small rules, kept static so that they can be checked without a scene.

std::string GameController::numberToOrdinal(int number) {
    return ordinal(number);
}

// Positions outside 1 to 3, including 0 and negatives, take the default. passRoundText puts the
// result directly after "<color=", so it must be a complete tag value.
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

// Expects at least 1, since with 0 the loop adds no place. For 3 the separators are ", " and then
// " or "; for 1 there are none.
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

// Five players give 2, the middle of indices 0 to 4; every other count gives 1.
int GameController::userPlayerIndexFor(int numberOfPlayers) {
    return numberOfPlayers == 5 ? 2 : 1;
}

// Compares the whole name without regard to ASCII case: "PLAYER" becomes "You", while "Player 2"
// comes back unchanged. The "Player" fallback of sanitizePlayerName therefore also shows as "You".
std::string GameController::displayNameFor(std::string_view name) {
    std::string lower(name);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which bytes of non-ASCII text can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "player" ? std::string("You") : std::string(name);
}

std::string GameController::sanitizePlayerName(std::string_view name) {
    std::u32string kept;
    // Working on code points makes the length limit count characters rather than bytes and keeps
    // the cut from splitting a UTF-8 sequence. Dropped control characters don't use up the limit.
    for (const char32_t codepoint : engine::Utf8::decode(name)) {
        const bool control = codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
        if (!control && kept.size() < static_cast<std::size_t>(MAX_PLAYER_NAME_LENGTH)) {
            kept.push_back(codepoint);
        }
    }
    // A name of spaces, zero-width characters or direction marks alone would show as no name at all.
    if (std::all_of(kept.begin(), kept.end(), engine::Utf8::isBlankOrInvisible)) {
        // Also reached when nothing was kept, because all_of is true for an empty range. The test
        // sees the shortened name, so letters beyond the limit can't rescue a blank beginning.
        return "Player";
    }
    return engine::Utf8::encode(kept);
}

int GameController::tournamentPositionFor(const Round& current, const Round& next, bool lastRound,
                                          int finalPosition) {
    // The last round uses the real result and ignores the next round. Earlier rounds draw at
    // random, so repeated calls can differ for the same player.
    if (lastRound) {
        return finalPosition;
    }
    // Players who reach the next round are ahead; the player ranks among those who drop out here.
    return engine::Random::range(next.maxPlayersRemaining, current.minPlayersRemaining);
}

// With bias 2 and interval 5 the offer is due after 3, 8 and 13 rounds. The interval test also
// prevents a modulo by zero.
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
    // With bias 2 and interval 5, one completed round gives 3/5 at first, replaced here by 1/3, so
    // the bar starts from empty instead of from the bias. The second condition keeps the divisor
    // positive.
    if (cycles < 1 && interval > startBias) {
        // The first cycle is shorter by the start bias.
        cycles = static_cast<float>(roundsCompleted) / static_cast<float>(interval - startBias);
    }
    // Dropping whole cycles keeps the result from 0 up to but not including 1. In the same
    // example, round 3 gives exactly 1 and so returns 0, the round on which isOneTimeOfferDue is
    // true.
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
    // Either object may be absent; playerName is already set by then.
    if (UiController::instance && UiController::instance->playerNameInputField) {
        UiController::instance->playerNameInputField->setTextWithoutNotify(playerName);
    }
    setStartCharacterInCharacterSelect();

    // Emitted last so that listeners find the name and character already set up.
    events.startScreenShown.emit();
}

// Needs a live UiController with a start canvas; unlike start, it makes no check.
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

// Both offer rules treat an interval of 0 or less as no offer.
int GameController::roundIntervalToShowOneTimeOffer() const {
    return NorvikUtils::OnlineParametersIntByNorvikSDK(StaticOnlineParams::RoundIntervalToShowSkin,
                                                       StaticOnlineParams::RoundIntervalToShowSkinFallback);
}

} // namespace lanes
