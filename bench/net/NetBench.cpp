// The rooms server on loopback, everything in this process: the server's clock is advanced by hand,
// the clients are ENet clients of their own. Figures in docs/performance.md ("Rooms server").
#include "src/net/GameServer.h"
#include "src/net/MessageCodec.h"
#include "src/net/NetClient.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

using namespace lanes;

namespace {

Room::Services benchServices() {
    Room::Services services;
    services.planRace = [] {
        return RacePlan{'B',
                        {Category{1, "Fruits", {}, {}}, Category{2, "Animals", {}, {}},
                         Category{3, "Jobs", {}, {}}, Category{4, "Cities", {}, {}}}};
    };
    services.validate = [](const Category&, const std::string& answer) {
        return answer == "BANANA" ? std::string("Banana") : std::string();
    };
    services.computerName = [] { return std::string("Rick"); };
    return services;
}

GameServer::Settings benchSettings() {
    GameServer::Settings settings;
    settings.loopbackOnly = true;
    settings.openRoom = "BENCH";
    settings.messagesPerSecond = 1e9f;
    settings.messageBurst = 1e9f;
    return settings;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

template <typename T> bool drainFor(NetClient& client, std::vector<Message>& into) {
    bool found = false;
    for (Message& message : client.poll()) {
        found = found || std::holds_alternative<T>(message);
        into.push_back(std::move(message));
    }
    return found;
}

} // namespace

static void BM_EncodeSnapshot(benchmark::State& state) {
    RaceSnapshotMessage snapshot{
        123456, {{0, 1250, 1, 0}, {1, 5000, 0, 2}, {2, 100, 0, 0}, {3, 999, 2, 0}, {4, 3, 0, 0}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(MessageCodec::encode(snapshot));
    }
    state.counters["bytes"] = static_cast<double>(MessageCodec::encode(snapshot).size());
}
BENCHMARK(BM_EncodeSnapshot);

static void BM_DecodeSnapshot(benchmark::State& state) {
    const auto bytes = MessageCodec::encode(RaceSnapshotMessage{
        123456, {{0, 1250, 1, 0}, {1, 5000, 0, 2}, {2, 100, 0, 0}, {3, 999, 2, 0}, {4, 3, 0, 0}}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(MessageCodec::decode(bytes));
    }
}
BENCHMARK(BM_DecodeSnapshot);

// One answer from the client standing at a wall to its verdict back at the client: the server takes
// the packet, judges it, and sends the verdict in the same tick. `server_us` is the server's part
// (the tick that received the answer), the iteration time the whole loopback round trip.
static void BM_AnswerVerdictRoundTrip(benchmark::State& state) {
    GameServer server(benchSettings(), benchServices());
    NetClient client;
    client.connect("127.0.0.1", server.port());
    std::vector<Message> received;
    for (int i = 0; i < 5000 && client.status() != NetClient::Status::Connected; ++i) {
        server.tick(0.001f);
        drainFor<RoomJoinedMessage>(client, received);
    }
    client.send(JoinRoomMessage{"BENCH", "Ann"});
    client.send(SetReadyMessage{true});
    // The racer runs to the first wall, 2.5 s of race time, and stands there: a wrong answer keeps it.
    for (int i = 0; i < 400; ++i) {
        server.tick(0.01f);
        drainFor<WallReachedMessage>(client, received);
    }
    std::vector<double> roundTrips;
    std::vector<double> serverParts;
    for (auto _ : state) {
        const auto sent = std::chrono::steady_clock::now();
        client.send(SubmitAnswerMessage{1, "Pear"});
        bool verdict = false;
        double serverPart = 0;
        while (!verdict) {
            const auto before = std::chrono::steady_clock::now();
            const std::size_t judged = server.messagesHandled();
            server.tick(0);
            if (server.messagesHandled() != judged) {
                serverPart = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
            }
            received.clear();
            verdict = drainFor<AnswerVerdictMessage>(client, received);
        }
        roundTrips.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count());
        serverParts.push_back(serverPart);
    }
    auto percentile = [](std::vector<double> values, double at) {
        std::sort(values.begin(), values.end());
        return values[static_cast<std::size_t>(at * static_cast<double>(values.size() - 1))] * 1e6;
    };
    state.counters["round_trip_p50_us"] = percentile(roundTrips, 0.5);
    state.counters["round_trip_p99_us"] = percentile(roundTrips, 0.99);
    state.counters["server_tick_p50_us"] = percentile(serverParts, 0.5);
}
BENCHMARK(BM_AnswerVerdictRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// N rooms of five clients each, every race running; the server loop ticks 1000 times a second as
// letterlanes-server does. Counted per second of race: the server's CPU time (thread CPU clock
// around its ticks only), snapshots and bytes each client received, and the resident memory the
// rooms took (server and client sides together: an upper bound for the server).
static void BM_RoomsOfFive(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    GameServer::Settings settings = benchSettings();
    settings.openRoom.reset();
    settings.peersPerAddress = static_cast<std::size_t>(rooms) * 5;
    const long memoryBefore = residentBytes();
    GameServer server(settings, benchServices());
    std::vector<std::unique_ptr<NetClient>> clients;
    std::vector<std::vector<Message>> inbox(static_cast<std::size_t>(rooms) * 5);
    auto pollAll = [&] {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            for (Message& message : clients[i]->poll()) {
                inbox[i].push_back(std::move(message));
            }
        }
    };
    for (int i = 0; i < rooms * 5; ++i) {
        clients.push_back(std::make_unique<NetClient>());
        clients.back()->connect("127.0.0.1", server.port(), 30000);
    }
    for (int i = 0; i < 3000; ++i) {
        server.tick(0.001f);
        pollAll();
        if (server.clientCount() == clients.size()) {
            break;
        }
    }
    pollAll();
    for (int room = 0; room < rooms; ++room) {
        clients[static_cast<std::size_t>(room) * 5]->send(CreateRoomMessage{"Host"});
    }
    for (int i = 0; i < 200; ++i) {
        server.tick(0.001f);
        pollAll();
    }
    for (int room = 0; room < rooms; ++room) {
        std::string code;
        for (const Message& message : inbox[static_cast<std::size_t>(room) * 5]) {
            if (const auto* joined = std::get_if<RoomJoinedMessage>(&message)) {
                code = joined->code;
            }
        }
        for (int seat = 1; seat < 5; ++seat) {
            clients[static_cast<std::size_t>(room * 5 + seat)]->send(JoinRoomMessage{code, "Guest"});
        }
    }
    for (int i = 0; i < 200; ++i) {
        server.tick(0.001f);
        pollAll();
    }
    for (int room = 0; room < rooms; ++room) {
        clients[static_cast<std::size_t>(room) * 5]->send(StartRaceMessage{});
    }
    for (int i = 0; i < 200; ++i) {
        server.tick(0.001f);
        pollAll();
    }
    const long memoryAfter = residentBytes();
    for (auto& messages : inbox) {
        messages.clear();
    }
    std::uint64_t bytesBefore = 0;
    for (const auto& client : clients) {
        bytesBefore += client->bytesReceived();
    }
    double serverCpu = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // One second of real time at the server's pace: a tick every millisecond with the time that
        // really passed, the clients polled every tenth.
        const auto secondEnds = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        auto last = std::chrono::steady_clock::now();
        for (int tick = 0; std::chrono::steady_clock::now() < secondEnds; ++tick) {
            const auto now = std::chrono::steady_clock::now();
            const double before = threadSeconds();
            server.tick(std::chrono::duration<float>(now - last).count());
            serverCpu += threadSeconds() - before;
            last = now;
            if (tick % 10 == 0) {
                pollAll();
            }
            std::this_thread::sleep_until(now + std::chrono::milliseconds(1));
        }
    }
    pollAll();
    const double raceSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::uint64_t bytesAfter = 0;
    std::size_t snapshots = 0;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        bytesAfter += clients[i]->bytesReceived();
        for (const Message& message : inbox[i]) {
            snapshots += std::holds_alternative<RaceSnapshotMessage>(message) ? 1 : 0;
        }
    }
    const double clientCount = static_cast<double>(clients.size());
    state.counters["rooms"] = rooms;
    state.counters["racing_rooms"] = static_cast<double>(server.roomCount());
    state.counters["server_cpu_per_s"] = serverCpu / raceSeconds;
    state.counters["cpu_us_per_room_s"] = serverCpu / raceSeconds / rooms * 1e6;
    state.counters["rooms_per_core"] = rooms / (serverCpu / raceSeconds);
    state.counters["snapshots_per_client_s"] = static_cast<double>(snapshots) / clientCount / raceSeconds;
    state.counters["bytes_per_client_s"] =
        static_cast<double>(bytesAfter - bytesBefore) / clientCount / raceSeconds;
    state.counters["kib_per_room"] = static_cast<double>(memoryAfter - memoryBefore) / rooms / 1024.0;
}
BENCHMARK(BM_RoomsOfFive)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
