#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lanes {

// Feeds the debug console from the command line: the `--console` commands, and with `--console -`
// every line typed on standard input (read without blocking the frame). Commands run one at a
// time once the game scene has run its first frame; after a command that reloads the scene the
// next one waits for the new scene in the same way, so a script can force a race and then act
// in it.
class ConsoleInput {
public:
    // The `--console` value that reads the commands from standard input.
    static constexpr std::string_view STANDARD_INPUT = "-";

    // Installs the per-frame hook, with the commands of `consoleOption` (separated by ";", or "-"
    // for standard input) queued first.
    static void install(const std::string& consoleOption);

    // Queues the commands of a line typed into the window's console behind the others, so that it
    // runs by the same rules; without install() it runs at once.
    static void enqueue(std::string_view line);

    // The commands of `line` split at the ";" that stand outside "quotes", each trimmed, empty ones
    // dropped.
    static std::vector<std::string> splitCommands(std::string_view line);
};

} // namespace lanes
