/*
 * Builds the multiplayer lobby's canvas: one panel with four pages (choose, join, lobby, result),
 * a notice shared by the pages, and a banner outside the panel. The LobbyPanel component is
 * created first, and each page builder then fills in the component's pointers to the parts it made
 * and binds its buttons to the component's press methods. Pages, member rows, notice, banner and
 * panel all start inactive, so nothing is visible until the panel and one of its pages are
 * switched on.
 */
#include "src/app/prefabs/LobbyPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/presentation/LobbyPanel.h"
#include "src/presentation/ScreenShortcuts.h"

#include <fmt/format.h>

namespace lanes {

namespace {

const engine::Color PANEL{0.13f, 0.15f, 0.22f, 0.96f};
const engine::Color ROW{1, 1, 1, 0.08f};
const engine::Color JOIN_BLUE{0.2f, 0.45f, 0.85f, 1};
const engine::Color QUIET{0.42f, 0.45f, 0.52f, 1};
const engine::Color NOTICE{1, 0.62f, 0.55f, 1};
const engine::Color LIGHT = UiRootPrefab::PAPER;
const engine::Color DIM = UiRootPrefab::SOFT_TEXT;
const engine::Color READY{0.45f, 0.88f, 0.55f, 1};
constexpr int SHORTCUT_PRIORITY = 20;
constexpr float FIRST_ROW = 0.68f;
constexpr float ROW_STEP = 0.085f;
constexpr int ADDRESS_LIMIT = 64;
constexpr int CODE_LIMIT = 16;

// Binds a press of `button` to `action` of the panel while the panel is there.
template <class Action> void bind(engine::Button& button, LobbyPanel& panel, Action action) {
    // The Ref and the member pointer are copied into the listener, since both parameters are gone
    // by the time a press arrives.
    engine::Ref<LobbyPanel> target(&panel);
    button.onClick.addListener([target, action] {
        if (target) {
            (target.get()->*action)();
        }
    });
}

// A page fills its parent, so anchors inside it are shares of the 960 by 1320 panel: a height of
// 0.7 is 924 units above the panel's bottom edge. It starts inactive, and the builders store its
// game object in the panel component for switching.
engine::RectTransform& page(const std::string& name, engine::Transform& parent) {
    engine::RectTransform& root = UiRootPrefab::stretched(name, parent);
    root.gameObject().setActive(false);
    return root;
}

// Attached to the page's own root, so each page carries its own keys. `second` may be null, which
// leaves an empty entry in the primary list; `primary` comes first in that list.
void shortcuts(engine::RectTransform& root, engine::Button* primary, engine::Button* second,
               engine::Button& cancel) {
    auto& keys = root.gameObject().addComponent<ScreenShortcuts>();
    keys.primaryButtons = {engine::Ref<engine::Button>(primary), engine::Ref<engine::Button>(second)};
    keys.cancelButtons = {engine::Ref<engine::Button>(&cancel)};
    keys.priority = SHORTCUT_PRIORITY;
}

// Text that wraps in its box and shrinks to fit, from `fontSize` down to half of it: 76 may go
// down to 38. The half is an integer division, so an odd size rounds down.
engine::Text& label(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                    engine::Vec2 size, const std::string& text, int fontSize, engine::Color color) {
    engine::Text& made = UiRootPrefab::text(name, parent, anchor, size, text, fontSize, color);
    made.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    made.resizeTextForBestFit = true;
    made.resizeTextMinSize = fontSize / 2;
    made.resizeTextMaxSize = fontSize;
    return made;
}

void buildChoosePage(LobbyPanel& panel, engine::Transform& parent) {
    engine::RectTransform& root = page("ChoosePage", parent);
    engine::Button& host = UiRootPrefab::button("HostButton", root, {0.5f, 0.7f}, {700, 150}, "Host a room",
                                                UiRootPrefab::BUTTON, 64);
    engine::Button& join =
        UiRootPrefab::button("JoinButton", root, {0.5f, 0.54f}, {700, 150}, "Join a room", JOIN_BLUE, 64);
    label("Explanation", root, {0.5f, 0.38f}, {840, 160},
          "Host a room and friends join with its code, or join a friend's room. Empty lanes get "
          "computer racers.",
          44, DIM);
    engine::Button& back =
        UiRootPrefab::button("BackButton", root, {0.5f, 0.08f}, {400, 110}, "Back", QUIET, 52);
    bind(host, panel, &LobbyPanel::pressHost);
    bind(join, panel, &LobbyPanel::pressJoin);
    bind(back, panel, &LobbyPanel::pressBack);
    shortcuts(root, &host, nullptr, back);
    panel.choosePage = &root.gameObject();
}

void buildJoinPage(LobbyPanel& panel, engine::Transform& parent) {
    engine::RectTransform& root = page("JoinPage", parent);
    label("AddressLabel", root, {0.5f, 0.8f}, {840, 70}, "The host's address", 48, DIM);
    engine::InputField& address = UiRootPrefab::inputField("AddressField", root, {0.5f, 0.73f}, {820, 120},
                                                           "host:port", ADDRESS_LIMIT, 56);
    label("CodeLabel", root, {0.5f, 0.61f}, {840, 70}, "The room's code", 48, DIM);
    engine::InputField& code =
        UiRootPrefab::inputField("CodeField", root, {0.5f, 0.54f}, {820, 120}, "CODE", CODE_LIMIT, 56);
    // Set after the field is made, so it replaces whatever content type inputField gave it.
    code.contentType = engine::ContentType::Standard;
    engine::Button& join = UiRootPrefab::button("JoinRoomButton", root, {0.5f, 0.38f}, {600, 150}, "Join",
                                                UiRootPrefab::BUTTON, 64);
    engine::Button& back =
        UiRootPrefab::button("BackButton", root, {0.5f, 0.08f}, {400, 110}, "Back", QUIET, 52);
    // The same method as the choose page's Join button, so pressJoin has to tell from the panel's
    // state which step it is answering.
    bind(join, panel, &LobbyPanel::pressJoin);
    bind(back, panel, &LobbyPanel::pressBack);
    shortcuts(root, &join, nullptr, back);
    panel.joinPage = &root.gameObject();
    panel.addressField = &address;
    panel.codeField = &code;
}

void buildLobbyPage(LobbyPanel& panel, engine::Transform& parent) {
    engine::RectTransform& root = page("LobbyPage", parent);
    engine::Text& code = label("RoomCode", root, {0.5f, 0.84f}, {880, 100}, "", 76, UiRootPrefab::ACCENT);
    engine::Text& address = label("RoomAddress", root, {0.5f, 0.775f}, {880, 60}, "", 42, DIM);
    for (int i = 0; i < LobbyPanel::MAX_MEMBERS; ++i) {
        // Row centres step down by 0.085 of the height, about 112 units, which leaves some 12
        // between rows 100 units high. The fifth row stands at 0.34; a sixth would stand at 0.255
        // and run into the notice at 0.265, so raising MAX_MEMBERS means laying the page out anew.
        const float y = FIRST_ROW - ROW_STEP * static_cast<float>(i);
        engine::Image& row = UiRootPrefab::image(fmt::format("Member{0}", i + 1), root, {0.5f, y}, {860, 100},
                                                 ROW, "button_rounded");
        row.raycastTarget = false;
        engine::Image& swatch =
            UiRootPrefab::image("Skin", row.transform(), {0.08f, 0.5f}, {76, 76}, LIGHT, "circle");
        swatch.raycastTarget = false;
        engine::Text& name = UiRootPrefab::text("Name", row.transform(), {0.43f, 0.5f}, {460, 90}, "", 52,
                                                LIGHT, engine::TextAnchor::MiddleLeft);
        name.resizeTextForBestFit = true;
        name.resizeTextMinSize = 26;
        name.resizeTextMaxSize = 52;
        engine::Text& mark = UiRootPrefab::text("Mark", row.transform(), {0.84f, 0.5f}, {260, 90}, "", 44,
                                                UiRootPrefab::ACCENT);
        // Lets a long mark run past its 260-unit box instead of wrapping, while the name beside it
        // shrinks to fit.
        mark.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        // The order must match the row type's fields: row object, swatch, name, mark. The row is
        // hidden next and stays so until the panel has a member for it.
        panel.rows[static_cast<std::size_t>(i)] = {&row.gameObject(), &swatch, &name, &mark};
        row.gameObject().setActive(false);
    }
    engine::Button& ready = UiRootPrefab::button("ReadyButton", root, {0.5f, 0.17f}, {600, 140}, "Ready",
                                                 UiRootPrefab::BUTTON, 64);
    // Start has the same place and size as Ready and is added after it, so the two overlap
    // whenever both are active; the panel gets pointers to both to choose between them.
    engine::Button& start = UiRootPrefab::button("StartRaceButton", root, {0.5f, 0.17f}, {600, 140}, "Start",
                                                 UiRootPrefab::BUTTON, 64);
    engine::Button& leave =
        UiRootPrefab::button("LeaveButton", root, {0.5f, 0.06f}, {400, 110}, "Leave", QUIET, 52);
    bind(ready, panel, &LobbyPanel::pressReady);
    bind(start, panel, &LobbyPanel::pressStart);
    bind(leave, panel, &LobbyPanel::pressLeave);
    // Start is listed ahead of Ready, the reverse of the order in which they were built.
    shortcuts(root, &start, &ready, leave);
    panel.lobbyPage = &root.gameObject();
    panel.roomCodeText = &code;
    panel.roomAddressText = &address;
    panel.readyButton = &ready;
    // Relies on UiRootPrefab::button naming its caption child "Label"; find's result is used
    // unchecked, so a rename there breaks this line.
    panel.readyLabel = ready.transform().find("Label")->gameObject().getComponent<engine::Text>();
    panel.startButton = &start;
}

void buildResultPage(LobbyPanel& panel, engine::Transform& parent) {
    engine::RectTransform& root = page("ResultPage", parent);
    engine::Text& title =
        label("ResultTitle", root, {0.5f, 0.84f}, {880, 100}, "Result", 76, UiRootPrefab::ACCENT);
    // The box is centred and 520 units high, so it spans 400 to 920 units of the panel, below the
    // title and above the notice and footer.
    engine::Text& lines = UiRootPrefab::text("ResultLines", root, {0.5f, 0.5f}, {840, 520}, "", 56, LIGHT);
    lines.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    lines.resizeTextForBestFit = true;
    lines.resizeTextMinSize = 28;
    lines.resizeTextMaxSize = 56;
    engine::Text& next = label("WhatComesNext", root, {0.5f, 0.18f}, {840, 120}, "", 42, DIM);
    panel.resultPage = &root.gameObject();
    panel.resultTitle = &title;
    panel.resultText = &lines;
    panel.resultFooter = &next;
}

void buildBanner(LobbyPanel& panel, engine::Transform& canvas) {
    // A child of the canvas and not of the panel, so it can show while the panel is hidden.
    engine::Image& banner =
        UiRootPrefab::image("RoomBanner", canvas, {0.5f, 0.7f}, {1000, 130}, PANEL, "panel_rounded");
    banner.raycastTarget = false;
    engine::Text& text = label("Text", banner.transform(), {0.5f, 0.5f}, {940, 110}, "", 52, LIGHT);
    banner.gameObject().setActive(false);
    panel.banner = &banner.gameObject();
    panel.bannerText = &text;
}

} // namespace

LobbyPanel& LobbyPrefab::build() {
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("LobbyCanvas", LOBBY_SORTING_ORDER);
    // The component sits on the canvas object, so hiding the panel does not deactivate it. It must
    // exist before the page builders run, as they write into it.
    auto& lobby = canvas.gameObject().addComponent<LobbyPanel>();
    engine::Image& panel = UiRootPrefab::image("LobbyPanel", canvas.transform(), {0.5f, 0.5f}, {960, 1320},
                                               PANEL, "panel_rounded");
    engine::Text& title =
        label("Title", panel.transform(), {0.5f, 0.935f}, {880, 110}, "Play with friends", 76, LIGHT);
    buildChoosePage(lobby, panel.transform());
    buildJoinPage(lobby, panel.transform());
    buildLobbyPage(lobby, panel.transform());
    buildResultPage(lobby, panel.transform());
    // Belongs to the panel, so it outlasts a change of page, and is added after the pages, so it
    // is drawn over them. Its centre is near 350 units and its height 90, which fits the gap
    // between about 305 and 395 that the pages leave free.
    engine::Text& notice = label("Notice", panel.transform(), {0.5f, 0.265f}, {880, 90}, "", 46, NOTICE);
    notice.gameObject().setActive(false);
    buildBanner(lobby, canvas.transform());
    // The pages have their own inactive flags, so showing the panel alone gives just the title on
    // its background.
    panel.gameObject().setActive(false);
    lobby.panel = &panel.gameObject();
    lobby.readyColor = READY;
    lobby.waitingColor = DIM;
    lobby.markColor = UiRootPrefab::ACCENT;
    lobby.title = &title;
    lobby.notice = &notice;
    return lobby;
}

} // namespace lanes
