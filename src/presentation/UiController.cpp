/*
 * Runs the game screen's panels, round texts, letter count, praise, bonus text, result cards and
 * diamond payout. Once start() has put the panels in their first state and bound the video
 * buttons, other code drives the screen through the public operations, and the screen answers
 * through callbacks such as onGateSkipped and onContinue. Animations are coroutines that test
 * their references again after waiting; where the controller is inactive, the operations set the
 * end state without them. A round's results build up in endCards, are paid out at most once, and
 * are reset by cleanUp() before the next round.
 */
#include "src/presentation/UiController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/presentation/AnimateToPosition.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/DiamondAnimator.h"
#include "src/presentation/DiamondBar.h"
#include "src/presentation/GameOverCanvas.h"
#include "src/presentation/OneTimeOfferCanvas.h"
#include "src/presentation/PlayerPositionCard.h"
#include "src/presentation/ProgressBar.h"
#include "src/presentation/ResolutionController.h"
#include "src/presentation/ReviveButton.h"
#include "src/presentation/SkipGateButton.h"
#include "src/progression/CharacterLockPivot.h"
#include "src/progression/Ordinal.h"
#include "src/progression/PersistableState.h"
#include "src/progression/StartCanvas.h"
#include "src/services/AdsPlacements.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/WatchVideoButton.h"

#include <algorithm>
#include <fmt/format.h>

namespace lanes {

engine::Ref<UiController> UiController::instance;

namespace {

constexpr const char* SKIN_OFFER_AD_EVENT = "Skin_";
constexpr const char* SKIN_UNLOCK_AD_EVENT = "SkinUnlock";
constexpr const char* DOUBLE_REWARD_AD_EVENT = "DiamondDouble";
constexpr int DEFAULT_REWARDED_AD_MULTIPLIER = 3;
// The diamond bar wobbles as the swarm lands; the screen goes on a moment later.
constexpr float AFTER_LANDING_SECONDS = 0.8f;
constexpr float FEEDBACK_SHRINK_SECONDS = 0.1f;
constexpr float BONUS_PULSE_SECONDS = 0.2f;
constexpr float BONUS_PULSE_SCALE = 1.1f;
constexpr float BONUS_COLLECT_SCALE = 1.5f;
constexpr engine::Color BONUS_COLOR{1, 0.92f, 0.016f, 1};

// Accepts null so that callers can pass a container or text that is not set up on this screen.
void setShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->setActive(shown);
    }
}

engine::Ref<engine::Transform> transformOf(const engine::Ref<engine::Text>& text) {
    return text ? engine::Ref<engine::Transform>(&text->transform()) : engine::Ref<engine::Transform>();
}

// 0 → 1 → 0 as p runs from 0 to 1.
float pingPongTwice(float p) {
    // Folds the second half back onto the first: p = 0.25 and p = 0.75 both give 0.5, and p = 0.5
    // gives 1.
    const float folded = p <= 0.5f ? p : 1.0f - p;
    return 2 * folded;
}

// A copy of `source` holding one character, centred, on the same parent.
engine::Text& makeLetterCopy(const engine::Text& source, const std::string& character) {
    engine::RectTransform& rect = engine::RectTransform::create("FlyingLetter", source.transform().parent());
    const engine::RectTransform& sourceRect = source.rectTransform();
    rect.setSizeDelta(sourceRect.rect().size());
    rect.setLocalScale(source.transform().localScale());
    auto& copy = rect.gameObject().addComponent<engine::Text>();
    copy.text = character;
    copy.font = source.font;
    // The size comes from the word's layout rather than its fontSize field, so the copy matches
    // the letter as it was laid out.
    copy.fontSize = static_cast<int>(std::lround(source.layout().fontSize()));
    copy.color = source.color;
    // The letter flies over the scene as its word stood there: with the word's rim.
    copy.outlineColor = source.outlineColor;
    copy.outlineWidth = source.outlineWidth;
    copy.alignment = engine::TextAnchor::MiddleCenter;
    copy.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    // The copy holds a single literal character, so markup is switched off, and the flying letter
    // should not catch presses meant for the buttons below it.
    copy.supportRichText = false;
    copy.raycastTarget = false;
    return copy;
}

} // namespace

void UiController::awake() {
    instance = this;
}

void UiController::start() {
    if (startCanvas) {
        startCanvas->show();
    }
    // The panels are switched without a fade here, so none of them is seen disappearing when the
    // scene opens.
    showCanvas(gameCanvasGroup, false, false);
    showCanvas(exitBox, false, false);
    if (gameOverCanvas) {
        showCanvas(gameOverCanvas->canvasGroup, false, false);
    }
    if (oneTimeOfferCanvas) {
        showCanvas(oneTimeOfferCanvas->canvasGroup, false, false);
    }

    if (feedbackText) {
        feedbackText->text.clear();
    }
    if (bonusText) {
        bonusText->text.clear();
    }
    setShown(eliminatedContainer.get(), false);
    resetLetterCount();
    if (skipGateButton) {
        skipGateButton->gameObject().setActive(false);
    }
    bindVideoButtons();
    // Runs after the normal setup, so that the recording mode has the last word on which buttons
    // are visible.
    if (ResolutionController::hideForRecording) {
        hideButtonsForRecording();
    }
}

void UiController::hideButtonsForRecording() {
    if (exitButton) {
        exitButton->gameObject().setActive(false);
    }
    if (doubleRewardButton) {
        doubleRewardButton->gameObject().setActive(false);
    }
    if (skipGateButton) {
        skipGateButton->gameObject().setActive(false);
    }
}

void UiController::refocusAnswerField() {
    if (onAnswerFieldRefocused) {
        onAnswerFieldRefocused();
    }
}

void UiController::bindVideoButtons() {
    // The callbacks below can run long after this method, when a video ends, so each holds a Ref
    // and tests it instead of using a bare `this`.
    engine::Ref<UiController> self(this);
    // A video is asked for under the placement its analytics name stands for on this screen.
    auto placementOfAdEvent = [self](const std::string& name) {
        return self ? self->GetAdEvent(name) : std::optional<std::string>(name);
    };
    if (skipGateButton) {
        if (skipGateButton->videoButton) {
            skipGateButton->videoButton->placementOfAdEvent = placementOfAdEvent;
        }
        // The first callback passes the gate and then lets the opponents move again. The second
        // leaves the gate shut: it only resumes the opponents and gives the answer field its focus
        // back.
        skipGateButton->Initialize(
            AdsPlacements::SKIP_THE_GATE(),
            [self] {
                if (self && self->onGateSkipped) {
                    self->onGateSkipped();
                }
                // `self` is tested again because onGateSkipped runs outside code, which may have
                // destroyed this controller.
                if (self && self->onOpponentsResumed) {
                    self->onOpponentsResumed();
                }
            },
            [self] {
                if (self && self->onOpponentsResumed) {
                    self->onOpponentsResumed();
                }
                if (self) {
                    self->refocusAnswerField();
                }
            });
    }
    if (doubleRewardButton) {
        doubleRewardButton->Initialize(
            AdsPlacements::DOUBLE_REWARD(),
            [self] {
                if (self) {
                    self->giveDoubleRewardFromVideo();
                }
            },
            {}, nullptr, DOUBLE_REWARD_AD_EVENT, true);
    }
    if (reviveButton && reviveButton->watchVideoButton) {
        reviveButton->watchVideoButton->Initialize(
            AdsPlacements::NEXT_STAGE(),
            [self] {
                if (self && self->onRevived) {
                    self->onRevived();
                }
            },
            {}, reviveButton.get(), ReviveButton::AD_EVENT, false);
    }
    if (oneTimeOfferCanvas && oneTimeOfferCanvas->claimButton) {
        // The callback needs only the offer itself, so it holds a reference to that and not to the
        // controller.
        engine::Ref<OneTimeOfferCanvas> offer = oneTimeOfferCanvas;
        oneTimeOfferCanvas->claimButton->Initialize(
            AdsPlacements::ONE_TIME_OFFER(),
            [offer] {
                if (offer) {
                    offer->claimOneTimeOffer();
                }
            },
            {}, nullptr, SKIN_OFFER_AD_EVENT, true);
    }
    if (characterLockPivot && characterLockPivot->watchVideoButton) {
        // This button's event name is not the one GetAdEvent extends, so it comes back from there
        // unchanged.
        characterLockPivot->watchVideoButton->placementOfAdEvent = placementOfAdEvent;
        engine::Ref<CharacterLockPivot> pivot = characterLockPivot;
        characterLockPivot->watchVideoButton->Initialize(
            AdsPlacements::ONE_TIME_OFFER(),
            [pivot] {
                if (pivot) {
                    pivot->claimVideoSkin();
                }
            },
            {}, nullptr, SKIN_UNLOCK_AD_EVENT, false);
    }
}

// Screens.

void UiController::showCanvas(engine::Ref<engine::CanvasGroup> canvasGroup, bool show, bool animated) {
    // A panel that is not set up is ignored, which lets callers pass their references without
    // testing them first.
    if (!canvasGroup) {
        return;
    }
    // A later switch of the same panel wins over a fade still running.
    auto running =
        std::find_if(fades.begin(), fades.end(), [&](const Fade& fade) { return fade.panel == canvasGroup; });
    // `fades` keeps at most one entry per panel. Without stopping the old routine, two fades would
    // write the same alpha, and an old fade-out could deactivate a panel that has just been shown.
    if (running != fades.end()) {
        stopCoroutine(running->routine);
        fades.erase(running);
    }
    // Panels destroyed during their fade leave entries with an empty reference; they are cleared
    // out here.
    std::erase_if(fades, [](const Fade& fade) { return !fade.panel; });

    // An inactive controller switches the panel at once, so the panel still reaches its final
    // state without relying on a routine.
    if (!animated || !isActiveAndEnabled()) {
        canvasGroup->setShown(show);
        if (show) {
            engine::Canvas::forceUpdateCanvases();
        }
        return;
    }
    if (show) {
        // The object is activated before the fade begins, as an inactive panel would show nothing
        // of it, and the layout is brought up to date before the first visible frame.
        canvasGroup->gameObject().setActive(true);
        engine::Canvas::forceUpdateCanvases();
    }
    // Input follows the target state from the start of the fade: a panel on its way out takes no
    // more presses while it is still visible.
    canvasGroup->interactable = show;
    canvasGroup->blocksRaycasts = show;
    fades.push_back({canvasGroup, startCoroutine(fadeCanvas(canvasGroup, show))});
}

engine::Routine UiController::fadeCanvas(engine::Ref<engine::CanvasGroup> canvasGroup, bool show) {
    // Routines are awaited by name in this file: gcc 12 mishandles temporaries inside a co_await
    // expression.
    engine::Routine fade = AnimationHelper::Animate(
        FADE_SECONDS,
        [canvasGroup](float alpha) {
            if (canvasGroup) {
                canvasGroup->alpha = alpha;
            }
        },
        std::nullopt, show ? 0.0f : 1.0f, show ? 1 : -1);
    co_await fade;
    // The object is deactivated only once the fade is over; doing it earlier would make the panel
    // vanish at once.
    if (!show && canvasGroup) {
        canvasGroup->gameObject().setActive(false);
    }
    // The routine removes its own entry, so a later showCanvas does not try to stop a fade that
    // has already finished.
    std::erase_if(fades, [&](const Fade& running) { return running.panel == canvasGroup || !running.panel; });
}

void UiController::showExitBox() {
    // Only the first call saves the time scale. A second call with the box already open would save
    // the 0 set here, and closing the box would then leave the game paused.
    if (!exitBoxOpen) {
        exitBoxOpen = true;
        timeScaleBeforeExitBox = engine::Time::timeScale();
        engine::Time::setTimeScale(0);
    }
    showCanvas(exitBox, true, false);
    // Letters typed while the box is up are no answer.
    if (engine::EventSystem* events = engine::EventSystem::current.get()) {
        events->setSelectedGameObject(nullptr);
    }
}

void UiController::closeExitBox() {
    showCanvas(exitBox, false, false);
    if (exitBoxOpen) {
        exitBoxOpen = false;
        // Leaving through the box sets its own pause, which stays.
        if (engine::Time::timeScale() == 0) {
            // Brings back the saved scale rather than a fixed 1, so a game that ran at another
            // speed returns to it. A scale that became non-zero while the box was open is left
            // alone.
            engine::Time::setTimeScale(timeScaleBeforeExitBox);
        }
    }
    refocusAnswerField();
}

// Intent operations.

void UiController::showAdvancingPlaces(const std::string& passRoundText) {
    // The test on the reference comes first because asking an empty one for its game object would
    // dereference nothing.
    setShown(currentRoundNumberText ? &currentRoundNumberText->gameObject() : nullptr, true);
    setShown(positionText ? &positionText->gameObject() : nullptr, true);
    if (positionText) {
        positionText->text = passRoundText;
    }
}

void UiController::hideAdvancingPlaces() {
    setShown(positionText ? &positionText->gameObject() : nullptr, false);
}

void UiController::hideRoundNumber() {
    setShown(currentRoundNumberText ? &currentRoundNumberText->gameObject() : nullptr, false);
}

void UiController::showRaceDisplay(int wallCount) {
    // The display fades in, while the progress bar is set up at once for this round's walls;
    // cleanUp() later clears the bar's indicators.
    showCanvas(gameCanvasGroup, true, true);
    if (progressBar) {
        progressBar->initialize(wallCount);
    }
}

void UiController::hideRaceDisplay() {
    showCanvas(gameCanvasGroup, false, true);
}

void UiController::playerReachedWall() {
    // At a wall the skip offer takes the place of the letter list, and playerLeftWall swaps them
    // back. The list is hidden even when showSkipButton decides to show no button.
    showSkipButton();
    setShown(letterListContainer.get(), false);
}

void UiController::playerLeftWall() {
    if (skipGateButton) {
        skipGateButton->gameObject().setActive(false);
    }
    setShown(letterListContainer.get(), true);
}

// Sets all three result containers on each call, so a line left from an earlier round cannot stay
// visible beside the new one.
void UiController::showRoundResult(RoundOutcome outcome, int position) {
    // One of the three result lines, the one of the outcome.
    setShown(eliminatedContainer.get(), outcome == RoundOutcome::Eliminated);
    setShown(gameWonContainer.get(), outcome == RoundOutcome::TournamentWon);
    setShown(roundCompleteContainer.get(), outcome == RoundOutcome::Advanced);
    if (outcome == RoundOutcome::Eliminated) {
        // An eliminated player gets the revive button in place of the continue panel; cleanUp()
        // brings that panel back for the next round.
        showCanvas(continueCanvasGroup, false, false);
        setEliminatedPositionText(position);
        // The revive offer comes with the elimination's results.
        if (reviveButton) {
            reviveButton->gameObject().setActive(true);
        }
    } else if (outcome == RoundOutcome::TournamentWon && playerPositionCanvasGroup) {
        // Only the alpha changes: the cards stay where they are, because the user's card still
        // holds the reward that the win screen pays out.
        playerPositionCanvasGroup->alpha = 0;
    }
}

// After the frame's updates: an answer field that reads the same Escape has had it by then, so
// the focus given back on closing stays.
void UiController::lateUpdate() {
    if (!engine::Input::getKeyDown(engine::KeyCode::Escape)) {
        return;
    }
    if (exitBoxOpen) {
        closeExitBox();
    } else if (exitButton && exitButton->isInteractable()) {
        // The key opens the box only while the exit button is interactable, so it offers no way
        // out that the button itself would refuse.
        showExitBox();
    }
}

// Round texts.

void UiController::setRoundNumber(int roundNumber) {
    const std::string roundText = fmt::format("Round {0}", roundNumber);
    if (currentRoundNumberText) {
        currentRoundNumberText->text = roundText;
    }
    if (progressRoundNumberText) {
        progressRoundNumberText->text = roundText;
    }
    if (roundCompleteText) {
        roundCompleteText->text = fmt::format("Round {0}\nComplete!", roundNumber);
    }
}

void UiController::setEliminatedPositionText(int bestPosition) {
    // The place is shown as an ordinal, not as a bare number.
    if (endPositionText) {
        endPositionText->text = ordinal(bestPosition);
    }
}

// Letter list.

void UiController::resetLetterCount() {
    // Called for the first round from start() and for later ones from cleanUp(), so it also
    // restores the panel, the enabled state and the empty word that play may have changed.
    letterCount = 0;
    if (letterListText) {
        letterListText->text = std::to_string(0);
        letterListText->setEnabled(true);
    }
    if (wordFoundText) {
        wordFoundText->text.clear();
    }
    showCanvas(letterListCanvasGroup, true, false);
}

void UiController::addToLetterCount() {
    updateLetterList(letterCount + 1);
}

void UiController::updateLetterList(int newLetterCount) {
    // The count is stored even without a text to show it, so adding letters works the same on a
    // screen that lacks the label.
    letterCount = newLetterCount;
    if (letterListText) {
        letterListText->text = std::to_string(letterCount);
    }
}

void UiController::addWordToLetterList(std::string word) {
    if (!wordFoundText || !isActiveAndEnabled()) {
        // No word to fly from: the letters still count.
        updateLetterList(letterCount + static_cast<int>(engine::Utf8::length(word)));
        return;
    }
    startCoroutine(flyLetters(std::move(word)));
}

engine::Routine UiController::flyLetters(std::string word) {
    // Keeps its own reference across the waits below; the loop and the final clearing test it,
    // since the text may be destroyed while the letters fly.
    engine::Ref<engine::Text> wordText = wordFoundText;
    wordText->text = word;
    engine::Routine appear =
        AnimationHelper::AnimateLocalScale(WORD_APPEAR_SECONDS, transformOf(wordText), engine::Vec3(0),
                                           engine::Vec3(1), engine::AnimationCurve::easeInOut());
    co_await appear;
    co_await engine::waitForSeconds(WORD_HOLD_SECONDS);

    // Decoded to whole characters so that one index names the same letter here and in the text's
    // quads; byte positions would drift after a non-ASCII letter.
    std::u32string shown = engine::Utf8::decode(word);
    // From the end, so the quads of the earlier characters keep their indices while tags go in.
    for (int i = static_cast<int>(shown.size()) - 1; i >= 0 && wordText; --i) {
        // Read afresh on each pass, because the text was changed at the end of the pass before.
        const std::vector<engine::CharacterQuad>& quads = wordText->characterQuads();
        const auto index = static_cast<std::size_t>(i);
        // A character without a quad starts its flight from the text's own origin instead of
        // reading past the list.
        const engine::Vec2 centre =
            index < quads.size() ? (quads[index].bottomLeft + quads[index].topRight) * 0.5f : engine::Vec2(0);
        const std::string character = engine::Utf8::encode(shown[index]);

        engine::Text& copy = makeLetterCopy(*wordText, character);
        copy.transform().setPosition(wordText->transform().transformPoint({centre.x, centre.y, 0}));
        auto& flight = copy.gameObject().addComponent<AnimateToPosition>();
        // Without a letter count to fly to, the target is the copy's own position, so the letter
        // stays in place.
        flight.targetPosition =
            letterListText ? letterListText->transform().position() : copy.transform().position();

        // The letter is made invisible rather than removed, so the word keeps its width and the
        // letters still waiting do not shift. For "CAT", T at index 2 is wrapped in the tag first;
        // A is then still at index 1 and C at index 0.
        shown.replace(index, 1, engine::Utf8::decode(INVISIBLE_COLOR_TAG + character + "</color>"));
        wordText->text = engine::Utf8::encode(shown);
        // The pause spaces the departures, so the letters leave one after another from the word's
        // end.
        co_await engine::waitForSeconds(LETTER_INTERVAL_SECONDS);
    }
    if (wordText) {
        wordText->text.clear();
    }
}

// Praise and bonus.

void UiController::showPositiveFeedback() {
    if (!feedbackText) {
        return;
    }
    // The upper bound is the list's size, so the pick stays a valid index only because that bound
    // is excluded.
    const int pick = engine::Random::range(0, static_cast<int>(positiveFeedbackTexts.size()));
    feedbackText->text = positiveFeedbackTexts[static_cast<std::size_t>(pick)];
    if (!isActiveAndEnabled()) {
        return;
    }
    // A pop still running is stopped first, otherwise two routines would set different scales on
    // the same text.
    stopCoroutine(feedbackRoutine);
    feedbackRoutine = startCoroutine(popFeedback());
}

engine::Routine UiController::popFeedback() {
    // The text is never cleared afterwards: the pop ends at scale 0, which hides the phrase until
    // the next one grows in.
    const engine::Ref<engine::Transform> praise = transformOf(feedbackText);
    engine::Routine grow = AnimationHelper::AnimateLocalScale(
        WORD_APPEAR_SECONDS, praise, engine::Vec3(0), engine::Vec3(1), engine::AnimationCurve::easeInOut());
    co_await grow;
    co_await engine::waitForSeconds(FEEDBACK_HOLD_SECONDS);
    engine::Routine shrink =
        AnimationHelper::AnimateLocalScale(FEEDBACK_SHRINK_SECONDS, praise, engine::Vec3(1), engine::Vec3(0),
                                           engine::AnimationCurve::easeInOut());
    co_await shrink;
}

void UiController::showBonusText(int bonus) {
    if (!bonusText) {
        return;
    }
    // Runs before the test on the bonus, so a text that is about to be cleared also gets its
    // normal size and colour back.
    stopBonusAnimation();
    // A multiplier of 1 or less changes nothing for the player, so it shows no text; 3 shows
    // "Bonus" with "x3" beneath it.
    if (bonus <= 1) {
        bonusText->text.clear();
        return;
    }
    bonusText->text = fmt::format("Bonus\nx{0}", bonus);
    if (isActiveAndEnabled()) {
        bonusRoutine = startCoroutine(pulseBonus());
    }
}

void UiController::stopBonusAnimation() {
    // Callers must have checked bonusText already, as it is used below without a test.
    stopCoroutine(bonusRoutine);
    bonusRoutine = {};
    // A pulse or a collection cut short (the player types again during a wrong answer's red shrink)
    // would leave the text swollen, shrunk or red for its next showing.
    bonusText->transform().setLocalScale(engine::Vec3(1));
    bonusText->color = BONUS_COLOR;
}

engine::Routine UiController::pulseBonus() {
    const engine::Ref<engine::Transform> bonus = transformOf(bonusText);
    engine::Routine pulse = AnimationHelper::Animate(
        BONUS_PULSE_SECONDS,
        [bonus](float p) {
            if (bonus) {
                // The text swells and returns within one animation: at p = 0.25 the scale is 1.05,
                // at 0.5 it peaks at 1.1, and at 1 it is back to 1.
                bonus->setLocalScale(
                    engine::Vec3(engine::Mathf::lerp(1, BONUS_PULSE_SCALE, pingPongTwice(p))));
            }
        },
        engine::AnimationCurve::easeInOut());
    co_await pulse;
}

void UiController::collectBonus(bool success) {
    // An empty text means no bonus is on show, so there is nothing to collect and no animation to
    // start.
    if (!bonusText || bonusText->text.empty()) {
        return;
    }
    // Ends a pulse still in progress and resets the scale, so the collection below starts from its
    // expected size of 1.
    stopBonusAnimation();
    if (!isActiveAndEnabled()) {
        bonusText->text.clear();
        return;
    }
    bonusRoutine = startCoroutine(collectBonusRoutine(success));
}

engine::Routine UiController::collectBonusRoutine(bool success) {
    const engine::Ref<engine::Text> text = bonusText;
    const engine::Ref<engine::Transform> bonus = transformOf(text);
    // A collected bonus grows to 1.5 times its size before it goes; a lost one turns red and
    // shrinks to nothing.
    if (success) {
        engine::Routine grow = AnimationHelper::AnimateLocalScale(
            BONUS_COLLECT_SECONDS, bonus, engine::Vec3(1), engine::Vec3(BONUS_COLLECT_SCALE),
            engine::AnimationCurve::easeInOut());
        co_await grow;
    } else {
        text->color = engine::Color::red();
        engine::Routine shrink =
            AnimationHelper::AnimateLocalScale(BONUS_COLLECT_SECONDS, bonus, engine::Vec3(1), engine::Vec3(0),
                                               engine::AnimationCurve::easeInOut());
        co_await shrink;
    }
    if (text) {
        // Cleared before the scale is reset, so the text is not seen jumping back to its normal
        // size.
        text->text.clear();
        text->transform().setLocalScale(engine::Vec3(1));
        if (!success) {
            text->color = BONUS_COLOR;
        }
    }
}

// Offers.

void UiController::showSkipButton() {
    // Returning here also skips the impression event below, which is meant to count offers that
    // were really shown.
    if (!skipGateButton || ResolutionController::hideForRecording) {
        return;
    }
    // Shown afresh, so the choice between booster and video is made again.
    skipGateButton->gameObject().setActive(false);
    skipGateButton->gameObject().setActive(true);
    NorvikAnalyticsManager::Instance().DesignEvent("Ad", "impression", SkipGateButton::AD_EVENT);
}

std::optional<std::string> UiController::GetAdEvent(const std::string& _adEvent) const {
    // Only the skin offer's name is extended, by the character on offer: "Skin_" with a character
    // called "Fox" gives "Skin_Fox". Other names pass through unchanged.
    if (_adEvent != SKIN_OFFER_AD_EVENT) {
        return _adEvent;
    }
    const std::optional<std::string> skin =
        oneTimeOfferCanvas ? oneTimeOfferCanvas->GetCharacterName() : std::nullopt;
    if (!skin) {
        // With no character on offer there is no complete name, and the caller gets an empty
        // result rather than a bare prefix.
        return std::nullopt;
    }
    return _adEvent + *skin;
}

// Results.

void UiController::createEndCard(EndCard card) {
    // The visible card is optional but the record is not: without a template or a parent panel,
    // the card's data is still added to endCards at the end.
    if (playerPositionCardTemplate && playerPositionCanvasGroup) {
        PlayerPositionCard& shown =
            playerPositionCardTemplate.instantiate(&playerPositionCanvasGroup->transform());
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&shown.transform())) {
            // The card is not yet in endCards, so the size is its row number: the first sits at 0,
            // the second one spacing below, the third two.
            rect->setAnchoredPosition({0, -playerPositionCardSpacing * static_cast<float>(endCards.size())});
        }
        shown.initializeCard(card.position, card.playerName, card.letterCount, card.isUser);
        if (card.isUser) {
            engine::Ref<UiController> self(this);
            // The reward buttons are filled in when the card reports its reward, not here, as the
            // amount may not be known yet.
            shown.onRewardKnown = [self](int reward) {
                if (self) {
                    self->setRewardButtonsText(reward);
                }
            };
            // Remembered because the payout methods claim from this card; without it they have
            // nothing to pay.
            userPlayerPositionCard = &shown;
        }
    }
    // Moved only now, since the fields of `card` are still read above.
    endCards.push_back(std::move(card));
}

const UiController::EndCard* UiController::userEndCard() const {
    auto user =
        std::find_if(endCards.begin(), endCards.end(), [](const EndCard& card) { return card.isUser; });
    // Null when no card belongs to the user. The pointer leads into endCards, so do not keep it
    // across createEndCard or cleanUp.
    return user == endCards.end() ? nullptr : &*user;
}

void UiController::setRewardButtonsText(int diamondReward) {
    if (diamondsReceivedUnmodifiedText) {
        diamondsReceivedUnmodifiedText->text = std::to_string(diamondReward);
    }
    if (diamondsReceivedModifiedText) {
        diamondsReceivedModifiedText->text = std::to_string(diamondReward * 3);
    }
    if (rewardedAdMultiplierText) {
        rewardedAdMultiplierText->text = fmt::format("X{0}", videoMultiplier());
    }
    if (skipBoostersOnClaimButtonText) {
        skipBoostersOnClaimButtonText->text = fmt::format("+{0}x", DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT);
    }
}

int UiController::videoMultiplier() const {
    // Asked for on each call, so a change in the source takes effect at once; without a source the
    // factor is 3.
    return rewardedAdMultiplier ? rewardedAdMultiplier() : DEFAULT_REWARDED_AD_MULTIPLIER;
}

// Claims the user's reward once and sends the diamonds from the world position `from` to the
// diamond bar. Returns false, without running the callback, when a payout has begun, there is no
// user card, or the card is already claimed.
bool UiController::payFromCard(engine::Vec3 from, std::function<void()> callback) {
    PlayerPositionCard* card = userPlayerPositionCard.get();
    if (payoutBegun || card == nullptr || card->claimed()) {
        return false;
    }
    // Set before anything else happens, so a second press during the flight cannot start another
    // payout; only cleanUp() resets it.
    payoutBegun = true;
    // Saved before anything flies: a window closed during the flight keeps the diamonds.
    card->ClaimScore();
    // Without the animation parts the reward is still claimed: the label is updated directly and
    // the callback runs before this method returns.
    if (!diamondAnimator || !diamondBar || !isActiveAndEnabled()) {
        if (diamondBar) {
            diamondBar->UpdateDiamondLabel();
        }
        if (callback) {
            callback();
        }
        return true;
    }
    // The flight's ends are given in the local space of the animator's parent, so both world
    // positions are converted. With no parent, world and local positions are the same.
    engine::Transform* space = diamondAnimator->transform().parent();
    const engine::Vec3 start = space ? space->inverseTransformPoint(from) : from;
    const engine::Vec3 end = space ? space->inverseTransformPoint(diamondBar->transform().position())
                                   : diamondBar->transform().position();
    engine::Ref<UiController> self(this);
    diamondAnimator->AnimateDiamonds(start, end, [self, callback] {
        if (self) {
            // The callback is not run on landing but after the pause in afterDiamondsLanded, and
            // not at all if this controller is gone by then.
            self->startCoroutine(self->afterDiamondsLanded(callback));
        }
    });
    return true;
}

engine::Routine UiController::afterDiamondsLanded(std::function<void()> callback) {
    if (diamondBar) {
        diamondBar->Wobble();
    }
    co_await engine::waitForSeconds(AFTER_LANDING_SECONDS);
    if (callback) {
        callback();
    }
}

// Null has two meanings, and in both the caller must simply return. If a payout is under way, that
// payout runs its own callback; if there is no user card, the callback has been run here so that
// the game can move on without a reward.
PlayerPositionCard* UiController::cardToPayFrom(const std::function<void()>& callback) {
    if (payoutBegun) {
        return nullptr;
    }
    PlayerPositionCard* card = userPlayerPositionCard.get();
    if (card == nullptr && callback) {
        callback();
    }
    return card;
}

void UiController::claimDiamondsFromUserCard(std::function<void()> callback) {
    PlayerPositionCard* card = cardToPayFrom(callback);
    if (card == nullptr) {
        return;
    }
    // The continue panel starts fading before the payout, and it stops taking presses as soon as
    // that fade begins.
    showCanvas(continueCanvasGroup, false, true);
    // The diamonds leave from the card's marked spot, or from the card itself if it has none.
    const engine::Vec3 from =
        card->diamondPivot ? card->diamondPivot->position() : card->transform().position();
    payFromCard(from, std::move(callback));
}

void UiController::claimDiamondsFromWinScreen(std::function<void()> callback, bool doubleReward) {
    PlayerPositionCard* card = cardToPayFrom(callback);
    if (card == nullptr) {
        return;
    }
    if (continueCanvasGroup) {
        // The panel stays visible here and only stops reacting, because the diamonds fly out of
        // the reward amounts shown on the win screen.
        continueCanvasGroup->interactable = false;
    }
    // Chooses the amount the swarm leaves from: the multiplied one or the plain one. The choice
    // affects only the starting point, not how much is claimed.
    const engine::Ref<engine::Transform>& pivot =
        doubleReward ? diamondModifiedPivot : diamondUnmodifiedPivot;
    payFromCard(pivot ? pivot->position() : card->transform().position(), std::move(callback));
}

void UiController::giveDoubleRewardFromVideo() {
    // `doublingReward` covers the time when the score is being multiplied but no payout has begun;
    // without it a second video callback could multiply the reward again.
    if (payoutBegun || doublingReward || !userPlayerPositionCard || userPlayerPositionCard->claimed()) {
        return;
    }
    doublingReward = true;
    if (continueCanvasGroup) {
        continueCanvasGroup->interactable = false;
    }
    startCoroutine(doubleReward());
}

engine::Routine UiController::doubleReward() {
    // The caller has checked that the card exists; the local reference holds on to the same card
    // while the multiplication runs.
    engine::Ref<PlayerPositionCard> card = userPlayerPositionCard;
    engine::Routine multiply = card->giveDoubleScore(videoMultiplier());
    // Waits until the card's score has been multiplied, so that whatever onContinue starts finds
    // the new amount. payoutBegun is still false at this point, which leaves the payout open.
    co_await multiply;
    if (onContinue) {
        onContinue(false, true);
    }
}

void UiController::cleanUp() {
    if (progressBar) {
        progressBar->clearIndicators();
    }
    if (playerPositionCanvasGroup) {
        // Removes the visible cards; the records and the reference to the user's card are dropped
        // separately below.
        for (engine::Transform* child : playerPositionCanvasGroup->transform().children()) {
            engine::Destroy(&child->gameObject());
        }
    }
    // Also puts the next round's first card back in the top row, since createEndCard takes the row
    // from this list's size.
    endCards.clear();
    userPlayerPositionCard.reset();
    // Both guards must fall together with the old cards, or the next round's reward could not be
    // claimed or multiplied.
    payoutBegun = false;
    doublingReward = false;
    resetLetterCount();
    // Undoes the hiding or fading of the continue panel done by an elimination or a payout.
    showCanvas(continueCanvasGroup, true, false);
    showCanvas(exitBox, false, false);
    exitBoxOpen = false;
    if (countdownCanvasGroup) {
        // Makes the countdown panel available again for the next start.
        countdownCanvasGroup->gameObject().setActive(true);
    }
}

} // namespace lanes
