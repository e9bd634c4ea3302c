/*
 * Takes a button through a cycle of waiting, active and pressed. Initialize or onEnable leads,
 * through the spinner when there is one, to MakeButtonActiveInternal, which sets isButtonActive
 * and lets the provider show its looks. A press clears the flag, resets the looks, requests the
 * video and starts the wait again. The provider may be the button itself or another component, so
 * the flag is kept here while looks go through provider().
 */
#include "src/services/WatchVideoButton.h"

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/services/NVRewardAd.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/Spinner.h"

#include <fmt/format.h>

namespace lanes {

namespace {

constexpr const char* DOUBLE_REWARD_AD_EVENT = "DiamondDouble";
constexpr const char* SKIP_AD_EVENT = "Skipquestions";

// Names whose impression their owners report themselves.
bool ownerReportsImpression(const std::string& adEvent) {
    return adEvent == "Skin_" || adEvent == "SkinUnlock" || adEvent == SKIP_AD_EVENT;
}

} // namespace

void WatchVideoButton::Initialize(std::string initPlacementName, std::function<void()> initSuccessCallback,
                                  std::function<void()> initFailedCallback,
                                  IWatchVideoButtonProvider* initWatchVideoButtonProvider,
                                  std::string _adEvent, bool initShouldWobble) {
    placementName = std::move(initPlacementName);
    successCallback = std::move(initSuccessCallback);
    failedCallback = std::move(initFailedCallback);
    watchVideoButtonProvider = initWatchVideoButtonProvider ? initWatchVideoButtonProvider : this;
    // This reference tells whether the provider still exists, which the raw pointer can't. A
    // provider that is no engine::Component leaves it null, and provider() then yields nothing.
    providerComponent = dynamic_cast<engine::Component*>(watchVideoButtonProvider);
    adEvent = std::move(_adEvent);
    shouldWobble = initShouldWobble;
    if (highlight) {
        highlightStartPosition = highlight->transform().localPosition();
    }
    // Initialize may run again to rebind the button; a second listener would make one click call
    // onButtonPressed twice.
    if (button && !hasBeenInitialized) {
        button->onClick.addListener([this] { onButtonPressed(); });
    }
    hasBeenInitialized = true;
    if (spinner) {
        engine::Ref<WatchVideoButton> self(this);
        // A button is ready the moment it is shown; the spinner stays for a wait on an advert.
        spinner->Initialize([] { return false; }, SPINNER_CHECK_SECONDS,
                            [self] {
                                // The spinner keeps this action and could run it after the button
                                // is gone.
                                if (self) {
                                    self->MakeButtonActiveInternal();
                                }
                            });
    } else if (isActiveAndEnabled()) {
        MakeButtonActiveInternal();
    }
}

IWatchVideoButtonProvider* WatchVideoButton::provider() const {
    return providerComponent ? watchVideoButtonProvider : nullptr;
}

void WatchVideoButton::onEnable() {
    if (hasBeenInitialized && !isButtonActive) {
        showSpinner();
    }
}

void WatchVideoButton::onDisable() {
    if (hasBeenInitialized) {
        // The provider may be another component whose reset leaves this button's loops running, so
        // they are stopped separately below. Clearing the flag lets the next onEnable activate the
        // button afresh.
        if (IWatchVideoButtonProvider* looks = provider()) {
            looks->ResetButton();
        }
    }
    stopAllCoroutines();
    isButtonActive = false;
}

void WatchVideoButton::showSpinner() {
    if (!spinner) {
        if (isActiveAndEnabled()) {
            MakeButtonActiveInternal();
        }
        return;
    }
    // A spinner that is already showing reports by itself once it stops.
    if (!spinner->gameObject().activeSelf()) {
        spinner->gameObject().setActive(true);
    }
}

void WatchVideoButton::MakeButtonActiveInternal() {
    // One activation must report one impression, so repeated calls end here.
    if (isButtonActive) {
        return;
    }
    isButtonActive = true;
    if (IWatchVideoButtonProvider* looks = provider()) {
        looks->MakeButtonActive();
    }
}

void WatchVideoButton::MakeButtonActive() {
    if (adEvent.empty()) {
        return;
    }
    auto& analytics = NorvikAnalyticsManager::Instance();
    if (!ownerReportsImpression(adEvent)) {
        analytics.DesignEvent("Ad", "impression", adEvent);
        if (adEvent == DOUBLE_REWARD_AD_EVENT) {
            analytics.DesignEvent("Interstitial", "impression", "GetDiamond");
        }
    }
    if (overlay) {
        overlay->gameObject().setActive(false);
    }
    if (shouldWobble && isActiveAndEnabled()) {
        // Ends loops from an earlier activation, which would otherwise move the same transforms in
        // parallel.
        stopAllCoroutines();
        startCoroutine(highlightLoop());
        if (buttonBreatheCurve.keys().size() > 1) {
            startCoroutine(breatheLoop());
        }
    }
}

void WatchVideoButton::ResetButton() {
    // Before Initialize, highlightStartPosition is still zero, and restoring it would move the
    // highlight away from its place.
    if (!hasBeenInitialized) {
        return;
    }
    stopAllCoroutines();
    if (shouldWobble) {
        transform().setLocalEulerAngles(engine::Vec3(0));
    }
    if (highlight) {
        highlight->transform().setLocalPosition(highlightStartPosition);
    }
    if (overlay) {
        overlay->gameObject().setActive(true);
    }
}

void WatchVideoButton::onButtonPressed() {
    if (!isButtonActive) {
        return;
    }
    if (adEvent == SKIP_AD_EVENT) {
        // The round count is padded to five digits: 7 completed rounds are reported as
        // "Level_00007".
        NorvikAnalyticsManager::Instance().DesignEvent(
            "Stage", SKIP_AD_EVENT, fmt::format("Level_{0:05}", roundsCompleted ? roundsCompleted() : 0));
    }
    // A mapping that returns no value ends as an empty position name in ShowRV; only a missing
    // mapping falls back to adEvent.
    const std::optional<std::string> position =
        placementOfAdEvent ? placementOfAdEvent(adEvent) : std::optional<std::string>(adEvent);
    if (onVideoRequested) {
        onVideoRequested();
    }
    // The button's state changes before the video's outcome, which may arrive within this call.
    isButtonActive = false;
    if (IWatchVideoButtonProvider* looks = provider()) {
        looks->ResetButton();
    }
    NVRewardAd::Instance().ShowRV(position.value_or(""), successCallback, failedCallback, showPop);
    // An outcome that arrived inside ShowRV may have hidden the button; the next onEnable then
    // starts the wait.
    if (isActiveAndEnabled()) {
        showSpinner();
    }
}

engine::Routine WatchVideoButton::highlightLoop() {
    while (true) {
        if (highlight) {
            engine::Ref<engine::Transform> shine(&highlight->transform());
            const engine::Vec3 start = highlightStartPosition;
            // The target mirrors x: from -80 the shine sweeps to 80, then jumps back below. The
            // image may be destroyed during the wait, hence the second test of the reference.
            engine::Routine sweep =
                engine::Tween::localPosition(HIGHLIGHT_SECONDS, shine, start, {-start.x, start.y, start.z},
                                             engine::AnimationCurve::easeInOut());
            co_await sweep;
            if (shine) {
                shine->setLocalPosition(start);
            }
        }
        // The wobble follows the sweep, so with a highlight one cycle takes 1.5 + 1.2 = 2.7 s;
        // without one, wobbles follow each other directly.
        const engine::Vec3 angles = transform().localEulerAngles();
        engine::Routine wobble = engine::Tween::localEulerAngles(
            WOBBLE_SECONDS, engine::Ref<engine::Transform>(&transform()), angles,
            angles + engine::Vec3(0, 0, WOBBLE_DEGREES), buttonWaveCurve);
        co_await wobble;
    }
}

engine::Routine WatchVideoButton::breatheLoop() {
    while (true) {
        // Going from 0 to 1 makes the curve's value the scale itself: 0.95 on the curve shows the
        // button at 95 percent.
        engine::Routine breathe =
            engine::Tween::localScale(BREATHE_SECONDS, engine::Ref<engine::Transform>(&transform()),
                                      engine::Vec3(0), engine::Vec3(1), buttonBreatheCurve);
        co_await breathe;
    }
}

} // namespace lanes
