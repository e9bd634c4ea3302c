// A whole race of five racers and four walls, headless, from the boot of the start scene to the
// last racer over the finish line, played by the expert bot through the game's input paths on the
// real word database. The goals: the whole run at least 500 times faster than the game time it
// covers, and no frame of the race above 0.2 ms.
//
// Reported per run: x_realtime (game seconds covered per second of machine time, boot included),
// game_s, frames, and the frame times of the race itself (from GO to the last finish) as
// frame_median_us, frame_p99_us, frame_p999_us and frame_max_us. A frame's time runs from the end of one
// frame to the end of the next, so the bot's own work between frames counts too. Each run boots in a fresh
// data dir, so the first-run work (creating the preference stores, copying the word database)
// counts as well.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/app/Bot.h"
#include "src/app/GameDriver.h"
#include "src/game/GameController.h"
#include "src/race/Character.h"
#include "tests/e2e/GameSession.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float FIELD_FINISH_TIMEOUT_SECONDS = 180;

bool everyoneFinished() {
    const lanes::GameController* game = lanes::GameController::instance.get();
    if (game == nullptr || game->characters.empty()) {
        return false;
    }
    return std::all_of(game->characters.begin(), game->characters.end(),
                       [](const auto& racer) { return racer && racer->finalPosition > 0; });
}

bool raceRunning() {
    const lanes::GameController* game = lanes::GameController::instance.get();
    return game != nullptr && game->gameState != lanes::GameState::Menu &&
           game->gameState != lanes::GameState::CountdownStarted && !everyoneFinished();
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void BM_WholeRace(benchmark::State& state) {
    engine::LogCapture quiet;
    std::vector<double> raceFrames;
    double gameSeconds = 0;
    double machineSeconds = 0;
    std::int64_t frames = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        lanes::testing::GameSession::Options options;
        options.seed = seed++;
        options.packageDir = LANES_PACKAGE_DIR;
        lanes::testing::GameSession session(options);
        lanes::GameDriver& driver = session.driver();
        Clock::time_point lastFrame = Clock::now();
        driver.addFrameObserver([&] {
            const Clock::time_point now = Clock::now();
            if (raceRunning()) {
                raceFrames.push_back(std::chrono::duration<double, std::micro>(now - lastFrame).count());
            }
            lastFrame = now;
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
        if (bot.playRace() != lanes::Bot::Outcome::Finished ||
            !driver.runUntil(everyoneFinished, FIELD_FINISH_TIMEOUT_SECONDS)) {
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
}
BENCHMARK(BM_WholeRace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
