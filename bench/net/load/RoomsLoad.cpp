// rooms_load: N rooms of five bot clients against a letterlanes-server running in another process,
// so that the server's own resident memory and CPU time can be read from /proc while its rooms race
// their tournaments. Each room is opened by one bot (its host), four more join, all play as the
// built-in player with the packaged words. One more client, the probe, opens a room of its own,
// stands at its first wall and times wrong answers to their verdicts. Prints one line of figures.
//   rooms_load --port P --rooms N --seconds S --server-pid PID
#include "engine/core/Random.h"
#include "src/app/Bot.h"
#include "src/app/RemoteAutoplay.h"
#include "src/app/RemoteRaceBot.h"
#include "src/net/NetClient.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace lanes;

namespace {

using Clock = std::chrono::steady_clock;

struct Player {
    std::unique_ptr<NetClient> line;
    std::unique_ptr<RemoteRaceBot> bot;
};

// The server's resident memory, KiB (VmRSS of /proc/PID/status).
long residentKib(int pid) {
    std::ifstream status(fmt::format("/proc/{0}/status", pid));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The server's CPU time so far (user and system), seconds.
double cpuSeconds(int pid) {
    std::ifstream stat(fmt::format("/proc/{0}/stat", pid));
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis; utime and stime are the 12th and 13th there.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12 || i == 13) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

Player connectPlayer(std::uint16_t port, const std::string& room, const std::string& name, std::uint64_t seed,
                     const RemoteRaceBot::Vocabulary& vocabulary) {
    Player player;
    player.line = std::make_unique<NetClient>();
    player.line->connect("127.0.0.1", port, 30000);
    player.bot = std::make_unique<RemoteRaceBot>(*player.line, room, name,
                                                 BotProfile::forSkill(BotSkill::Average), seed, vocabulary);
    player.bot->connectTimeoutSeconds = 30;
    player.bot->startWithPeople = 5;
    return player;
}

double percentile(std::vector<double> values, double at) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(at * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Rooms of five bot clients against a rooms server"};
    std::uint16_t port = 7777;
    int rooms = 50;
    double seconds = 30;
    int serverPid = 0;
    app.add_option("--port", port, "The server's UDP port on 127.0.0.1");
    app.add_option("--rooms", rooms, "Rooms of five bot clients");
    app.add_option("--seconds", seconds, "Seconds measured once every room races");
    app.add_option("--server-pid", serverPid, "The server's process id, for its memory and CPU")->required();
    CLI11_PARSE(app, argc, argv);

    engine::Random::initState(1);
    const RemoteRaceBot::Vocabulary vocabulary = RemoteAutoplay::packagedVocabulary();
    std::vector<Player> hosts;
    std::vector<Player> guests;
    for (int room = 0; room < rooms; ++room) {
        hosts.push_back(connectPlayer(port, "", fmt::format("Host{0}", room),
                                      1000u + static_cast<unsigned>(room), vocabulary));
    }
    std::vector<bool> guestsAdded(static_cast<std::size_t>(rooms), false);

    // The probe: a room of one, its racer at the first wall for good, wrong answers timed.
    NetClient probe;
    probe.connect("127.0.0.1", port, 30000);
    bool probeAtWall = false;
    bool probeAsked = false;
    std::uint8_t probeLane = 0;
    std::vector<double> verdictMillis;

    const auto frame = std::chrono::microseconds(16667);
    auto nextFrame = Clock::now();
    auto tickEveryone = [&] {
        for (Player& player : hosts) {
            player.bot->tick(1.0f / 60);
        }
        for (Player& player : guests) {
            player.bot->tick(1.0f / 60);
        }
    };
    auto pollProbe = [&](bool& gotVerdict) {
        for (const Message& message : probe.poll()) {
            if (std::holds_alternative<RoomJoinedMessage>(message)) {
                probe.send(SetReadyMessage{true});
                probe.send(StartRaceMessage{});
            } else if (const auto* started = std::get_if<RaceStartedMessage>(&message)) {
                probeLane = started->yourLane;
            } else if (const auto* reached = std::get_if<WallReachedMessage>(&message)) {
                probeAtWall = probeAtWall || reached->lane == probeLane;
            } else if (const auto* verdict = std::get_if<AnswerVerdictMessage>(&message)) {
                gotVerdict = gotVerdict || verdict->lane == probeLane;
            }
        }
        if (!probeAsked && probe.status() == NetClient::Status::Connected) {
            probe.send(CreateRoomMessage{"Probe"});
            probeAsked = true;
        }
    };

    // Everyone in, every room racing (bounded: two minutes).
    const auto setupEnds = Clock::now() + std::chrono::minutes(2);
    bool allRacing = false;
    while (Clock::now() < setupEnds && !(allRacing && probeAtWall)) {
        tickEveryone();
        bool unused = false;
        pollProbe(unused);
        allRacing = true;
        for (int room = 0; room < rooms; ++room) {
            RemoteRaceBot& host = *hosts[static_cast<std::size_t>(room)].bot;
            if (!host.room().empty() && !guestsAdded[static_cast<std::size_t>(room)]) {
                for (int seat = 1; seat < 5; ++seat) {
                    guests.push_back(connectPlayer(port, host.room(), fmt::format("Guest{0}-{1}", room, seat),
                                                   static_cast<std::uint64_t>(room * 10 + seat), vocabulary));
                }
                guestsAdded[static_cast<std::size_t>(room)] = true;
            }
            allRacing = allRacing && host.state() == RemoteRaceBot::State::Racing;
        }
        nextFrame += frame;
        std::this_thread::sleep_until(nextFrame);
    }
    if (!allRacing || !probeAtWall) {
        std::fprintf(stderr, "rooms_load: the rooms did not all start racing\n");
        return 1;
    }

    const long rssKib = residentKib(serverPid);
    const double cpuBefore = cpuSeconds(serverPid);
    std::uint64_t bytesBefore = 0;
    for (const auto* list : {&hosts, &guests}) {
        for (const Player& player : *list) {
            bytesBefore += player.line->bytesReceived();
        }
    }
    const auto start = Clock::now();
    const auto ends =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto nextProbe = start;
    while (Clock::now() < ends) {
        tickEveryone();
        if (Clock::now() >= nextProbe) {
            // A wrong answer keeps the wall shut, so the probe can ask again and again.
            const auto sent = Clock::now();
            probe.send(SubmitAnswerMessage{1, "Qqqq"});
            bool gotVerdict = false;
            while (!gotVerdict && Clock::now() - sent < std::chrono::milliseconds(500)) {
                pollProbe(gotVerdict);
            }
            if (gotVerdict) {
                verdictMillis.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
            nextProbe = sent + std::chrono::milliseconds(200);
        }
        nextFrame += frame;
        std::this_thread::sleep_until(nextFrame);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuShare = (cpuSeconds(serverPid) - cpuBefore) / elapsed;
    std::uint64_t bytesAfter = 0;
    int roundsReached = 0;
    for (const auto* list : {&hosts, &guests}) {
        for (const Player& player : *list) {
            bytesAfter += player.line->bytesReceived();
            roundsReached = std::max(roundsReached, static_cast<int>(player.bot->roundResults().size()) + 1);
        }
    }
    const double clients = static_cast<double>(hosts.size() + guests.size());
    std::printf("rooms=%d clients=%.0f server_rss_kib=%ld server_cpu_share=%.3f cpu_ms_per_room_s=%.3f "
                "rooms_per_core=%.0f bytes_per_client_s=%.0f verdict_p50_ms=%.2f verdict_p99_ms=%.2f "
                "verdicts=%zu rounds_reached=%d\n",
                rooms, clients, rssKib, cpuShare, rooms > 0 ? cpuShare / rooms * 1000.0 : 0.0,
                cpuShare > 0 && rooms > 0 ? rooms / cpuShare : 0.0,
                clients > 0 ? static_cast<double>(bytesAfter - bytesBefore) / clients / elapsed : 0.0,
                percentile(verdictMillis, 0.5), percentile(verdictMillis, 0.99), verdictMillis.size(),
                roundsReached);
    for (const auto* list : {&hosts, &guests}) {
        for (const Player& player : *list) {
            player.line->disconnect(0);
        }
    }
    probe.disconnect(0);
    return 0;
}
