#include "src/app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <map>

namespace lanes {

ParsedLaunch parseLaunchOptions(int argc, char** argv) {
    ParsedLaunch parsed;
    LaunchOptions& options = parsed.options;
    CLI::App app{"Letter Lanes: a word race. Type a word of the wall's category that begins with the "
                 "race's letter to open the gates."};
    app.add_flag("--headless", options.headless, "Run without a window");
    app.add_flag("--autoplay", options.autoplay,
                 "Let the built-in player play through the same inputs a person uses, printing the race");
    app.add_flag("--realtime", options.realtime, "Pace a headless run at game speed");
    app.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    app.add_option("--seed", options.seed, "Seed of the random stream, to repeat a run")->type_name("N");
    const std::map<std::string, BotSkill> skills{
        {"novice", BotSkill::Novice}, {"average", BotSkill::Average}, {"expert", BotSkill::Expert}};
    std::string skillName = "average";
    app.add_option("--skill", skillName,
                   "Pace and accuracy of the built-in player: novice, average or expert")
        ->check(CLI::IsMember({"novice", "average", "expert"}, CLI::ignore_case))
        ->type_name("SKILL")
        ->capture_default_str();
    app.add_option("--data-dir", options.dataDir,
                   "Folder for everything the game writes (default $XDG_DATA_HOME/letterlanes)")
        ->type_name("DIR");
    app.add_option("--remote-config", options.remoteConfig, "JSON file with remote parameters")
        ->check(CLI::ExistingFile)
        ->type_name("FILE");
    app.add_option("--console", options.consoleCommands,
                   "Debug console commands to run after boot, separated by ';'")
        ->type_name("COMMANDS");
    app.add_option("--screenshot", options.screenshot,
                   "Save a PNG of the window when the run ends (use with --frames N)")
        ->type_name("FILE");
    try {
        app.parse(argc, argv);
        options.skill = skills.at(CLI::detail::to_lower(skillName));
    } catch (const CLI::ParseError& error) {
        parsed.exitCode = app.exit(error);
    }
    return parsed;
}

} // namespace lanes
