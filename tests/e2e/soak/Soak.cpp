// Plays many whole races one after the other in one process, each on a fresh boot of the real game
// (GameSession), with the bot playing through a person's inputs, and prints the process's memory
// every few races. Built with the sanitizers it is the soak: any report stops the process.
//   lanes-soak <races> [seed]
#include "engine/core/Log.h"
#include "src/app/Bot.h"
#include "src/app/GameDriver.h"
#include "tests/support/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

// The process's resident memory in KiB, from /proc.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// Bytes the allocator has handed out and not had back: unlike the resident memory, it does not
// count the allocator's own free lists.
long heapInUseKiB() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

} // namespace

int main(int argc, char** argv) {
    const int races = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    engine::Log::setSink([](const engine::LogEntry&) {});
    int finished = 0;
    long firstTenth = 0;
    for (int race = 0; race < races; ++race) {
        lanes::testing::GameSession::Options options;
        options.seed = firstSeed + static_cast<std::uint64_t>(race);
        options.packageDir = LANES_PACKAGE_DIR;
        options.recordAnalytics = false;
        lanes::testing::GameSession session(options);
        lanes::Bot bot(session.driver(), lanes::BotProfile::forSkill(lanes::BotSkill::Average), options.seed);
        const bool ok = bot.startRace() == lanes::Bot::Outcome::Finished &&
                        bot.playRace() == lanes::Bot::Outcome::Finished && session.runUntilEveryoneFinished();
        if (!ok) {
            std::printf("race %d (seed %llu) did not finish\n", race + 1,
                        static_cast<unsigned long long>(options.seed));
            return 1;
        }
        ++finished;
        if (race + 1 == std::max(1, races / 10)) {
            firstTenth = residentKiB();
        }
        if ((race + 1) % std::max(1, races / 10) == 0 || race + 1 == races) {
            std::printf("%d races, resident memory %ld KiB, heap in use %ld KiB\n", race + 1, residentKiB(),
                        heapInUseKiB());
            std::fflush(stdout);
        }
    }
    std::printf(
        "soak: %d races finished in one process; memory after the first tenth %ld KiB, at the end %ld KiB\n",
        finished, firstTenth, residentKiB());
    if (std::getenv("LANES_SOAK_KEEP_STATE") != nullptr) {
        std::fflush(stdout);
        std::_Exit(0); // leaves every process-wide object alive, for a heap profiler to list
    }
    return 0;
}
