#pragma once

#include "src/game/Round.h"

#include <filesystem>
#include <vector>

namespace lanes {

// What the server reads of the game's own configuration (assets/config): the tournament's rounds
// and the size of the skin roster, so that rooms race by the single-player game's rules.
class ServerConfig {
public:
    // The standard tournament of rounds.json ("rounds"); throws std::runtime_error when the file
    // is missing or holds no valid round.
    static std::vector<Round> rounds(const std::filesystem::path& configDir);
    // The skins of skins.json; throws std::runtime_error when the file is missing or holds none.
    static int skinCount(const std::filesystem::path& configDir);
};

} // namespace lanes
