/*
 * Runs one showing of a skin offer, from presentation to claim or refusal. loadOneTimeOffer()
 * resets the screen, starts the animation and at once saves and reports the showing, so these do
 * not depend on the player's answer. offerAnimation() plays the steps in turn and ends by starting
 * declineRoutine(). Both answers leave through hide(), and a claim also writes the unlocked skin
 * to the player record. The offered skin is shared by these steps through a plain pointer.
 */
#include "src/presentation/OneTimeOfferCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/CharacterPreviewCameraSetup.h"
#include "src/presentation/SkinProgressBar.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterStub.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/EventLogger.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/WatchVideoButton.h"

#include <algorithm>

namespace lanes {

namespace {

void setShown(engine::GameObject* object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

void addOnce(std::vector<std::string>& keys, const std::string& key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        keys.push_back(key);
    }
}

} // namespace

void OneTimeOfferCanvas::loadOneTimeOffer(const CharacterStub& characterStubToShow) {
    // Ends what an earlier showing left running; otherwise its decline link or shimmer could turn
    // up early in this one.
    stopAllCoroutines();
    // Only the address is kept, and claimOneTimeOffer() and GetCharacterName() read it later, so
    // the stub must outlive the showing.
    offered = &characterStubToShow;
    claimed = false;
    if (title) {
        title->text = characterStubToShow.title;
    }
    setShown(shimmer.get(), false);
    if (noThanksText) {
        noThanksText->gameObject().setActive(false);
    }
    if (noThanksTextButton) {
        noThanksTextButton->gameObject().setActive(false);
    }
    if (skinProgressBar) {
        skinProgressBar->initialize(characterStubToShow);
        if (CharacterPreviewCameraSetup* preview = skinProgressBar->characterPreviewCameraSetup()) {
            preview->setCanRotate(false);
            if (preview->pivot) {
                // Facing the viewer.
                preview->pivot->setLocalRotation(engine::Rotation::fromEuler({0, FACING_DEGREES, 0}));
            }
        }
    }
    // An inactive screen skips the animation, but the showing is still recorded and reported
    // below.
    if (isActiveAndEnabled()) {
        startCoroutine(offerAnimation());
    }

    const std::string& key = characterStubToShow.key();
    if (PersistableStateController* store = PersistableStateController::Instance()) {
        PersistableState& state = store->PersistableState();
        // Offered again once every offer skin has been shown: the list names each skin once.
        addOnce(state.oneTimeOfferCharactersShown, key);
        // Unlike the list, this grows at each showing: a skin offered twice is listed once and
        // counted twice.
        ++state.oneTimeOffersShown;
        store->Save();
    }
    EventLogger::logCustomEvent("offerShown:" + key);
    // The advert impression counts only if the video button is active at this moment.
    if (claimButton && claimButton->ButtonActive()) {
        NorvikAnalyticsManager::Instance().DesignEvent("Ad", "impression", "Skin_" + key);
    }
}

engine::Routine OneTimeOfferCanvas::offerAnimation() {
    co_await engine::waitForSeconds(FILL_DELAY_SECONDS);
    if (skinProgressBar) {
        // The fill goes on from the progress the bar had before, or from empty if no source for it
        // is set, and always ends at 1.
        const float from = skinProgressBar->previousProgress ? skinProgressBar->previousProgress() : 0.0f;
        engine::Routine fill = skinProgressBar->progressAnimation(from, 1);
        co_await fill;
    }
    co_await engine::waitForSeconds(FULL_HOLD_SECONDS);
    setShown(shimmer.get(), true);
    if (skinProgressBar && skinProgressBar->percentageText) {
        skinProgressBar->percentageText->gameObject().setActive(false);
    }
    if (previewImage) {
        const engine::Vec3 from = previewImage->localScale();
        // Not awaited, so the wobble plays while the decline delay is already running.
        startCoroutine(AnimationHelper::AnimateLocalScale(imageWobbleDuration, previewImage, from,
                                                          from * imageWobbleScale, imageWobbleCurve));
    }
    startCoroutine(declineRoutine());
}

engine::Routine OneTimeOfferCanvas::declineRoutine() {
    // This wait follows the two 0.8 second pauses, so the link starts to appear 4.1 seconds plus
    // the fill time after the offer loads.
    co_await engine::waitForSeconds(DECLINE_DELAY_SECONDS);
    if (noThanksText) {
        noThanksText->gameObject().setActive(true);
        engine::Color visible = noThanksText->color;
        // Only the alpha is animated; both ends keep the text's own colour.
        visible.a = 1;
        engine::Color hidden = visible;
        hidden.a = 0;
        engine::Routine fade =
            AnimationHelper::AnimateTextColor(DECLINE_FADE_SECONDS, noThanksText, hidden, visible);
        co_await fade;
    }
    // The button comes on after the fade, once the text is fully visible.
    if (noThanksTextButton) {
        noThanksTextButton->gameObject().setActive(true);
    }
}

void OneTimeOfferCanvas::claimOneTimeOffer() {
    if (!offered || claimed) {
        return;
    }
    // Set before the record and the callback are touched, so a repeated call stops at the check
    // above.
    claimed = true;
    const std::string& key = offered->key();
    if (PersistableStateController* store = PersistableStateController::Instance()) {
        PersistableState& state = store->PersistableState();
        // A skin that is already unlocked is not listed twice, but it still becomes the current
        // one.
        addOnce(state.unlockedCharacters, key);
        state.currentCharacter = key;
        store->Save();
    }
    if (onSkinClaimed) {
        onSkinClaimed(*offered);
    }
    hide();
    EventLogger::logCustomEvent("offerClaimed:" + key);
}

void OneTimeOfferCanvas::noThanksPressed() {
    hide();
}

void OneTimeOfferCanvas::hide() {
    // With no controller to run the transition, the group's object is simply switched off.
    if (UiController::instance) {
        UiController::instance->showCanvas(canvasGroup, false, true);
    } else if (canvasGroup) {
        canvasGroup->gameObject().setActive(false);
    }
}

std::optional<std::string> OneTimeOfferCanvas::GetCharacterName() const {
    if (!offered) {
        return std::nullopt;
    }
    return offered->key();
}

} // namespace lanes
