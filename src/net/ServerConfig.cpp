/*
 * Reads the server's round table and skin count from rounds.json and skins.json in a config
 * directory. Both readers go through readJson(), and a file that is missing, malformed or without
 * usable entries ends in a std::runtime_error naming its path, so a caller never gets an empty
 * table or a count of zero.
 */
#include "src/net/ServerConfig.h"

#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lanes {

namespace {

nlohmann::json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(fmt::format("cannot read {0}", path.string()));
    }
    // With exceptions turned off the parser returns a discarded value for bad JSON, which lets the
    // error below name the file.
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw std::runtime_error(fmt::format("{0} is not a JSON object", path.string()));
    }
    return parsed;
}

} // namespace

std::vector<Round> ServerConfig::rounds(const std::filesystem::path& configDir) {
    const std::filesystem::path path = configDir / "rounds.json";
    const nlohmann::json parsed = readJson(path);
    std::vector<Round> rounds;
    const auto list = parsed.find("rounds");
    // A missing "rounds" key or one that is no array leaves the list empty and ends in the same
    // error as an empty array.
    if (list != parsed.end() && list->is_array()) {
        for (const nlohmann::json& item : *list) {
            Round round;
            round.minPlayersRemaining = item.value("minPlayersRemaining", 0);
            round.maxPlayersRemaining = item.value("maxPlayersRemaining", 0);
            // A missing key reads as 0, so a round without playersInRound fails the check for at
            // least two players.
            round.playersInRound = item.value("playersInRound", 0);
            round.playersEliminated = item.value("playersEliminated", 0);
            // The game itself refuses such a file; the server does not race a round it cannot hold.
            if (round.playersInRound < 2 || round.playersInRound > 5 || round.playersEliminated < 0 ||
                round.playersAdvancing() < 1) {
                throw std::runtime_error(
                    fmt::format("{0} holds a round the game cannot race", path.string()));
            }
            rounds.push_back(round);
        }
    }
    if (rounds.empty()) {
        throw std::runtime_error(fmt::format("{0} holds no rounds", path.string()));
    }
    return rounds;
}

int ServerConfig::skinCount(const std::filesystem::path& configDir) {
    const std::filesystem::path path = configDir / "skins.json";
    const nlohmann::json parsed = readJson(path);
    const auto list = parsed.find("skins");
    if (list == parsed.end() || !list->is_array() || list->empty()) {
        throw std::runtime_error(fmt::format("{0} holds no skins", path.string()));
    }
    // Only the length of the list counts; the entries themselves are not looked at.
    return static_cast<int>(list->size());
}

} // namespace lanes
