#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec.h"
#include "src/services/IWatchVideoButtonProvider.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace lanes {

class Spinner;

// The one reusable button behind every reward that costs a rewarded video. It reports its
// impression when it becomes active, asks for a video when pressed and runs its owner's success or
// failure action, exactly one of the two per press.
class WatchVideoButton : public engine::Component, public IWatchVideoButtonProvider {
public:
    static constexpr float HIGHLIGHT_SECONDS = 1.5f;
    static constexpr float WOBBLE_SECONDS = 1.2f;
    static constexpr float WOBBLE_DEGREES = 5;
    static constexpr float BREATHE_SECONDS = 5;
    static constexpr int SPINNER_CHECK_SECONDS = 1;

    engine::Ref<engine::Button> button;
    engine::Ref<Spinner> spinner;
    // Shown while the button is not yet active (optional).
    engine::Ref<engine::Image> overlay;
    // A shine swept across the button (optional).
    engine::Ref<engine::Image> highlight;
    engine::AnimationCurve buttonWaveCurve;
    engine::AnimationCurve buttonBreatheCurve = engine::AnimationCurve::constant(1);

    // Set by Initialize.
    std::string placementName;
    std::string adEvent;
    std::function<void()> successCallback;
    std::function<void()> failedCallback;
    bool shouldWobble = false;

    bool isButtonActive = false;
    bool hasBeenInitialized = false;
    engine::Vec3 highlightStartPosition{0, 0, 0};
    // Failures show the message panel before the failure action.
    bool showPop = true;
    // Runs as a press asks for the video, before its outcome (the skip offer pauses the opponents
    // here, and its outcomes resume them).
    std::function<void()> onVideoRequested;
    // The position name the video is asked for under, from the analytics name (none: no name); the
    // screens that bind the button give it, and without them the analytics name itself serves.
    std::function<std::optional<std::string>(const std::string&)> placementOfAdEvent;
    // The player's completed rounds, which the skip offer's analytics carry (0 when not given).
    std::function<int()> roundsCompleted;

    // Binds the button: placement, outcomes, the owner that gives it its looks (itself when none is
    // given; it must be a component), the analytics name and whether it wobbles.
    void Initialize(std::string initPlacementName, std::function<void()> initSuccessCallback,
                    std::function<void()> initFailedCallback,
                    IWatchVideoButtonProvider* initWatchVideoButtonProvider, std::string _adEvent,
                    bool initShouldWobble = false);
    // Own active looks: the impression, the overlay hidden, the highlight and breathing loops.
    void MakeButtonActive() override;
    // Own reset looks: loops stopped, angles and highlight back at rest, the overlay shown.
    void ResetButton() override;
    // Whether the button accepts a press.
    bool ButtonActive() const { return isButtonActive; }
    // The analytics name.
    const std::string& AdEvent() const { return adEvent; }
    // The press: asks for the rewarded video when the button is active, otherwise nothing.
    void onButtonPressed();

    void onEnable() override;
    void onDisable() override;

private:
    IWatchVideoButtonProvider* provider() const;
    void MakeButtonActiveInternal();
    void showSpinner();
    engine::Routine highlightLoop();
    engine::Routine breatheLoop();

    engine::Ref<engine::Component> providerComponent;
    IWatchVideoButtonProvider* watchVideoButtonProvider = nullptr;
};

} // namespace lanes
