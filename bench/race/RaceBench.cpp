// A whole race of five racers and four walls, headless, from the boot of the start scene to the
// last racer over the finish line, played by the expert bot through the game's input paths on the
// real word database. The goals: the whole run at least 500 times faster than the game time it
// covers, and no frame of the race above 0.2 ms.
//
// Reported per run: x_realtime (game seconds covered per second of machine time, boot and the
// bot's own thinking included), game_s, frames, and the frame times of the race itself (from GO to
// the last finish) as frame_median_us, frame_p99_us, frame_p999_us and frame_max_us, with the same
// frames in this thread's CPU time (frame_cpu_*), which preemption on a busy machine does not
// inflate. A frame's time runs from its input step to its end, so the bot's work between frames is
// left out of it. Each run boots in a fresh data dir, so the first-run work (creating the preference
// stores, copying the word database) counts too; no analytics events are kept in memory.

#include "bench/race/FrameTimes.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/app/Bot.h"
#include "src/app/GameDriver.h"
#include "src/game/GameController.h"
#include "tests/support/GameSession.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using lanes::bench::percentile;
using lanes::bench::threadCpuMicros;

bool raceRunning() {
    const lanes::GameController* game = lanes::GameController::instance.get();
    return game != nullptr && game->gameState != lanes::GameState::Menu &&
           game->gameState != lanes::GameState::CountdownStarted &&
           !lanes::testing::GameSession::everyoneFinished();
}

void BM_WholeRace(benchmark::State& state) {
    engine::LogCapture quiet;
    std::vector<double> raceFrames;
    std::vector<double> raceFramesCpu;
    double gameSeconds = 0;
    double machineSeconds = 0;
    std::int64_t frames = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        lanes::testing::GameSession::Options options;
        options.seed = seed++;
        options.packageDir = LANES_PACKAGE_DIR;
        options.recordAnalytics = false;
        lanes::testing::GameSession session(options);
        lanes::GameDriver& driver = session.driver();
        // A frame runs from the input step at its start to its end; the bot's own thinking between
        // frames is left out.
        Clock::time_point frameStart = Clock::now();
        double frameStartCpu = threadCpuMicros();
        engine::EngineLoop::addInputHook([&] {
            frameStart = Clock::now();
            frameStartCpu = threadCpuMicros();
        });
        driver.addFrameObserver([&] {
            if (raceRunning()) {
                // Both clocks are read before either list grows: a list that reallocates while
                // the other clock still runs would charge its copy to the frame.
                const double wall =
                    std::chrono::duration<double, std::micro>(Clock::now() - frameStart).count();
                const double cpu = threadCpuMicros() - frameStartCpu;
                raceFrames.push_back(wall);
                raceFramesCpu.push_back(cpu);
            }
        });

        lanes::Bot bot(driver, lanes::BotProfile::forSkill(lanes::BotSkill::Expert), options.seed);
        if (bot.startRace() != lanes::Bot::Outcome::Finished) {
            state.SkipWithError("the race did not start");
            return;
        }
        if (lanes::GameController::instance->characters.size() != 5 ||
            lanes::GameController::instance->categories.size() != 4) {
            state.SkipWithError("the first round is not a race of five racers and four walls");
            return;
        }
        if (bot.playRace() != lanes::Bot::Outcome::Finished || !session.runUntilEveryoneFinished()) {
            state.SkipWithError("the race did not finish");
            return;
        }
        const double took = std::chrono::duration<double>(Clock::now() - began).count();
        state.SetIterationTime(took);
        machineSeconds += took;
        gameSeconds += engine::Time::unscaledTime();
        frames += driver.framesRun();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = gameSeconds / machineSeconds;
    state.counters["game_s"] = gameSeconds / runs;
    state.counters["frames"] = static_cast<double>(frames) / runs;
    state.counters["frame_median_us"] = percentile(raceFrames, 0.5);
    state.counters["frame_p99_us"] = percentile(raceFrames, 0.99);
    state.counters["frame_p999_us"] = percentile(raceFrames, 0.999);
    state.counters["frame_max_us"] = percentile(raceFrames, 1.0);
    state.counters["frame_cpu_median_us"] = percentile(raceFramesCpu, 0.5);
    state.counters["frame_cpu_p999_us"] = percentile(raceFramesCpu, 0.999);
    state.counters["frame_cpu_max_us"] = percentile(raceFramesCpu, 1.0);
}
BENCHMARK(BM_WholeRace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
