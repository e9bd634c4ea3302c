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
#include "src/progression/CharacterLockPivot.h"
#include "src/progression/LeagueUnlockBox.h"
#include "src/progression/StartCanvas.h"

namespace lanes {

namespace {

constexpr int START_SCREEN_SORTING_ORDER = 10;
const engine::Color NOTIFICATION_RED{0.9f, 0.16f, 0.16f, 1};
const engine::Color ARROW{0.2f, 0.45f, 0.85f, 1};
const engine::Color LIGHT_TEXT{1, 1, 1, 1};

// Runs `action` on the game flow when it exists; the buttons outlive nothing, but a press can land
// in the frame a reload is pending.
template <class Action> void onClick(engine::Button& button, Action action) {
    button.onClick.addListener([action] {
        if (GameController::instance) {
            action(*GameController::instance);
        }
    });
}

void buildLeaguePivot(StartCanvas& screen, engine::RectTransform& root) {
    engine::RectTransform& pivot = UiRootPrefab::pinned("LeaguePivot", root, {0.5f, 0.7f}, {1000, 360});
    engine::Image& icon =
        UiRootPrefab::image("LeagueIcon", pivot, {0.5f, 0.68f}, {180, 180}, engine::Color::white());
    icon.raycastTarget = false;
    engine::Text& title =
        UiRootPrefab::text("LeagueTitle", pivot, {0.5f, 0.3f}, {700, 90}, "", 64, LIGHT_TEXT);
    engine::Text& best = UiRootPrefab::text("LeagueBestPositionText", pivot, {0.5f, 0.08f}, {700, 70}, "", 48,
                                            UiRootPrefab::ACCENT);
    engine::Button& previous =
        UiRootPrefab::button("LeaguePrevious", pivot, {0.12f, 0.6f}, {130, 130}, "<", ARROW, 80);
    engine::Button& next =
        UiRootPrefab::button("LeagueNext", pivot, {0.88f, 0.6f}, {130, 130}, ">", ARROW, 80);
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
    engine::Image& icon = UiRootPrefab::image("LeagueIcon", panel.transform(), {0.5f, 0.74f}, {230, 230},
                                              engine::Color::white());
    icon.raycastTarget = false;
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
                                                 engine::Color(0.35f, 0.8f, 1, 1), "diamond");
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

StartScreenPrefab::Parts StartScreenPrefab::build() {
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("StartScreenCanvas", START_SCREEN_SORTING_ORDER);
    engine::RectTransform& root = UiRootPrefab::stretched("StartCanvas", canvas.transform());
    // Wired while asleep: the screen and the lock panel read their parts when they wake.
    root.gameObject().setActive(false);
    auto& group = root.gameObject().addComponent<engine::CanvasGroup>();
    auto& screen = root.gameObject().addComponent<StartCanvas>();
    screen.canvasGroup = &group;

    UiRootPrefab::text("Title", root, {0.5f, 0.935f}, {1000, 140}, "Letter Lanes", 104, UiRootPrefab::ACCENT);
    engine::InputField& name = UiRootPrefab::inputField("PlayerNameInputField", root, {0.5f, 0.855f},
                                                        {660, 120}, "Your name", NAME_CHARACTER_LIMIT);
    name.onEndEdit.addListener([](const std::string& typed) {
        if (GameController::instance) {
            GameController::instance->setPlayerName(typed);
        }
    });

    engine::Text& best =
        UiRootPrefab::text("BestPositionText", root, {0.5f, 0.775f}, {800, 80}, "", 56, UiRootPrefab::ACCENT);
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

    screen.leagueUnlockBox = &buildUnlockBox(root);
    return Parts{screen, name, lock, *videoSlot, start};
}

void StartScreenPrefab::activate(Parts& parts) {
    parts.startCanvas.gameObject().setActive(true);
}

} // namespace lanes
