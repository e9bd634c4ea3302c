/*
 * Plays a run of whole tournaments with a bot and turns its outcome into the process exit code.
 * The run builds a frame driver, a text reporter, a summary and two bots that share the driver,
 * then ties them together with callbacks that hold these locals by reference. The loop over
 * tournaments keeps control: the bot plays one, its callbacks feed the reporter and the summary,
 * and the loop closes the tournament after waiting for the start screen. A stopped or stalled
 * tournament ends the loop, after which the totals, the timing line and the optional report are
 * written.
 */
#include "src/app/Autoplay.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/MainLoop.h"
#include "src/app/AutoplayReporter.h"
#include "src/app/BonusStageBot.h"
#include "src/app/Bot.h"
#include "src/app/GameDriver.h"
#include "src/app/TournamentSummary.h"
#include "src/game/GameController.h"
#include "src/presentation/UiController.h"
#include "src/progression/LeagueInfo.h"
#include "src/progression/PersistableStateController.h"
#include "src/progression/StartCanvas.h"
#include "src/services/AnalyticsBackends.h"

#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>

namespace lanes {
namespace {

// With a seed given, both calls in `run` return the same number, so the second bot adds 1 to get a
// stream of its own. Without one, each call takes a fresh number from the engine's stream and so
// moves that stream on.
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

const PersistableState& record() {
    return PersistableStateController::Instance()->PersistableState();
}

// Empty while there is no UI or no start canvas; the start screen callback then falls back to a
// numbered title.
std::vector<std::string> leagueTitles() {
    std::vector<std::string> titles;
    const UiController* ui = UiController::instance.get();
    if (ui != nullptr && ui->startCanvas) {
        for (const LeagueInfo& league : ui->startCanvas->leagueInfoList) {
            titles.push_back(leagueTitleText(league));
        }
    }
    return titles;
}

bool writeReport(const std::filesystem::path& path, const TournamentSummary& summary) {
    std::ofstream file(path);
    file << summary.report().dump(2) << '\n';
    // A file that could not be opened leaves the stream failed and the write without effect, so
    // this one test covers the opening too.
    if (!file) {
        std::cerr << fmt::format("Cannot write the report to {0}\n", path.string());
        return false;
    }
    return true;
}

} // namespace

int Autoplay::run(engine::Platform& platform, const LaunchOptions& options) {
    // The summary compares game time with the time the machine took; nothing in the game reads it.
    const auto began = std::chrono::steady_clock::now();
    // The view is the run's output; information lines of the engine would drown it.
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    engine::MainLoop::attach(platform);

    const bool live = options.tournaments == 1;
    // Takes the reporter's text when the run is not live. The reporter keeps a reference to its
    // stream, so this has to be declared before it and outlive it.
    std::ostringstream unused;
    AutoplayReporter reporter(live ? std::cout : unused);
    GameDriver driver(platform, options.frames.value_or(GameDriver::NO_FRAME_LIMIT));
    if (live) {
        driver.addFrameObserver([&reporter] { reporter.observe(); });
    }

    TournamentSummary summary;
    Bot bot(driver, BotProfile::forSkill(options.skill), botSeed(options));
    bot.onAnswer = [&reporter, &summary, live](const BotAnswer& answer) {
        if (live) {
            reporter.answerGiven(answer);
        }
        summary.answerGiven(answer);
    };
    bot.onSkip = [&reporter, live](int wallNumber, SkipKind kind) {
        if (live) {
            reporter.skipTaken(wallNumber, kind);
        }
    };
    // Set without a check of `live`: in a longer run the line goes into `unused` and does not
    // reach standard output.
    bot.onStall = [&reporter](const std::string& waitedFor) { reporter.stalled(waitedFor); };
    bot.onWall = [&summary](const BotWall& wall) { summary.wallPassed(wall); };
    // An advancing finish runs on into the bonus stage, which the bot steers as well.
    BonusStageBot stageBot(driver, BonusStageProfile::forSkill(options.skill), botSeed(options) + 1);
    bot.onBonusStage = [&stageBot] { stageBot.play(); };
    // Each round overwrites it, so after a tournament it holds the place of the last round played,
    // or 0 if no round was reported.
    int lastPlace = 0;
    bot.onRound = [&summary, &lastPlace](const BotRoundResult& round) {
        summary.roundPlayed(round);
        lastPlace = round.tournamentPosition;
    };
    bot.onStartScreen = [&summary, &options] {
        const GameController* game = GameController::instance.get();
        const int league = game ? game->currentLeagueIndex : 0;
        const std::vector<std::string> titles = leagueTitles();
        // A negative league turns into a huge index here, so the one comparison below catches both
        // ends: league 7 with 5 titles becomes "League 7".
        const auto index = static_cast<std::size_t>(league);
        summary.beginTournament(league,
                                index < titles.size() ? titles[index] : fmt::format("League {0}", league),
                                options.skill, record());
    };

    Bot::Outcome outcome = Bot::Outcome::Finished;
    for (int played = 0; played < options.tournaments && outcome == Bot::Outcome::Finished; ++played) {
        lastPlace = 0;
        outcome = bot.playTournament();
        // Leaves before `endTournament`, so a tournament that was broken off is not closed in the
        // summary.
        if (outcome != Bot::Outcome::Finished) {
            break;
        }
        // The start screen counts a won tournament when it comes back.
        if (!bot.waitForStartScreen()) {
            // The tournament itself was played, so it is still closed below; the changed outcome
            // then ends the loop.
            outcome = driver.stopped() ? Bot::Outcome::Stopped : Bot::Outcome::Stalled;
        }
        // Called after the wait, so that the record already holds what the start screen counts.
        summary.endTournament(record(), lastPlace, leagueTitles());
        if (!live) {
            std::cout << fmt::format("Tournament {0} of {1} played\n", played + 1, options.tournaments);
        }
    }
    if (outcome == Bot::Outcome::Stopped) {
        std::cout << fmt::format("Stopped after {0} frames.\n", driver.framesRun());
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    summary.print(std::cout, options.tournaments >= BALANCING_TOURNAMENTS);
    std::cout << fmt::format("{0} frames, {1:.1f} s of game time in {2:.2f} s of real time",
                             engine::Time::frameCount(), engine::Time::unscaledTime(), took.count());
    // The ratio is left out when no time was measured, as it would divide by zero. 300 s of game
    // time in 2 s prints 150x.
    if (took.count() > 0) {
        std::cout << fmt::format(" ({0:.0f}x real time)", engine::Time::unscaledTime() / took.count());
    }
    std::cout << '\n';
    std::cout.flush();
    // Runs whatever the outcome was, so a stopped or stalled run still gets its report. A failed
    // report makes the exit code 1 even when the tournaments were all played.
    const bool reported = !options.report || writeReport(*options.report, summary);
    // Done while the driver, the bots and the reporter still exist, since they are locals that go
    // away on return.
    engine::EngineLoop::clearHooks();
    return reported ? exitCodeOf(outcome) : 1;
}

} // namespace lanes
