/*
 * Turns the command line, plus one environment variable, into a LaunchOptions, or into an exit
 * code when parsing ends the run. Checks attached to the options run inside CLI11's parse, so bad
 * text is reported there with a short quote of what was typed. Skill, screenshots and window size
 * are first caught as plain text and converted only after the parse has succeeded, the latter two
 * with the same functions their checks used. Rules that span several options, and the environment
 * variable, come last and report through the same exception path.
 */
#include "src/app/LaunchOptions.h"

#include "src/app/WholeNumber.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <string_view>

namespace lanes {
namespace {

// Cuts what the player typed to a readable length for an error message.
std::string shownAsTyped(const std::string& text) {
    // A text of exactly 40 bytes is shown whole; one of 41 loses its last byte and gains the dots.
    constexpr std::size_t SHOWN = 40;
    return text.size() <= SHOWN ? fmt::format("\"{0}\"", text)
                                : fmt::format("\"{0}...\"", text.substr(0, SHOWN));
}

template <class Number> std::string notAWholeNumber(const std::string& text, Number low, Number high) {
    return fmt::format("{0} is not a whole number from {1} to {2}", shownAsTyped(text), low, high);
}

// Samples per pixel that LANES_MULTISAMPLES may force.
constexpr int MAX_MULTISAMPLES = 16;

// CLI11's own range check prints its bounds as doubles, which made the message unreadable.
template <class Number> CLI::Validator wholeNumberCheck(Number low, Number high) {
    // CLI11 takes an empty string from a validator as acceptance and any other text as the error
    // message. The bounds are captured by value because the validator is used during the parse,
    // long after this call has returned.
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            if (wholeNumber<Number>(text, low, high)) {
                return {};
            }
            return notAWholeNumber(text, low, high);
        },
        fmt::format("{0}..{1}", low, high));
}

// Only a regular file: a FIFO would hang the start and a device such as /dev/zero never ends.
const CLI::Validator regularFile(
    [](std::string& text) -> std::string {
        // With the error_code overload a missing path or a failed lookup yields false instead of
        // an exception, so it ends in the same message as a folder or a device.
        std::error_code error;
        return std::filesystem::is_regular_file(text, error)
                   ? std::string()
                   : fmt::format("{0} is not a readable regular file", shownAsTyped(text));
    },
    "FILE");

// Rejects only an empty text; the folder need not exist yet.
const CLI::Validator nonEmptyPath(
    [](std::string& text) -> std::string {
        return text.empty() ? "the folder name is empty" : std::string();
    },
    "DIR");

std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    // Splits at the first x of either case: "1280x720" gives 1280 and 720. When the x comes last,
    // substr(by + 1) starts exactly at the end, which yields an empty view for the height rather
    // than an exception.
    const std::size_t by = text.find_first_of("xX");
    if (by == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view all(text);
    const auto width = wholeNumber(all.substr(0, by), 1, std::numeric_limits<int>::max());
    const auto height = wholeNumber(all.substr(by + 1), 1, std::numeric_limits<int>::max());
    if (!width || !height) {
        return std::nullopt;
    }
    return std::make_pair(*width, *height);
}

} // namespace

std::optional<ScreenshotRequest> ScreenshotRequest::parse(const std::string& text) {
    // The first colon separates the time from the file, so "2.5:a:b.png" means a:b.png at 2.5
    // seconds. It also means that "shots:1.png" is refused, because "shots" is no number.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return text.empty() ? std::nullopt : std::optional<ScreenshotRequest>({std::nullopt, text});
    }
    const std::string seconds = text.substr(0, colon);
    const std::string file = text.substr(colon + 1);
    double value = -1;
    // from_chars stops at the first character that doesn't fit, so "2s" parses as 2 and only the
    // comparison of end with the text's end refuses it. It also accepts "inf" and "nan", hence the
    // isfinite test.
    const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
    if (error != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(value) ||
        value < 0 || file.empty()) {
        return std::nullopt;
    }
    return ScreenshotRequest{value, file};
}

// CLI11 keeps references to the fields of parsed and to the local strings below, and fills them
// during app.parse, so all of them must stay alive until then. Callers have to look at exitCode
// first: when it is set, the options may be only partly filled.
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
        ->check(wholeNumberCheck<std::int64_t>(1, std::numeric_limits<std::int64_t>::max()))
        ->type_name("N");
    // Zero is a valid seed, since "not given" is expressed by the empty optional.
    app.add_option("--seed", options.seed, "Seed of the random stream, to repeat a run")
        ->check(wholeNumberCheck<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()))
        ->type_name("N");
    const std::map<std::string, BotSkill> skills{
        {"novice", BotSkill::Novice}, {"average", BotSkill::Average}, {"expert", BotSkill::Expert}};
    // The initial value doubles as the default shown in the help, because capture_default_str
    // reads it at registration. It must be a key of skills, as the lookup after the parse has no
    // fallback.
    std::string skillName = "average";
    app.add_option("--skill", skillName,
                   "Pace and accuracy of the built-in player: novice, average or expert")
        ->check(CLI::IsMember({"novice", "average", "expert"}, CLI::ignore_case))
        ->type_name("SKILL")
        ->capture_default_str();
    app.add_option(
           "--tournaments", options.tournaments,
           "With --autoplay: play this many tournaments from the start screen and print what they came "
           "to (from 10 on, with the figures for balancing)")
        ->check(CLI::PositiveNumber)
        ->type_name("K")
        ->capture_default_str();
    app.add_option("--report", options.report, "With --autoplay: write the tournaments' summary as JSON")
        ->type_name("FILE");
    app.add_option("--data-dir", options.dataDir,
                   "Folder for everything the game writes (default $XDG_DATA_HOME/letterlanes)")
        ->check(nonEmptyPath)
        ->type_name("DIR");
    app.add_option("--remote-config", options.remoteConfig, "JSON file with remote parameters")
        ->check(regularFile)
        ->type_name("FILE");
    app.add_option(
           "--console", options.consoleCommands,
           "Debug console commands to run once the game is up, separated by ';' (\"-\": read them from "
           "standard input, one a line)")
        ->type_name("COMMANDS");
    // allow_extra_args(false) makes each --screenshot take a single value. Without it a vector
    // option would also swallow the plain arguments that follow.
    std::vector<std::string> shots;
    app.add_option("--screenshot", shots,
                   "Save a PNG of the window: FILE when the run ends (use with --frames N), SECONDS:FILE "
                   "at that game time; may be given several times")
        ->type_name("[SECONDS:]FILE")
        ->allow_extra_args(false)
        ->check([](const std::string& text) {
            return ScreenshotRequest::parse(text) ? std::string() : "expected FILE or SECONDS:FILE";
        });
    app.add_flag("--quit-after-screenshots", options.quitAfterScreenshots,
                 "End the run once every SECONDS:FILE screenshot is saved");
    app.add_flag(
        "--frame-stats", options.frameStats,
        "Print the frame count, median and 99th-percentile frame time and the start-up time at exit");
    std::string windowSize;
    app.add_option("--window-size", windowSize, "Open the window at this size in points for this run")
        ->type_name("WxH")
        ->check([](const std::string& text) { return parseSize(text) ? std::string() : "expected WxH"; });
    app.add_option("--join", options.join,
                   "Race in a room of a rooms server (letterlanes-server) at this address; needs --headless "
                   "--autoplay and --room")
        ->type_name("HOST:PORT");
    app.add_option("--room", options.room, "The code of the room to join")->type_name("CODE");
    app.add_option("--name", options.playerName, "The name to race under in a room")->type_name("NAME");
    try {
        app.parse(argc, argv);
        // This depends on four options at once, so it can only be tested when all are parsed.
        // Throwing CLI11's own error type inside the try gives it the same output and exit code
        // handling as a bad option.
        if (options.join && (!options.headless || !options.autoplay || options.room.empty())) {
            throw CLI::ValidationError("--join",
                                       "joining a room needs --headless --autoplay and --room CODE");
        }
        // A variable set to nothing counts as unset, while "0" is a real value and is stored.
        if (const char* samples = std::getenv("LANES_MULTISAMPLES"); samples != nullptr && *samples != '\0') {
            options.multisamples = wholeNumber(std::string_view(samples), 0, MAX_MULTISAMPLES);
            if (!options.multisamples) {
                throw CLI::ValidationError("LANES_MULTISAMPLES",
                                           notAWholeNumber(samples, 0, MAX_MULTISAMPLES));
            }
        }
        // The check ignores case but leaves the text as typed, so "Expert" must be lowered to
        // match its key. A miss in at() would throw std::out_of_range, which the catch below
        // doesn't handle.
        options.skill = skills.at(CLI::detail::to_lower(skillName));
        for (const std::string& shot : shots) {
            // Dereferencing without a test relies on the option's check having already accepted
            // each text with the same parse function.
            options.screenshots.push_back(*ScreenshotRequest::parse(shot));
        }
        if (!windowSize.empty()) {
            options.windowSize = parseSize(windowSize);
        }
        // Without a frame count or the built-in player nothing ends a headless run, so it keeps the
        // game's pace instead of running frames as fast as a core allows.
        if (options.headless && !options.frames && !options.autoplay) {
            options.realtime = true;
        }
    } catch (const CLI::ParseError& error) {
        // --help arrives here too, as a ParseError whose exit code is 0, so test whether exitCode
        // is present, not whether it is nonzero. app.exit also prints the help or the message.
        parsed.exitCode = app.exit(error);
    }
    return parsed;
}

} // namespace lanes
