#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lanes {

enum class BotSkill { Novice, Average, Expert };

// What the command line asked for.
struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    bool realtime = false;
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    BotSkill skill = BotSkill::Average;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> remoteConfig;
    std::string consoleCommands;
    // A picture of the window saved when the run ends (after `frames`).
    std::optional<std::filesystem::path> screenshot;
};

// The parsed options, or the exit code when parsing ended the run (--help, a bad option).
struct ParsedLaunch {
    LaunchOptions options;
    std::optional<int> exitCode;
};

// Parses the game's command line; `--help` lists every option.
ParsedLaunch parseLaunchOptions(int argc, char** argv);

} // namespace lanes
