/*
 * Runs a player's side of a networked room as a state machine driven by tick(). host() and join()
 * return a session at once, before the server has answered; tick() then runs the hosted server if
 * there is one, takes in messages through handle(), and asks for the room once the line is up.
 * Player requests such as setReady() and submitAnswer() only send, and what they bring about comes
 * back as messages. A line lost mid-tournament leads a joined session through lineLost() and
 * tickRejoin() with its stored token, while refuse() and close() end a session with a notice.
 */
#include "src/net/RoomSession.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <utility>

namespace lanes {

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";
// The race clock may run this far past the newest snapshot while snapshots are late; beyond it the
// racers would only stand at the newest snapshot anyway.
constexpr float CLOCK_LEAD_LIMIT = 0.25f;

// The first IPv4 address of the machine that is not the loopback: the one a friend on the same
// network types.
std::string networkAddress() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return LOOPBACK;
    }
    std::string found = LOOPBACK;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // In host byte order the first octet sits in the top eight bits, so the shift leaves 127
        // for the whole 127.x.x.x range, not just 127.0.0.1.
        if ((ntohl(address->sin_addr.s_addr) >> 24) == 127) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
            found = text;
            break;
        }
    }
    // The list belongs to the caller of getifaddrs; the loop breaks instead of returning so that
    // this line is reached.
    freeifaddrs(interfaces);
    return found;
}

} // namespace

std::string refusalNotice(RefusalReason reason) {
    switch (reason) {
    case RefusalReason::UnknownRoom:
        return "There is no room with that code";
    case RefusalReason::RoomFull:
        return "That room is full";
    case RefusalReason::RaceRunning:
        return "That room is racing: try again after the race";
    case RefusalReason::TooManyRooms:
        return "The server has no room for another room";
    case RefusalReason::AlreadyInRoom:
        return "Already in a room";
    case RefusalReason::StaleRejoin:
        return "Your place in that room is gone";
    case RefusalReason::NotAllowed:
        break;
    }
    return "The server did not allow that";
}

std::unique_ptr<RoomSession> RoomSession::host(std::uint16_t port, std::string playerName, std::uint8_t skin,
                                               Room::Services services, Settings settings) {
    GameServer::Settings serverSettings;
    serverSettings.port = port;
    serverSettings.loopbackOnly = settings.loopbackOnly;
    serverSettings.timeoutMinimumMillis = settings.timeoutMillis;
    // Keeps the maximum from falling below the minimum when the caller's timeout is longer than
    // the server's default maximum.
    serverSettings.timeoutMaximumMillis =
        std::max(settings.timeoutMillis, serverSettings.timeoutMaximumMillis);
    auto server = std::make_unique<GameServer>(serverSettings, std::move(services));
    // Read before the server is moved into the session, after which this pointer is empty. For a
    // requested port of 0 it is the port really bound.
    const std::uint16_t listening = server->port();
    std::unique_ptr<RoomSession> session(new RoomSession(std::move(server), {}, std::move(playerName), skin));
    session->serverPort = listening;
    // A failed connection still returns a session, in the Refused stage, so callers look at
    // stage() and not for a null pointer.
    if (!session->client->connect(LOOPBACK, listening, settings.timeoutMillis)) {
        session->refuse("The server could not be reached");
    }
    return session;
}

std::unique_ptr<RoomSession> RoomSession::join(const std::string& hostName, std::uint16_t port,
                                               std::string code, std::string playerName, std::uint8_t skin,
                                               Settings settings) {
    std::unique_ptr<RoomSession> session(
        new RoomSession(nullptr, std::move(code), std::move(playerName), skin));
    // Host, port and timeout are kept because lineLost() connects to the same server again with
    // them.
    session->serverPort = port;
    session->serverHost = hostName;
    session->timeoutMillis = settings.timeoutMillis;
    if (!session->client->connect(hostName, port, settings.timeoutMillis)) {
        session->refuse(fmt::format("There is no computer called {0}", hostName));
    }
    return session;
}

RoomSession::RoomSession(std::unique_ptr<GameServer> hosted, std::string roomToJoin, std::string playerName,
                         std::uint8_t skin)
    : server(std::move(hosted)), code(std::move(roomToJoin)), name(std::move(playerName)), skinIndex(skin) {}

// A session destroyed while in a room still tells the server it leaves, and a hosted server is
// shut down. After an explicit leave() this finds nothing left to do.
RoomSession::~RoomSession() {
    leave();
}

std::string RoomSession::hostAddress() const {
    return fmt::format("{0}:{1}", networkAddress(), serverPort);
}

// Computer racers are passed over, as they have no ready mark to wait for. A list without people,
// such as the one before the first RoomMembers message, counts as not ready.
bool RoomSession::everyoneReady() const {
    bool anyone = false;
    for (const RoomMember& member : roomMembers) {
        if (member.seat < RoomMember::COMPUTER_SEATS) {
            anyone = true;
            if (!member.ready) {
                return false;
            }
        }
    }
    return anyone;
}

float RoomSession::drawSeconds() const {
    return std::max(0.0f, raceClock - SnapshotBuffer::DEFAULT_DELAY_SECONDS);
}

void RoomSession::tick(float seconds) {
    // The hosted server runs before the stage is looked at, so it goes on serving the others even
    // when this session has been refused or closed, until leave() stops it.
    if (server) {
        server->tick(seconds);
    }
    if (current == Stage::Refused || current == Stage::Closed) {
        return;
    }
    for (const Message& message : client->poll()) {
        handle(message);
        // A message can end the session in the middle of a batch; the rest of the batch is then
        // dropped, so nothing later can move it out of its final stage.
        if (current == Stage::Refused || current == Stage::Closed) {
            return;
        }
    }
    // Looked at after the poll, so messages that came in before the loss are still taken in: a
    // RoomClosed among them gives its own notice instead of a lost connection.
    if (client->status() == NetClient::Status::Lost) {
        lineLost();
        return;
    }
    // Returning here keeps the race clock still until the seat is back.
    if (rejoining) {
        tickRejoin(seconds);
        return;
    }
    if (current == Stage::Connecting) {
        waited += seconds;
        if (client->status() == NetClient::Status::Connected) {
            if (server) {
                client->send(CreateRoomMessage{name, skinIndex});
            } else {
                client->send(JoinRoomMessage{code, name, skinIndex});
            }
            current = Stage::Joining;
        } else if (waited > CONNECT_SECONDS) {
            refuse("The server could not be reached");
        }
        return;
    }
    if (current == Stage::Racing) {
        raceClock += seconds;
        if (const std::optional<float> newest = snapshotBuffer.newestSeconds()) {
            // With the newest snapshot at 2.0 s, a clock at 1.9 jumps to 2.0 and one at 2.4 is
            // held at 2.25. Before a race's first snapshot the clock runs on frame time alone.
            raceClock = std::clamp(raceClock, *newest, *newest + CLOCK_LEAD_LIMIT);
        }
    }
}

void RoomSession::lineLost() {
    if (current == Stage::Connecting) {
        refuse("The server could not be reached");
        return;
    }
    // Mid-tournament the server keeps the seat until the round ends: one try to take it back.
    const bool tournamentRunning = current == Stage::Racing || current == Stage::BetweenRounds;
    // A loss during the rejoin itself ends the session, as does one in the lobby or when hosting.
    // Once a rejoin succeeds the flag is cleared, so a later loss gets a try of its own.
    if (rejoining || server || token.empty() || !tournamentRunning) {
        rejoining = false;
        close("Connection lost");
        return;
    }
    rejoining = true;
    rejoinSent = false;
    waited = 0;
    client = std::make_unique<NetClient>();
    if (!client->connect(serverHost, serverPort, timeoutMillis)) {
        rejoining = false;
        close("Connection lost");
    }
}

// The one limit of CONNECT_SECONDS covers both the connection and the server's answer to the
// token, since `waited` is not reset between them. The flag keeps the request from being sent
// again on each tick.
void RoomSession::tickRejoin(float seconds) {
    waited += seconds;
    if (client->status() == NetClient::Status::Connected && !rejoinSent) {
        client->send(RejoinRoomMessage{code, token});
        rejoinSent = true;
    }
    if (waited > CONNECT_SECONDS) {
        rejoining = false;
        close("Connection lost");
    }
}

void RoomSession::dropConnection() {
    client = std::make_unique<NetClient>();
}

void RoomSession::handle(const Message& message) {
    // Must come before the ordinary join below, which ignores the message outside the Joining
    // stage; during a rejoin the stage is still the one the line was lost in.
    if (const auto* joined = std::get_if<RoomJoinedMessage>(&message); joined && rejoining) {
        // The seat is back; the server sends the round's RaceStarted again, with the racer where it is.
        rejoining = false;
        // The server hands out a fresh token with the seat, so the old one must be replaced for
        // another rejoin to work.
        token = joined->rejoinToken;
        seat = joined->seat;
        // RaceStarted is only accepted in the lobby or between rounds; left at Racing, the session
        // would drop the repeated start.
        current = Stage::BetweenRounds;
        return;
    }
    if (const auto* refused = std::get_if<RefusedMessage>(&message); refused && rejoining) {
        rejoining = false;
        close("Connection lost");
        return;
    }
    if (const auto* joined = std::get_if<RoomJoinedMessage>(&message)) {
        if (current != Stage::Joining) {
            return;
        }
        code = joined->code;
        seat = joined->seat;
        token = joined->rejoinToken;
        if (joined->hostSeat != RoomJoinedMessage::NO_SEAT) {
            roomHostSeat = joined->hostSeat;
        }
        current = Stage::Lobby;
        // The host is ready by opening the room: the Start button is its own ready mark.
        if (server) {
            client->send(SetReadyMessage{true});
        }
    } else if (const auto* refused = std::get_if<RefusedMessage>(&message)) {
        if (current == Stage::Joining) {
            refuse(refusalNotice(refused->reason));
        }
    } else if (const auto* members = std::get_if<RoomMembersMessage>(&message)) {
        roomMembers = members->members;
    } else if (const auto* started = std::get_if<RaceStartedMessage>(&message)) {
        // The early return also keeps a start that comes in the wrong stage from reaching
        // onRaceEvent.
        if (current != Stage::Lobby && current != Stage::BetweenRounds) {
            return;
        }
        currentRace = *started;
        ++races;
        // Snapshots of the last race must go along with the clock, or tick() would pull the new
        // clock up to their newest time.
        snapshotBuffer.clear();
        raceClock = 0;
        lastResult.clear();
        finishPlaces.assign(Room::LANES, 0);
        current = Stage::Racing;
    } else if (const auto* snapshot = std::get_if<RaceSnapshotMessage>(&message)) {
        if (current == Stage::Racing) {
            snapshotBuffer.add(*snapshot);
        }
        return;
    } else if (const auto* finished = std::get_if<RacerFinishedMessage>(&message)) {
        // The lane comes off the wire, so it is checked against the list before it is used as an
        // index.
        if (current == Stage::Racing && finished->lane < finishPlaces.size()) {
            finishPlaces[finished->lane] = finished->place;
        }
    } else if (const auto* result = std::get_if<RoundResultMessage>(&message)) {
        if (current != Stage::Racing) {
            return;
        }
        lastResult = result->order;
        lastRound = *result;
        // In a tournament of three rounds, the result of round 2 leads to BetweenRounds and that
        // of round 3 to the lobby.
        current = result->round >= currentRace.rounds ? Stage::Lobby : Stage::BetweenRounds;
        if (current == Stage::Lobby && server) {
            // The room stays open after a tournament; the ready marks start again.
            client->send(SetReadyMessage{true});
        }
    } else if (const auto* ended = std::get_if<TournamentResultMessage>(&message)) {
        tournament = *ended;
        // Only a tournament that ends before its last round's result is still between rounds here.
        // After a normal end the stage is already Lobby, so the host's ready mark is not sent
        // twice.
        if (current == Stage::BetweenRounds) {
            current = Stage::Lobby;
            if (server) {
                client->send(SetReadyMessage{true});
            }
        }
    } else if (const auto* closed = std::get_if<RoomClosedMessage>(&message)) {
        close(closed->reason == RoomCloseReason::HostLeft ? "The host left: the room is closed"
                                                          : "The server shut down: the room is closed");
        return;
    }
    // Wall and verdict messages have no branch above: the session keeps nothing of them and just
    // passes them on.
    const bool raceEvent = std::holds_alternative<RaceStartedMessage>(message) ||
                           std::holds_alternative<WallReachedMessage>(message) ||
                           std::holds_alternative<AnswerVerdictMessage>(message) ||
                           std::holds_alternative<WallOpenedMessage>(message) ||
                           std::holds_alternative<RacerFinishedMessage>(message) ||
                           std::holds_alternative<RoundResultMessage>(message) ||
                           std::holds_alternative<TournamentResultMessage>(message);
    if (raceEvent && onRaceEvent) {
        onRaceEvent(message);
    }
}

void RoomSession::setReady(bool ready) {
    if (current == Stage::Lobby) {
        client->send(SetReadyMessage{ready});
    }
}

void RoomSession::startRace() {
    if (current == Stage::Lobby && server) {
        client->send(StartRaceMessage{});
    }
}

void RoomSession::submitAnswer(int wall, const std::string& text) {
    // The wall number travels as one byte, so a larger one would wrap: 256 would arrive as 0.
    if (current == Stage::Racing && wall >= 1 && wall <= 255) {
        client->send(SubmitAnswerMessage{static_cast<std::uint8_t>(wall), text});
    }
}

void RoomSession::skipWall(int wall) {
    if (current == Stage::Racing && wall >= 1 && wall <= 255) {
        client->send(SkipWallMessage{static_cast<std::uint8_t>(wall)});
    }
}

void RoomSession::leave() {
    if (current == Stage::Lobby || current == Stage::Racing || current == Stage::BetweenRounds ||
        current == Stage::Joining) {
        client->send(LeaveRoomMessage{});
        if (server) {
            // The room hears the host leave and tells everyone it closed before the server goes.
            server->tick(0);
        }
        client->disconnect();
        // Must run before the server is reset below, since whether there is one picks the notice.
        close(server ? "" : "You left the room");
    }
    if (server) {
        server->shutdown();
        server.reset();
    }
}

void RoomSession::close(const std::string& text) {
    current = Stage::Closed;
    why = text;
}

void RoomSession::refuse(const std::string& text) {
    current = Stage::Refused;
    why = text;
}

} // namespace lanes
