#pragma once

#include "src/net/Message.h"
#include "src/net/ServerRace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lanes {

// The letter and categories a room's next race is run with; no categories when none could be found.
struct RacePlan {
    char letter = 'A';
    std::vector<Category> categories;
};

// One room of the server: the people in it (up to five, one lane each), their ready marks, and
// the race it runs, with computer racers on the empty lanes. A room that a client opened closes
// when that host leaves; a room the server opened by name has no host and starts its race once
// everyone in it is ready. Clients are known by the server's ids; what the room says to them goes
// out through `send`. Everything a client asks is checked against the room's state first.
class Room {
public:
    static constexpr int MAX_PEOPLE = 5;
    static constexpr int LANES = 5;

    struct Services {
        std::function<void(int client, const Message&)> send;
        std::function<RacePlan()> planRace;
        AnswerCheck::Validator validate;
        // A name for a computer racer.
        std::function<std::string()> computerName;
        ServerRace::Pace pace;
        float snapshotInterval = 0.05f;
        // Skins in the game's roster: a member's skin index is below it, else 0.
        int skinCount = 1;
    };

    // `host` is the client that opened the room, none for a room opened by the server.
    Room(std::string code, std::optional<int> host, Services services, std::uint64_t seed);

    // A room without a host waits for this many people, all of them ready, before its race starts.
    int peopleToStart = 1;

    const std::string& code() const { return roomCode; }
    // The reason a join is turned down, or none when `client` is now in the room under `name`
    // (cleaned as the single-player name is) with `skin` (0 when the roster has no such skin).
    std::optional<RefusalReason> join(int client, const std::string& name, std::uint8_t skin = 0);
    // The reason a rejoin is turned down, or none when `client` holds the seat of `token` again.
    std::optional<RefusalReason> rejoin(int client, const std::string& token);
    // `client` is gone (it left, or went silent): in a race its racer goes on as a computer racer.
    // The host's leaving closes the room, and everyone left in it is told.
    void leave(int client);
    // A message of a client in the room: ready marks, the host's start, answers and skips.
    void handle(int client, const Message& message);
    // Lets `seconds` pass: the race runs and snapshots go out at the room's rate.
    void advance(float seconds);

    bool closed() const { return isClosed; }
    bool racing() const { return race != nullptr; }
    bool hasMember(int client) const;
    int memberCount() const { return static_cast<int>(members.size()); }
    // The members as the room's messages show them.
    RoomMembersMessage memberList() const;
    // The running race, or none.
    const ServerRace* currentRace() const { return race.get(); }
    // The last race's finishing order, lanes of people and computers.
    const std::vector<int>& lastResult() const { return result; }
    // The lane of a member in the running race, or -1.
    int laneOf(int client) const;

private:
    struct Member {
        int client = 0;
        std::uint8_t seat = 0;
        std::string name;
        bool ready = false;
        int lane = -1;
        std::uint8_t skin = 0;
        std::string token;
    };

    Member* memberFor(int client);
    void broadcast(const Message& message);
    void announceMembers();
    void startRace();
    void finishRace();
    void sendSnapshot();
    void connectRace(ServerRace& running);
    void close(RoomCloseReason reason);
    bool everyoneReady() const;

    std::string roomCode;
    std::optional<int> host;
    Services services;
    std::uint64_t seed;
    std::vector<Member> members;
    std::unique_ptr<ServerRace> race;
    std::vector<int> result;
    float sinceSnapshot = 0;
    bool isClosed = false;
};

} // namespace lanes
