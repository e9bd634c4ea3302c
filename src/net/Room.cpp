/*
 * Takes a group of people from a lobby through a tournament of several races and back to the
 * lobby, reporting each change through `services.send`. Requests enter by client id and are
 * matched to a Member; time enters through advance(), which either drives the running race or
 * counts down to the next one. startRound() gives out lanes and fills `started`, which later
 * serves rejoining clients and names the winner; finishRound() eliminates people and then
 * schedules another round or ends the tournament. Removing the host closes the room and empties
 * `members`, so references to members do not survive remove() or close().
 */
#include "src/net/Room.h"

#include "src/game/GameController.h"
#include "src/net/MessageCodec.h"
#include "src/net/RoomCode.h"

#include <algorithm>
#include <sodium.h>
#include <utility>

namespace lanes {

namespace {

// Cut to at most `limit` bytes without splitting a UTF-8 character.
std::string cutToBytes(std::string text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    // text[length] is the first byte to be cut off. If it is a continuation byte, the cut would
    // fall inside a character, so it moves back to that character's first byte. With "aé" (three
    // bytes) and a limit of 2, the byte at 2 continues the é, the one at 1 starts it, and "a"
    // remains.
    std::size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    text.resize(length);
    return text;
}

// Shortens the longest of the racers' names and the walls' titles, a character at a time, until the
// race's start fits in one message: five long names in a script of several bytes a letter and many
// walls could otherwise pass the size a peer takes, and nobody in the room would see the race begin.
void fitInOneMessage(RaceStartedMessage& message) {
    // Each pass removes at least one byte from the longest text, so the loop ends. The size is
    // measured by encoding the message again each time.
    while (MessageCodec::encode(message).size() > MessageCodec::MAX_MESSAGE_BYTES) {
        std::string* longest = nullptr;
        for (RaceRacerInfo& racer : message.racers) {
            if (longest == nullptr || racer.name.size() > longest->size()) {
                longest = &racer.name;
            }
        }
        for (RaceCategory& category : message.categories) {
            if (longest == nullptr || category.title.size() > longest->size()) {
                longest = &category.title;
            }
        }
        // With no text left to shorten, another pass would change nothing and the loop would never
        // end.
        if (longest == nullptr || longest->empty()) {
            return;
        }
        *longest = cutToBytes(*longest, longest->size() - 1);
    }
}

bool sameToken(const std::string& a, const std::string& b) {
    // Compared in constant time, so the time of a refusal tells nothing about a token.
    return !a.empty() && a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

Room::Room(std::string code, std::optional<int> hostClient, Services roomServices, std::uint64_t firstSeed)
    : roomCode(std::move(code)), host(hostClient), services(std::move(roomServices)), seed(firstSeed),
      random(firstSeed) {}

std::vector<Round> Room::tournamentFor(const std::vector<Round>& table, int people) {
    if (table.empty()) {
        return {Round{5, 5, 5, 4}};
    }
    // Plays as many rounds as there are people, at least one and at most the whole table, taken
    // from its end. Three people and a table of four rounds get the last three rounds.
    const std::size_t count =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(people, 1)), 1, table.size());
    return {table.end() - static_cast<std::ptrdiff_t>(count), table.end()};
}

Room::Member* Room::memberFor(int client) {
    // Several members can be AWAY at once, so that value identifies nobody and must not match the
    // first absent one.
    if (client == AWAY) {
        return nullptr;
    }
    const auto it = std::find_if(members.begin(), members.end(),
                                 [client](const Member& member) { return member.client == client; });
    return it == members.end() ? nullptr : &*it;
}

Room::Member* Room::memberWithToken(const std::string& token) {
    const auto it = std::find_if(members.begin(), members.end(),
                                 [&token](const Member& member) { return sameToken(member.token, token); });
    return it == members.end() ? nullptr : &*it;
}

bool Room::hasMember(int client) const {
    return client != AWAY && std::any_of(members.begin(), members.end(),
                                         [client](const Member& member) { return member.client == client; });
}

int Room::laneOf(int client) const {
    for (const Member& member : members) {
        if (client != AWAY && member.client == client) {
            return member.lane;
        }
    }
    return -1;
}

std::uint8_t Room::hostSeat() const {
    for (const Member& member : members) {
        if (member.isHost) {
            return member.seat;
        }
    }
    return RoomJoinedMessage::NO_SEAT;
}

std::optional<RefusalReason> Room::join(int client, const std::string& name, std::uint8_t skin) {
    if (isClosed) {
        return RefusalReason::UnknownRoom;
    }
    if (hasMember(client)) {
        return RefusalReason::AlreadyInRoom;
    }
    if (inTournament()) {
        return RefusalReason::RaceRunning;
    }
    if (static_cast<int>(members.size()) >= MAX_PEOPLE) {
        return RefusalReason::RoomFull;
    }
    // The first free seat: seats stay with their people while others come and go.
    std::uint8_t seat = 0;
    // Takes the lowest gap: with seats 0 and 2 occupied, the newcomer gets 1. The check for a full
    // room above keeps the result below MAX_PEOPLE.
    while (std::any_of(members.begin(), members.end(), [seat](const Member& m) { return m.seat == seat; })) {
        ++seat;
    }
    Member joined;
    joined.client = client;
    joined.seat = seat;
    joined.name = GameController::sanitizePlayerName(name);
    joined.skin = skin < services.skinCount ? skin : std::uint8_t{0};
    joined.token = RoomCode::token();
    // Evaluated before the newcomer is added, so hostSeat() tells whether somebody already holds
    // the role; there is one host at most.
    joined.isHost = host && *host == client && hostSeat() == RoomJoinedMessage::NO_SEAT;
    members.push_back(joined);
    // Sent after the push_back so that hostSeat() already counts the newcomer, and before the
    // member list so that the client knows its own seat when the list arrives.
    services.send(client, RoomJoinedMessage{roomCode, seat, hostSeat(), joined.token});
    announceMembers();
    return std::nullopt;
}

std::optional<RefusalReason> Room::rejoin(int client, const std::string& token) {
    if (isClosed) {
        return RefusalReason::UnknownRoom;
    }
    if (hasMember(client)) {
        return RefusalReason::AlreadyInRoom;
    }
    Member* member = memberWithToken(token);
    if (member == nullptr) {
        return RefusalReason::StaleRejoin;
    }
    // A connection that still holds the seat (its loss not noticed yet) gives it up to the token's
    // holder; the server forgets that connection's room.
    member->client = client;
    // A token works for one rejoin: the seat gets a new one at once, and the old one no longer
    // finds it.
    member->token = RoomCode::token();
    services.send(client, RoomJoinedMessage{roomCode, member->seat, hostSeat(), member->token});
    if (race && member->lane >= 0) {
        race->handBack(member->lane);
    }
    // The client needs the start message with its lane before positions mean anything to it. The
    // snapshot goes to the whole room, not just to the one who came back.
    if (race) {
        services.send(client, raceStartedFor(*member));
        sendSnapshot();
    }
    announceMembers();
    return std::nullopt;
}

// Erases the member by its index in the vector, so `member` must be an element of `members` and is
// invalid afterwards. If it was the host, the room closes as well; callers have to check
// `isClosed` before going on.
void Room::remove(Member& member) {
    const bool wasHost = member.isHost;
    // The lane stays in the race under computer control, so the other lanes keep their numbers.
    if (race && member.lane >= 0) {
        race->handToComputer(member.lane);
    }
    members.erase(members.begin() + (&member - members.data()));
    if (wasHost) {
        close(RoomCloseReason::HostLeft);
    }
}

void Room::leave(int client) {
    Member* member = memberFor(client);
    if (member == nullptr || isClosed) {
        return;
    }
    remove(*member);
    if (isClosed) {
        return;
    }
    if (members.empty() && inTournament()) {
        // Nobody is left to race for: the room is back in its lobby, open to new people at once
        // instead of running computer racers to the end of the tournament.
        race.reset();
        rounds.clear();
        round = 0;
        computers.clear();
        return;
    }
    announceMembers();
    // The one who left may have been the only person not ready. In a room without a host, nobody
    // else would trigger the start.
    if (!inTournament() && !host && everyoneReady()) {
        startTournament();
    }
}

void Room::disconnect(int client) {
    Member* member = memberFor(client);
    if (member == nullptr || isClosed) {
        return;
    }
    // In the lobby, or once eliminated, a lost connection counts as leaving. Someone still
    // competing keeps the seat as AWAY, with a computer driving the lane, until a rejoin or the
    // end of the round.
    if (!inTournament() || member->eliminated) {
        leave(client);
        return;
    }
    member->client = AWAY;
    if (race && member->lane >= 0) {
        race->handToComputer(member->lane);
    }
    announceMembers();
}

void Room::close(RoomCloseReason reason) {
    isClosed = true;
    // The notice has to go out before `members` is cleared, because broadcast() finds its
    // recipients there.
    broadcast(RoomClosedMessage{reason});
    members.clear();
    race.reset();
    rounds.clear();
}

void Room::handle(int client, const Message& message) {
    Member* member = memberFor(client);
    if (member == nullptr || isClosed) {
        return;
    }
    if (const auto* ready = std::get_if<SetReadyMessage>(&message)) {
        // Repeating the current state is ignored, so it causes neither a new member list nor
        // another start check.
        if (inTournament() || member->ready == ready->ready) {
            return;
        }
        member->ready = ready->ready;
        announceMembers();
        if (!host && everyoneReady()) {
            startTournament();
        }
    } else if (std::holds_alternative<StartRaceMessage>(message)) {
        if (!inTournament() && member->isHost) {
            startTournament();
        } else {
            services.send(client, RefusedMessage{RefusalReason::NotAllowed});
        }
    } else if (const auto* answer = std::get_if<SubmitAnswerMessage>(&message)) {
        // Lane -1 marks someone who is only watching, such as a person eliminated in an earlier
        // round; their answers and skips are dropped without a reply.
        if (race && member->lane >= 0) {
            race->submitAnswer(member->lane, answer->wall, answer->text);
        }
    } else if (const auto* skip = std::get_if<SkipWallMessage>(&message)) {
        if (race && member->lane >= 0) {
            race->skipWall(member->lane, skip->wall);
        }
    }
}

bool Room::everyoneReady() const {
    // At least one person is required even if `peopleToStart` is 0, since all_of is true for an
    // empty list.
    return static_cast<int>(members.size()) >= std::max(1, peopleToStart) &&
           std::all_of(members.begin(), members.end(), [](const Member& member) { return member.ready; });
}

int Room::racingPeople() const {
    // During a race the lanes decide, because `eliminated` is already being updated while
    // finishRound() still holds the race. Between races, whoever is not eliminated will run.
    if (race) {
        return static_cast<int>(std::count_if(members.begin(), members.end(),
                                              [](const Member& member) { return member.lane >= 0; }));
    }
    return static_cast<int>(std::count_if(members.begin(), members.end(),
                                          [](const Member& member) { return !member.eliminated; }));
}

int Room::lanesOfNextRace() const {
    if (race) {
        return static_cast<int>(race->racers().size());
    }
    const int people = racingPeople();
    // startRound() raises `round` after reading its entry, so between races `round` is already the
    // index of the coming one. The lobby has no rounds yet and previews the first round of the
    // tournament its present members would get.
    const Round next =
        inTournament()
            ? rounds[static_cast<std::size_t>(std::min<int>(round, static_cast<int>(rounds.size()) - 1))]
            : tournamentFor(services.rounds, static_cast<int>(members.size())).front();
    // The people still racing can raise the lane count above the table's figure, so that each gets
    // a lane: a round for 3 with 4 people left has 4 lanes, as long as LANES allows it.
    return std::clamp(std::max(next.playersInRound, people), 1, LANES);
}

void Room::drawComputers(int count) {
    // Only adds, and keeps those already drawn, so the computer racers shown in the lobby are the
    // ones that race. A zero or negative count draws nothing.
    while (static_cast<int>(computers.size()) < count) {
        const std::string name = services.computerName ? services.computerName() : std::string("Computer");
        const int skin = std::uniform_int_distribution<int>(0, std::max(0, services.skinCount - 1))(random);
        computers.push_back(ComputerRacer{cutToBytes(name, MessageCodec::MAX_COMPUTER_NAME_BYTES),
                                          static_cast<std::uint8_t>(skin)});
    }
}

RoomMembersMessage Room::memberList() const {
    RoomMembersMessage list;
    for (const Member& member : members) {
        list.members.push_back(RoomMember{member.seat, member.name, member.skin, member.ready, member.isHost,
                                          member.client == AWAY, member.eliminated});
    }
    std::sort(list.members.begin(), list.members.end(),
              [](const RoomMember& a, const RoomMember& b) { return a.seat < b.seat; });
    if (members.empty()) {
        return list;
    }
    // Computer racers drawn earlier may outnumber the free lanes once more people join. With 5
    // lanes and 3 people only the first 2 are listed, and the others stay in reserve.
    const int filling = std::min<int>(lanesOfNextRace() - racingPeople(), static_cast<int>(computers.size()));
    for (int i = 0; i < filling; ++i) {
        const ComputerRacer& computer = computers[static_cast<std::size_t>(i)];
        list.members.push_back(RoomMember{static_cast<std::uint8_t>(RoomMember::COMPUTER_SEATS + i),
                                          computer.name, computer.skin, true, false, true, false});
    }
    return list;
}

void Room::broadcast(const Message& message) {
    for (const Member& member : members) {
        if (member.client != AWAY) {
            services.send(member.client, message);
        }
    }
}

void Room::announceMembers() {
    if (!members.empty()) {
        // Comes before memberList(), which is const and can list only computer racers already
        // drawn.
        drawComputers(lanesOfNextRace() - racingPeople());
    }
    broadcast(memberList());
}

void Room::startTournament() {
    // The number of rounds is fixed by the people present now; later departures do not shorten the
    // table.
    rounds = tournamentFor(services.rounds, static_cast<int>(members.size()));
    round = 0;
    for (Member& member : members) {
        member.eliminated = false;
        member.lastRound = 0;
        member.finishPlace = 0;
    }
    startRound();
}

void Room::startRound() {
    RacePlan plan = services.planRace();
    if (plan.categories.empty()) {
        // No race can be drawn: the tournament is off and the room back in its lobby.
        rounds.clear();
        round = 0;
        for (Member& member : members) {
            member.ready = false;
        }
        announceMembers();
        return;
    }
    // Lanes are handed out in this order, so people line up by seat even if a lower seat was
    // filled later.
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.seat < b.seat; });
    // Must be read before `round` goes up, or it would describe the following round. From there on
    // `round` counts from 1: it is 1 during the first race.
    const int lanes = lanesOfNextRace();
    const Round& current = rounds[static_cast<std::size_t>(round)];
    ++round;
    std::vector<ServerRace::Racer> racers;
    started = RaceStartedMessage{};
    started.letter = plan.letter;
    started.round = static_cast<std::uint8_t>(round);
    started.rounds = static_cast<std::uint8_t>(rounds.size());
    started.advancing = static_cast<std::uint8_t>(std::clamp(current.playersAdvancing(), 1, lanes));
    for (const Category& category : plan.categories) {
        started.categories.push_back(RaceCategory{category.Id, category.Title});
    }
    for (Member& member : members) {
        // Clears the lane of the previous race; eliminated members keep -1 and watch.
        member.lane = -1;
        if (member.eliminated) {
            continue;
        }
        member.lane = static_cast<int>(racers.size());
        // A person whose connection is lost starts the round as a computer racer, until it rejoins.
        racers.push_back(ServerRace::Racer{.name = member.name, .computer = member.client == AWAY});
        started.racers.push_back(
            RaceRacerInfo{static_cast<std::uint8_t>(member.lane), member.name, false, member.skin});
    }
    drawComputers(lanes - static_cast<int>(racers.size()));
    // Computer racers fill the lanes after the people, in the order in which memberList() shows
    // them. Both lists grow together, so an index in `started.racers` is also the lane number,
    // which finishRound() relies on.
    for (std::size_t i = 0; racers.size() < static_cast<std::size_t>(lanes); ++i) {
        started.racers.push_back(RaceRacerInfo{static_cast<std::uint8_t>(racers.size()), computers[i].name,
                                               true, computers[i].skin});
        racers.push_back(ServerRace::Racer{.name = computers[i].name, .computer = true});
    }
    // The categories and racers are moved away here, so `started` had to be filled from them
    // first. Each race takes the next seed.
    race = std::make_unique<ServerRace>(plan.letter, std::move(plan.categories), std::move(racers), seed++,
                                        services.validate, services.pace);
    started.trackLength = static_cast<std::uint16_t>(race->trackLength());
    fitInOneMessage(started);
    connectRace(*race);
    // Sent one by one rather than broadcast, because `yourLane` differs for each recipient.
    for (const Member& member : members) {
        if (member.client != AWAY) {
            services.send(member.client, raceStartedFor(member));
        }
    }
    sinceSnapshot = 0;
    sendSnapshot();
    announceMembers();
}

RaceStartedMessage Room::raceStartedFor(const Member& member) const {
    RaceStartedMessage message = started;
    // `started` is shared by the whole room and holds no personal lane; the copy gets it here, or
    // NO_LANE for a watcher.
    message.yourLane =
        member.lane >= 0 ? static_cast<std::uint8_t>(member.lane) : RaceStartedMessage::NO_LANE;
    return message;
}

void Room::connectRace(ServerRace& running) {
    running.onWallReached = [this](int lane, int wall) {
        broadcast(WallReachedMessage{static_cast<std::uint8_t>(lane), static_cast<std::uint8_t>(wall)});
    };
    running.onAnswerChecked = [this](int lane, int wall, const AnswerOutcome& outcome) {
        broadcast(AnswerVerdictMessage{static_cast<std::uint8_t>(lane), static_cast<std::uint8_t>(wall),
                                       static_cast<std::uint8_t>(outcome.reason), outcome.entry});
    };
    running.onWallOpened = [this](int lane, int wall, bool skipped) {
        broadcast(
            WallOpenedMessage{static_cast<std::uint8_t>(lane), static_cast<std::uint8_t>(wall), skipped});
    };
    running.onRacerFinished = [this](int lane, int place) {
        broadcast(RacerFinishedMessage{static_cast<std::uint8_t>(lane), static_cast<std::uint8_t>(place)});
    };
}

void Room::advance(float seconds) {
    if (isClosed) {
        return;
    }
    if (!race) {
        if (inTournament()) {
            // No race during a tournament means the pause between rounds, which finishRound() set.
            untilNextRound -= seconds;
            if (untilNextRound <= 0) {
                startRound();
            }
        }
        return;
    }
    race->advance(seconds);
    sinceSnapshot += seconds;
    // A finished race sends its last positions even if the interval has not passed, and does so
    // before finishRound() destroys the race.
    if (sinceSnapshot >= services.snapshotInterval || race->finished()) {
        // Carries the surplus over so that the average rate holds: with an interval of 0.1, a sum
        // of 0.13 leaves 0.03. An early final snapshot would give a negative value, hence the
        // floor at 0.
        sinceSnapshot = std::max(0.0f, sinceSnapshot - services.snapshotInterval);
        sendSnapshot();
    }
    if (race->finished()) {
        finishRound();
    }
}

void Room::sendSnapshot() {
    RaceSnapshotMessage snapshot;
    // Needs a running race. Time goes out in whole milliseconds and positions in hundredths, with
    // the rest cut off: 1.5 seconds become 1500, and position 12.345 becomes 1234.
    snapshot.raceMillis = static_cast<std::uint32_t>(race->elapsed() * 1000.0f);
    const auto& racers = race->racers();
    for (std::size_t lane = 0; lane < racers.size(); ++lane) {
        snapshot.racers.push_back(RacerState{
            static_cast<std::uint8_t>(lane), static_cast<std::uint16_t>(racers[lane].position * 100.0f),
            static_cast<std::uint8_t>(racers[lane].atWall), static_cast<std::uint8_t>(racers[lane].place)});
    }
    broadcast(snapshot);
}

void Room::finishRound() {
    result = race->finishOrder();
    RoundResultMessage message;
    message.round = started.round;
    message.advancing = started.advancing;
    for (const int lane : result) {
        message.order.push_back(static_cast<std::uint8_t>(lane));
    }
    for (Member& member : members) {
        if (member.lane < 0) {
            continue;
        }
        member.lastRound = round;
        member.finishPlace = race->racers()[static_cast<std::size_t>(member.lane)].place;
        // With 3 advancing, place 3 goes on and place 4 is out.
        if (member.finishPlace > started.advancing) {
            member.eliminated = true;
            message.eliminated.push_back(member.seat);
        }
    }
    broadcast(message);
    const bool lastRound = round >= static_cast<int>(rounds.size());
    // The finishing order holds lane numbers, which index `started.racers` directly. The name is
    // the one sent at the start, including any shortening by fitInOneMessage().
    const RaceRacerInfo& first = started.racers[static_cast<std::size_t>(result.front())];
    const std::string winner = lastRound ? first.name : std::string();
    const bool winnerComputer = lastRound && first.computer;
    // Reset before the absent are removed, so that remove() does not hand lanes of a finished race
    // to the computer. New computer racers are drawn for the next round.
    race.reset();
    computers.clear();
    // A seat whose person did not come back within the round is given up.
    for (std::size_t i = members.size(); i-- > 0;) {
        if (members[i].client == AWAY) {
            remove(members[i]);
            if (isClosed) {
                return;
            }
        }
    }
    for (Member& member : members) {
        member.lane = -1;
    }
    const bool anyoneLeft =
        std::any_of(members.begin(), members.end(), [](const Member& member) { return !member.eliminated; });
    // When no person is left in the running, the remaining rounds are not played; unless this was
    // the last round, `winner` then stays empty.
    if (lastRound || !anyoneLeft) {
        finishTournament(winner, winnerComputer);
        return;
    }
    untilNextRound = services.secondsBetweenRounds;
    announceMembers();
}

void Room::finishTournament(const std::string& winner, bool winnerComputer) {
    std::vector<const Member*> ranked;
    for (const Member& member : members) {
        ranked.push_back(&member);
    }
    // The later a person went out the better; in the same round, the better finishing place.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Member* a, const Member* b) {
        // Someone who went out in round 3 in place 4 ranks above someone who went out in round 2
        // in place 3.
        if (a->lastRound != b->lastRound) {
            return a->lastRound > b->lastRound;
        }
        return a->finishPlace < b->finishPlace;
    });
    tournamentResult = TournamentResultMessage{};
    tournamentResult.rounds = static_cast<std::uint8_t>(rounds.size());
    tournamentResult.winner = winner;
    tournamentResult.winnerComputer = winnerComputer;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        tournamentResult.standings.push_back(
            TournamentStanding{ranked[i]->seat, static_cast<std::uint8_t>(i + 1),
                               static_cast<std::uint8_t>(ranked[i]->lastRound),
                               static_cast<std::uint8_t>(ranked[i]->finishPlace)});
    }
    broadcast(tournamentResult);
    // Cleared only after the result has taken its number of rounds from here. Together with the
    // reset of each member, this puts the room back in its lobby before the list is announced.
    rounds.clear();
    round = 0;
    for (Member& member : members) {
        member.ready = false;
        member.eliminated = false;
        member.lane = -1;
    }
    announceMembers();
}

} // namespace lanes
