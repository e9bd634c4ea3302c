// The bonus stage's frames against the race's: the expert bot plays the game's first round on the real
// word database through the input paths, finishes in an advancing place, and steers the bonus stage
// that follows. Each frame is timed from its input step to its end, as in the race benchmark; the
// frames of the race (GO to the player's finish) and those of the stage (its start to its end) are
// kept apart. The goal: the stage's median and 99th percentile frame within the race's.
//
// Reported: race_median_us, race_p99_us, stage_median_us, stage_p99_us, stage_max_us (wall clock)
// and the same in this thread's CPU time (cpu_*), stage_frames per run and stages (runs that
// advanced).

#include "bench/race/FrameTimes.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "src/app/BonusStageBot.h"
#include "src/app/Bot.h"
#include "src/app/GameDriver.h"
#include "src/endgame/EndGameController.h"
#include "src/game/GameController.h"
#include "tests/support/GameSession.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using lanes::bench::percentile;
using lanes::bench::threadCpuMicros;

enum class Phase { Other, Race, Stage };

Phase phaseNow() {
    const lanes::GameController* game = lanes::GameController::instance.get();
    const lanes::EndGameController* stage = lanes::EndGameController::instance.get();
    if (stage != nullptr && stage->isStageInProgress()) {
        return Phase::Stage;
    }
    if (game != nullptr && game->gameState == lanes::GameState::GameStarted) {
        return Phase::Race;
    }
    return Phase::Other;
}

void BM_BonusStageFrames(benchmark::State& state) {
    engine::LogCapture quiet;
    std::vector<double> race;
    std::vector<double> raceCpu;
    std::vector<double> stage;
    std::vector<double> stageCpu;
    int stages = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        lanes::testing::GameSession::Options options;
        options.seed = seed++;
        options.packageDir = LANES_PACKAGE_DIR;
        options.recordAnalytics = false;
        lanes::testing::GameSession session(options);
        lanes::GameDriver& driver = session.driver();
        Clock::time_point frameStart = Clock::now();
        double frameStartCpu = threadCpuMicros();
        // The phase a frame belongs to is the one it began in.
        Phase phase = Phase::Other;
        engine::EngineLoop::addInputHook([&] {
            phase = phaseNow();
            frameStart = Clock::now();
            frameStartCpu = threadCpuMicros();
        });
        driver.addFrameObserver([&] {
            const double wall = std::chrono::duration<double, std::micro>(Clock::now() - frameStart).count();
            const double cpu = threadCpuMicros() - frameStartCpu;
            if (phase == Phase::Race) {
                race.push_back(wall);
                raceCpu.push_back(cpu);
            } else if (phase == Phase::Stage) {
                stage.push_back(wall);
                stageCpu.push_back(cpu);
            }
        });
        lanes::Bot bot(driver, lanes::BotProfile::forSkill(lanes::BotSkill::Expert), options.seed);
        if (bot.startRace() != lanes::Bot::Outcome::Finished ||
            bot.playRace() != lanes::Bot::Outcome::Finished) {
            state.SkipWithError("the race did not finish");
            return;
        }
        lanes::BonusStageBot stageBot(driver, lanes::BonusStageProfile::forSkill(lanes::BotSkill::Expert),
                                      options.seed);
        stages += stageBot.play() ? 1 : 0;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["stages"] = stages;
    state.counters["stage_frames"] = static_cast<double>(stage.size()) / runs;
    state.counters["race_median_us"] = percentile(race, 0.5);
    state.counters["race_p99_us"] = percentile(race, 0.99);
    state.counters["stage_median_us"] = percentile(stage, 0.5);
    state.counters["stage_p99_us"] = percentile(stage, 0.99);
    state.counters["stage_max_us"] = percentile(stage, 1.0);
    state.counters["cpu_race_median_us"] = percentile(raceCpu, 0.5);
    state.counters["cpu_race_p99_us"] = percentile(raceCpu, 0.99);
    state.counters["cpu_stage_median_us"] = percentile(stageCpu, 0.5);
    state.counters["cpu_stage_p99_us"] = percentile(stageCpu, 0.99);
}
BENCHMARK(BM_BonusStageFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
