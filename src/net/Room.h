#pragma once

#include "src/game/Round.h"
#include "src/net/Message.h"
#include "src/net/ServerRace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace lanes {

// The letter and categories a room's next race is run with; no categories when none could be found.
struct RacePlan {
    char letter = 'A';
    std::vector<Category> categories;
};

// One room of the server: the people in it (up to five), their ready marks, and the tournament it
// runs: rounds of races among the people still in it, computer racers on the lanes no person
// takes, the places beyond each round's advancing ones put out (they stay and watch), until the
// last round's finish. A room that a client opened closes when that host leaves; a room the server
// opened by name has no host and starts its tournament once everyone in it is ready. A person whose
// connection is lost mid-tournament keeps its seat until the end of the round (a computer racer
// runs its racer meanwhile) and takes it back with its rejoin token. Clients are known by the
// server's ids; what the room says to them goes out through `send`. Everything a client asks is
// checked against the room's state first.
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
        // The game's tournament (rounds.json); a room plays its last rounds (see tournamentFor).
        std::vector<Round> rounds{Round{5, 5, 5, 4}};
        // The break between a round's result and the next round's start.
        float secondsBetweenRounds = 5;
    };

    // `host` is the client that opened the room, none for a room opened by the server.
    Room(std::string code, std::optional<int> host, Services services, std::uint64_t seed);

    // A room without a host waits for this many people, all of them ready, before it starts.
    int peopleToStart = 1;

    // The rounds `people` race: the last `people` rounds of the game's tournament (all of them
    // for five), so each person more brings one round more; a round of fewer lanes than people
    // gets a lane more per person. The final alone when the table is empty.
    static std::vector<Round> tournamentFor(const std::vector<Round>& rounds, int people);

    const std::string& code() const { return roomCode; }
    // The reason a join is turned down, or none when `client` is now in the room under `name`
    // (cleaned as the single-player name is) with `skin` (0 when the roster has no such skin).
    std::optional<RefusalReason> join(int client, const std::string& name, std::uint8_t skin = 0);
    // The reason a rejoin is turned down, or none when `client` holds the seat of `token` again
    // (with a fresh token; a racer in the running round is handed back where it is).
    std::optional<RefusalReason> rejoin(int client, const std::string& token);
    // `client` leaves: in a race its racer goes on as a computer racer and its seat is free. The
    // host's leaving closes the room, and everyone left in it is told.
    void leave(int client);
    // `client`'s connection is gone: during a tournament a person still in it keeps its seat
    // until the round ends (its racer run by a computer racer); otherwise as leave().
    void disconnect(int client);
    // A message of a client in the room: ready marks, the host's start, answers and skips.
    void handle(int client, const Message& message);
    // Lets `seconds` pass: the race runs, snapshots go out at the room's rate, rounds follow.
    void advance(float seconds);

    bool closed() const { return isClosed; }
    // A round's race runs.
    bool racing() const { return race != nullptr; }
    // A tournament is on (a round runs or the next one is due).
    bool inTournament() const { return !rounds.empty(); }
    bool hasMember(int client) const;
    // People in the room, those away included.
    int memberCount() const { return static_cast<int>(members.size()); }
    // The members as the room's messages show them, the computer racers of the next round included.
    RoomMembersMessage memberList() const;
    // The running race, or none.
    const ServerRace* currentRace() const { return race.get(); }
    // The last race's finishing order, lanes of people and computers.
    const std::vector<int>& lastResult() const { return result; }
    // The last tournament's result (empty standings before the first ends).
    const TournamentResultMessage& lastTournament() const { return tournamentResult; }
    // The rounds of the tournament on; empty in the lobby.
    const std::vector<Round>& tournamentRounds() const { return rounds; }
    // 1-based number of the round running or last run in the tournament on; 0 in the lobby.
    int roundNumber() const { return round; }
    // The lane of a member in the running race, or -1.
    int laneOf(int client) const;

private:
    static constexpr int AWAY = -1;

    struct Member {
        int client = AWAY;
        std::uint8_t seat = 0;
        std::string name;
        std::uint8_t skin = 0;
        std::string token;
        bool ready = false;
        int lane = -1;
        bool eliminated = false;
        // The last round raced in this tournament and the place there.
        int lastRound = 0;
        int finishPlace = 0;
        bool isHost = false;
    };
    struct ComputerRacer {
        std::string name;
        std::uint8_t skin = 0;
    };

    Member* memberFor(int client);
    Member* memberWithToken(const std::string& token);
    void remove(Member& member);
    void broadcast(const Message& message);
    void announceMembers();
    std::uint8_t hostSeat() const;
    int lanesOfNextRace() const;
    int racingPeople() const;
    void drawComputers(int count);
    bool everyoneReady() const;
    void startTournament();
    void startRound();
    RaceStartedMessage raceStartedFor(const Member& member) const;
    void finishRound();
    void finishTournament(const std::string& winner, bool winnerComputer);
    void sendSnapshot();
    void connectRace(ServerRace& running);
    void close(RoomCloseReason reason);

    std::string roomCode;
    std::optional<int> host;
    Services services;
    std::uint64_t seed;
    std::mt19937_64 random;
    std::vector<Member> members;
    std::vector<ComputerRacer> computers;
    std::unique_ptr<ServerRace> race;
    RaceStartedMessage started;
    std::vector<Round> rounds;
    int round = 0;
    float untilNextRound = 0;
    std::vector<int> result;
    TournamentResultMessage tournamentResult;
    float sinceSnapshot = 0;
    bool isClosed = false;
};

} // namespace lanes
