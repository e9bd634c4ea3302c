/*
 * Drives a panel's sizeDelta between a collapsed and an open size and turns a gear button along
 * with it. awake takes the panel's authored size as the open one and then collapses it, so the
 * scene must hold the panel fully open. Opening or closing only sets a target and isAnimating;
 * update then moves the size towards that target frame by frame, which lets a press reverse the
 * motion half-way.
 */
#include "src/presentation/DropDownMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/presentation/AnimationHelper.h"

#include <fmt/format.h>

namespace lanes {

using engine::Vec2;
using engine::Vec3;

void DropDownMenu::awake() {
    if (!dropDownRectTransform) {
        engine::Log::error(fmt::format("DropDownMenu on '{0}' has no panel to open; it stays off", name()));
        setEnabled(false);
        return;
    }
    const Vec2 size = dropDownRectTransform->sizeDelta();
    // Only the axis that opens is zeroed: a 300 by 400 panel collapses to 300 by 0 when vertical
    // and to 0 by 400 when sideways.
    collapsedSize = openVertical ? Vec2(size.x, 0) : Vec2(0, size.y);
    openSize = size;
    setCollapsed();
}

void DropDownMenu::setCollapsed() {
    if (!dropDownRectTransform) {
        return;
    }
    optionsMenuCollapsed = true;
    isAnimating = false;
    targetSize = collapsedSize;
    targetRotation = collapsedRotation;
    dropDownRectTransform->setSizeDelta(collapsedSize);
    setGearAngle(collapsedRotation);
}

void DropDownMenu::openCollapseMenu() {
    if (!dropDownRectTransform) {
        return;
    }
    optionsMenuCollapsed = !optionsMenuCollapsed;
    // The flag has just been flipped, so it already names the state being moved to.
    targetSize = optionsMenuCollapsed ? collapsedSize : openSize;
    targetRotation = optionsMenuCollapsed ? collapsedRotation : openRotation;
    isAnimating = true;
}

void DropDownMenu::collapseMenu() {
    if (!optionsMenuCollapsed) {
        openCollapseMenu();
    }
}

void DropDownMenu::update() {
    if (isAnimating) {
        animateTowardsTarget();
    }
    if (autoCollapseOnScreenPress && !optionsMenuCollapsed) {
        collapseOnPressElsewhere();
    }
}

// Uses the panel without a check, which holds because openCollapseMenu returns before setting
// isAnimating when there is no panel.
void DropDownMenu::animateTowardsTarget() {
    const Vec2 size = dropDownRectTransform->sizeDelta();
    // The step is speed times frame time: at 2000 units per second and 0.02 s a frame the size
    // moves 40 units, so 400 units take ten frames. moveTowards stops at the target instead of
    // passing it, which lets the comparison below end the animation.
    const Vec3 moved = engine::Mathf::moveTowards(Vec3(size, 0), Vec3(targetSize, 0),
                                                  collapseTime * engine::Time::deltaTime());
    dropDownRectTransform->setSizeDelta(Vec2(moved));
    if (settingsButton) {
        // A fresh tween every frame from wherever the gear is now: the last one started wins, so the
        // gear eases towards the latest target even when the menu turns round mid-way.
        engine::Transform& gear = settingsButton->transform();
        const Vec3 angles = gear.localEulerAngles();
        startCoroutine(AnimationHelper::AnimateLocalEulerAngles(GEAR_TURN_SECONDS, gear, angles,
                                                                Vec3(angles.x, angles.y, targetRotation),
                                                                engine::AnimationCurve::easeInOut()));
    }
    if (Vec2(moved) == targetSize) {
        isAnimating = false;
    }
}

void DropDownMenu::collapseOnPressElsewhere() {
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Began && !isPressOnMenu(touch.fingerId)) {
            // With several touches in one frame, a second call finds the menu already collapsed
            // and does nothing, so it cannot reopen it.
            collapseMenu();
        }
    }
}

bool DropDownMenu::isPressOnMenu(int fingerId) const {
    const engine::EventSystem* events = engine::EventSystem::current.get();
    if (events == nullptr || !events->isPointerOverGameObject(fingerId)) {
        return false;
    }
    const engine::GameObject* selected = events->currentSelectedGameObject();
    return selected != nullptr && selected->compareTag(MENU_TAG);
}

void DropDownMenu::setGearAngle(float degrees) {
    if (settingsButton) {
        engine::Transform& gear = settingsButton->transform();
        const Vec3 angles = gear.localEulerAngles();
        gear.setLocalEulerAngles(Vec3(angles.x, angles.y, degrees));
    }
}

} // namespace lanes
