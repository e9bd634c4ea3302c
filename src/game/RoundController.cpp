/*
 * Drives the tournament from one round to the next. getPlayersForUpcomingRound draws and animates
 * the next player count, startNextRound moves the round number on, and announceRound fills the
 * banner and starts showBanner, which replaces the old level with the new race and starts its
 * countdown. currentRoundNumber, roundPrepared and remainingPlayers tie these steps together, so a
 * count drawn in advance is the one the banner shows. Both the count and the banner are
 * coroutines, and disabling the component stops them.
 */
#include "src/game/RoundController.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/game/GameController.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/GameOverCanvas.h"
#include "src/presentation/SoundController.h"
#include "src/presentation/UiController.h"
#include "src/race/LevelBuilder.h"
#include "src/services/NorvikUtils.h"
#include "src/services/StaticOnlineParams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace lanes {

engine::Ref<RoundController> RoundController::instance;

namespace {

// The band opens and closes along its height; x and z stay 1.
const engine::Vec3 BAND_CLOSED{1, 0, 1};
const engine::Vec3 BAND_OPEN{1, 1, 1};
constexpr float BAND_OPEN_SECONDS = 0.3f;
constexpr float BAND_GROW_SECONDS = 1.0f;
constexpr float BANNER_HOLD_SECONDS = 1.0f;

} // namespace

void RoundController::awake() {
    instance = this;
    // showBanner enlarges the band, so its original size is kept here for announceRound to
    // restore.
    readyBackgroundImageDefaultSize = readyBackgroundImage->rectTransform().sizeDelta();
}

void RoundController::start() {
    canvasGroup->alpha = 0;
    playerCounterContainer->setActive(false);
}

void RoundController::onDisable() {
    stopAllCoroutines();
}

// The switch is read on each call, so a returned reference or a round total should not be assumed
// to match a later call.
const std::vector<Round>& RoundController::Rounds() const {
    // An empty longer list would leave the tournament without rounds; the standard one stands in.
    if (NorvikUtils::On(StaticOnlineParams::useLongerTournament) && !roundsB.empty()) {
        return roundsB;
    }
    return rounds;
}

const Round& RoundController::currentRound() const {
    const auto& list = Rounds();
    // Round numbers start at 1 and indexes at 0, so round 3 reads index 2. The clamp keeps the
    // index inside the list, which must hold at least one round.
    return list[std::clamp(currentRoundNumber - 1, 0, static_cast<int>(list.size()) - 1)];
}

const Round& RoundController::nextRound() const {
    const auto& list = Rounds();
    // The current number already is the next round's index: during round 2 this reads index 2, the
    // third round. In the last round the clamp stays on the last entry.
    return list[std::clamp(currentRoundNumber, 0, static_cast<int>(list.size()) - 1)];
}

int RoundController::totalRounds() const {
    return static_cast<int>(Rounds().size());
}

bool RoundController::isLastRound() const {
    return currentRoundNumber == totalRounds();
}

std::string RoundController::readyTextFor(int roundNumber) {
    if (roundNumber == 1) {
        return "Are you\nready?";
    }
    return fmt::format("Round {0}", roundNumber);
}

std::string RoundController::remainingPlayersTextFor(int players) {
    return fmt::format("{0} remaining players", players);
}

void RoundController::getPlayersForUpcomingRound(float animationTime, float delayTime) {
    // The old count is kept as the animation's start before remainingPlayers takes the new one.
    const int from = remainingPlayers;
    roundPrepared = currentRoundNumber + 1;
    const int to = nextRound().randomRemainingPlayers();
    // Set to the final number at once, so the banner text is right even if the on-screen count is
    // still running.
    remainingPlayers = to;
    if (currentRoundNumber == 0) {
        playerCounterContainer->setActive(true);
    }
    startCoroutine(countPlayers(from, to, animationTime, delayTime));
}

void RoundController::startNextRound() {
    hideGameOverCanvas();
    // Raised before the check and the draw below, as both refer to the round about to be played.
    // With round 2 finished and 3 prepared, the number becomes 3 and the count is kept; with only
    // 2 prepared, a new one is drawn.
    ++currentRoundNumber;
    if (roundPrepared < currentRoundNumber) {
        // No count was drawn for this round (after a revive): draw it now.
        remainingPlayers = currentRound().randomRemainingPlayers();
    }
    announceRound(readyTextFor(currentRoundNumber));
}

// The round number and the remaining count stay as they were. The text is built directly, so even
// round 1 would read "Round 1" here.
void RoundController::restartSameRound() {
    hideGameOverCanvas();
    announceRound(fmt::format("Round {0}", currentRoundNumber));
}

void RoundController::hideGameOverCanvas() {
    UiController* ui = UiController::instance.get();
    if (ui != nullptr && ui->gameOverCanvas) {
        ui->showCanvas(ui->gameOverCanvas->canvasGroup, false, false);
    }
}

void RoundController::announceRound(std::string bannerText) {
    readyText->text = std::move(bannerText);
    remainingPlayersText->text = remainingPlayersTextFor(remainingPlayers);
    // Undoes the growth left by the banner before, so the band opens at its normal size again.
    readyBackgroundImage->rectTransform().setSizeDelta(readyBackgroundImageDefaultSize);
    if (UiController::instance) {
        UiController::instance->setRoundNumber(currentRoundNumber);
    }
    startCoroutine(showBanner());
}

void RoundController::showRemainingPlayers(int players) {
    playerCounterText->text = std::to_string(players);
    playersRemainingText->text = remainingPlayersTextFor(players);
}

engine::Routine RoundController::countPlayers(int from, int to, float animationTime, float delayTime) {
    if (delayTime > 0) {
        co_await engine::waitForSeconds(delayTime);
    }
    float duration = animationTime;
    // Before the first round the count takes the full animationTime. Later it depends on the
    // change: from 1000 to 400 is 600 players, or 1.2 s, while a change of 2000 would need 4 s and
    // is cut to animationTime if that is shorter.
    if (currentRoundNumber > 0) {
        duration =
            std::min(animationTime, static_cast<float>(std::abs(to - from)) * SECONDS_PER_COUNTED_PLAYER);
    }
    SoundController* sound = SoundController::instance.get();
    if (sound) {
        sound->PlayRepeatingSound(sound->soundDatabase.spawnOpponent);
    }
    engine::Routine count = AnimationHelper::Animate(duration, [this, from, to](float t) {
        // Rounds down to whole players: from 10 to 7, halfway gives 8.5 and shows 8.
        showRemainingPlayers(
            static_cast<int>(std::floor(static_cast<float>(from) + static_cast<float>(to - from) * t)));
    });
    co_await count;
    // Looked up again instead of reusing the earlier pointer, because frames have passed and the
    // controller may be gone.
    if (SoundController::instance) {
        SoundController::instance->StopRepeatingSound();
    }
}

// Runs the banner from opening to countdown. The level is swapped only after the band has grown,
// and the countdown waits until the band has closed, so the race does not start behind it.
engine::Routine RoundController::showBanner() {
    engine::Ref<engine::Transform> band(&readyBackgroundImage->transform());
    canvasGroup->alpha = 1;
    engine::Routine open =
        AnimationHelper::AnimateLocalScale(BAND_OPEN_SECONDS, band, BAND_CLOSED, BAND_OPEN, cavasFadeInCurve);
    co_await open;
    co_await engine::waitForSeconds(BANNER_HOLD_SECONDS);

    // The band grows to the banner's full height while it turns to the background colour; each frame moves
    // from where it stands, so it eases out towards the end.
    engine::RectTransform& bandRect = readyBackgroundImage->rectTransform();
    const auto* bannerRect = dynamic_cast<const engine::RectTransform*>(&canvasGroup->transform());
    // If the banner has no rect transform, the band keeps its own height and only changes colour.
    const float bannerHeight = bannerRect ? bannerRect->rect().height : bandRect.sizeDelta().y;
    const engine::Vec2 fullSize{bandRect.sizeDelta().x, bannerHeight};
    engine::Routine grow = AnimationHelper::Animate(BAND_GROW_SECONDS, [this, fullSize](float t) {
        engine::RectTransform& rect = readyBackgroundImage->rectTransform();
        // The fraction applies to the gap still left: a gap of 100 shrinks to 90 at t = 0.1, then
        // to 72 at t = 0.2, and t = 1 closes it completely.
        rect.setSizeDelta(rect.sizeDelta() + (fullSize - rect.sizeDelta()) * t);
        readyBackgroundImage->color =
            engine::Color::lerpVivid(readyBackgroundImage->color, backgroundColor, t);
    });
    co_await grow;

    playerCounterContainer->setActive(false);
    co_await engine::waitForSeconds(BANNER_HOLD_SECONDS);

    // The old level and its interface state are cleared before prepareGame, so that clearing
    // cannot remove anything of the new race.
    LevelBuilder::instance->clearLevel();
    if (UiController::instance) {
        UiController::instance->cleanUp();
    }
    GameController::instance->prepareGame(currentRound().playersInRound);
    engine::Routine close = AnimationHelper::AnimateLocalScale(
        BAND_OPEN_SECONDS, band, BAND_OPEN, BAND_CLOSED, engine::AnimationCurve::easeInOut());
    co_await close;

    // Round 1 follows the start screen, so there is no earlier round whose end flow could be
    // logged.
    if (currentRoundNumber >= 2) {
        GameController::logEndFlow("4_NewRoundShown");
    }
    GameController::instance->startCountdown();
}

} // namespace lanes
