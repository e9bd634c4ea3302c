#pragma once

#include "src/net/GameServer.h"
#include "src/net/Message.h"
#include "src/net/NetClient.h"
#include "src/net/SnapshotBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lanes {

// A person's side of a room of a rooms server: the connection, the join (or, when hosting, the
// server itself running in this process and the room opened on it), who is in the room with their
// ready marks, and the race as the server tells it, with its snapshots kept for smooth drawing.
// Everything the player does goes to the server as a request; the server's word decides.
class RoomSession {
public:
    // The port letterlanes-server listens on unless told otherwise.
    static constexpr std::uint16_t DEFAULT_PORT = 7777;
    // Seconds to wait for the server's answer to the connection before saying it cannot be reached.
    static constexpr float CONNECT_SECONDS = 5;

    enum class Stage {
        Connecting,
        Joining,
        // In the room, between tournaments.
        Lobby,
        Racing,
        // A round is over and the tournament goes on: the next round starts by itself.
        BetweenRounds,
        // The join was turned down or the server could not be reached: `notice` says why.
        Refused,
        // The room closed (its host left, the server shut down) or the connection was lost.
        Closed,
    };

    struct Settings {
        // Silence after which the server is given up, milliseconds.
        std::uint32_t timeoutMillis = 5000;
        // A hosted server listens on 127.0.0.1 only (tests), or on every interface.
        bool loopbackOnly = false;
    };

    // Starts a rooms server on `port` in this process (0: a free one) and opens a room on it as its
    // host. Throws std::runtime_error when the port cannot be bound.
    static std::unique_ptr<RoomSession> host(std::uint16_t port, std::string playerName, std::uint8_t skin,
                                             Room::Services services, Settings settings);
    // Connects to the rooms server at `hostName:port` and joins the room `code` there.
    static std::unique_ptr<RoomSession> join(const std::string& hostName, std::uint16_t port,
                                             std::string code, std::string playerName, std::uint8_t skin,
                                             Settings settings);
    ~RoomSession();
    RoomSession(const RoomSession&) = delete;
    RoomSession& operator=(const RoomSession&) = delete;

    // Told of each event of the race as it arrives (RaceStarted, WallReached, AnswerVerdict,
    // WallOpened, RacerFinished, RoundResult, TournamentResult), after the session has taken it in.
    std::function<void(const Message&)> onRaceEvent;

    // Lets `seconds` pass: the hosted server runs, the server's messages are taken in, the race clock
    // moves on.
    void tick(float seconds);

    // Requests of the player; each does nothing outside the stage it belongs to.
    void setReady(bool ready);
    // The host's start; the server refuses it from anyone else.
    void startRace();
    void submitAnswer(int wall, const std::string& text);
    void skipWall(int wall);
    // Leaves the room (the host's leaving closes it for everyone) and, when hosting, stops the server.
    void leave();

    Stage stage() const { return current; }
    // Why the session was refused or closed, in the game's words; empty otherwise.
    const std::string& notice() const { return why; }
    bool hosting() const { return server != nullptr; }
    // The room's code once in it.
    const std::string& roomCode() const { return code; }
    // Where others reach a hosted server, "address:port" (the machine's first network address).
    std::string hostAddress() const;
    std::uint16_t port() const { return serverPort; }
    // Everyone on a seat: the people first, then the computer racers that fill the other lanes.
    const std::vector<RoomMember>& members() const { return roomMembers; }
    std::optional<std::uint8_t> ownSeat() const { return seat; }
    std::optional<std::uint8_t> hostSeat() const { return roomHostSeat; }
    // True when every person in the room is ready (the host may start).
    bool everyoneReady() const;
    // The token that takes the player's seat back after a lost connection.
    const std::string& rejoinToken() const { return token; }

    // The race being run, or the last one.
    const RaceStartedMessage& race() const { return currentRace; }
    const SnapshotBuffer& snapshots() const { return snapshotBuffer; }
    // The server's race time as best known here: the newest snapshot's, run on by the frames since.
    float raceSeconds() const { return raceClock; }
    // The moment to draw the other racers at: a little behind raceSeconds().
    float drawSeconds() const;
    // The lanes in finishing order of the last race, empty until its result.
    const std::vector<std::uint8_t>& result() const { return lastResult; }
    // The last round's result message (round, advancing places, eliminations).
    const RoundResultMessage& roundResult() const { return lastRound; }
    // The last tournament's result, once one has ended.
    const std::optional<TournamentResultMessage>& tournamentResult() const { return tournament; }
    // Races started in this session so far; each RaceStarted counts one more.
    int racesStarted() const { return races; }
    // The places given so far in the running race, by lane (0: not finished).
    const std::vector<std::uint8_t>& places() const { return finishPlaces; }

    // True while a line lost mid-tournament is being taken up again (the seat is kept meanwhile).
    bool reconnecting() const { return rejoining; }
    // Drops the line to the server at once, without a word to it, as a network failure does (tests).
    void dropConnection();

    // The hosted server (tests look at its rooms); nullptr when joining.
    const GameServer* hostedServer() const { return server.get(); }

private:
    RoomSession(std::unique_ptr<GameServer> hosted, std::string roomToJoin, std::string playerName,
                std::uint8_t skin);

    void handle(const Message& message);
    void lineLost();
    void tickRejoin(float seconds);
    void close(const std::string& text);
    void refuse(const std::string& text);

    std::unique_ptr<GameServer> server;
    std::unique_ptr<NetClient> client = std::make_unique<NetClient>();
    std::string serverHost;
    std::uint32_t timeoutMillis = 5000;
    // A lost line mid-tournament is taken up again once with the rejoin token.
    bool rejoining = false;
    bool rejoinSent = false;
    std::string code;
    std::string name;
    std::uint8_t skinIndex = 0;
    std::string token;
    std::uint16_t serverPort = 0;
    Stage current = Stage::Connecting;
    std::string why;
    float waited = 0;
    std::vector<RoomMember> roomMembers;
    std::optional<std::uint8_t> seat;
    std::optional<std::uint8_t> roomHostSeat;
    RaceStartedMessage currentRace;
    SnapshotBuffer snapshotBuffer;
    float raceClock = 0;
    std::vector<std::uint8_t> lastResult;
    RoundResultMessage lastRound;
    std::optional<TournamentResultMessage> tournament;
    int races = 0;
    std::vector<std::uint8_t> finishPlaces;
};

// The game's words for a refusal of the server.
std::string refusalNotice(RefusalReason reason);

} // namespace lanes
