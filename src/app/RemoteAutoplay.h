#pragma once

#include "src/app/LaunchOptions.h"
#include "src/app/RemoteRaceBot.h"

namespace lanes {

// `--headless --autoplay --join HOST:PORT --room CODE`: the built-in player races in a room of a
// rooms server and prints its race. Only the packaged word database is read (as the bot's
// vocabulary); the player's record and data dir are left alone.
class RemoteAutoplay {
public:
    // Plays the room's race to its result; the exit code of RemoteRaceBot::exitCode, or 1 when the
    // address cannot be used.
    static int run(const LaunchOptions& options);

    // The words the bot knows: the everyday entries of the packaged word database, which this opens
    // (call it once in a process).
    static RemoteRaceBot::Vocabulary packagedVocabulary();

    // HOST:PORT split, or none when it is not one.
    static std::optional<std::pair<std::string, std::uint16_t>> parseAddress(const std::string& text);
};

} // namespace lanes
