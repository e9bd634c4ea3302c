#include "src/net/Room.h"

#include "src/game/GameController.h"
#include "src/net/RoomCode.h"

#include <algorithm>
#include <utility>

namespace lanes {

Room::Room(std::string code, std::optional<int> hostClient, Services roomServices, std::uint64_t firstSeed)
    : roomCode(std::move(code)), host(hostClient), services(std::move(roomServices)), seed(firstSeed) {}

Room::Member* Room::memberFor(int client) {
    const auto it = std::find_if(members.begin(), members.end(),
                                 [client](const Member& member) { return member.client == client; });
    return it == members.end() ? nullptr : &*it;
}

bool Room::hasMember(int client) const {
    return std::any_of(members.begin(), members.end(),
                       [client](const Member& member) { return member.client == client; });
}

int Room::laneOf(int client) const {
    for (const Member& member : members) {
        if (member.client == client) {
            return member.lane;
        }
    }
    return -1;
}

std::optional<RefusalReason> Room::join(int client, const std::string& name, std::uint8_t skin) {
    if (isClosed) {
        return RefusalReason::UnknownRoom;
    }
    if (hasMember(client)) {
        return RefusalReason::AlreadyInRoom;
    }
    if (race) {
        return RefusalReason::RaceRunning;
    }
    if (static_cast<int>(members.size()) >= MAX_PEOPLE) {
        return RefusalReason::RoomFull;
    }
    // The first free seat: seats stay with their people while others come and go.
    std::uint8_t seat = 0;
    while (std::any_of(members.begin(), members.end(), [seat](const Member& m) { return m.seat == seat; })) {
        ++seat;
    }
    const std::uint8_t validSkin = skin < services.skinCount ? skin : std::uint8_t{0};
    members.push_back(Member{client, seat, GameController::sanitizePlayerName(name), false, -1, validSkin,
                             RoomCode::token()});
    std::uint8_t hostSeat = RoomJoinedMessage::NO_SEAT;
    if (host) {
        if (const Member* owner = memberFor(*host)) {
            hostSeat = owner->seat;
        }
    }
    services.send(client, RoomJoinedMessage{roomCode, seat, hostSeat, members.back().token});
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
    // No seat is held for a lost connection yet: every token is stale.
    (void)token;
    return RefusalReason::StaleRejoin;
}

void Room::leave(int client) {
    Member* member = memberFor(client);
    if (member == nullptr || isClosed) {
        return;
    }
    if (race && member->lane >= 0) {
        race->handToComputer(member->lane);
    }
    members.erase(members.begin() + (member - members.data()));
    if (host && *host == client) {
        close(RoomCloseReason::HostLeft);
        return;
    }
    announceMembers();
    if (!race && !host && everyoneReady()) {
        startRace();
    }
}

void Room::close(RoomCloseReason reason) {
    isClosed = true;
    broadcast(RoomClosedMessage{reason});
    members.clear();
    race.reset();
}

void Room::handle(int client, const Message& message) {
    Member* member = memberFor(client);
    if (member == nullptr || isClosed) {
        return;
    }
    if (const auto* ready = std::get_if<SetReadyMessage>(&message)) {
        if (race || member->ready == ready->ready) {
            return;
        }
        member->ready = ready->ready;
        announceMembers();
        if (!host && everyoneReady()) {
            startRace();
        }
    } else if (std::holds_alternative<StartRaceMessage>(message)) {
        if (!race && host && *host == client) {
            startRace();
        } else {
            services.send(client, RefusedMessage{RefusalReason::NotAllowed});
        }
    } else if (const auto* answer = std::get_if<SubmitAnswerMessage>(&message)) {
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
    return static_cast<int>(members.size()) >= std::max(1, peopleToStart) &&
           std::all_of(members.begin(), members.end(), [](const Member& member) { return member.ready; });
}

RoomMembersMessage Room::memberList() const {
    RoomMembersMessage list;
    for (const Member& member : members) {
        const bool isHost = host && *host == member.client;
        list.members.push_back(RoomMember{member.seat, member.name, member.skin, member.ready, isHost});
    }
    std::sort(list.members.begin(), list.members.end(),
              [](const RoomMember& a, const RoomMember& b) { return a.seat < b.seat; });
    return list;
}

void Room::broadcast(const Message& message) {
    for (const Member& member : members) {
        services.send(member.client, message);
    }
}

void Room::announceMembers() {
    broadcast(memberList());
}

void Room::startRace() {
    RacePlan plan = services.planRace();
    if (plan.categories.empty()) {
        return;
    }
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.seat < b.seat; });
    std::vector<ServerRace::Racer> racers;
    RaceStartedMessage started;
    started.letter = plan.letter;
    for (const Category& category : plan.categories) {
        started.categories.push_back(RaceCategory{category.Id, category.Title});
    }
    for (Member& member : members) {
        member.lane = static_cast<int>(racers.size());
        racers.push_back(ServerRace::Racer{.name = member.name});
    }
    while (racers.size() < static_cast<std::size_t>(LANES)) {
        racers.push_back(ServerRace::Racer{.name = services.computerName(), .computer = true});
    }
    for (std::size_t lane = 0; lane < racers.size(); ++lane) {
        started.racers.push_back(
            RaceRacerInfo{static_cast<std::uint8_t>(lane), racers[lane].name, racers[lane].computer});
    }
    race = std::make_unique<ServerRace>(plan.letter, std::move(plan.categories), std::move(racers), seed++,
                                        services.validate, services.pace);
    started.trackLength = static_cast<std::uint16_t>(race->trackLength());
    connectRace(*race);
    for (const Member& member : members) {
        started.yourLane = static_cast<std::uint8_t>(member.lane);
        services.send(member.client, started);
    }
    sinceSnapshot = 0;
    sendSnapshot();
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
    if (!race || isClosed) {
        return;
    }
    race->advance(seconds);
    sinceSnapshot += seconds;
    if (sinceSnapshot >= services.snapshotInterval || race->finished()) {
        sinceSnapshot = std::max(0.0f, sinceSnapshot - services.snapshotInterval);
        sendSnapshot();
    }
    if (race->finished()) {
        finishRace();
    }
}

void Room::sendSnapshot() {
    RaceSnapshotMessage snapshot;
    snapshot.raceMillis = static_cast<std::uint32_t>(race->elapsed() * 1000.0f);
    const auto& racers = race->racers();
    for (std::size_t lane = 0; lane < racers.size(); ++lane) {
        snapshot.racers.push_back(RacerState{
            static_cast<std::uint8_t>(lane), static_cast<std::uint16_t>(racers[lane].position * 100.0f),
            static_cast<std::uint8_t>(racers[lane].atWall), static_cast<std::uint8_t>(racers[lane].place)});
    }
    broadcast(snapshot);
}

void Room::finishRace() {
    result = race->finishOrder();
    RoundResultMessage message;
    for (const int lane : result) {
        message.order.push_back(static_cast<std::uint8_t>(lane));
    }
    broadcast(message);
    race.reset();
    for (Member& member : members) {
        member.ready = false;
        member.lane = -1;
    }
    announceMembers();
}

} // namespace lanes
