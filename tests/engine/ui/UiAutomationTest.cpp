/*
 * Checks finding buttons by path and clicking them through the input queue as a tap would. A click
 * is only queued, so its effect shows after frames have run, while a refused click gives its
 * reason at once.
 */
#include "engine/ui/UiAutomation.h"

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class UiAutomationTest : public engine::testing::UiFixture {
protected:
    EventSystem& events = makeEventSystem();
    Canvas& canvas = makeCanvas("Canvas");

    // The static list keeps each counter alive until the program ends, so the returned reference
    // outlives the button and its listener.
    static int& countClicks(Button& button) {
        static std::vector<std::shared_ptr<int>> counters;
        auto counter = std::make_shared<int>(0);
        button.onClick.addListener([counter] { ++*counter; });
        counters.push_back(counter);
        return *counter;
    }

    // A panel covers the whole canvas, so positions inside it equal canvas positions.
    RectTransform& panel(const std::string& name) {
        RectTransform& rect = RectTransform::create(name, &canvas.transform());
        rect.stretchToParent();
        return rect;
    }
};

} // namespace

// A path may leave out leading parents but must match whole names: "Screen/Start" fails although
// "StartScreen" ends in "Screen".
TEST_F(UiAutomationTest, ClicksAButtonByPathThroughTheInputQueue) {
    Button& start = makeButton("Start", panel("StartScreen"), {0, -600}, {400, 160});
    int& clicks = countClicks(start);

    EXPECT_EQ(UiAutomation::pathOf(start.gameObject()), "Canvas/StartScreen/Start");
    EXPECT_EQ(UiAutomation::findButton("StartScreen/Start"), &start);
    EXPECT_EQ(UiAutomation::findButton("/Canvas/StartScreen/Start"), &start);
    EXPECT_EQ(UiAutomation::findButton("Screen/Start"), nullptr);

    EXPECT_EQ(UiAutomation::clickButton("Start"), ClickOutcome::Queued);
    EXPECT_EQ(clicks, 0);
    tick(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiAutomation::screenCenter(start.rectTransform()), screenPointOf({0, -600}));
}

TEST_F(UiAutomationTest, PrefersTheButtonATapWouldReachAmongButtonsOfTheSameName) {
    RectTransform& results = panel("Results");
    Button& hidden = makeButton("Continue", results, {0, 0}, {300, 100});
    // Taps pass through this group, so its button is still found by name but is not the one
    // clicked.
    hidden.gameObject().addComponent<CanvasGroup>().blocksRaycasts = false;
    Button& shown = makeButton("Continue", panel("GameOver"), {0, -300}, {300, 100});
    int& shownClicks = countClicks(shown);

    EXPECT_EQ(UiAutomation::findButtons("Continue").size(), 2u);
    EXPECT_EQ(UiAutomation::clickButton("Continue"), ClickOutcome::Queued);
    tick(2);
    EXPECT_EQ(shownClicks, 1);
}

TEST_F(UiAutomationTest, ReportsWhyAButtonCannotBeClickedAndQueuesNothing) {
    Button& skip = makeButton("Skip", panel("Hud"), {0, 0}, {300, 100});
    EXPECT_EQ(UiAutomation::clickButton("Missing"), ClickOutcome::NotFound);

    skip.interactable = false;
    EXPECT_EQ(UiAutomation::clickButton("Skip"), ClickOutcome::NotInteractable);

    skip.interactable = true;
    // Created after the panel, the popup lies on top of it and hides the button's centre.
    makeImage("Popup", canvas.transform(), {0, 0}, {600, 600});
    EXPECT_EQ(UiAutomation::clickButton("Skip"), ClickOutcome::Covered);
    EXPECT_EQ(Input::pendingSteps(), 0u);
    EXPECT_STREQ(UiAutomation::describe(ClickOutcome::Covered), "something else lies over the button");

    // An inactive button counts as not found, not as one that refuses clicks.
    skip.gameObject().setActive(false);
    EXPECT_EQ(UiAutomation::clickButton("Skip"), ClickOutcome::NotFound);
}
