/*
 * Runs one computer-played seat in a rooms server's tournament from a single polled loop. Each
 * tick first hands the server's messages to handle(), which moves the state on and may plan one
 * answer, then counts that plan down and sends it when due. The server's verdict closes the
 * circle: a rejection plans the next try, and an opened wall drops whatever was planned. The race
 * kept from the last start message gives the categories and names that the later events are read
 * against. Finished and Failed are final, and the exit code is set together with them.
 */
#include "src/app/RemoteRaceBot.h"

#include "src/progression/Ordinal.h"
#include "src/race/AnswerCheck.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace lanes {

namespace {

constexpr const char* SELF = "You";

// The NotAllowed case leaves the switch for the shared return at the end, so a value that matches
// no case also gets a text.
std::string refusalText(RefusalReason reason) {
    switch (reason) {
    case RefusalReason::UnknownRoom:
        return "there is no room with that code";
    case RefusalReason::RoomFull:
        return "the room is full";
    case RefusalReason::RaceRunning:
        return "the room's race is running";
    case RefusalReason::TooManyRooms:
        return "the server holds no more rooms";
    case RefusalReason::AlreadyInRoom:
        return "already in a room";
    case RefusalReason::StaleRejoin:
        return "that seat is no longer held";
    case RefusalReason::NotAllowed:
        break;
    }
    return "not allowed";
}

} // namespace

// Sends nothing yet; the first message goes out from tick() once the line is connected. The client
// is held by reference, so it must outlive the bot. The seed fixes the whole sequence of draws, so
// adding or reordering draws changes what a given seed plays.
RemoteRaceBot::RemoteRaceBot(NetClient& line, std::string room, std::string playerName, BotProfile botProfile,
                             std::uint64_t seed, Vocabulary knownWords)
    : client(line), roomCode(std::move(room)), name(std::move(playerName)), profile(botProfile), random(seed),
      vocabulary(std::move(knownWords)) {}

int RemoteRaceBot::exitCode() const {
    return code;
}

// Chances are tested as draw(0, 1) < chance, so a chance of 0 never comes true.
float RemoteRaceBot::draw(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(random);
}

void RemoteRaceBot::tick(float seconds) {
    if (current == State::Finished || current == State::Failed) {
        return;
    }
    for (const Message& message : client.poll()) {
        handle(message);
        // A message may have ended the run. The rest of the batch is dropped, so that nothing
        // later in it can change the final state or exit code.
        if (current == State::Finished || current == State::Failed) {
            return;
        }
    }
    // Looked at only after the waiting messages, so a tournament result that arrived just before
    // the line dropped still ends the run as Finished.
    if (client.status() == NetClient::Status::Lost) {
        if (current == State::Connecting) {
            fail(State::Failed, "Could not reach the server", 1);
        } else {
            fail(State::Failed, "Lost the connection to the server; back to the start screen", 3);
        }
        return;
    }
    if (current == State::Connecting) {
        waited += seconds;
        // Tested before the timeout, so a connection made in the very tick the time runs out still
        // counts. Leaving Connecting in the same step makes the request go out only once.
        if (client.status() == NetClient::Status::Connected) {
            if (roomCode.empty()) {
                client.send(CreateRoomMessage{name});
            } else {
                client.send(JoinRoomMessage{roomCode, name});
            }
            current = State::Joining;
        } else if (waited > connectTimeoutSeconds) {
            fail(State::Failed, "Could not reach the server", 1);
        }
        return;
    }
    // Plans run down only during a race; between rounds the state is InRoom and nothing is sent
    // from here.
    if (current == State::Racing) {
        raceClock += seconds;
        sendPlanned(seconds);
    }
}

void RemoteRaceBot::fail(State state, const std::string& why, int exit) {
    if (onLine) {
        onLine(why);
    }
    current = state;
    code = exit;
}

// Lanes count from 0 and are shown from 1, so an unlisted lane 2 reads "Lane 3". The bot's own
// lane is tested first, so it reads as SELF even though the racer list may name it too.
std::string RemoteRaceBot::nameOf(std::uint8_t lane) const {
    if (ownLane && *ownLane == lane) {
        return SELF;
    }
    for (const RaceRacerInfo& racer : race.racers) {
        if (racer.lane == lane) {
            return racer.name;
        }
    }
    return fmt::format("Lane {0}", lane + 1);
}

// The clock takes six places with one decimal and the name is padded to twelve, which keeps the
// events in columns: 7.5 seconds prints as "[   7.5s]".
void RemoteRaceBot::line(std::uint8_t lane, const std::string& what) {
    if (onLine) {
        onLine(fmt::format("[{0:6.1f}s] {1:<12} {2}", raceClock, nameOf(lane), what));
    }
}

void RemoteRaceBot::handle(const Message& message) {
    if (const auto* joined = std::get_if<RoomJoinedMessage>(&message)) {
        if (onLine) {
            onLine(fmt::format("Joined room {0} as {1}", joined->code, name));
        }
        ownSeat = joined->seat;
        joinedCode = joined->code;
        // Being host is read from the server's reply, not from having asked for a new room.
        hosting = joined->hostSeat == joined->seat;
        current = State::InRoom;
        client.send(SetReadyMessage{true});
    } else if (const auto* refused = std::get_if<RefusedMessage>(&message)) {
        // A refusal ends the run only while the bot is trying to get in. One that comes later, to
        // some other request, changes nothing.
        if (current == State::Joining) {
            fail(State::Failed, "The server refused to let us in: " + refusalText(refused->reason), 1);
        }
    } else if (const auto* members = std::get_if<RoomMembersMessage>(&message)) {
        std::string field;
        for (const RoomMember& member : members->members) {
            if (member.seat < RoomMember::COMPUTER_SEATS) {
                // Names are kept by seat and not removed when a member disappears from a later
                // list, so the final standings can still name someone who left.
                seatNames[member.seat] = member.name;
                field += (field.empty() ? "" : ", ") + member.name + (member.ready ? " (ready)" : "");
            }
        }
        if (current == State::InRoom && !tournamentBegun && onLine) {
            onLine("In the room: " + field);
        }
        const auto people =
            std::count_if(members->members.begin(), members->members.end(),
                          [](const RoomMember& m) { return m.seat < RoomMember::COMPUTER_SEATS; });
        // Covers every member, computers included, while the count above takes only seats below
        // COMPUTER_SEATS. An empty list would pass this test, but then the count is 0 and
        // startWithPeople holds the start back.
        const bool allReady = std::all_of(members->members.begin(), members->members.end(),
                                          [](const RoomMember& m) { return m.ready; });
        // Member lists can come many times; startSent keeps the start request to one for the bot's
        // whole life.
        if (hosting && !startSent && !tournamentBegun && people >= startWithPeople && allReady) {
            client.send(StartRaceMessage{});
            startSent = true;
        }
    } else if (const auto* started = std::get_if<RaceStartedMessage>(&message)) {
        raceStarted(*started);
    } else if (const auto* snapshot = std::get_if<RaceSnapshotMessage>(&message)) {
        // The server's clock may push the local one forward but never back, so printed times do
        // not run backwards within a race. A raceMillis of 12500 lifts a local 12.3 to 12.5 and
        // leaves a local 12.6 alone.
        raceClock = std::max(raceClock, static_cast<float>(snapshot->raceMillis) / 1000.0f);
    } else if (const auto* reached = std::get_if<WallReachedMessage>(&message)) {
        // Walls count from 1. The range is checked here because planAnswer() indexes the
        // categories with wall - 1 and does no check of its own.
        if (ownLane && reached->lane == *ownLane && reached->wall >= 1 &&
            reached->wall <= race.categories.size()) {
            line(reached->lane, fmt::format("reached wall {0}: {1} with {2}", reached->wall,
                                            race.categories[reached->wall - 1u].title, race.letter));
            wrongAtWall = 0;
            planAnswer(reached->wall, false);
        }
    } else if (const auto* verdict = std::get_if<AnswerVerdictMessage>(&message)) {
        if (!ownLane || verdict->lane != *ownLane || verdict->wall < 1 ||
            verdict->wall > race.categories.size()) {
            return;
        }
        const std::string title = race.categories[verdict->wall - 1u].title;
        const bool accepted = verdict->reason == static_cast<std::uint8_t>(AnswerReason::Accepted);
        // The typed text comes from lastTyped, as the verdict is printed with the server's matched
        // entry and not with what was sent.
        line(verdict->lane,
             fmt::format("wall {0} ({1}): typed \"{2}\", {3}", verdict->wall, title, lastTyped,
                         accepted ? fmt::format("accepted \"{0}\"", verdict->entry) : "rejected"));
        // The count goes up before planning, since planAnswer() compares it with the profile's
        // limit. With wrongAnswersBeforeSkip at 2, the first rejection leads to another word and
        // the second to a skip.
        if (!accepted) {
            ++wrongAtWall;
            planAnswer(verdict->wall, true);
        }
    } else if (const auto* opened = std::get_if<WallOpenedMessage>(&message)) {
        line(opened->lane, fmt::format("{0} wall {1}", opened->skipped ? "skipped" : "opened", opened->wall));
        // The wall is behind the bot now. Without the reset, the retry that sendPlanned() sets up
        // after a skip would be sent for a wall already open.
        if (ownLane && opened->lane == *ownLane) {
            planned.reset();
        }
    } else if (const auto* finished = std::get_if<RacerFinishedMessage>(&message)) {
        line(finished->lane, fmt::format("crossed the finish line: {0}", ordinal(finished->place)));
    } else if (const auto* result = std::get_if<RoundResultMessage>(&message)) {
        roundOver(*result);
    } else if (const auto* tournamentEnd = std::get_if<TournamentResultMessage>(&message)) {
        tournamentOver(*tournamentEnd);
    } else if (const auto* closed = std::get_if<RoomClosedMessage>(&message)) {
        fail(State::Failed,
             closed->reason == RoomCloseReason::HostLeft
                 ? "The room closed: its host left; back to the start screen"
                 : "The room closed: the server shut down; back to the start screen",
             3);
    }
}

void RemoteRaceBot::raceStarted(const RaceStartedMessage& started) {
    race = started;
    // Having no lane means watching: the events of the others are still printed, but no wall is
    // ever planned for.
    ownLane = started.yourLane == RaceStartedMessage::NO_LANE ? std::nullopt
                                                              : std::optional<std::uint8_t>(started.yourLane);
    current = State::Racing;
    tournamentBegun = true;
    raceClock = 0;
    // A plan left from the round before names a wall of the old track. The state is all set before
    // the onLine test, so the bot plays the same with nobody listening.
    planned.reset();
    if (!onLine) {
        return;
    }
    const bool final = started.round == started.rounds;
    onLine(fmt::format("=== Round {0} of {1}: {2} ===", started.round, started.rounds,
                       final ? std::string("the final, the first wins")
                             : fmt::format("places 1 to {0} go on", started.advancing)));
    if (!ownLane) {
        onLine("Watching: out of the tournament");
    }
    std::string walls;
    for (const RaceCategory& category : started.categories) {
        walls += (walls.empty() ? "" : " | ") + category.title;
    }
    onLine(fmt::format("Letter {0}, {1} walls: {2}", started.letter, started.categories.size(), walls));
    std::string field;
    for (const RaceRacerInfo& racer : started.racers) {
        field +=
            (field.empty() ? "" : ", ") + fmt::format("{0} (lane {1}{2})", nameOf(racer.lane), racer.lane + 1,
                                                      racer.computer ? ", computer" : "");
    }
    onLine("Racers: " + field);
    onLine("GO!");
}

void RemoteRaceBot::roundOver(const RoundResultMessage& result) {
    order = result.order;
    rounds.push_back(result);
    current = State::InRoom;
    planned.reset();
    if (!onLine) {
        return;
    }
    onLine(fmt::format("=== Round {0} result ===", result.round));
    for (std::size_t i = 0; i < order.size(); ++i) {
        onLine(fmt::format("{0:>4}  {1}", ordinal(static_cast<int>(i + 1)), nameOf(order[i])));
    }
    if (!ownLane) {
        return;
    }
    // The eliminated list holds seats, unlike the finishing order, which holds lanes; hence the
    // comparison with ownSeat and not ownLane.
    const bool out = ownSeat && std::find(result.eliminated.begin(), result.eliminated.end(), *ownSeat) !=
                                    result.eliminated.end();
    if (out) {
        onLine(fmt::format("You are out of the tournament (round {0} failed)", result.round));
    } else if (result.round < race.rounds) {
        onLine(fmt::format("You won a place in the next round (round {0} completed)", result.round));
    }
}

void RemoteRaceBot::tournamentOver(const TournamentResultMessage& result) {
    tournamentResult = result;
    current = State::Finished;
    code = 0;
    if (!onLine) {
        return;
    }
    // Standings go by seat, because lanes belong to one round only. A seat with no known name is
    // shown counting from 1, so seat 4 reads "Seat 5".
    const auto personName = [this](std::uint8_t seat) {
        if (ownSeat && *ownSeat == seat) {
            return std::string(SELF);
        }
        const auto it = seatNames.find(seat);
        return it == seatNames.end() ? fmt::format("Seat {0}", seat + 1) : it->second;
    };
    onLine("=== Tournament ===");
    std::string mine;
    bool won = false;
    for (const TournamentStanding& standing : result.standings) {
        // First place alone is not enough, as earlier rounds have a first place too. With 3
        // rounds, place 1 with lastRound 3 won the final, while place 1 with lastRound 2 did not.
        const bool wonFinal = standing.lastRound == result.rounds && standing.finishPlace == 1;
        const std::string where =
            wonFinal ? std::string("won the final")
                     : fmt::format("{0} in round {1}", ordinal(standing.finishPlace), standing.lastRound);
        onLine(fmt::format("{0:>4}  {1} ({2})", ordinal(standing.place), personName(standing.seat), where));
        if (ownSeat && standing.seat == *ownSeat) {
            mine = fmt::format("{0} of {1} in the room", ordinal(standing.place), result.standings.size());
            won = wonFinal;
        }
    }
    std::string winner = "nobody of the room reached the final";
    if (won) {
        winner = "You won the tournament";
    } else if (!result.winner.empty()) {
        winner = fmt::format("{0}{1} won the tournament", result.winner,
                             result.winnerComputer ? " (computer)" : "");
    }
    onLine(
        fmt::format("Tournament result: {0}; {1}", mine.empty() ? std::string("not placed") : mine, winner));
}

// Needs a word of at least two characters, or the range of positions is empty; planAnswer() calls
// it only from four up. The chosen letter becomes its neighbour in the alphabet, so "lake" changed
// at index 2 gives "lale". A character outside a-z and A-Z stays, and the word then comes back
// unchanged.
std::string RemoteRaceBot::slip(const std::string& word) {
    // Never the first letter, so the word still begins with the race's letter.
    const std::size_t at = std::uniform_int_distribution<std::size_t>(1, word.size() - 1)(random);
    std::string slipped = word;
    const char original = slipped[at];
    if (original >= 'a' && original <= 'z') {
        slipped[at] = original == 'z' ? 'y' : static_cast<char>(original + 1);
    } else if (original >= 'A' && original <= 'Z') {
        slipped[at] = original == 'Z' ? 'Y' : static_cast<char>(original + 1);
    }
    return slipped;
}

void RemoteRaceBot::planAnswer(int wall, bool afterRejection) {
    const RaceCategory& category = race.categories[static_cast<std::size_t>(wall - 1)];
    std::vector<std::string> known =
        vocabulary ? vocabulary(category, race.letter) : std::vector<std::string>{};
    PlannedAnswer next{wall, {}, false, draw(profile.thinkMinSeconds, profile.thinkMaxSeconds)};
    // Drawing a blank happens only on the first try at a wall. After a rejection the draw is not
    // even made.
    const bool blank = !afterRejection && draw(0, 1) < profile.blankChance;
    // With no vocabulary function or no known word there is nothing to type, so the plan is a skip
    // after the normal thinking time; a blank waits blankSeconds instead.
    if (known.empty() || blank || wrongAtWall >= profile.wrongAnswersBeforeSkip) {
        next.skip = true;
        next.dueIn = blank ? profile.blankSeconds : next.dueIn;
        planned = next;
        return;
    }
    std::string word = known[std::uniform_int_distribution<std::size_t>(0, known.size() - 1)(random)];
    if (!afterRejection && draw(0, 1) < profile.wrongWordChance && race.categories.size() > 1) {
        // As walls count from 1, wall % size is the index of the category after this one: of 5
        // categories, wall 2 takes index 2, the third, and wall 5 wraps to index 0. If that
        // category yields no word, the fitting one stays.
        const RaceCategory& other = race.categories[static_cast<std::size_t>(wall) % race.categories.size()];
        const std::vector<std::string> otherWords = vocabulary(other, race.letter);
        if (!otherWords.empty()) {
            word = otherWords.front();
        }
    } else if (draw(0, 1) < profile.typoChance && word.size() >= 4) {
        word = slip(word);
    }
    next.text = word;
    // One keystroke time is drawn for the whole word and added to the thinking time: 6 characters
    // at 0.25 seconds add 1.5 seconds.
    next.dueIn +=
        static_cast<float>(word.size()) * draw(profile.keystrokeMinSeconds, profile.keystrokeMaxSeconds);
    planned = next;
}

void RemoteRaceBot::sendPlanned(float seconds) {
    if (!planned) {
        return;
    }
    planned->dueIn -= seconds;
    if (planned->dueIn > 0) {
        return;
    }
    // Copied and cleared first, because planAnswer() below fills planned again.
    const PlannedAnswer due = *planned;
    planned.reset();
    if (due.skip) {
        client.send(SkipWallMessage{static_cast<std::uint8_t>(due.wall)});
        // A skip the server turns down (none left) leaves the bot at the wall: it answers again.
        wrongAtWall = 0;
        // The count was set back to 0, or this plan would at once be another skip for too many
        // wrong answers. Passing true rules out a blank and a word of another category.
        planAnswer(due.wall, true);
        if (planned) {
            // Gives the server an extra second to report the wall open, which cancels this plan.
            planned->dueIn += 1.0f;
        }
        return;
    }
    // No further plan is made after an answer; the next one comes from the verdict or the next
    // wall.
    lastTyped = due.text;
    ++sent;
    client.send(SubmitAnswerMessage{static_cast<std::uint8_t>(due.wall), due.text});
}

} // namespace lanes
