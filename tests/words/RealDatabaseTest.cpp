// Checks on the words.db that the build ships: the answers anyone would think of first are
// accepted, also with one letter wrong, and every league band has enough categories per letter.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/progression/PersistableStateController.h"
#include "src/words/CategoryController.h"
#include "src/words/DatabaseController.h"
#include "src/words/StringCompare.h"
#include "tests/words/WordsTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace lanes;

namespace {

struct ExpectedAnswer {
    std::string tag;
    std::string answer;
};

std::vector<ExpectedAnswer> expectedAnswers() {
    std::ifstream in(std::filesystem::path(LANES_SOURCE_DIR) / "tools/wordgen/expected.tsv");
    std::vector<ExpectedAnswer> answers;
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) {
            continue;
        }
        answers.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return answers;
}

// One letter replaced after the first (the first is never corrected), by a neighbour in the alphabet.
std::string withOneTypo(std::string answer) {
    for (std::size_t i = answer.size() / 2; i < answer.size(); ++i) {
        if (std::isalpha(static_cast<unsigned char>(answer[i]))) {
            answer[i] = answer[i] == 'z' ? 'y' : (answer[i] == 'Z' ? 'Y' : static_cast<char>(answer[i] + 1));
            return answer;
        }
    }
    return answer;
}

class RealDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto packaged = std::filesystem::path(LANES_PACKAGE_DIR) / "assets/words.db";
        ASSERT_TRUE(std::filesystem::exists(packaged)) << packaged;
        std::filesystem::copy_file(packaged, dir / "words.db");
        engine::Paths::setDataDir(dir / "data");
        engine::PlayerPrefs::deleteAll();
        PersistableStateController::Create();
        engine::SceneManager::reset();
        auto& controller =
            engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
        auto service = DataService::openFile(dir / "words.db");
        database = service.get();
        controller.useDataService(std::move(service));
        for (const auto& category : database->table<Category>()) {
            byTag[category.Tag] = category;
        }
    }
    void TearDown() override {
        engine::SceneManager::reset();
        PersistableStateController::resetForTests();
        engine::PlayerPrefs::close();
    }

    test::TempDir dir;
    DataService* database = nullptr;
    std::map<std::string, Category> byTag;
};

} // namespace

TEST_F(RealDatabaseTest, AcceptsTheEverydayAnswersOfEveryCategoryAsTypedAndWithOneLetterWrong) {
    const auto answers = expectedAnswers();
    ASSERT_GT(answers.size(), 500u);
    int typosTried = 0;
    for (const auto& [tag, answer] : answers) {
        ASSERT_TRUE(byTag.count(tag)) << "no category " << tag;
        const Category& category = byTag[tag];
        EXPECT_FALSE(CategoryController::validateAnswer(category, answer).empty()) << tag << ": " << answer;
        const std::string reduced = StringCompare::RemoveSpecialCharacters(answer);
        if (CategoryController::correctionThreshold(reduced.size()) >= 1) {
            ++typosTried;
            EXPECT_FALSE(CategoryController::validateAnswer(category, withOneTypo(answer)).empty())
                << tag << ": " << withOneTypo(answer) << " (for " << answer << ")";
        }
    }
    EXPECT_GT(typosTried, 300);
}

TEST_F(RealDatabaseTest, MeetsTheSizeTargetsAndEveryLetterIsPlayableInEveryLeagueBand) {
    EXPECT_GE(database->count<Category>(), 50);
    EXPECT_GE(database->count<CategoryEntry>(), 30000);
    EXPECT_GE(database->count<CategoryLetterAllowed>(), 600);
    const auto rules = database->table<CategoryLetterAllowed>();
    const std::pair<float, float> bands[] = {{60, 100}, {45, 100}, {30, 90}, {15, 80}, {0, 70}};
    for (char letter : CategoryController::letters) {
        for (const auto& [low, high] : bands) {
            int playable = 0;
            for (const auto& rule : rules) {
                const float rate = std::stof(rule.CompletionRate);
                playable += rule.Letter[0] == letter && rate >= low && rate <= high;
            }
            EXPECT_GE(playable, 4) << letter << " in " << low << "-" << high;
        }
    }
}
