/*
 * Sends queued touches through the event system and checks which objects receive which events, and
 * in what order. Recorder components write what they get into one shared journal, while buttons
 * are checked through click counters. A touch is given as a screen point, turned from canvas units
 * by screenPointOf(), and takes effect as frames run. The hit object is the starting point: clicks
 * and drags may go to one of its parents, and canvas groups can block touches, let them pass or
 * disable the buttons.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Journal = std::vector<std::string>;

// Writes "<object>:<event>" for every pointer event it receives.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerClickHandler {
public:
    // The journal is held by reference, so recorders on different objects write into one list and
    // their events can be compared in order. It has to outlive the component's use of it.
    explicit PointerRecorder(Journal& log) : journal(log) {}
    void onPointerDown(PointerEventData&) override { note("down"); }
    void onPointerUp(PointerEventData&) override { note("up"); }
    void onPointerEnter(PointerEventData&) override { note("enter"); }
    void onPointerExit(PointerEventData&) override { note("exit"); }
    void onPointerClick(PointerEventData&) override { note("click"); }

private:
    void note(const std::string& event) { journal.push_back(name() + ":" + event); }
    Journal& journal;
};

// Writes the drag events it receives, with the pointer's movement.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit DragRecorder(Journal& log) : journal(log) {}
    void onBeginDrag(PointerEventData&) override { journal.push_back("begin drag"); }
    void onDrag(PointerEventData& data) override {
        // The cast cuts off fractions, which keeps the expected strings simple: a movement of 25
        // pixels reads "drag 25".
        journal.push_back("drag " + std::to_string(static_cast<int>(data.delta.x)));
    }
    void onEndDrag(PointerEventData&) override { journal.push_back("end drag"); }

private:
    Journal& journal;
};

class EventRouting : public engine::testing::UiFixture {
protected:
    EventSystem& events = makeEventSystem();
    Canvas& canvas = makeCanvas("Canvas");
    Journal journal;

    // Returns a reference to a counter that each click raises. The listener and the static list
    // both own the counter, so the reference stays valid even when the button is destroyed before
    // the test reads it.
    static int& clicksOf(Button& button) {
        auto counter = std::make_shared<int>(0);
        button.onClick.addListener([counter] { ++*counter; });
        counters.push_back(counter);
        return *counter;
    }

    // The image gives the recorder an area that can be hit: 200 x 200 units around the given
    // centre, or 100 x 100 pixels on the screen.
    PointerRecorder& recorder(const std::string& name, Vec2 center) {
        Image& image = makeImage(name, canvas.transform(), center, {200, 200});
        return image.gameObject().addComponent<PointerRecorder>(journal);
    }

private:
    static inline std::vector<std::shared_ptr<int>> counters;
};

} // namespace

TEST_F(EventRouting, ATapClicksOnlyTheTopmostOfOverlappingButtons) {
    Button& below = makeButton("Below", canvas.transform(), {0, 0}, {400, 400});
    Button& above = makeButton("Above", canvas.transform(), {100, 0}, {400, 400});
    int& belowClicks = clicksOf(below);
    int& aboveClicks = clicksOf(above);

    // Along x, Below reaches from -200 to 200 and Above from -100 to 300. The point 50 lies in
    // both and must go to Above alone, -150 lies only in Below, and the third tap, at y = 600,
    // misses both.
    tapAt(screenPointOf({50, 0}));
    tapAt(screenPointOf({-150, 0}));
    tapAt(screenPointOf({0, 600}));

    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(EventRouting, AHigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
    Canvas& popup = makeCanvas("Popup", 5);
    Canvas& hud = makeCanvas("Hud", 0);
    int& popupClicks = clicksOf(makeButton("Close", popup.transform(), {0, 0}, {200, 200}));
    int& hudClicks = clicksOf(makeButton("Skip", hud.transform(), {0, 0}, {200, 200}));

    tapAt(screenPointOf({0, 0}));
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(hudClicks, 0);

    // Swaps the order of the two canvases, so the same point now reaches the button of the other
    // one.
    popup.sortingOrder = -1;
    tapAt(screenPointOf({0, 0}));
    EXPECT_EQ(hudClicks, 1);
}

TEST_F(EventRouting, CanvasGroupsBlockPassOrDisableTouches) {
    int& underneathClicks = clicksOf(makeButton("Underneath", canvas.transform(), {0, 0}, {200, 200}));
    Image& panel = makeImage("Panel", canvas.transform(), {0, 0}, {1080, 1920});
    CanvasGroup& panelGroup = panel.gameObject().addComponent<CanvasGroup>();
    Button& onPanel = makeButton("OnPanel", panel.transform(), {0, 300}, {200, 200});
    int& onPanelClicks = clicksOf(onPanel);

    // The panel has no click handler, yet it still stops the tap: whatever is hit first decides,
    // and the search does not go on to objects behind it.
    tapAt(screenPointOf({0, 0}));
    EXPECT_EQ(underneathClicks, 0) << "the panel's image catches the tap";

    panelGroup.interactable = false;
    tapAt(screenPointOf({0, 300}));
    EXPECT_EQ(onPanelClicks, 0) << "a non-interactable group still blocks but its buttons do not work";
    EXPECT_FALSE(onPanel.isInteractable());

    CanvasGroup& own = onPanel.gameObject().addComponent<CanvasGroup>();
    // Cuts the button off from the panel's group, which is still not interactable, so only the
    // button's own group counts.
    own.ignoreParentGroups = true;
    tapAt(screenPointOf({0, 300}));
    EXPECT_EQ(onPanelClicks, 1) << "a group that ignores its parents makes its part interactable again";

    panelGroup.blocksRaycasts = false;
    // Puts the button back under the panel's group, so that it too lets touches pass. Otherwise
    // its own group would go on blocking and the last tap would be caught.
    own.ignoreParentGroups = false;
    tapAt(screenPointOf({0, 0}));
    EXPECT_EQ(underneathClicks, 1) << "a group that does not block lets the tap through";
    tapAt(screenPointOf({0, 300}));
    EXPECT_EQ(onPanelClicks, 1);
}

TEST_F(EventRouting, TapsPassGraphicsThatAreNoTargetsOrInactiveAndBubbleFromChildren) {
    Button& button = makeButton("Start", canvas.transform(), {0, 0}, {400, 200});
    int& clicks = clicksOf(button);
    Text& label = RectTransform::create("Label", &button.transform()).gameObject().addComponent<Text>();
    label.text = "Start";
    Image& overlay = makeImage("Overlay", canvas.transform(), {0, 0}, {400, 200});
    overlay.raycastTarget = false;
    Image& hidden = makeImage("Hidden", canvas.transform(), {0, 0}, {400, 200});
    hidden.gameObject().setActive(false);

    tapAt(screenPointOf({0, 0}));
    EXPECT_EQ(clicks, 1);
    // The label is the topmost hit but handles no clicks, so the click climbs to its parent, the
    // button. The overlay and the hidden image come later in the tree and would be in front if
    // they took part.
    EXPECT_EQ(EventSystem::raycastAll(screenPointOf({0, 0})).front().gameObject.get(), &label.gameObject());
}

TEST_F(EventRouting, APointerSlidingAcrossObjectsEntersAndExitsThemAndClicksOnlyWhereItWasPressed) {
    recorder("A", {-300, 0});
    recorder("B", {300, 0});

    Input::queueDrag({screenPointOf({-300, 0}), screenPointOf({0, 0}), screenPointOf({300, 0})});
    tick(4);
    // The press belongs to A until the finger lifts, so A gets the "up" although the finger is
    // over B by then. No click follows, because press and release were on different objects. B's
    // exit comes last, since a lifted finger is over nothing.
    EXPECT_THAT(journal, ElementsAre("A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"));

    journal.clear();
    tapAt(screenPointOf({300, 0}));
    EXPECT_THAT(journal, ElementsAre("B:enter", "B:down", "B:up", "B:click", "B:exit"));
}

TEST_F(EventRouting, EnterAndExitReachParentsOnlyWhenThePointerCrossesTheirEdge) {
    PointerRecorder& parent = recorder("Disc", {0, 0});
    Image& letter = makeImage("Letter", parent.transform(), {0, 0}, {50, 50});
    letter.gameObject().addComponent<PointerRecorder>(journal);

    // The disc reaches from -100 to 100 and the letter inside it from -25 to 25. Moving from -80
    // to 0 enters the letter without leaving the disc, because the letter is its child; only the
    // step to 400 crosses the disc's own edge.
    Input::queueDrag(
        {screenPointOf({-80, 0}), screenPointOf({0, 0}), screenPointOf({-80, 0}), screenPointOf({400, 0})});
    tick(5);
    EXPECT_THAT(journal, ElementsAre("Disc:enter", "Disc:down", "Letter:enter", "Letter:exit", "Disc:exit",
                                     "Disc:up"));
}

TEST_F(EventRouting, DragsBeginPastTheThresholdAndCancelAPressOnAnotherObject) {
    Image& list = makeImage("List", canvas.transform(), {0, 0}, {800, 800});
    list.gameObject().addComponent<DragRecorder>(journal);
    Image& item = makeImage("Item", list.transform(), {0, 0}, {200, 200});
    item.gameObject().addComponent<PointerRecorder>(journal);
    Vec2 start = screenPointOf({0, 0});

    // The first 5 pixels stay below the threshold, so nothing is dragged. At 30 the drag begins on
    // the list, and the item gets its "up" at once and no click later. The movements are 30 - 5 =
    // 25 and 40 - 30 = 10. The item reaches 50 pixels from the start, so the finger is over it
    // until the end.
    Input::queueDrag({start, start + Vec2(5, 0), start + Vec2(30, 0), start + Vec2(40, 0)});
    tick(5);
    EXPECT_THAT(journal, ElementsAre("Item:enter", "Item:down", "begin drag", "Item:up", "drag 25", "drag 10",
                                     "end drag", "Item:exit"));
}

TEST_F(EventRouting, KnowsWhetherEachFingerIsOverTheInterface) {
    recorder("A", {-300, 0});
    recorder("B", {300, 0});
    // Three fingers go down within one step; the third touches an empty spot and so leaves nothing
    // in the journal.
    Input::queueStep({InputEvent::pointerDown(0, screenPointOf({-300, 0})),
                      InputEvent::pointerDown(1, screenPointOf({300, 0})),
                      InputEvent::pointerDown(2, screenPointOf({0, 800}))});
    tick();
    EXPECT_THAT(journal, ElementsAre("A:enter", "A:down", "B:enter", "B:down"));
    EXPECT_TRUE(events.isPointerOverGameObject(0));
    EXPECT_TRUE(events.isPointerOverGameObject(1));
    EXPECT_FALSE(events.isPointerOverGameObject(2));

    Input::queueStep({InputEvent::pointerUp(1, screenPointOf({300, 0}))});
    tick(2);
    EXPECT_FALSE(events.isPointerOverGameObject(1));
    // The data of a lifted finger is dropped, so callers must expect null for an id that is no
    // longer down. The other fingers keep theirs.
    EXPECT_EQ(events.pointerData(1), nullptr);
    EXPECT_TRUE(events.isPointerOverGameObject(0));
}

TEST_F(EventRouting, PressingASelectableSelectsItAndPressingElsewhereClearsTheSelection) {
    Button& button = makeButton("Gear", canvas.transform(), {0, 0}, {200, 200});
    tapAt(screenPointOf({0, 0}));
    EXPECT_EQ(events.currentSelectedGameObject(), &button.gameObject());
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Selected);

    // A press on an empty part of the screen is enough to clear the selection; no other selectable
    // has to be hit.
    tapAt(screenPointOf({0, 800}));
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
}

TEST_F(EventRouting, ButtonsTintTheirGraphicByState) {
    Button& button = makeButton("Play", canvas.transform(), {0, 0}, {200, 200});
    Image& image = *button.getComponent<Image>();
    // Only the press is queued, so the button stays in its pressed state while the colour is read.
    Input::queueStep({InputEvent::pointerDown(0, screenPointOf({0, 0}))});
    tick();
    EXPECT_EQ(image.tint, button.colors.pressedColor);

    // The finger is still down here: being disabled has to win over being pressed.
    button.interactable = false;
    tick();
    EXPECT_EQ(image.tint, button.colors.disabledColor);
    // The disabled tint must also reach the colour that is drawn, alpha included, and not just the
    // tint field.
    EXPECT_FLOAT_EQ(image.drawnColor().a, 0.5f);
}
