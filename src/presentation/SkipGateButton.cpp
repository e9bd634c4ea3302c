/*
 * Chooses on each enable between the booster button and the video button, then keeps the counter's
 * overlay in step every frame. A count from roomSkipsLeft takes precedence over the player's
 * record, both when the offer is shown and when the booster button is pressed. Initialize stores
 * the skip action that the booster path runs and hands the same action to the video button, so
 * both routes end in the same call.
 */
#include "src/presentation/SkipGateButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/progression/PersistableStateController.h"
#include "src/progression/RecordValues.h"
#include "src/services/EventLogger.h"
#include "src/services/WatchVideoButton.h"

#include <algorithm>
#include <fmt/format.h>

namespace lanes {

namespace {

void setShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->setActive(shown);
    }
}

// Null while there is no controller; onEnable then counts zero boosters and offers the video, and
// a booster press does nothing.
PersistableState* record() {
    PersistableStateController* controller = PersistableStateController::Instance();
    return controller ? &controller->PersistableState() : nullptr;
}

} // namespace

void SkipGateButton::Initialize(std::string initPlacementName, std::function<void()> initSkipAction,
                                std::function<void()> failedSkipAction) {
    skipAction = std::move(initSkipAction);
    if (videoButton) {
        // The opponents wait while the player watches; both outcomes let them go on.
        engine::Ref<SkipGateButton> self(this);
        // The callback lives in the video button, so it checks that this offer still exists before
        // passing the request on.
        videoButton->onVideoRequested = [self] {
            if (self && self->onVideoRequested) {
                self->onVideoRequested();
            }
        };
        videoButton->roundsCompleted = [] {
            const lanes::PersistableState* state = record();
            return state ? state->roundsCompleted : 0;
        };
        videoButton->Initialize(std::move(initPlacementName), skipAction, std::move(failedSkipAction),
                                nullptr, AD_EVENT, true);
    }
    if (boosterButton) {
        boosterButton->onClick.addListener([this] { skipBoosterButtonClicked(); });
    }
}

bool SkipGateButton::boosterButtonShown() const {
    return boosterButton && boosterButton->gameObject().activeSelf();
}

void SkipGateButton::onEnable() {
    if (onShown) {
        onShown();
    }
    // Both buttons are hidden first, because the previous showing may have left the other one
    // active.
    setShown(videoButton ? &videoButton->gameObject() : nullptr, false);
    setShown(boosterButton ? &boosterButton->gameObject() : nullptr, false);
    // An empty result, or no callback at all, falls through to the player's own boosters. A count
    // of 2 shows "2" with the booster button; 0 or less shows "0" and hides the whole offer.
    if (const std::optional<int> left = roomSkipsLeft ? roomSkipsLeft() : std::nullopt) {
        if (amountText) {
            amountText->text = std::to_string(std::max(*left, 0));
        }
        setShown(boosterButton ? &boosterButton->gameObject() : nullptr, *left > 0);
        if (*left <= 0) {
            gameObject().setActive(false);
        }
        update();
        return;
    }
    const PersistableState* state = record();
    const int boosters = state ? state->skipBoostersAmount : 0;
    if (boosters <= 0) {
        if (amountText) {
            amountText->text = std::string(1, '+');
        }
        setShown(videoButton ? &videoButton->gameObject() : nullptr, true);
    } else {
        if (amountText) {
            amountText->text = std::to_string(boosters);
        }
        setShown(boosterButton ? &boosterButton->gameObject() : nullptr, true);
    }
    // Sets the counter's overlay for the button just chosen, without waiting for the next frame's
    // update.
    update();
}

void SkipGateButton::update() {
    if (!counterOverlay) {
        return;
    }
    const bool videoShown = videoButton && videoButton->gameObject().activeSelf();
    const bool videoDimmed = videoButtonOverlay && videoButtonOverlay->activeSelf();
    // The counter is dimmed only together with a visible video button whose own overlay is up; a
    // shown booster button always keeps it bright.
    const bool dimmed = !boosterButtonShown() && videoShown && videoDimmed;
    if (counterOverlay->activeSelf() != dimmed) {
        counterOverlay->setActive(dimmed);
    }
}

void SkipGateButton::skipBoosterButtonClicked() {
    if (const std::optional<int> left = roomSkipsLeft ? roomSkipsLeft() : std::nullopt) {
        // The server's skip: the player's own boosters stay where they are.
        if (*left > 0 && skipAction) {
            skipAction();
        }
        // Hides even when no skip was left to use, so a stale offer does not stay up.
        gameObject().setActive(false);
        return;
    }
    PersistableState* state = record();
    // A second press landing before the offer hides must not spend a booster the player lacks.
    if (state == nullptr || state->skipBoostersAmount <= 0) {
        return;
    }
    // The booster is deducted and saved before the skip runs, so whatever the action sets off
    // already finds the reduced count. With 3 boosters and 6 used, this leaves 2 and 7, logged as
    // "skipBoostersUsed:00007".
    --state->skipBoostersAmount;
    RecordValues::increment(state->skipBoostersUsed);
    EventLogger::logCustomEvent(fmt::format("skipBoostersUsed:{0:05}", state->skipBoostersUsed));
    PersistableStateController::Instance()->Save();
    if (skipAction) {
        skipAction();
    }
}

} // namespace lanes
