/*
 * Starts four motions side by side on each enable: the container grows once, while the swing and
 * the pulse repeat until the object goes inactive and the colours cycle as long as the list has
 * entries. Colour travels in two steps: cycleColors blends the private material, and update copies
 * its colour into the badge. fadeOut starts the shrink that ends by deactivating the object, and
 * the next onEnable begins afresh.
 */
#include "src/presentation/ReviveButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "src/presentation/AnimationHelper.h"
#include "src/services/NorvikAnalyticsManager.h"

namespace lanes {

void ReviveButton::awake() {
    // Colour changes must touch no shared material.
    ownMaterial = material ? material->copy() : engine::Material::create("ReviveBadge");
    // Read once here, not on each enable: a pulse cut off by hiding can leave the transform at an
    // in-between scale, which would then become the new base.
    if (scaleTransform) {
        restingScale = scaleTransform->localScale();
    }
}

void ReviveButton::onEnable() {
    // The last fadeOut left this set; without the reset a second showing could not be faded out.
    fading = false;
    if (containerTransform) {
        containerTransform->setLocalScale(engine::Vec3(0));
    }
    if (videoIcon) {
        videoIcon->color = fadedColor;
    }
    NorvikAnalyticsManager::Instance().DesignEvent("Ad", "impression", AD_EVENT);
    startCoroutine(fadeIn());
    startCoroutine(rock());
    startCoroutine(pulse());
    startCoroutine(cycleColors());
}

void ReviveButton::update() {
    if (badge && ownMaterial) {
        badge->color = ownMaterial->color();
    }
}

engine::Routine ReviveButton::fadeIn() {
    engine::Routine grow = AnimationHelper::AnimateLocalScale(
        FADE_SECONDS, containerTransform, engine::Vec3(0), engine::Vec3(1), animationCurveFadeIn);
    co_await grow;
}

engine::Routine ReviveButton::rock() {
    while (true) {
        engine::Routine swing = AnimationHelper::AnimateLocalEulerAngles(ROCK_SECONDS, rotationTransform,
                                                                         engine::Vec3(0, 0, ROCK_DEGREES),
                                                                         engine::Vec3(0), animationCurve);
        co_await swing;
    }
}

engine::Routine ReviveButton::pulse() {
    while (true) {
        engine::Routine beat = AnimationHelper::AnimateLocalScale(PULSE_SECONDS, scaleTransform, restingScale,
                                                                  restingScale * PULSE_SCALE, animationCurve);
        co_await beat;
    }
}

engine::Routine ReviveButton::cycleColors() {
    co_await engine::waitForSeconds(COLOR_START_DELAY_SECONDS);
    while (!colors.empty()) {
        const int count = static_cast<int>(colors.size());
        // The double remainder keeps the index inside the list even when it starts negative or too
        // large. With five colours, 4 stays 4 and moves on to 0, and -1 becomes 4; with three
        // colours, 4 becomes 1.
        const int previous = ((colorIndex % count) + count) % count;
        colorIndex = (previous + 1) % count;
        engine::Routine blend = AnimationHelper::AnimateMaterialColor(
            COLOR_BLEND_SECONDS, ownMaterial, std::string(engine::Material::COLOR),
            colors[static_cast<std::size_t>(previous)], colors[static_cast<std::size_t>(colorIndex)],
            engine::AnimationCurve::easeInOut());
        co_await blend;
    }
}

void ReviveButton::fadeOut() {
    // A second call during the shrink would start it again from full size.
    if (!isActiveAndEnabled() || fading) {
        return;
    }
    fading = true;
    startCoroutine(shrinkAway());
}

engine::Routine ReviveButton::shrinkAway() {
    engine::Routine shrink = AnimationHelper::AnimateLocalScale(
        FADE_SECONDS, containerTransform, engine::Vec3(1), engine::Vec3(0), animationCurveFadeOut);
    co_await shrink;
    // Hiding stops every routine of the offer, this one with it.
    gameObject().setActive(false);
}

void ReviveButton::MakeButtonActive() {
    if (videoIcon) {
        videoIcon->color = engine::Color::white();
    }
}

void ReviveButton::ResetButton() {
    if (videoIcon) {
        videoIcon->color = fadedColor;
    }
}

} // namespace lanes
