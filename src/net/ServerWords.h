#pragma once

#include "src/net/Room.h"

#include <filesystem>

namespace lanes {

// The server's own copy of the word database and the word decisions it makes with it: the letter
// and categories of each race (those of the first league's band) and the verdict on every answer.
// The copy is made from the packaged file into `dataDir` and opened there; it needs an engine scene
// (SceneManager) for its DatabaseController.
class ServerWords {
public:
    static constexpr int CATEGORIES_PER_RACE = 4;
    static constexpr float MIN_COMPLETION_RATE = 60;
    static constexpr float MAX_COMPLETION_RATE = 100;

    // Copies `packagedDatabase` into `dataDir` and opens the copy; throws std::runtime_error when
    // there is no usable database.
    static void open(const std::filesystem::path& packagedDatabase, const std::filesystem::path& dataDir);
    // The next race's letter and categories, drawn from the engine's random stream.
    static RacePlan planRace(int categoryCount = CATEGORIES_PER_RACE);
    // The room services of a real server: these words, computer names from the game's list.
    static Room::Services services(int categoryCount = CATEGORIES_PER_RACE);
};

} // namespace lanes
