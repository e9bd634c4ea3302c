/*
 * Checks that DatabaseController opens its database lazily and passes queries on to it. The first
 * test builds a package and lets the first query copy and open the file, so both directories are
 * set before that query. The second hands the controller a ready service instead.
 */
#include "src/words/DatabaseController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "tests/support/EngineState.h"
#include "tests/words/WordsTestSupport.h"

#include <gtest/gtest.h>

using namespace lanes;
using lanes::test::TempDir;
namespace fs = std::filesystem;

TEST(DatabaseController, TheFirstQueryCopiesThePackagedFileToTheDataDirAndOpensIt) {
    TempDir dir;
    {
        engine::LogCapture quiet;
        WordDatabaseBuilder::build(test::fixtureSources(), dir / "package/assets/words.db");
    }
    engine::Paths::setPackageDir(dir / "package");
    engine::Paths::setDataDir(dir / "data");
    lanes::testing::EngineState::reset();

    auto& controller = engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
    // Has to be set before the first query, which uses it to find the file.
    controller.databaseName = "words.db";
    EXPECT_EQ(DatabaseController::instance.get(), &controller) << "registered when it wakes";
    EXPECT_FALSE(fs::exists(dir / "data/words.db")) << "nothing is opened before the first query";

    engine::LogCapture log;
    const auto fruits = controller.getCategoriesFromIndices(std::vector<int>{1});
    ASSERT_EQ(fruits.size(), 1u);
    EXPECT_EQ(fruits[0].Title, "Fruits");
    EXPECT_TRUE(fs::exists(dir / "data/words.db"));
    EXPECT_TRUE(log.contains("Database written"));

    // The lookup goes from the reduced answer to the full entry, so the Id returned is one that
    // getEntry() accepts.
    const auto pear = controller.getCategoryEntryFromStringNoSigns(fruits[0], "PEAR");
    ASSERT_TRUE(pear.has_value());
    EXPECT_EQ(controller.getEntry(pear->Id).value().Entry, "Pear");
    std::vector<int> unsupported;
    EXPECT_FALSE(controller.isLetterCategoriesCombinationPossible('K', unsupported, std::vector<int>{1, 2}));
    // Category 1 has a rule for K and category 2 has none, so only 2 is reported.
    EXPECT_EQ(unsupported, (std::vector<int>{2}));

    engine::SceneManager::reset();
    EXPECT_EQ(DatabaseController::instance.get(), nullptr) << "a reloaded scene brings its own controller";
}

TEST(DatabaseController, AReducedAnswerPointingAtNoAnswerFindsNothing) {
    TempDir dir;
    auto service = test::emptyWordDatabase(dir / "words.db");
    // EntryId 999 has no CategoryEntry row, so the reduced answer matches but its second step
    // finds nothing.
    CategoryEntryNoSigns dangling{0, 1, 999, "GHOST"};
    service->insert(dangling);
    lanes::testing::EngineState::reset();
    auto& controller = engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
    controller.useDataService(std::move(service));

    EXPECT_FALSE(controller.getCategoryEntryFromStringNoSigns(Category{1, "Ghosts", "", "ghosts"}, "GHOST")
                     .has_value());
    lanes::testing::EngineState::reset();
}
