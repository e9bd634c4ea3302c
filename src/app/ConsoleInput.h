#pragma once

#include <string>

namespace lanes {

// Feeds the debug console in a run without a window: the `--console` commands once the game scene
// is up, then any line typed on standard input (read without blocking the frame).
class ConsoleInput {
public:
    // Installs the per-frame hook; `readStandardInput` also polls standard input.
    static void install(std::string commandsAtStart, bool readStandardInput);
};

} // namespace lanes
