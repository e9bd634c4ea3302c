#include "src/app/Autoplay.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/MainLoop.h"
#include "src/app/AutoplayReporter.h"
#include "src/app/BonusStageBot.h"
#include "src/app/Bot.h"
#include "src/app/GameDriver.h"
#include "src/services/AnalyticsBackends.h"

#include <chrono>
#include <fmt/format.h>
#include <iostream>
#include <limits>
#include <memory>

namespace lanes {
namespace {

std::uint64_t botSeed(const LaunchOptions& options) {
    if (options.seed) {
        return *options.seed;
    }
    // The engine's stream is already seeded for this run.
    return static_cast<std::uint64_t>(engine::Random::range(0, std::numeric_limits<int>::max()));
}

// A run cut short by --frames or by the game quitting ended as asked; only a stall is a failure.
int exitCodeOf(Bot::Outcome outcome) {
    return outcome == Bot::Outcome::Stalled ? 1 : 0;
}

} // namespace

int Autoplay::run(engine::Platform& platform, const LaunchOptions& options) {
    // The summary compares game time with the time the machine took; nothing in the game reads it.
    const auto began = std::chrono::steady_clock::now();
    // The view is the run's output; information lines of the engine would drown it.
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    engine::MainLoop::attach(platform);

    AutoplayReporter reporter(std::cout);
    GameDriver driver(platform, options.frames.value_or(GameDriver::NO_FRAME_LIMIT));
    driver.addFrameObserver([&reporter] { reporter.observe(); });

    Bot bot(driver, BotProfile::forSkill(options.skill), botSeed(options));
    bot.onAnswer = [&reporter](const BotAnswer& answer) { reporter.answerGiven(answer); };
    bot.onSkip = [&reporter](int wallNumber, SkipKind kind) { reporter.skipTaken(wallNumber, kind); };
    bot.onStall = [&reporter](const std::string& waitedFor) { reporter.stalled(waitedFor); };

    Bot::Outcome outcome = bot.startRace();
    if (outcome == Bot::Outcome::Finished) {
        outcome = bot.playRace();
    }
    if (outcome == Bot::Outcome::Finished) {
        // An advancing finish runs on into the bonus stage, which the bot steers as well.
        BonusStageBot stageBot(driver, BonusStageProfile::forSkill(options.skill), botSeed(options) + 1);
        stageBot.play();
        driver.runUntil([&reporter] { return reporter.everyoneFinished(); }, FIELD_FINISH_TIMEOUT_SECONDS);
    }
    if (outcome == Bot::Outcome::Stopped) {
        std::cout << fmt::format("Stopped after {0} frames.\n", driver.framesRun());
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    reporter.printSummary(took.count());
    engine::EngineLoop::clearHooks();
    return exitCodeOf(outcome);
}

} // namespace lanes
