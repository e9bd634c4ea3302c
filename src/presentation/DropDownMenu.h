#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace lanes {

// The settings menu: a panel that grows open and shrinks shut under a gear button, the gear turning
// as it goes. The panel's size is its `sizeDelta` (the panel is anchored at a point). A touch
// anywhere else closes the open menu; a touch on the user interface while an object tagged
// "DropDownMenu" is selected (the gear, the switches) leaves it open, so the scene tags those.
class DropDownMenu : public engine::Component {
public:
    static constexpr const char* MENU_TAG = "DropDownMenu";
    static constexpr float GEAR_TURN_SECONDS = 0.2f;

    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::RectTransform> dropDownRectTransform;
    bool autoCollapseOnScreenPress = true;
    // Opens downwards (the height changes); false opens sideways (the width changes).
    bool openVertical = true;
    // Speed of the size change, in interface units per second.
    float collapseTime = 2000;
    engine::Vec2 collapsedSize{0, 0};
    engine::Vec2 openSize{0, 0};
    // Gear angles about the screen axis, in degrees.
    float collapsedRotation = 90;
    float openRotation = 45;
    bool optionsMenuCollapsed = true;
    engine::Vec2 targetSize{0, 0};
    float targetRotation = 0;
    bool isAnimating = false;

    // Opens the closed menu or closes the open one, animated; the gear button's action.
    void openCollapseMenu();
    // Closes the menu, animated, if it is open.
    void collapseMenu();
    // Closes the menu at once: the panel at its collapsed size, the gear at its closed angle.
    void setCollapsed();

    void awake() override;
    void update() override;

private:
    void animateTowardsTarget();
    void collapseOnPressElsewhere();
    // True when a touch beginning on `fingerId` belongs to the menu and must not close it.
    bool isPressOnMenu(int fingerId) const;
    void setGearAngle(float degrees);
};

} // namespace lanes
