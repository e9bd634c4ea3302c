#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lanes::crashtest {

// Plays the game headless with its built-in player again and again on one data dir, killing each
// run with SIGKILL at a random moment (seeded) and starting the next, and checks after every kill
// that the record loads, that no progress seen committed went back, and that the other files are
// intact (DataDirCheck). While a run plays, the record is read every few milliseconds, so "seen
// committed" includes saves made moments before the kill.
class CrashTest {
public:
    struct Options {
        std::filesystem::path game;
        std::filesystem::path dataDir;
        int kills = 500;
        std::uint64_t seed = 1;
        // Arguments after "--headless --autoplay --seed N --data-dir DIR".
        std::vector<std::string> gameArguments;
        // The latest kill moment after the start; by default 1.2 times an unkilled first run.
        std::optional<double> maxDelaySeconds;
        // The word database copy's full check runs after every this many kills.
        int checkWordDatabaseEvery = 25;
        // First boots: each kill hits a game starting on an empty data dir, and the run after it
        // (on the same dir) must play to its end.
        bool firstBoots = false;
    };

    struct Result {
        int kills = 0;
        int runsEndedByThemselves = 0;
        int recordChangesSeen = 0;
        double maxDelaySeconds = 0;
        std::int32_t roundsStarted = 0;
        std::int32_t roundsCompleted = 0;
        std::vector<std::string> failures;
    };

    static Result run(const Options& options, std::ostream& progress);
};

} // namespace lanes::crashtest
