#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace lanes {

// The messages of a networked race. A client says what its player does; the server, which alone
// decides the race, answers with the room and the race as they happen. Walls and places count from
// 1, lanes from 0.

// Client: opens a new room with the sender as its host, under this name and skin (an index in
// the game's roster of skins; the server takes 0 for one beyond it).
struct CreateRoomMessage {
    std::string name;
    std::uint8_t skin = 0;
    bool operator==(const CreateRoomMessage&) const = default;
};

// Client: joins the room with this code under this name and skin.
struct JoinRoomMessage {
    std::string code;
    std::string name;
    std::uint8_t skin = 0;
    bool operator==(const JoinRoomMessage&) const = default;
};

// Client: the player is ready for the race (or no longer).
struct SetReadyMessage {
    bool ready = true;
    bool operator==(const SetReadyMessage&) const = default;
};

// Client, the host only: starts the race with the players in the room.
struct StartRaceMessage {
    bool operator==(const StartRaceMessage&) const = default;
};

// Client: the answer typed at the wall the player stands at.
struct SubmitAnswerMessage {
    std::uint8_t wall = 0;
    std::string text;
    bool operator==(const SubmitAnswerMessage&) const = default;
};

// Client: asks to pass the wall the player stands at without an answer.
struct SkipWallMessage {
    std::uint8_t wall = 0;
    bool operator==(const SkipWallMessage&) const = default;
};

// Client: leaves the room.
struct LeaveRoomMessage {
    bool operator==(const LeaveRoomMessage&) const = default;
};

// Client: takes back the seat (and, during a round, the racer) that the token of its RoomJoined
// holds; a connection lost mid-round keeps that seat until the round ends.
struct RejoinRoomMessage {
    std::string code;
    std::string token;
    bool operator==(const RejoinRoomMessage&) const = default;
};

// Server: the sender is in the room, on this seat; `hostSeat` is NO_SEAT for a room the server
// opened. `rejoinToken` takes the seat back after a lost connection (RejoinRoom); only its holder
// knows it.
struct RoomJoinedMessage {
    static constexpr std::uint8_t NO_SEAT = 0xFF;
    std::string code;
    std::uint8_t seat = 0;
    std::uint8_t hostSeat = NO_SEAT;
    std::string rejoinToken;
    bool operator==(const RoomJoinedMessage&) const = default;
};

// One seat of a room: a person, or a computer racer on a lane no person takes. People sit on seats
// 0 to 4; computer racers are listed after them on seats from COMPUTER_SEATS on.
struct RoomMember {
    static constexpr std::uint8_t COMPUTER_SEATS = 5;
    std::uint8_t seat = 0;
    std::string name;
    std::uint8_t skin = 0;
    bool ready = false;
    bool host = false;
    // A computer racer: one filling an empty lane, or the one running a person's racer while the
    // person's connection is lost.
    bool computer = false;
    // Out of the tournament: the person watches its next rounds.
    bool eliminated = false;
    bool operator==(const RoomMember&) const = default;
};

// Server: who is in the room now, people first.
struct RoomMembersMessage {
    std::vector<RoomMember> members;
    bool operator==(const RoomMembersMessage&) const = default;
};

// Why the server turned a request down.
enum class RefusalReason : std::uint8_t {
    UnknownRoom = 1,
    RoomFull = 2,
    RaceRunning = 3,
    NotAllowed = 4,
    TooManyRooms = 5,
    AlreadyInRoom = 6,
    // A rejoin whose token holds no seat (wrong, or the seat was given up).
    StaleRejoin = 7,
};

// Server: a request was turned down.
struct RefusedMessage {
    RefusalReason reason = RefusalReason::NotAllowed;
    bool operator==(const RefusedMessage&) const = default;
};

// A category of the race: its id in the word database and its title.
struct RaceCategory {
    std::int32_t id = 0;
    std::string title;
    bool operator==(const RaceCategory&) const = default;
};

// A racer of the race, by lane.
struct RaceRacerInfo {
    std::uint8_t lane = 0;
    std::string name;
    bool computer = false;
    std::uint8_t skin = 0;
    bool operator==(const RaceRacerInfo&) const = default;
};

// Server: a round's race begins: its letter, one category per wall, the racers and the receiver's
// lane (NO_LANE for someone watching). `round` of `rounds` counts from 1; finishing places 1 to
// `advancing` go on to the next round (the last round's first place wins the tournament).
struct RaceStartedMessage {
    static constexpr std::uint8_t NO_LANE = 0xFF;
    char letter = 'A';
    std::uint8_t yourLane = 0;
    std::uint16_t trackLength = 0;
    std::uint8_t round = 1;
    std::uint8_t rounds = 1;
    std::uint8_t advancing = 1;
    std::vector<RaceCategory> categories;
    std::vector<RaceRacerInfo> racers;
    bool operator==(const RaceStartedMessage&) const = default;
};

// Where one racer is, in hundredths of a unit along the track.
struct RacerState {
    std::uint8_t lane = 0;
    std::uint16_t progress = 0;
    // The wall the racer stands at, 0 when running; the place once finished, else 0.
    std::uint8_t atWall = 0;
    std::uint8_t place = 0;
    bool operator==(const RacerState&) const = default;
};

// Server: every racer at one moment of the race.
struct RaceSnapshotMessage {
    std::uint32_t raceMillis = 0;
    std::vector<RacerState> racers;
    bool operator==(const RaceSnapshotMessage&) const = default;
};

// Server: a racer stopped at a wall.
struct WallReachedMessage {
    std::uint8_t lane = 0;
    std::uint8_t wall = 0;
    bool operator==(const WallReachedMessage&) const = default;
};

// Server: the verdict on an answer: `reason` is an AnswerReason, `entry` the accepted stored form.
struct AnswerVerdictMessage {
    std::uint8_t lane = 0;
    std::uint8_t wall = 0;
    std::uint8_t reason = 0;
    std::string entry;
    bool operator==(const AnswerVerdictMessage&) const = default;
};

// Server: a racer's wall opened (by an answer, a skip or a computer racer's wait).
struct WallOpenedMessage {
    std::uint8_t lane = 0;
    std::uint8_t wall = 0;
    bool skipped = false;
    bool operator==(const WallOpenedMessage&) const = default;
};

// Server: a racer crossed the finish line in this place.
struct RacerFinishedMessage {
    std::uint8_t lane = 0;
    std::uint8_t place = 0;
    bool operator==(const RacerFinishedMessage&) const = default;
};

// Server: a round's race is over: the lanes in finishing order, the places that go on, and the
// seats of the people it put out of the tournament.
struct RoundResultMessage {
    std::uint8_t round = 1;
    std::uint8_t advancing = 1;
    std::vector<std::uint8_t> order;
    std::vector<std::uint8_t> eliminated;
    bool operator==(const RoundResultMessage&) const = default;
};

// One person's end of a tournament: its place among the room's people (the later a person went
// out, the better; then by the finishing place of that round), the last round it raced and its
// finishing place there.
struct TournamentStanding {
    std::uint8_t seat = 0;
    std::uint8_t place = 1;
    std::uint8_t lastRound = 1;
    std::uint8_t finishPlace = 1;
    bool operator==(const TournamentStanding&) const = default;
};

// Server: the tournament is over: the first of the last round (a person or a computer racer; no
// name when no person reached that round, which then is not raced) and every person's standing,
// best first. The room is back in its lobby.
struct TournamentResultMessage {
    std::uint8_t rounds = 1;
    std::string winner;
    bool winnerComputer = false;
    std::vector<TournamentStanding> standings;
    bool operator==(const TournamentResultMessage&) const = default;
};

// Why a room closed.
enum class RoomCloseReason : std::uint8_t { HostLeft = 1, ServerShutdown = 2 };

// Server: the room is gone; the receiver is out of it.
struct RoomClosedMessage {
    RoomCloseReason reason = RoomCloseReason::HostLeft;
    bool operator==(const RoomClosedMessage&) const = default;
};

// The client's messages come first, then the server's; new ones go at the end of each group.
using Message =
    std::variant<CreateRoomMessage, JoinRoomMessage, SetReadyMessage, StartRaceMessage, SubmitAnswerMessage,
                 SkipWallMessage, LeaveRoomMessage, RejoinRoomMessage, RoomJoinedMessage, RoomMembersMessage,
                 RefusedMessage, RaceStartedMessage, RaceSnapshotMessage, WallReachedMessage,
                 AnswerVerdictMessage, WallOpenedMessage, RacerFinishedMessage, RoundResultMessage,
                 RoomClosedMessage, TournamentResultMessage>;

// True for the messages a client may send.
bool isClientMessage(const Message& message);

} // namespace lanes
