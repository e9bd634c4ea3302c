#include "src/app/prefabs/StartScreenPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/game/GameController.h"
#include "src/presentation/DropDownMenu.h"
#include "src/presentation/DropDownMenuToggles.h"
#include "src/progression/CharacterLockPivot.h"
#include "src/progression/LeagueUnlockBox.h"
#include "src/progression/StartCanvas.h"

namespace lanes {

namespace {

constexpr int START_SCREEN_SORTING_ORDER = 10;
const engine::Color NOTIFICATION_RED{0.9f, 0.16f, 0.16f, 1};
const engine::Color ARROW{0.2f, 0.45f, 0.85f, 1};
const engine::Color LIGHT_TEXT{1, 1, 1, 1};
const engine::Color SETTINGS_BACKGROUND{0.13f, 0.15f, 0.22f, 0.92f};
const engine::Color SWITCH_ON{0.3f, 0.85f, 0.45f, 1};
// Behind light texts on the start screen, whatever the league's sky.
const engine::Color READABLE_PANEL{0.11f, 0.13f, 0.22f, 0.78f};
const engine::Color BADGE_RIM{1, 1, 1, 0.55f};

// Runs `action` on the game flow when it exists; the buttons outlive nothing, but a press can land
// in the frame a reload is pending.
template <class Action> void onClick(engine::Button& button, Action action) {
    button.onClick.addListener([action] {
        if (GameController::instance) {
            action(*GameController::instance);
        }
    });
}

// A league's badge: a disc (or diamond) in the league's colour, set by the screen, with a pale rim
// and a star, so every league has a drawn icon of its own.
engine::Image& leagueBadge(engine::Transform& parent, engine::Vec2 anchor, float side) {
    engine::Image& icon =
        UiRootPrefab::image("LeagueIcon", parent, anchor, {side, side}, engine::Color::white());
    icon.raycastTarget = false;
    icon.preserveAspect = true;
    engine::Image& rim = UiRootPrefab::image("Rim", icon.transform(), {0.5f, 0.5f},
                                             {side * 0.82f, side * 0.82f}, BADGE_RIM, "ring");
    rim.raycastTarget = false;
    rim.preserveAspect = true;
    engine::Text& star = UiRootPrefab::text("Star", icon.transform(), {0.5f, 0.5f}, {side, side}, "\u2605",
                                            static_cast<int>(side * 0.5f), UiRootPrefab::PAPER);
    UiRootPrefab::outlined(star);
    return icon;
}

// The selected league on a dark rounded panel between the name field and the character: the
// arrows at its ends, the badge, the league's name and the best place beside it, readable on any
// sky and never under the character.
void buildLeaguePivot(StartCanvas& screen, engine::RectTransform& root) {
    engine::RectTransform& pivot = UiRootPrefab::pinned("LeaguePivot", root, {0.5f, 0.752f}, {1000, 250});
    auto& panel = pivot.gameObject().addComponent<engine::Image>();
    panel.sprite = "panel_rounded";
    UiRootPrefab::sliced(panel);
    panel.color = READABLE_PANEL;
    panel.raycastTarget = false;
    engine::Image& icon = leagueBadge(pivot, {0.235f, 0.5f}, 170);
    engine::Text& title =
        UiRootPrefab::text("LeagueTitle", pivot, {0.6f, 0.67f}, {520, 100}, "", 64, LIGHT_TEXT);
    title.resizeTextForBestFit = true;
    title.resizeTextMinSize = 32;
    title.resizeTextMaxSize = 64;
    engine::Text& best = UiRootPrefab::text("LeagueBestPositionText", pivot, {0.6f, 0.3f}, {520, 80}, "", 50,
                                            UiRootPrefab::ACCENT);
    best.resizeTextForBestFit = true;
    best.resizeTextMinSize = 28;
    best.resizeTextMaxSize = 50;
    UiRootPrefab::outlined(best);
    engine::Button& previous =
        UiRootPrefab::button("LeaguePrevious", pivot, {0.065f, 0.5f}, {110, 150}, "<", ARROW, 72);
    engine::Button& next =
        UiRootPrefab::button("LeagueNext", pivot, {0.935f, 0.5f}, {110, 150}, ">", ARROW, 72);
    engine::Ref<StartCanvas> target(&screen);
    previous.onClick.addListener([target] {
        if (target) {
            target->changeLeague(-1);
        }
    });
    next.onClick.addListener([target] {
        if (target) {
            target->changeLeague(1);
        }
    });

    screen.leaguePivot = &pivot.gameObject();
    screen.leagueIcon = &icon;
    screen.leagueTitle = &title;
    screen.leagueBestPositionText = &best;
    screen.leagueButtonPrev = &previous;
    screen.leagueButtonNext = &next;
}

LeagueUnlockBox& buildUnlockBox(engine::RectTransform& root) {
    engine::RectTransform& box = UiRootPrefab::stretched("LeagueUnlockBox", root);
    // The shade takes every touch, so only the box's own button works while it is open.
    engine::Image& shade = box.gameObject().addComponent<engine::Image>();
    shade.color = UiRootPrefab::SHADE;
    engine::Image& panel =
        UiRootPrefab::image("Panel", box, {0.5f, 0.5f}, {900, 780}, UiRootPrefab::PAPER, "panel_rounded");
    engine::Image& icon = leagueBadge(panel.transform(), {0.5f, 0.74f}, 230);
    engine::Text& title = UiRootPrefab::text("LeagueTitle", panel.transform(), {0.5f, 0.47f}, {820, 100}, "",
                                             76, UiRootPrefab::INK);
    engine::Text& description = UiRootPrefab::text("Description", panel.transform(), {0.5f, 0.3f}, {820, 150},
                                                   "", 48, UiRootPrefab::INK);
    engine::Button& close = UiRootPrefab::button("CloseButton", panel.transform(), {0.5f, 0.1f}, {420, 130},
                                                 "OK", UiRootPrefab::BUTTON);

    auto& unlockBox = box.gameObject().addComponent<LeagueUnlockBox>();
    unlockBox.description = &description;
    unlockBox.leagueTitle = &title;
    unlockBox.leagueIcon = &icon;
    engine::Ref<LeagueUnlockBox> target(&unlockBox);
    close.onClick.addListener([target] {
        if (target) {
            target->closeBox();
        }
    });
    box.gameObject().setActive(false);
    return unlockBox;
}

CharacterLockPivot& buildLockPivot(engine::RectTransform& root, engine::RectTransform*& videoSlot) {
    engine::RectTransform& pivot =
        UiRootPrefab::pinned("CharacterLockPivot", root, {0.5f, 0.27f}, {760, 200});
    engine::Button& buy =
        UiRootPrefab::button("BuyButton", pivot, {0.5f, 0.5f}, {460, 150}, "", UiRootPrefab::BUTTON);
    engine::Image& diamond = UiRootPrefab::image("Diamond", buy.transform(), {0.25f, 0.5f}, {90, 90},
                                                 UiRootPrefab::DIAMOND_BLUE, "diamond");
    diamond.raycastTarget = false;
    engine::Text& price = UiRootPrefab::text("PriceLabel", buy.transform(), {0.62f, 0.5f}, {260, 120}, "", 64,
                                             LIGHT_TEXT, engine::TextAnchor::MiddleLeft);
    engine::Image& overlay = UiRootPrefab::image("BuyButtonOverlay", buy.transform(), {0.5f, 0.5f},
                                                 {460, 150}, engine::Color(0, 0, 0, 0.45f), "button_rounded");
    overlay.raycastTarget = false;
    videoSlot = &UiRootPrefab::pinned("VideoButtonSlot", pivot, {0.5f, 0.5f}, {460, 150});

    auto& lock = pivot.gameObject().addComponent<CharacterLockPivot>();
    lock.priceLabel = &price;
    lock.buyButton = &buy;
    lock.buyButtonOverlay = &overlay;
    return lock;
}

} // namespace

// One switch row of the settings panel: an icon that shows the switch's state and its name. The row
// is a share of the panel's height, so it shrinks away with the panel when the menu closes.
engine::Button& settingsSwitch(engine::RectTransform& panel, const std::string& name,
                               const std::string& label, float bottom, float top, engine::Image*& icon) {
    engine::RectTransform& row = UiRootPrefab::stretched(name, panel, {0.04f, bottom}, {0.96f, top});
    auto& background = row.gameObject().addComponent<engine::Image>();
    background.color = engine::Color(1, 1, 1, 0.08f);
    background.sprite = "button_rounded";
    UiRootPrefab::sliced(background);
    auto& button = row.gameObject().addComponent<engine::Button>();
    button.targetGraphic = &background;
    row.gameObject().setTag(DropDownMenu::MENU_TAG);

    engine::RectTransform& iconRect = UiRootPrefab::stretched("Icon", row, {0.05f, 0.2f}, {0.27f, 0.8f});
    icon = &iconRect.gameObject().addComponent<engine::Image>();
    icon->color = SWITCH_ON;
    icon->preserveAspect = true;
    icon->raycastTarget = false;

    engine::RectTransform& labelRect = UiRootPrefab::stretched("Label", row, {0.32f, 0.1f}, {0.98f, 0.9f});
    auto& text = labelRect.gameObject().addComponent<engine::Text>();
    text.text = label;
    text.color = LIGHT_TEXT;
    text.fontSize = 48;
    text.alignment = engine::TextAnchor::MiddleLeft;
    text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text.resizeTextForBestFit = true;
    // Down to nothing, so the label goes with its row as the menu closes.
    text.resizeTextMinSize = 1;
    text.resizeTextMaxSize = 48;
    text.raycastTarget = false;
    return button;
}

// The gear in the top corner and the menu it opens with the sound and vibration switches; the
// vibration switch hides on a machine without haptics.
void buildSettingsMenu(engine::RectTransform& root) {
    engine::Button& gear = UiRootPrefab::button("SettingsButton", root, {0.08f, 0.1f}, {120, 120}, "\u2699",
                                                SETTINGS_BACKGROUND, 84);
    static_cast<engine::Image&>(*gear.targetGraphic).sprite = "circle";
    gear.gameObject().setTag(DropDownMenu::MENU_TAG);

    engine::RectTransform& panel = UiRootPrefab::pinned("SettingsPanel", root, {0.2f, 0.14f}, {380, 260});
    // It grows upwards from above the gear.
    panel.setPivot({0.5f, 0});
    auto& panelBackground = panel.gameObject().addComponent<engine::Image>();
    panelBackground.color = SETTINGS_BACKGROUND;
    panelBackground.sprite = "panel_rounded";
    UiRootPrefab::sliced(panelBackground);

    engine::Image* soundIcon = nullptr;
    engine::Image* vibrationIcon = nullptr;
    engine::Button& sound = settingsSwitch(panel, "SoundSwitch", "Sound", 0.53f, 0.94f, soundIcon);
    engine::Button& vibration =
        settingsSwitch(panel, "VibrationSwitch", "Vibration", 0.06f, 0.47f, vibrationIcon);

    auto& toggles = panel.gameObject().addComponent<DropDownMenuToggles>();
    toggles.soundIcon = soundIcon;
    toggles.vibrationIcon = vibrationIcon;
    toggles.soundOnSprite = "switch_on_circle";
    toggles.soundOffSprite = "switch_off_ring";
    toggles.vibrationOnSprite = "switch_on_circle";
    toggles.vibrationOffSprite = "switch_off_ring";
    engine::Ref<DropDownMenuToggles> togglesRef(&toggles);
    sound.onClick.addListener([togglesRef] {
        if (togglesRef) {
            togglesRef->ToggleSounds();
        }
    });
    vibration.onClick.addListener([togglesRef] {
        if (togglesRef) {
            togglesRef->ToggleVibrations();
        }
    });
    // Without haptics the vibration switch hides; the sound switch then fills the panel's top.
    toggles.vibrationRow = &vibration.gameObject();

    auto& menu = panel.gameObject().addComponent<DropDownMenu>();
    menu.settingsButton = &gear;
    menu.dropDownRectTransform = &panel;
    engine::Ref<DropDownMenu> menuRef(&menu);
    gear.onClick.addListener([menuRef] {
        if (menuRef) {
            menuRef->openCollapseMenu();
        }
    });
}

StartScreenPrefab::Parts StartScreenPrefab::build() {
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("StartScreenCanvas", START_SCREEN_SORTING_ORDER);
    engine::RectTransform& root = UiRootPrefab::stretched("StartCanvas", canvas.transform());
    // Wired while asleep: the screen and the lock panel read their parts when they wake.
    root.gameObject().setActive(false);
    auto& group = root.gameObject().addComponent<engine::CanvasGroup>();
    auto& screen = root.gameObject().addComponent<StartCanvas>();
    screen.canvasGroup = &group;

    // Yellow on the pale sky needs its dark rim to read.
    // Between the gear and the diamond counter, on one line.
    engine::Text& title = UiRootPrefab::text("Title", root, {0.5f, 0.935f}, {660, 140}, "Letter Lanes", 104,
                                             UiRootPrefab::ACCENT);
    title.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    title.resizeTextForBestFit = true;
    title.resizeTextMinSize = 48;
    title.resizeTextMaxSize = 104;
    // Yellow on the pale sky needs its dark rim to read.
    UiRootPrefab::outlined(title);
    engine::InputField& name = UiRootPrefab::inputField("PlayerNameInputField", root, {0.5f, 0.855f},
                                                        {660, 120}, "Your name", NAME_CHARACTER_LIMIT);
    name.onEndEdit.addListener([](const std::string& typed) {
        if (GameController::instance) {
            GameController::instance->setPlayerName(typed);
        }
    });

    engine::Text& best =
        UiRootPrefab::text("BestPositionText", root, {0.5f, 0.775f}, {800, 80}, "", 56, UiRootPrefab::ACCENT);
    UiRootPrefab::outlined(best);
    screen.bestPositionText = &best;
    buildLeaguePivot(screen, root);

    engine::Button& skinPrevious =
        UiRootPrefab::button("SkinPrevious", root, {0.1f, 0.45f}, {150, 150}, "<", ARROW, 90);
    engine::Button& skinNext =
        UiRootPrefab::button("SkinNext", root, {0.9f, 0.45f}, {150, 150}, ">", ARROW, 90);
    onClick(skinPrevious, [](GameController& game) { game.changeCharacter(-1); });
    onClick(skinNext, [](GameController& game) { game.changeCharacter(1); });

    engine::RectTransform* videoSlot = nullptr;
    CharacterLockPivot& lock = buildLockPivot(root, videoSlot);

    engine::Button& start = UiRootPrefab::button("StartButton", root, {0.5f, 0.1f}, {640, 190}, "START",
                                                 UiRootPrefab::BUTTON, 96);
    onClick(start, [](GameController& game) { game.startButtonPressed(); });
    engine::Image& notification = UiRootPrefab::image("StartNotification", start.transform(), {0.96f, 0.9f},
                                                      {70, 70}, NOTIFICATION_RED, "circle");
    notification.raycastTarget = false;
    screen.startNotification = &notification.gameObject();

    engine::Button& friends = UiRootPrefab::button("PlayWithFriendsButton", root, {0.5f, 0.195f}, {560, 110},
                                                   "Play with friends", ARROW, 56);

    screen.leagueUnlockBox = &buildUnlockBox(root);
    buildSettingsMenu(root);
    return Parts{screen, name, lock, *videoSlot, start, friends};
}

void StartScreenPrefab::activate(Parts& parts) {
    parts.startCanvas.gameObject().setActive(true);
}

} // namespace lanes
