/*
 * Switches between the pages of the room panel, fills their texts from the values passed in, and
 * turns button presses into callbacks. Apart from moving between the choice and the join form, and
 * closing from the choice, a press changes no page itself: the owner answers a callback by calling
 * showPage, showRoom, showMembers or showResult. The banner runs on its own timer and is untouched
 * by page changes.
 */
#include "src/presentation/LobbyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace lanes {

namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    // Some other character was found above, so the second search cannot fail. For two spaces, "ab"
    // and a space, first is 2 and last is 3, giving a length of 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

void LobbyPanel::showPage(Page page) {
    shown = page;
    setActive(panel, page != Page::Hidden);
    setActive(choosePage, page == Page::Choose);
    setActive(joinPage, page == Page::Join);
    setActive(lobbyPage, page == Page::Lobby);
    setActive(resultPage, page == Page::Result);
    // Clears the notice on each page change, so a message meant for the new page has to be set
    // after showPage.
    showNotice("");
    if (page == Page::Join && addressField) {
        addressField->select();
        addressField->activateInputField();
    }
    if (page == Page::Lobby) {
        // Entering a lobby starts as not ready; showMembers then takes the mark from the player's
        // own entry.
        ready = false;
    }
}

void LobbyPanel::showNotice(const std::string& text) {
    if (notice) {
        notice->text = text;
        notice->gameObject().setActive(!text.empty());
    }
}

void LobbyPanel::showBanner(const std::string& text) {
    if (bannerText) {
        bannerText->text = text;
    }
    setActive(banner, !text.empty());
    // A new banner restarts the full countdown, and an empty text stops it.
    bannerLeft = text.empty() ? 0 : BANNER_SECONDS;
}

void LobbyPanel::showRoom(const std::string& code, const std::string& address, bool host) {
    hosting = host;
    if (roomCodeText) {
        roomCodeText->text = fmt::format("Room {0}", code);
    }
    if (roomAddressText) {
        roomAddressText->text = address.empty() ? std::string() : fmt::format("Friends join at {0}", address);
    }
    if (startButton) {
        startButton->gameObject().setActive(host);
    }
    if (readyButton) {
        // The host's own mark is its Start.
        readyButton->gameObject().setActive(!host);
    }
}

void LobbyPanel::showMembers(const std::vector<Member>& members, bool startAllowed) {
    // Walks the fixed rows, not the members: with two members the first two rows are filled and
    // the other three hidden, and members beyond the last row are not drawn.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const bool filled = i < members.size();
        setActive(row.root, filled);
        if (!filled) {
            continue;
        }
        const Member& member = members[i];
        if (row.swatch) {
            row.swatch->color = member.skin;
        }
        if (row.name) {
            row.name->text = member.you ? fmt::format("{0} (you)", member.name) : member.name;
        }
        if (row.mark) {
            // Computer wins over host, and host over the ready mark, so a computer racer flagged
            // as host still reads "Computer". The colour below follows the same order.
            row.mark->text = member.computer ? "Computer"
                             : member.host   ? "Host"
                                             : (member.ready ? "Ready" : "Not ready");
            row.mark->color =
                member.computer || member.host ? markColor : (member.ready ? readyColor : waitingColor);
        }
        if (member.you) {
            ready = member.ready;
        }
    }
    if (readyLabel) {
        // The label names what a press will do, so it is the opposite of the current mark.
        readyLabel->text = ready ? "Not ready" : "Ready";
    }
    if (startButton) {
        startButton->interactable = startAllowed;
    }
}

void LobbyPanel::showResult(const std::string& heading, const std::vector<std::string>& lines,
                            const std::string& next) {
    if (resultTitle) {
        resultTitle->text = heading;
    }
    if (resultFooter) {
        resultFooter->text = next;
    }
    if (resultText) {
        std::string text;
        for (const std::string& line : lines) {
            // The break goes before a line once there is text, so three names give two breaks and
            // no trailing one.
            text += (text.empty() ? "" : "\n") + line;
        }
        resultText->text = text;
    }
}

void LobbyPanel::pressHost() {
    if (onHost) {
        onHost();
    }
}

void LobbyPanel::pressJoin() {
    // The same handler serves two pages: on the choice page it opens the form, and from the form
    // it submits what was typed.
    if (shown == Page::Choose) {
        showPage(Page::Join);
        return;
    }
    const std::string address = addressField ? trimmed(addressField->text()) : std::string();
    const std::string code = codeField ? trimmed(codeField->text()) : std::string();
    if (address.empty() || code.empty()) {
        // The address is asked for first when both fields are empty.
        showNotice(address.empty() ? "Type the host's address, as host:port" : "Type the room's code");
        return;
    }
    if (onJoin) {
        onJoin(address, code);
    }
}

void LobbyPanel::pressReady() {
    if (onReady) {
        // Only asks for the opposite state; the stored mark changes when showMembers brings the
        // player's entry back.
        onReady(!ready);
    }
}

void LobbyPanel::pressStart() {
    if (onStart) {
        onStart();
    }
}

void LobbyPanel::pressLeave() {
    if (onLeave) {
        onLeave();
    }
}

void LobbyPanel::pressBack() {
    switch (shown) {
    case Page::Join:
        showPage(Page::Choose);
        return;
    case Page::Lobby:
    case Page::Result:
        // Leaving a room is the owner's work, so the page stays as it is until the owner changes
        // it.
        pressLeave();
        return;
    case Page::Choose:
    case Page::Hidden:
        break;
    }
    showPage(Page::Hidden);
    if (onClosed) {
        onClosed();
    }
}

void LobbyPanel::update() {
    // Zero or less means no countdown is running. Unscaled time lets the banner expire even when
    // game time is stopped.
    if (bannerLeft <= 0) {
        return;
    }
    bannerLeft -= engine::Time::unscaledDeltaTime();
    if (bannerLeft <= 0) {
        setActive(banner, false);
    }
}

} // namespace lanes
