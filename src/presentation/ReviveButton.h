#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "src/services/IWatchVideoButtonProvider.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
class Material;
class Transform;
} // namespace engine

namespace lanes {

class WatchVideoButton;

// The revive offer on the results screen after an elimination: a badge that grows in, rocks,
// pulses and cycles through the racers' colours each time it is shown (it starts hidden), with a
// rewarded-video button whose success revives the player. It gives that button its looks: the video icon
// white while it can be pressed, faded otherwise.
class ReviveButton : public engine::Component, public IWatchVideoButtonProvider {
public:
    static constexpr float FADE_SECONDS = 1.0f;
    static constexpr float ROCK_SECONDS = 1.0f;
    static constexpr float ROCK_DEGREES = 3.0f;
    static constexpr float PULSE_SECONDS = 0.5f;
    static constexpr float PULSE_SCALE = 1.025f;
    static constexpr float COLOR_START_DELAY_SECONDS = 2.0f;
    static constexpr float COLOR_BLEND_SECONDS = 1.0f;
    static constexpr const char* AD_EVENT = "Revive";

    // The badge whose colour cycles; drawn with a private copy of `material`.
    engine::Ref<engine::Image> badge;
    std::shared_ptr<engine::Material> material;
    engine::AnimationCurve animationCurve;
    engine::AnimationCurve animationCurveFadeIn;
    engine::AnimationCurve animationCurveFadeOut;
    engine::Ref<engine::Transform> containerTransform;
    engine::Ref<engine::Transform> rotationTransform;
    engine::Ref<engine::Transform> scaleTransform;
    engine::Ref<WatchVideoButton> watchVideoButton;
    engine::Ref<engine::Image> videoIcon;
    // The video icon's colour while the button cannot be pressed.
    engine::Color fadedColor{1, 1, 1, 0.3f};
    // The colour shown now, an index into `colors` (the racers' lane colours, at least five).
    int colorIndex = 4;
    std::vector<engine::Color> colors;

    // Shrinks the offer away, then stops its motions and hides it.
    void fadeOut();
    // The private material the badge is drawn with.
    const std::shared_ptr<engine::Material>& badgeMaterial() const { return ownMaterial; }

    void MakeButtonActive() override;
    void ResetButton() override;

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    engine::Routine fadeIn();
    engine::Routine rock();
    engine::Routine pulse();
    engine::Routine cycleColors();
    engine::Routine shrinkAway();

    std::shared_ptr<engine::Material> ownMaterial;
    engine::Vec3 restingScale{1, 1, 1};
    bool fading = false;
};

} // namespace lanes
