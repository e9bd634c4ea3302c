/*
 * Prepares the word database and turns it into the functions a room needs for planning races,
 * judging answers and naming computer racers. At startup the server calls open first and then
 * services, whose functions lead back to planRace and the shared controllers.
 */
#include "src/net/ServerWords.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Paths.h"
#include "src/race/NameGenerator.h"
#include "src/words/CategoryController.h"
#include "src/words/DataService.h"
#include "src/words/DatabaseController.h"
#include "src/words/WordDatabaseCopy.h"

namespace lanes {

void ServerWords::open(const std::filesystem::path& packagedDatabase, const std::filesystem::path& dataDir) {
    // The directory has to exist before the copy is written into it; one that is already there is
    // left as it is.
    std::filesystem::create_directories(dataDir);
    engine::Paths::setDataDir(dataDir);
    const std::filesystem::path copy = dataDir / "server-words.db";
    WordDatabaseCopy::refresh(copy, packagedDatabase);
    auto& controller = engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
    controller.useDataService(DataService::openFile(copy));
}

RacePlan ServerWords::planRace(int categoryCount) {
    // Some letters have too few categories in the band; another letter is tried, as the game does.
    std::string rotation;
    // The plan is new on each attempt, while rotation carries over from one letter draw to the
    // next. After eight short draws the result is a default plan, not a partly filled one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        RacePlan plan;
        plan.letter = CategoryController::getRandomLetter(false, rotation);
        plan.categories = CategoryController::getRandomCategories(plan.letter, categoryCount,
                                                                  MIN_COMPLETION_RATE, MAX_COMPLETION_RATE);
        if (static_cast<int>(plan.categories.size()) == categoryCount) {
            return plan;
        }
    }
    return {};
}

Room::Services ServerWords::services(int categoryCount) {
    Room::Services made;
    made.planRace = [categoryCount] { return planRace(categoryCount); };
    made.validate = [](const Category& category, const std::string& answer) {
        return CategoryController::validateAnswer(category, answer);
    };
    made.computerName = [] { return NameGenerator::getRandomName(); };
    return made;
}

} // namespace lanes
