#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/app/RemoteRaceDriver.h"
#include "src/net/Room.h"
#include "src/net/RoomSession.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class CommandRegistry;
}

namespace lanes {

class LobbyPanel;

// "Play with friends" in the game scene: it opens the room panel from the start screen, hosts a
// room (a rooms server started in the game's process) or joins one, keeps the lobby up to date,
// runs the room's races in the scene and goes back to the lobby after each result. The player's
// session lives across scene loads, as a race of the game's own reloads the scene when it ends. A
// room that closes or a connection that is lost brings the player back to the start screen with a
// line that says so; the single-player record is never touched by any of it.
class FriendsPlay : public engine::Component {
public:
    // Seconds the result of a race stays up before the lobby comes back.
    static constexpr float RESULT_SECONDS = 5;

    // The scene's, set when it wakes.
    static engine::Ref<FriendsPlay> instance;

    // How rooms are hosted and joined; tests listen on loopback with short timeouts.
    struct Options {
        std::uint16_t hostPort = RoomSession::DEFAULT_PORT;
        RoomSession::Settings session;
        // The services of a hosted server; the game's own words when empty.
        std::function<Room::Services()> hostServices;
    };
    static Options& options();
    // The player's session, none outside a room.
    static std::unique_ptr<RoomSession>& session();
    // Ends the session and forgets every process-wide part (tests).
    static void reset();

    engine::Ref<LobbyPanel> lobby;

    // The start screen's button: the panel's first page over a hidden start screen.
    void openPanel();
    void host();
    void join(const std::string& address, const std::string& code);
    // The skip offer's success during a room's race: the server is asked to open the wall.
    void skipWall() { race.skipPlayerWall(); }
    bool racing() const { return race.running(); }
    const RemoteRaceDriver& raceDriver() const { return race; }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void registerCommands(engine::CommandRegistry& registry);
    void closePanel();
    void connect(std::unique_ptr<RoomSession> made);
    void refreshLobby();
    void raceEvent(const Message& event);
    void sessionEnded(std::string why);
    void backToTheRoom();
    void reloadScene();
    void showRoundResult(const RoundResultMessage& result);
    void showTournamentResult(const TournamentResultMessage& result);

    RemoteRaceDriver race;
    // The session's race that the scene shows (its count of races started).
    int raceBegun = 0;
    // A ready mark asked for before the lobby was reached (a script's room-ready).
    bool readyOnArrival = false;
    // A reload of the scene is on its way.
    bool sceneGoing = false;
    float resultLeft = 0;
    bool resultShown = false;
};

} // namespace lanes
