/*
 * Turns the command line into options and then either checks a data dir once or runs a whole kill
 * campaign and prints a summary. Inspection comes first and returns early, so it needs no game and
 * kills nothing. The exit code is 0 when no problem was found, 1 when there was one and 2 when a
 * campaign has no game to run; the argument parser returns its own codes.
 */
#include "src/progression/PersistableStateJson.h"
#include "tools/crashtest/CrashTest.h"
#include "tools/crashtest/DataDirCheck.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fmt/format.h>
#include <iostream>

int main(int argc, char** argv) {
    lanes::crashtest::CrashTest::Options options;
    CLI::App app{
        "Kills the headless autoplay with SIGKILL at random moments and checks the data dir after "
        "every kill: the record loads, no progress seen committed goes back, the other files stay intact."};
    bool inspectOnly = false;
    app.add_flag(
        "--inspect", inspectOnly,
        "Only check the data dir: print the stored record and any problem (exit 1 when one is found)");
    app.add_option("--game", options.game, "The game binary");
    app.add_option("--data-dir", options.dataDir, "The data dir to play on (created; best empty)")
        ->required();
    // The options write straight into the struct, so its initial values are the defaults that the
    // help shows.
    app.add_option("--kills", options.kills, "How many kills")->capture_default_str();
    app.add_option("--seed", options.seed, "Seed of the kill moments and of the runs")->capture_default_str();
    double maxDelay = 0;
    app.add_option("--max-delay", maxDelay, "Latest kill moment in seconds (default: 1.2 x an unkilled run)");
    app.add_option("--word-check-every", options.checkWordDatabaseEvery,
                   "Check the word database copy after every N kills")
        ->capture_default_str();
    // The "--" keeps the parser from taking the game's own dashed arguments for options of this
    // tool.
    app.add_option("game-arguments", options.gameArguments, "More arguments for the game (after --)");
    app.add_flag(
        "--first-boots", options.firstBoots,
        "Kill first boots: each kill hits a game starting on an empty data dir, and the next run must "
        "play to its end on what it left");
    bool fresh = false;
    app.add_flag("--fresh", fresh, "Remove the data dir first");
    // Returns from main on a bad argument or on --help; the variables bound above hold the given
    // values only after this line.
    CLI11_PARSE(app, argc, argv);
    // Handled before --fresh, so the two flags together still leave the data dir in place.
    if (inspectOnly) {
        const auto state =
            lanes::crashtest::DataDirCheck::inspect(options.dataDir, /*checkWordDatabase=*/true);
        std::cout << (state.record ? lanes::PersistableStateJson::write(*state.record)
                                   : std::string("no record"))
                  << "\n";
        for (const std::string& problem : state.problems) {
            std::cout << "problem: " << problem << "\n";
        }
        return state.problems.empty() ? 0 : 1;
    }
    // Checked by hand instead of with required(), because --inspect works without a game.
    if (options.game.empty()) {
        std::cerr << "--game is required\n";
        return 2;
    }
    // Comes after the check for the game, so a forgotten --game does not cost the old data.
    if (fresh) {
        std::filesystem::remove_all(options.dataDir);
    }
    // Zero means not given: the option then stays empty and the campaign times an unkilled run
    // instead.
    if (maxDelay > 0) {
        options.maxDelaySeconds = maxDelay;
    }

    const auto result = lanes::crashtest::CrashTest::run(options, std::cout);
    std::cout << fmt::format(
        "kills {0}, runs ended by themselves {1}, record changes seen {2}, rounds started {3}, "
        "rounds completed {4}, latest kill {5:.3f} s after the start, failures {6}\n",
        result.kills, result.runsEndedByThemselves, result.recordChangesSeen, result.roundsStarted,
        result.roundsCompleted, result.maxDelaySeconds, result.failures.size());
    return result.failures.empty() ? 0 : 1;
}
