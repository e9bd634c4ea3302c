// letterlanes-server: the rooms server, headless.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/Paths.h"
#include "src/net/GameServer.h"
#include "src/net/RoomCode.h"
#include "src/net/ServerConfig.h"
#include "src/net/ServerWords.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fmt/format.h>
#include <thread>

namespace {

// Bounds of the options that size the server: a negative or absurd number is refused at the start
// instead of turning into a huge unsigned limit.
constexpr std::size_t MAX_ROOMS = 100000;
constexpr std::size_t MAX_CONNECTIONS = 100000;

// A signal handler may do very little beyond writing a lock-free atomic, so it just raises this
// flag, and the main loop sees it and shuts down in the ordinary way.
std::atomic<bool> stopRequested{false};

void requestStop(int) {
    stopRequested = true;
}

std::filesystem::path defaultDataDir() {
    // A variable that is set but empty counts as unset. Without HOME as well, the path becomes
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "letterlanes-server";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "letterlanes-server";
}

} // namespace

// Reads the options, loads the words and the configuration, then ticks the server until a signal
// asks it to stop. Returns 0 after an orderly stop and 1 when an exception ends the setup or the
// loop; a parse that ends early returns the exit code chosen by CLI11.
int main(int argc, char** argv) {
    CLI::App app{"Letter Lanes rooms server"};
    lanes::GameServer::Settings settings;
    // Options are bound to variables by reference and write to them only when given, so the values
    // set before parsing are the defaults.
    settings.port = 7777;
    std::string openRoom;
    std::filesystem::path dataDir = defaultDataDir();
    std::uint64_t seed = 0;
    int walls = lanes::ServerWords::CATEGORIES_PER_RACE;
    std::uint32_t timeoutMillis = 5000;
    app.add_option("--port", settings.port, "UDP port to listen on (0: any free port)");
    app.add_option("--open-room", openRoom,
                   "Open a room of this name that starts its race once everyone in it is ready");
    app.add_option("--players", settings.openRoomPeople,
                   "People the open room waits for, all ready, before its race starts")
        ->check(CLI::Range(1, lanes::Room::MAX_PEOPLE));
    app.add_option("--data-dir", dataDir, "Where the server keeps its copy of the word database");
    app.add_option("--seed", seed, "Seed of the server's random stream (0: from the clock)");
    app.add_option("--walls", walls, "Walls (categories) per race")->check(CLI::Range(1, 8));
    app.add_option("--max-rooms", settings.maxRooms, "Rooms the server holds at most")
        ->check(CLI::Range(std::size_t{1}, MAX_ROOMS));
    app.add_option("--timeout-ms", timeoutMillis, "Silence after which a client is gone");
    // At this point the object only supplies default values for the options below; it is replaced
    // as a whole once the words are open.
    lanes::Room::Services services;
    float computerWaitMin = services.pace.computerWaitMin;
    float computerWaitMax = services.pace.computerWaitMax;
    app.add_option("--computer-wait-min", computerWaitMin,
                   "Shortest wait of a computer racer at a wall, seconds");
    app.add_option("--computer-wait-max", computerWaitMax,
                   "Longest wait of a computer racer at a wall, seconds");
    app.add_option("--peers-per-address", settings.peersPerAddress,
                   "Connections one address may hold (load tests from one machine need more)")
        ->check(CLI::Range(std::size_t{1}, MAX_CONNECTIONS));
    float roundBreak = services.secondsBetweenRounds;
    app.add_option("--round-break", roundBreak, "Seconds between a round's result and the next round")
        ->check(CLI::Range(0.0f, 60.0f));
    app.add_flag("--loopback", settings.loopbackOnly, "Listen on 127.0.0.1 only");
    CLI11_PARSE(app, argc, argv);
    // Without a name the setting stays unset, and the server announces no open room.
    if (!openRoom.empty()) {
        settings.openRoom = openRoom;
    }
    // Both bounds take the same value, so the option sets one limit and not a range.
    settings.timeoutMinimumMillis = timeoutMillis;
    settings.timeoutMaximumMillis = timeoutMillis;
    // Any other seed is used as given, which lets a run's random stream be repeated.
    if (seed == 0) {
        seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    settings.seed = seed;
    try {
        // Seeded before any race is planned, because letters and categories are drawn from this
        // stream.
        engine::Random::initState(seed);
        lanes::ServerWords::open(engine::Paths::packageDir() / "assets" / "words.db", dataDir);
        // This assignment discards everything held in services before, so the pace, skins, rounds
        // and break have to be filled in after it.
        services = lanes::ServerWords::services(walls);
        // Bounds given the wrong way round are swapped: a minimum of 20 with a maximum of 15 gives
        // waits from 15 to 20. The uniform distribution that draws the waits requires its lower
        // bound not to exceed the upper.
        services.pace.computerWaitMin = std::min(computerWaitMin, computerWaitMax);
        services.pace.computerWaitMax = std::max(computerWaitMin, computerWaitMax);
        const std::filesystem::path configDir = engine::Paths::packageDir() / "assets" / "config";
        services.skinCount = lanes::ServerConfig::skinCount(configDir);
        services.rounds = lanes::ServerConfig::rounds(configDir);
        services.secondsBetweenRounds = roundBreak;
        lanes::GameServer server(settings, services);
        // Installed only after the server has been built, so a signal during loading still has its
        // default effect and ends the process.
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        std::printf("Listening on UDP port %u\n", static_cast<unsigned>(server.port()));
        if (settings.openRoom) {
            std::printf("Room %s is open\n", lanes::RoomCode::normalize(*settings.openRoom).c_str());
        }
        // Output to a pipe or file is normally buffered in blocks; without the flush, a program
        // waiting for these lines might not see them while the server runs.
        std::fflush(stdout);
        // The loop wakes every millisecond so an answer's verdict goes out about as soon as it arrives.
        auto last = std::chrono::steady_clock::now();
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = std::chrono::steady_clock::now();
            // The real time since the last pass is measured, since a sleep of one millisecond may
            // last longer. beginFrame has to come before the delta is read for the tick.
            engine::Time::beginFrame(std::chrono::duration<float>(now - last).count());
            last = now;
            server.tick(engine::Time::unscaledDeltaTime());
        }
        server.shutdown();
        std::printf("Stopped\n");
    } catch (const std::exception& failure) {
        // A missing database or configuration file ends up here, with its message on the error
        // stream.
        std::fprintf(stderr, "letterlanes-server: %s\n", failure.what());
        return 1;
    }
    return 0;
}
