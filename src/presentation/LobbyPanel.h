#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
} // namespace engine

namespace lanes {

// The "Play with friends" panel over the start screen: a choice between hosting a room and joining
// one, the join form (the host's address and the room's code, typed on the keyboard), and the
// lobby of a room (its code and address, who is in with a swatch of their skin and their ready
// marks, the ready switch, the host's Start and Leave). A line under each page says plainly what
// went wrong. It only shows what it is given and reports the player's choices through its callbacks.
class LobbyPanel : public engine::Component {
public:
    static constexpr int MAX_MEMBERS = 5;
    // Seconds a notice on the start screen ("Connection lost") stays up.
    static constexpr float BANNER_SECONDS = 6;

    enum class Page { Hidden, Choose, Join, Lobby, Result };

    // One person of the room as the lobby shows them.
    struct Member {
        std::string name;
        engine::Color skin = engine::Color::white();
        bool ready = false;
        bool host = false;
        // A computer racer filling a lane (or running the racer of someone whose line is lost).
        bool computer = false;
        bool you = false;
    };

    // One row of the member list: the swatch of the skin, the name, the mark.
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> swatch;
        engine::Ref<engine::Text> name;
        engine::Ref<engine::Text> mark;
    };

    // The pages (one active at a time) and their parts, set by the prefab.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> choosePage;
    engine::Ref<engine::GameObject> joinPage;
    engine::Ref<engine::GameObject> lobbyPage;
    engine::Ref<engine::GameObject> resultPage;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> notice;
    engine::Ref<engine::InputField> addressField;
    engine::Ref<engine::InputField> codeField;
    engine::Ref<engine::Text> roomCodeText;
    engine::Ref<engine::Text> roomAddressText;
    std::array<Row, MAX_MEMBERS> rows;
    engine::Ref<engine::Button> readyButton;
    engine::Ref<engine::Text> readyLabel;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Text> resultTitle;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Text> resultFooter;
    // The line over the start screen that outlives the panel (the room closed, the connection lost).
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> bannerText;
    // The colours of a member's mark: ready, not yet ready, and the host's or a computer racer's.
    engine::Color readyColor = engine::Color::green();
    engine::Color waitingColor = engine::Color::white();
    engine::Color markColor = engine::Color::white();

    // The player's choices.
    std::function<void()> onHost;
    std::function<void(const std::string& address, const std::string& code)> onJoin;
    std::function<void(bool ready)> onReady;
    std::function<void()> onStart;
    std::function<void()> onLeave;
    // The panel closed without a room (Back or Escape on the first page).
    std::function<void()> onClosed;

    // Shows `page` (Hidden hides the whole panel); the notice line is cleared.
    void showPage(Page page);
    Page page() const { return shown; }
    // The line under the page, empty to hide it.
    void showNotice(const std::string& text);
    // The banner over the start screen for BANNER_SECONDS.
    void showBanner(const std::string& text);
    // The lobby's room line: its code, where others reach it (empty when joined), whether the player hosts.
    void showRoom(const std::string& code, const std::string& address, bool hosting);
    // The people in the room, at most MAX_MEMBERS of them, and whether the host may start now.
    void showMembers(const std::vector<Member>& members, bool startAllowed);
    // A result: its title ("Round 1 of 2"), one line a racer, and what comes next under them.
    void showResult(const std::string& heading, const std::vector<std::string>& lines,
                    const std::string& next);

    // Buttons of the pages.
    void pressHost();
    void pressJoin();
    void pressReady();
    void pressStart();
    void pressLeave();
    void pressBack();

    void update() override;

private:
    Page shown = Page::Hidden;
    bool ready = false;
    bool hosting = false;
    float bannerLeft = 0;
};

} // namespace lanes
