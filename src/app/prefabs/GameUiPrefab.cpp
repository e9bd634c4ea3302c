/*
 * Builds the whole in-race display under one root and hands back references to the parts that
 * other code drives. The root is switched off first, the parts are created and their pointers
 * stored in the UiController, and only then is the root switched on. Creation order is also
 * drawing order: panels made later cover earlier ones, so moving a build call changes what is
 * visible. Buttons look up the live controller when pressed, or hold a checked reference, instead
 * of keeping a bare pointer. The curves come from a separate set of looks, either built in or read
 * from a file.
 */
#include "src/app/prefabs/GameUiPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/ConfigFile.h"
#include "src/app/SceneData.h"
#include "src/app/prefabs/LetterCirclePrefab.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/game/GameController.h"
#include "src/input/KeyboardCanvas.h"
#include "src/input/OnScreenKeyboard.h"
#include "src/presentation/DiamondAnimator.h"
#include "src/presentation/DiamondBar.h"
#include "src/presentation/PositionIndicator.h"
#include "src/presentation/ProgressBar.h"
#include "src/presentation/SkipGateButton.h"
#include "src/presentation/UiController.h"
#include "src/services/Spinner.h"
#include "src/services/WatchVideoButton.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lanes {

namespace {

constexpr engine::Color WHITE = UiRootPrefab::PAPER;
constexpr engine::Color BONUS_YELLOW{1, 0.92f, 0.016f, 1};
// Also the backing of the letter list and the diamond bar, so a change here affects those too.
constexpr engine::Color TRACK{0.1f, 0.12f, 0.2f, 0.75f};
constexpr engine::Color DIAMOND_BLUE = UiRootPrefab::DIAMOND_BLUE;
constexpr engine::Color SKIP_ORANGE{0.96f, 0.55f, 0.1f, 1};
constexpr engine::Color VIDEO_PURPLE = UiRootPrefab::VIDEO_PURPLE;
constexpr engine::Color DANGER{0.85f, 0.2f, 0.2f, 1};
constexpr engine::Color DIM{0, 0, 0, 0.45f};
constexpr engine::Color SHINE{1, 1, 1, 0.35f};
constexpr engine::Color KEY{0.27f, 0.3f, 0.38f, 1};

// The rows may differ in length, because a key's place is computed from the length of its own row.
// Adding a letter here is enough to create its key.
constexpr std::array<std::string_view, 3> KEY_ROWS = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// The on-screen keyboard takes the lowest 30% of the screen.
constexpr float KEYBOARD_TOP = 0.3f;

// The Skip offer stands under the right end of the wall's screen, in the strip the wall view leaves
// between the screen and the keyboard's place. The wall view frames the screen at one share of the
// window's height at every shape (its lower edge at 46% of it), and at least 960 reference units
// wide round the middle; the offer and its count badge take 243 units of height, centred in the
// strip's 315.
constexpr float SKIP_SIZE = 220;
// Measured from the keyboard's top edge at mid-screen to the offer's centre. The strip leaves 315
// - 243 = 72 units, 36 below and 36 above; 36 plus half the offer's 220 gives the 146. To the
// right, the badge ends at 330 + 133 = 463, inside the screen's half width of 480.
constexpr engine::Vec2 SKIP_OFFSET{330, 146};
constexpr float SKIP_BADGE_SIZE = 90;
// Beside the letter circle the offer is smaller and stands in the circle's lower left corner,
// opposite the Mix button: its inner corner (the count badge's) stands 285 units from the circle's
// centre on either axis, where the discs' squares reach at most 277 at any word length.
constexpr float SKIP_BESIDE_CIRCLE_SCALE = 0.55f;
// Used on both axes. The badge's outer corner lies 133 units from the offer's centre, which is
// about 73 at a scale of 0.55, and -358 + 73 gives the 285 units of distance. Changing the scale,
// the offer's size or the badge means working this out again.
constexpr float SKIP_BESIDE_CIRCLE_OFFSET = -358;

// Makes an area that can be faded and blocked as a unit through its CanvasGroup. Anchors are
// shares of the parent, so the defaults cover it completely.
engine::CanvasGroup& panel(const std::string& name, engine::Transform& parent,
                           engine::Vec2 anchorMin = {0, 0}, engine::Vec2 anchorMax = {1, 1}) {
    return UiRootPrefab::stretched(name, parent, anchorMin, anchorMax)
        .gameObject()
        .addComponent<engine::CanvasGroup>();
}

// For images that are only looked at. They ignore touches, so one lying over a button, such as a
// badge or a shine, does not swallow the press.
engine::Image& decoration(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                          engine::Vec2 size, engine::Color color, std::string sprite = "") {
    engine::Image& image = UiRootPrefab::image(name, parent, anchor, size, color, std::move(sprite));
    image.raycastTarget = false;
    return image;
}

// The display's own buttons reach the controllers when pressed: a press can land in the frame a
// reload is pending.
template <class Action> void onUiClick(engine::Button& button, Action action) {
    // The instance is looked up at the moment of the press and not captured; without a live
    // controller the press does nothing.
    button.onClick.addListener([action] {
        if (UiController::instance) {
            action(*UiController::instance);
        }
    });
}

engine::Template<engine::RectTransform> checkpointTemplate() {
    return engine::Template<engine::RectTransform>([](engine::Transform* parent) -> engine::RectTransform& {
        // Anchored to the middle of the bar's left end, so a horizontal offset is the distance
        // along the bar. At 56 high it stands out 10 units above and below the 36-unit track.
        engine::Image& mark = decoration("Checkpoint", *parent, {0, 0.5f}, {10, 56}, {1, 1, 1, 0.8f});
        return mark.rectTransform();
    });
}

engine::Template<PositionIndicator> positionIndicatorTemplate() {
    return engine::Template<PositionIndicator>([](engine::Transform* parent) -> PositionIndicator& {
        // Two discs of one centre: 60 outside and 42 inside leave a visible ring 9 units wide. The
        // inner one is handed over separately, so it can be coloured on its own while the ring
        // stays white.
        engine::Image& ring = decoration("PositionIndicator", *parent, {0, 0.5f}, {60, 60}, WHITE, "circle");
        engine::Image& inner = decoration("Inner", ring.transform(), {0.5f, 0.5f}, {42, 42}, WHITE, "circle");
        auto& indicator = ring.gameObject().addComponent<PositionIndicator>();
        indicator.rectTransform = &ring.rectTransform();
        indicator.innerImage = &inner;
        return indicator;
    });
}

// Builds the track and two empty layers for the markers. ProgressBar receives templates, because
// the numbers of checkpoints and racers are not known here.
ProgressBar& buildProgressBar(engine::Transform& parent) {
    engine::RectTransform& bar = UiRootPrefab::pinned("ProgressBar", parent, {0.5f, 0.93f}, {600, 36});
    auto& track = bar.gameObject().addComponent<engine::Image>();
    track.color = TRACK;
    track.sprite = "bar_rounded";
    track.raycastTarget = false;
    auto& progress = bar.gameObject().addComponent<ProgressBar>();
    progress.checkpointContainer = &UiRootPrefab::stretched("Checkpoints", bar);
    progress.checkpointTemplate = checkpointTemplate();
    // Created after the checkpoint layer, so the racers' markers pass in front of the checkpoints.
    progress.positionIndicatorContainer = &UiRootPrefab::stretched("PositionIndicators", bar);
    progress.positionIndicatorTemplate = positionIndicatorTemplate();
    return progress;
}

void buildLetterList(UiController& ui, engine::Transform& parent) {
    engine::Image& box =
        UiRootPrefab::image("LetterList", parent, {0.13f, 0.86f}, {210, 110}, TRACK, "panel_rounded");
    box.raycastTarget = false;
    ui.letterListContainer = &box.gameObject();
    // The box is stored both as an object and as a CanvasGroup, so it can be switched off outright
    // or just faded.
    ui.letterListCanvasGroup = &box.gameObject().addComponent<engine::CanvasGroup>();
    UiRootPrefab::text("LetterIcon", box.transform(), {0.27f, 0.5f}, {90, 90}, "Aa", 44,
                       UiRootPrefab::ACCENT);
    ui.letterListText =
        &UiRootPrefab::text("LetterListText", box.transform(), {0.68f, 0.5f}, {130, 100}, "0", 64, WHITE);
}

// Builds the Skip offer with two buttons of the same size on the same spot, one for using a
// booster and one for watching a video. SkipGateButton gets both, and they are meant as
// alternatives: shown together, the video button would cover the other.
SkipGateButton& buildSkipOffer(engine::Transform& parent, const GameUiPrefab::Looks& looks) {
    engine::RectTransform& offer =
        UiRootPrefab::pinned("SkipGateButton", parent, {0.5f, KEYBOARD_TOP}, {SKIP_SIZE, SKIP_SIZE});
    engine::Button& booster = UiRootPrefab::button("BoosterButton", offer, {0.5f, 0.5f},
                                                   {SKIP_SIZE, SKIP_SIZE}, "Skip", SKIP_ORANGE, 60);
    // White on the orange needs its rim.
    UiRootPrefab::outlined(*booster.transform().find("Label")->gameObject().getComponent<engine::Text>());
    // The label is found by name, so the lookup relies on the shared button builder giving its
    // text child the name "Label". Renaming that child would leave this line and the caption
    // lookup in videoButton with nothing to use.
    WatchVideoButton& video = GameUiPrefab::videoButton("VideoButton", offer, {0.5f, 0.5f},
                                                        {SKIP_SIZE, SKIP_SIZE}, "Skip", VIDEO_PURPLE, looks);
    // After the buttons, so the count is drawn on top of them.
    const engine::Vec2 badgeSize{SKIP_BADGE_SIZE, SKIP_BADGE_SIZE};
    // Centred at 0.9 of the offer's side, or 198 of 220, the badge extends to 243 and so sticks
    // out 23 units beyond the upper right corner.
    engine::Image& badge = decoration("AmountBadge", offer, {0.9f, 0.9f}, badgeSize, DANGER, "circle");
    engine::Text& amount =
        UiRootPrefab::text("AmountText", badge.transform(), {0.5f, 0.5f}, badgeSize, "+", 52, WHITE);
    // A child of the badge made after the count, so when it is active it dims both the disc and
    // the number.
    engine::Image& counterOverlay =
        decoration("CounterOverlay", badge.transform(), {0.5f, 0.5f}, badgeSize, DIM, "circle");

    auto& skip = offer.gameObject().addComponent<SkipGateButton>();
    skip.videoButton = &video;
    skip.boosterButton = &booster;
    skip.amountText = &amount;
    // videoButton has already stored the overlay in the component, so that call has to come first.
    skip.videoButtonOverlay = &video.overlay->gameObject();
    skip.counterOverlay = &counterOverlay.gameObject();
    // Replaces the provisional anchor given above. Using the same function as later moves keeps
    // the starting place and the place it returns to identical.
    GameUiPrefab::placeSkipOffer(skip, false);
    return skip;
}

// A text that changes with the race (a word, a praise, a name) shrinks down to `smallest` to stay
// inside its box, one line running no wider than the box.
void shrinkToFit(engine::Text& text, int smallest) {
    // The present font size becomes the upper limit, so the size must be set before this runs. The
    // lower limit is capped by it: a 52-point text with a smallest size of 20 may range from 20 to
    // 52, while a 16-point one would stay at 16 and not get a minimum above its maximum.
    text.resizeTextForBestFit = true;
    text.resizeTextMaxSize = text.fontSize;
    text.resizeTextMinSize = std::min(smallest, text.fontSize);
}

// Builds the diamond counter as a holder with an inner pivot that carries the visible pieces. The
// wobble can then act on the pivot while the holder keeps its place on the screen.
DiamondBar& buildDiamondBar(engine::Transform& parent, const GameUiPrefab::Looks& looks) {
    engine::RectTransform& holder = UiRootPrefab::pinned("DiamondBar", parent, {0.87f, 0.978f}, {230, 80});
    engine::Image& pivot = decoration("Pivot", holder, {0.5f, 0.5f}, {230, 80}, TRACK, "panel_rounded");
    decoration("DiamondIcon", pivot.transform(), {0.2f, 0.5f}, {60, 60}, DIAMOND_BLUE, "diamond");
    // Left-aligned, so a growing number extends away from the diamond icon and does not creep
    // towards it.
    engine::Text& label = UiRootPrefab::text("DiamondLabel", pivot.transform(), {0.62f, 0.5f}, {150, 70}, "0",
                                             52, WHITE, engine::TextAnchor::MiddleLeft);
    // A large count shrinks on its one line rather than breaking out of the bar.
    label.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    shrinkToFit(label, 20);
    auto& bar = holder.gameObject().addComponent<DiamondBar>();
    bar.pivot = &pivot.transform();
    bar.diamondLabel = &label;
    bar.wobbleCurve = looks.diamondWobbleCurve;
    return bar;
}

DiamondAnimator& buildDiamondAnimator(engine::Transform& parent, const GameUiPrefab::Looks& looks) {
    // Covers the whole parent, which lets a diamond fly between distant points while staying
    // inside this layer.
    engine::RectTransform& holder = UiRootPrefab::stretched("DiamondAnimator", parent);
    auto& animator = holder.gameObject().addComponent<DiamondAnimator>();
    // The target parent is supplied when a diamond is made; the template itself captures nothing
    // and may be used any number of times.
    animator.diamondTemplate = engine::Template<engine::Transform>([](engine::Transform* at)
                                                                       -> engine::Transform& {
        return decoration("FlyingDiamond", *at, {0.5f, 0.5f}, {60, 60}, DIAMOND_BLUE, "diamond").transform();
    });
    animator.moveCurve = looks.diamondMoveCurve;
    animator.moveUpCurve = looks.diamondMoveUpCurve;
    animator.scaleCurve = looks.diamondScaleCurve;
    return animator;
}

void buildExitBox(UiController& ui, engine::Transform& parent) {
    engine::CanvasGroup& box = panel("ExitBox", parent);
    // The shade takes every touch, so only the box's buttons work while it is open.
    auto& shade = box.gameObject().addComponent<engine::Image>();
    shade.color = UiRootPrefab::SHADE;
    engine::Image& card = UiRootPrefab::image("Panel", box.transform(), {0.5f, 0.5f}, {860, 560},
                                              UiRootPrefab::PAPER, "panel_rounded");
    UiRootPrefab::text("Question", card.transform(), {0.5f, 0.68f}, {780, 220}, "Leave the race?", 72,
                       UiRootPrefab::INK);
    engine::Button& confirm = UiRootPrefab::button("ExitConfirmButton", card.transform(), {0.28f, 0.22f},
                                                   {340, 140}, "Leave", DANGER);
    engine::Button& cancel = UiRootPrefab::button("ExitCancelButton", card.transform(), {0.72f, 0.22f},
                                                  {340, 140}, "Stay", UiRootPrefab::BUTTON);
    // Leaving goes to the GameController and not to the display, so onUiClick does not fit here;
    // the same check on the instance is made by hand.
    confirm.onClick.addListener([] {
        if (GameController::instance) {
            GameController::instance->quitRound();
        }
    });
    onUiClick(cancel, [](UiController& controller) { controller.closeExitBox(); });
    // The CanvasGroup sits on the full-screen shade, so its alpha covers the card and its two
    // buttons as well.
    ui.exitBox = &box;
}

// The holders the game flow toggles at the end of a race; the result cards and the claim buttons
// that fill them belong to the results screens.
void buildResultContainers(UiController& ui, engine::Transform& parent) {
    engine::RectTransform& results = UiRootPrefab::stretched("Results", parent);
    // The canvas is never narrower than the reference width, so the cards keep one width everywhere.
    engine::CanvasGroup& cards = panel("PlayerPositionCards", results, {0.5f, 0.3f}, {0.5f, 0.74f});
    // Both horizontal anchors are 0.5, so the anchors span no width and the size delta alone sets
    // it. Vertically the delta is 0, and the height follows the anchors, from 30% to 74% of the
    // screen.
    static_cast<engine::RectTransform&>(cards.transform())
        .setSizeDelta({GameUiPrefab::RESULT_CARDS_WIDTH, 0});
    ui.playerPositionCanvasGroup = &cards;

    engine::RectTransform& roundComplete = UiRootPrefab::stretched("RoundComplete", results);
    // The results' headings stand over the race's last picture: their dark rims keep them readable.
    ui.roundCompleteText = &UiRootPrefab::outlined(UiRootPrefab::text(
        "RoundCompleteText", roundComplete, {0.5f, 0.84f}, {1000, 260}, "", 96, UiRootPrefab::ACCENT));
    ui.roundCompleteContainer = &roundComplete.gameObject();

    // The three outcome holders put their headings at nearly the same height, so at most one of
    // them should be active at a time.
    engine::RectTransform& gameWon = UiRootPrefab::stretched("GameWon", results);
    UiRootPrefab::outlined(UiRootPrefab::text("GameWonText", gameWon, {0.5f, 0.84f}, {1000, 260},
                                              "Tournament won!", 104, UiRootPrefab::ACCENT));
    ui.gameWonContainer = &gameWon.gameObject();

    engine::RectTransform& eliminated = UiRootPrefab::stretched("Eliminated", results);
    UiRootPrefab::outlined(UiRootPrefab::text("EliminatedText", eliminated, {0.5f, 0.86f}, {1000, 160},
                                              "Eliminated", 104, DANGER));
    ui.endPositionText = &UiRootPrefab::outlined(
        UiRootPrefab::text("EndPositionText", eliminated, {0.5f, 0.77f}, {1000, 120}, "", 80, WHITE));
    ui.eliminatedContainer = &eliminated.gameObject();

    // Ends at 28% of the height, just under the result cards, which begin at 30%.
    ui.continueCanvasGroup = &panel("ContinuePanel", results, {0, 0}, {1, 0.28f});

    // Switched off as objects and not faded, unlike the cards and the continue panel, which are
    // handed over as CanvasGroups.
    roundComplete.gameObject().setActive(false);
    gameWon.gameObject().setActive(false);
    eliminated.gameObject().setActive(false);
}

// Builds the letter rows, the space, back and enter keys, and then the KeyboardCanvas that ties
// the group to the key handler. Positions are shares of the panel, so the keys spread with its
// width while keeping their own size.
KeyboardCanvas& buildKeyboard(engine::Transform& parent) {
    engine::CanvasGroup& group = panel("KeyboardCanvas", parent, {0, 0}, {1, KEYBOARD_TOP});
    auto& background = group.gameObject().addComponent<engine::Image>();
    background.color = UiRootPrefab::INK;
    auto& keyboard = group.gameObject().addComponent<OnScreenKeyboard>();
    // The listeners capture this reference and test it before use, so a press arriving after the
    // keyboard has gone is ignored.
    engine::Ref<OnScreenKeyboard> keys(&keyboard);

    constexpr float KEY_WIDTH = 96;
    constexpr float KEY_HEIGHT = 120;
    for (std::size_t row = 0; row < KEY_ROWS.size(); ++row) {
        // Rows stand at 0.84, 0.59 and 0.34 of the panel's height, which leaves the bottom strip
        // at 0.11 for the wide keys. A fourth letter row would land at 0.09, on top of them.
        const float y = 0.84f - 0.25f * static_cast<float>(row);
        const std::string_view letters = KEY_ROWS[row];
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // Counts key steps from the middle of the row, so a row of any length is centred. With
            // ten letters the first key is 4.5 steps to the left, at 0.5 - 4.5 * 0.092 = 0.086,
            // and the last is at 0.914; with seven letters the first is at 0.224.
            const float x =
                0.5f + (static_cast<float>(i) - (static_cast<float>(letters.size()) - 1) / 2) * 0.092f;
            // Copied into the listener below, because the loop's variables are gone by the time a
            // key is pressed.
            const std::string letter(1, letters[i]);
            engine::Button& key = UiRootPrefab::button("Key" + letter, group.transform(), {x, y},
                                                       {KEY_WIDTH, KEY_HEIGHT}, letter, KEY, 56);
            key.onClick.addListener([keys, letter] {
                if (keys) {
                    keys->pressKey(letter);
                }
            });
        }
    }
    // The key shows no caption but still sends a space, through the same pressKey call as the
    // letters.
    engine::Button& space =
        UiRootPrefab::button("KeySpace", group.transform(), {0.5f, 0.11f}, {420, KEY_HEIGHT}, "", KEY, 56);
    space.onClick.addListener([keys] {
        if (keys) {
            keys->pressKey(" ");
        }
    });
    engine::Button& back = UiRootPrefab::button("KeyBack", group.transform(), {0.14f, 0.11f},
                                                {220, KEY_HEIGHT}, "Back", KEY, 48);
    back.onClick.addListener([keys] {
        if (keys) {
            keys->pressBack();
        }
    });
    engine::Button& enter = UiRootPrefab::button("KeyEnter", group.transform(), {0.86f, 0.11f},
                                                 {220, KEY_HEIGHT}, "Enter", UiRootPrefab::BUTTON, 48);
    enter.onClick.addListener([keys] {
        if (keys) {
            keys->pressEnter();
        }
    });

    // Added after the keys, once the group and the key handler it needs both exist.
    auto& canvas = group.gameObject().addComponent<KeyboardCanvas>();
    canvas.canvasGroup = &group;
    canvas.setKeyboard(&keyboard);
    return canvas;
}

engine::AnimationCurve curve(std::initializer_list<engine::Keyframe> keys) {
    return engine::AnimationCurve(std::vector<engine::Keyframe>(keys));
}

} // namespace

GameUiPrefab::Looks GameUiPrefab::defaultLooks() {
    // A built-in set that needs no file. A curve added to Looks has to be filled in here and in
    // looks() as well, or one of the two sources leaves it unset.
    Looks looks;
    // Starts and ends at 0 with its peak at 0.3 of the time, so the bar returns to rest after a
    // wobble.
    looks.diamondWobbleCurve = curve({{0, 0, 0, 6}, {0.3f, 1, 0, 0}, {1, 0, 0, 0}});
    looks.diamondMoveCurve = engine::AnimationCurve::easeInOut();
    // The lift rises to 1 halfway and falls back to 0, so it adds an arc in the middle of the
    // flight without shifting its start or its end.
    looks.diamondMoveUpCurve = curve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
    // Grows from nothing to full size at 0.6, then shrinks to 0.3 by the end of the flight.
    looks.diamondScaleCurve = curve({{0, 0, 0, 0}, {0.6f, 1, 0, 0}, {1, 0.3f, 0, 0}});
    looks.buttonWaveCurve =
        curve({{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {0.45f, -1, 0, 0}, {0.7f, 0.5f, 0, 0}, {1, 0, 0, 0}});
    // A flat curve: the button keeps its size, with no breathing.
    looks.buttonBreatheCurve = engine::AnimationCurve::constant(1);
    return looks;
}

GameUiPrefab::Looks GameUiPrefab::looks(const ConfigFile& file) {
    // The keys in the file's root object have the same names as the fields, so renaming a field
    // does not rename its key, and existing files depend on these spellings.
    const nlohmann::json& root = file.root();
    Looks looks;
    looks.diamondWobbleCurve = SceneData::curve(file, root, "diamondWobbleCurve");
    looks.diamondMoveCurve = SceneData::curve(file, root, "diamondMoveCurve");
    looks.diamondMoveUpCurve = SceneData::curve(file, root, "diamondMoveUpCurve");
    looks.diamondScaleCurve = SceneData::curve(file, root, "diamondScaleCurve");
    looks.buttonWaveCurve = SceneData::curve(file, root, "buttonWaveCurve");
    looks.buttonBreatheCurve = SceneData::curve(file, root, "buttonBreatheCurve");
    return looks;
}

// Adds a play mark, a shine, a dimming overlay and a spinner to an ordinary button and connects
// them to a WatchVideoButton. The order matters: the overlay covers the caption, the mark and the
// shine, while the spinner comes last and stays bright above it. Sizes derive from the button's
// own size, so it works for any dimensions.
WatchVideoButton& GameUiPrefab::videoButton(const std::string& name, engine::Transform& parent,
                                            engine::Vec2 anchor, engine::Vec2 size, const std::string& label,
                                            engine::Color color, const Looks& looks) {
    engine::Button& button = UiRootPrefab::button(name, parent, anchor, size, label, color, 56);
    // The mark is 30% of the height, centred at 20%. On a 220-unit button it is 66 high and spans
    // 11 to 77, and the caption's lower anchor of 0.35 begins at 77 as well, so the two just meet.
    const float mark = size.y * 0.3f;
    decoration("VideoMark", button.transform(), {0.5f, 0.2f}, {mark, mark}, WHITE, "video");
    // The label stands above the play mark, which takes the lowest third of the button.
    auto& caption = static_cast<engine::RectTransform&>(*button.transform().find("Label"));
    caption.setAnchors({0, 0.35f}, {1, 1});
    engine::Image& shine =
        decoration("Highlight", button.transform(), {0.5f, 0.5f}, {size.x * 0.12f, size.y * 0.9f}, SHINE);
    // Starts the shine near the left edge, 35% of the width from the centre: 77 units on a
    // 220-unit button.
    shine.rectTransform().setAnchoredPosition({-size.x * 0.35f, 0});
    engine::Image& overlay =
        decoration("Overlay", button.transform(), {0.5f, 0.5f}, size, DIM, "button_rounded");
    engine::Image& spinnerImage = decoration("Spinner", button.transform(), {0.5f, 0.5f},
                                             {size.y * 0.35f, size.y * 0.35f}, WHITE, "spinner");
    auto& spinner = spinnerImage.gameObject().addComponent<Spinner>();

    auto& video = button.gameObject().addComponent<WatchVideoButton>();
    video.button = &button;
    video.spinner = &spinner;
    video.overlay = &overlay;
    video.highlight = &shine;
    video.buttonWaveCurve = looks.buttonWaveCurve;
    video.buttonBreatheCurve = looks.buttonBreatheCurve;
    return video;
}

// Moves the offer between its two places. Anchor, offset and scale are set outright and not
// adjusted, so calls can be repeated or alternate in any order without the position drifting.
void GameUiPrefab::placeSkipOffer(SkipGateButton& offer, bool besideLetterCircle) {
    auto& rect = static_cast<engine::RectTransform&>(offer.transform());
    // Beside the circle the anchor is the circle's own centre height, so the offer follows if that
    // constant changes.
    const engine::Vec2 anchor{0.5f,
                              besideLetterCircle ? LetterCirclePrefab::CIRCLE_CENTRE_HEIGHT : KEYBOARD_TOP};
    rect.setAnchors(anchor, anchor);
    rect.setAnchoredPosition(besideLetterCircle
                                 ? engine::Vec2(SKIP_BESIDE_CIRCLE_OFFSET, SKIP_BESIDE_CIRCLE_OFFSET)
                                 : SKIP_OFFSET);
    // Scaling the parent shrinks the buttons, the badge and the texts together: 220 units become
    // 121.
    const float scale = besideLetterCircle ? SKIP_BESIDE_CIRCLE_SCALE : 1;
    rect.setLocalScale(engine::Vec3(scale, scale, 1));
}

// Creates the display in drawing order, from the countdown texts up to the exit box, and returns
// references to the parts. These refer to objects in the scene and hold nothing themselves, so
// they are valid only while the display exists.
GameUiPrefab::Parts GameUiPrefab::build(const Looks& looks) {
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("GameUiCanvas", GAME_UI_SORTING_ORDER);
    engine::RectTransform& root = UiRootPrefab::stretched("GameUi", canvas.transform());
    // Wired while asleep: every part reads its fields when it wakes.
    root.gameObject().setActive(false);
    // Added first, because the build steps below store their pointers in it; the root being
    // inactive keeps it from waking before they are done.
    auto& ui = root.gameObject().addComponent<UiController>();

    // Shown by the game flow during the countdown, outside the in-race panel that appears at "GO".
    ui.currentRoundNumberText = &UiRootPrefab::outlined(
        UiRootPrefab::text("CurrentRoundNumberText", root, {0.5f, 0.88f}, {900, 130}, "", 96, WHITE));
    ui.positionText = &UiRootPrefab::outlined(
        UiRootPrefab::text("PositionText", root, {0.5f, 0.74f}, {1000, 240}, "", 64, WHITE));
    // Hidden one by one, since they hang directly under the root and no panel's fade covers them.
    ui.currentRoundNumberText->gameObject().setActive(false);
    ui.positionText->gameObject().setActive(false);
    shrinkToFit(*ui.positionText, 28);

    engine::CanvasGroup& game = panel("GamePanel", root);
    ui.gameCanvasGroup = &game;
    ProgressBar& progressBar = buildProgressBar(game.transform());
    ui.progressBar = &progressBar;
    ui.progressRoundNumberText = &UiRootPrefab::outlined(UiRootPrefab::text(
        "ProgressRoundNumberText", game.transform(), {0.5f, 0.9f}, {400, 56}, "", 40, WHITE));
    engine::Button& exit =
        UiRootPrefab::button("ExitButton", game.transform(), {0.075f, 0.955f}, {110, 110}, "X", DANGER, 64);
    onUiClick(exit, [](UiController& controller) { controller.showExitBox(); });
    ui.exitButton = &exit;
    buildLetterList(ui, game.transform());
    ui.wordFoundText = &UiRootPrefab::outlined(UiRootPrefab::text(
        "WordFoundText", game.transform(), {0.5f, 0.6f}, {1000, 170}, "", 120, UiRootPrefab::ACCENT));
    // Together with the shrinking, this keeps the word on one line: it gets smaller, down to 40,
    // before it could run past its box.
    ui.wordFoundText->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    shrinkToFit(*ui.wordFoundText, 40);
    ui.feedbackText = &UiRootPrefab::outlined(
        UiRootPrefab::text("FeedbackText", game.transform(), {0.5f, 0.7f}, {900, 150}, "", 110, WHITE));
    // Zero scale hides the praise while its object stays active, so showing it takes a scale and
    // not an activation.
    ui.feedbackText->transform().setLocalScale(engine::Vec3(0));
    shrinkToFit(*ui.feedbackText, 40);
    // A place of its own between the round's line and the wall's screen, over neither the
    // category nor the praise.
    ui.bonusText = &UiRootPrefab::outlined(
        UiRootPrefab::text("BonusText", game.transform(), {0.5f, 0.835f}, {700, 150}, "", 64, BONUS_YELLOW));
    shrinkToFit(*ui.bonusText, 28);
    SkipGateButton& skip = buildSkipOffer(game.transform(), looks);
    ui.skipGateButton = &skip;

    // From here on the parts are children of the root and not of the in-race panel, so they can
    // stay visible when that panel is faded out. Flying diamonds come after the bar and so pass in
    // front of it.
    buildResultContainers(ui, root);
    DiamondBar& diamondBar = buildDiamondBar(root, looks);
    ui.diamondBar = &diamondBar;
    DiamondAnimator& diamondAnimator = buildDiamondAnimator(root, looks);
    ui.diamondAnimator = &diamondAnimator;
    KeyboardCanvas& keyboard = buildKeyboard(root);
    ui.keyboardCanvas = &keyboard;
    // Last, so the confirmation is drawn over everything else.
    buildExitBox(ui, root);

    // Wakes the parts, so it has to stay below the last assignment: a field filled after this line
    // would still be empty when its component wakes.
    root.gameObject().setActive(true);
    return Parts{ui, canvas, progressBar, skip, diamondBar, diamondAnimator, keyboard};
}

} // namespace lanes
