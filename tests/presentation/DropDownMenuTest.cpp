/*
 * Exercises a settings menu whose panel grows out of nothing and shrinks back while the gear
 * button turns between 90 and 45 degrees. The fixture lays out a canvas with tagged and untagged
 * buttons, and makeMenu wires a menu to the gear and the panel before it wakes. Tests then call
 * the menu directly or queue a screen press, step frames of 0.02 seconds, and read the collapsed
 * and animating flags along with the panel's size. An event system and an input hook make queued
 * presses travel through the same frame loop.
 */
#include "src/presentation/DropDownMenu.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/progression/SceneFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace lanes {
namespace {

using engine::Vec2;

// At the menu's default 2000 units a second this is 40 units a frame, so a 200-unit panel needs
// exactly five frames.
constexpr float FRAME = 0.02f;

class DropDownMenuTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Ties the input state to the loop, so the frames a test steps also move queued presses
        // along.
        engine::EngineLoop::addInputHook([] { engine::Input::beginFrame(); });
        // Made first so that it handles a press before the menu looks at it, as in the game scene.
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        canvas = &engine::RectTransform::create("Canvas", nullptr);
        canvas->gameObject().addComponent<engine::Canvas>();
        // The tag decides whether a press belongs to the menu. The gear and the sound switch carry
        // it, and \"Elsewhere\" doesn't.
        gear = &button("Gear", {200, 400}, DropDownMenu::MENU_TAG);
        soundSwitch = &button("SoundSwitch", {-150, 0}, DropDownMenu::MENU_TAG);
        button("Elsewhere", {0, -300}, "Untagged");
        panel = &engine::RectTransform::create("Panel", canvas);
        panel->setSizeDelta({300, 200});
    }

    // A 100-unit button on the canvas, `offset` from its centre (the screen is 540 × 960).
    engine::Button& button(const std::string& name, Vec2 offset, const std::string& tag) {
        engine::RectTransform& rect = engine::RectTransform::create(name, canvas);
        rect.setAnchoredPosition(offset);
        rect.gameObject().setTag(tag);
        rect.gameObject().addComponent<engine::Image>();
        return rect.gameObject().addComponent<engine::Button>();
    }

    // The menu object, wired before it wakes as the scene builder does.
    DropDownMenu& makeMenu(bool openVertical = true) {
        engine::GameObject& object = engine::GameObject::create("Settings");
        // A component added to an active object wakes at once, and a menu that wakes without its
        // panel logs an error and disables itself. Keeping the object inactive gives time to set
        // the fields.
        object.setActive(false);
        DropDownMenu& menu = object.addComponent<DropDownMenu>();
        menu.settingsButton = gear;
        menu.dropDownRectTransform = panel;
        menu.openVertical = openVertical;
        object.setActive(true);
        return menu;
    }

    float gearAngle() const { return gear->transform().localEulerAngles().z; }

    engine::RectTransform* canvas = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::Button* gear = nullptr;
    engine::Button* soundSwitch = nullptr;
};

struct Orientation {
    bool openVertical;
    Vec2 openSize; // 200 units along the way it opens
    Vec2 collapsedSize;
};

class DropDownMenuOrientation : public DropDownMenuTest, public ::testing::WithParamInterface<Orientation> {};

TEST_P(DropDownMenuOrientation, wakesClosedAndOpensItsTwoHundredUnitsInATenthOfASecond) {
    // Must come before makeMenu: the menu takes its open size from the panel as it wakes, then
    // shrinks the panel to zero along the opening axis.
    panel->setSizeDelta(GetParam().openSize);
    DropDownMenu& menu = makeMenu(GetParam().openVertical);
    EXPECT_TRUE(menu.optionsMenuCollapsed);
    EXPECT_EQ(panel->sizeDelta(), GetParam().collapsedSize);
    EXPECT_NEAR(gearAngle(), 90, 1e-3);

    menu.openCollapseMenu();
    // Four frames cover 4 × 40 = 160 of the 200 units, so the panel is still short of its open
    // size. The fifth frame completes it.
    frames(4, FRAME);
    EXPECT_TRUE(menu.isAnimating);
    EXPECT_NE(panel->sizeDelta(), GetParam().openSize);
    frame(FRAME); // 0.1 seconds at the default 2000 units a second
    EXPECT_FALSE(menu.isAnimating);
    EXPECT_EQ(panel->sizeDelta(), GetParam().openSize);
    frames(15, FRAME); // the last gear tween runs out its 0.2 seconds
    EXPECT_NEAR(gearAngle(), 45, 1e-3);

    menu.collapseMenu();
    frames(30, FRAME);
    EXPECT_TRUE(menu.optionsMenuCollapsed);
    EXPECT_EQ(panel->sizeDelta(), GetParam().collapsedSize);
    EXPECT_NEAR(gearAngle(), 90, 1e-3);
}

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter
// instead of its raw bytes.
void PrintTo(const Orientation& o, std::ostream* os) {
    *os << (o.openVertical ? "downwards" : "sideways");
}

INSTANTIATE_TEST_SUITE_P(Menu, DropDownMenuOrientation,
                         ::testing::Values(Orientation{true, {300, 200}, {300, 0}},
                                           Orientation{false, {200, 300}, {0, 300}}),
                         [](const auto& testInfo) {
                             // GoogleTest builds the test name from this, so the result must be
                             // unique within the suite and free of spaces and punctuation.
                             return testInfo.param.openVertical ? "downwards" : "sideways";
                         });

TEST_F(DropDownMenuTest, collapseMenuLeavesAClosedMenuClosed) {
    DropDownMenu& menu = makeMenu();
    // On a closed menu this must do nothing; acting as a toggle would open it.
    menu.collapseMenu();
    frames(10, FRAME);
    EXPECT_TRUE(menu.optionsMenuCollapsed);
    EXPECT_FALSE(menu.isAnimating);
    EXPECT_EQ(panel->sizeDelta(), Vec2(300, 0));
}

struct PressCase {
    std::string name;
    Vec2 screenPoint;
    bool staysOpen;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class DropDownMenuPress : public DropDownMenuTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(DropDownMenuPress, closesOnAnyPressButOneOnItsOwnElements) {
    DropDownMenu& menu = makeMenu();
    menu.openCollapseMenu();
    // 0.4 seconds let the panel finish opening, so the press meets a menu at rest.
    frames(20, FRAME);
    engine::Input::queuePress(GetParam().screenPoint);
    frames(2, FRAME);
    // Only two frames have passed since the press, enough for 80 of the 200 units. The flag
    // therefore has to change when closing begins, not when the panel has finished shrinking.
    EXPECT_EQ(menu.optionsMenuCollapsed, !GetParam().staysOpen);
}

// The untagged button lies at (270, 480 - 300) = (270, 180), while (30, 30) is clear of the
// buttons. Together they show that a press closes the menu whether or not it hits a button.
INSTANTIATE_TEST_SUITE_P(Menu, DropDownMenuPress,
                         ::testing::Values(
                             // The sound switch sits at canvas centre (270, 480) plus (-150, 0).
                             PressCase{"onATaggedSwitch", {120, 480}, true},
                             PressCase{"onAnUntaggedButton", {270, 180}, false},
                             PressCase{"onNoInterfaceElement", {30, 30}, false}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(DropDownMenuTest, aMenuWiredWithoutAPanelReportsItAndStaysOff) {
    // Has to exist before the next line, because the menu wakes and reports the error inside
    // addComponent.
    engine::LogCapture log;
    DropDownMenu& menu = engine::GameObject::create("Settings").addComponent<DropDownMenu>();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no panel"));
    EXPECT_FALSE(menu.enabled());
    // Called directly on the disabled component, which must still refuse to open.
    menu.openCollapseMenu();
    frames(5, FRAME);
    EXPECT_TRUE(menu.optionsMenuCollapsed);
}

TEST_F(DropDownMenuTest, aPressElsewhereIsIgnoredWhenAutoCollapseIsOff) {
    DropDownMenu& menu = makeMenu();
    menu.autoCollapseOnScreenPress = false;
    menu.openCollapseMenu();
    frames(20, FRAME);
    // The same point closes the menu in the press cases above, so the switched-off option is what
    // keeps it open here.
    engine::Input::queuePress({30, 30});
    frames(2, FRAME);
    EXPECT_FALSE(menu.optionsMenuCollapsed);
}

} // namespace
} // namespace lanes
