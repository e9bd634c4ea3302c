#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lanes {

enum class BotSkill { Novice, Average, Expert };

// A picture of the window to save: at a moment of game time, or when the run ends.
struct ScreenshotRequest {
    // Seconds of game time since the start; absent: when the run ends (after `frames`).
    std::optional<double> atSeconds;
    std::filesystem::path file;

    // "FILE" or "SECONDS:FILE"; absent when SECONDS is given but is no number of zero or more.
    static std::optional<ScreenshotRequest> parse(const std::string& text);
};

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
    // Pictures of the window to save, in the order given.
    std::vector<ScreenshotRequest> screenshots;
    // End the run once every timed screenshot is taken (SECONDS:FILE), so that a run for pictures
    // lasts no longer than they need.
    bool quitAfterScreenshots = false;
    // Print the frame statistics of the window when the run ends.
    bool frameStats = false;
    // The window's size in points for this run, instead of the remembered or default one.
    std::optional<std::pair<int, int>> windowSize;
    // Samples per pixel forced for a comparison (the environment's LANES_MULTISAMPLES, 0 to 16);
    // absent: the renderer's speed decides.
    std::optional<int> multisamples;
    // Tournaments the built-in player plays, each from the start screen.
    int tournaments = 1;
    // The summary of the tournaments as JSON.
    std::optional<std::filesystem::path> report;
    // HOST:PORT of a rooms server whose room `room` the built-in player joins under `playerName`.
    std::optional<std::string> join;
    std::string room;
    std::string playerName = "Bot";
};

// The parsed options, or the exit code when parsing ended the run (--help, a bad option).
struct ParsedLaunch {
    LaunchOptions options;
    std::optional<int> exitCode;
};

// Parses the game's command line; `--help` lists every option.
ParsedLaunch parseLaunchOptions(int argc, char** argv);

} // namespace lanes
