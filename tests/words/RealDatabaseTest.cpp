// Checks on the words.db that the build ships: the answers anyone would think of first are
// accepted, also with one letter wrong, and every league band has enough categories per letter.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/words/CategoryController.h"
#include "src/words/DatabaseController.h"
#include "src/words/StringCompare.h"
#include "src/words/WordSources.h"
#include "tests/support/EngineState.h"
#include "tests/words/WordsTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace lanes;

namespace {

struct ExpectedAnswer {
    std::string tag;
    std::string answer;
};

// Reads one tag and one answer per line, separated by a tab; blank lines, lines starting with #
// and lines without a tab are skipped. A file that cannot be opened gives an empty list, which the
// caller notices by checking the size.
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
    // The search starts in the middle, so in an answer of two or more characters the first one is
    // never touched. "Apple" has 5 letters, so index 2 is changed and the result is "Apqle". With
    // no letter in the second half the answer comes back unchanged.
    for (std::size_t i = answer.size() / 2; i < answer.size(); ++i) {
        // The cast is needed because a byte of a UTF-8 character can be negative as a char, which
        // isalpha does not accept.
        if (std::isalpha(static_cast<unsigned char>(answer[i]))) {
            answer[i] = answer[i] == 'z' ? 'y' : (answer[i] == 'Z' ? 'Y' : static_cast<char>(answer[i] + 1));
            return answer;
        }
    }
    return answer;
}

// Gives each test its own copy of the packaged database, served through a DatabaseController as in
// the game, together with an index of the categories by tag.
class RealDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto packaged = std::filesystem::path(LANES_PACKAGE_DIR) / "assets/words.db";
        ASSERT_TRUE(std::filesystem::exists(packaged)) << packaged;
        std::filesystem::copy_file(packaged, dir / "words.db");
        // The data folder is redirected into the temporary one before the preferences are cleared,
        // and the engine state is reset before the controller is created, since a later reset
        // would undo that.
        engine::Paths::setDataDir(dir / "data");
        engine::PlayerPrefs::deleteAll();
        lanes::testing::EngineState::reset();
        auto& controller =
            engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
        auto service = DataService::openFile(dir / "words.db");
        // The plain pointer is taken before the move, because afterwards the controller owns the
        // service and the local pointer is empty. It must not be used once the engine state has
        // been reset.
        database = service.get();
        controller.useDataService(std::move(service));
        for (const auto& category : database->table<Category>()) {
            byTag[category.Tag] = category;
        }
    }
    void TearDown() override {
        lanes::testing::EngineState::reset();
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
        // Has to come before byTag[tag], which would silently add an empty category for an unknown
        // tag.
        ASSERT_TRUE(byTag.count(tag)) << "no category " << tag;
        const Category& category = byTag[tag];
        EXPECT_FALSE(CategoryController::validateAnswer(category, answer).empty()) << tag << ": " << answer;
        const std::string reduced = StringCompare::RemoveSpecialCharacters(answer);
        // The allowed number of wrong letters depends on the length of the reduced answer. Where
        // it is 0 the answer has to be typed exactly, so no typo is tried.
        if (CategoryController::correctionThreshold(reduced.size()) >= 1) {
            ++typosTried;
            EXPECT_FALSE(CategoryController::validateAnswer(category, withOneTypo(answer)).empty())
                << tag << ": " << withOneTypo(answer) << " (for " << answer << ")";
        }
    }
    // Makes sure the typo branch really ran, since a threshold that was 0 throughout would skip it
    // without any failure.
    EXPECT_GT(typosTried, 300);
}

TEST_F(RealDatabaseTest, MeetsTheSizeTargetsAndEveryLetterIsPlayableInEveryLeagueBand) {
    EXPECT_GE(database->count<Category>(), 90);
    EXPECT_GE(database->count<CategoryEntry>(), 50000);
    EXPECT_GE(database->count<CategoryLetterAllowed>(), 600);
    const auto rules = database->table<CategoryLetterAllowed>();
    // The bands overlap, so one rule can count in several: a rate of 65 lies in all five, a rate
    // of 95 only in the first two.
    const std::pair<float, float> bands[] = {{60, 100}, {45, 100}, {30, 90}, {15, 80}, {0, 70}};
    for (char letter : CategoryController::letters) {
        for (const auto& [low, high] : bands) {
            int playable = 0;
            for (const auto& rule : rules) {
                // The rate is stored as text and has to be converted before it is compared; both
                // ends of a band are included.
                const float rate = std::stof(rule.CompletionRate);
                playable += rule.Letter[0] == letter && rate >= low && rate <= high;
            }
            EXPECT_GE(playable, 6) << letter << " in " << low << "-" << high;
        }
    }
}

TEST_F(RealDatabaseTest, AcceptsPluralsStateAdjectivesAndTheEverydayWordsThatUsedToBeMiscorrected) {
    struct Case {
        const char* tag;
        const char* typed;
        const char* accepted;
    };
    // The typed text is in capitals, while the expected result is the displayed form of the
    // answer. "SNAEK" is the one misspelling here, with two neighbouring letters swapped, and has
    // to be corrected to "Snake".
    const Case cases[] = {
        {"fruits", "CHERRIES", "Cherries"},
        {"fruits", "PEACHES", "Peaches"},
        {"fruits", "MANGOES", "Mangoes"},
        {"kitchen", "KNIVES", "Knives"},
        {"feelings", "HAPPY", "Happy"},
        {"feelings", "BORED", "Bored"},
        {"weather", "SUNNY", "Sunny"},
        {"weather", "FOGGY", "Foggy"},
        {"weather", "ICY", "Icy"},
        {"jobs", "MAYOR", "Mayor"},
        {"jobs", "COURIER", "Courier"},
        {"jobs", "CARER", "Carer"},
        {"jobs", "DJ", "DJ"},
        {"sports", "BMX", "BMX"},
        {"sports", "POOL", "Pool"},
        {"garden", "HOSE", "Hose"},
        {"bags", "BEACH BAG", "Beach bag"},
        {"animals", "SNAEK", "Snake"},
        {"colours", "GRAY", "Gray"},
        {"cities", "BELFAST", "Belfast"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(byTag.count(c.tag)) << c.tag;
        EXPECT_EQ(CategoryController::validateAnswer(byTag[c.tag], c.typed), c.accepted)
            << c.tag << ": " << c.typed;
    }
}

TEST_F(RealDatabaseTest, EveryExampleWordAndEveryAnswerTheBotKnowsIsAnEverydayForm) {
    for (const auto& rule : database->table<CategoryLetterAllowed>()) {
        const char letter = rule.Letter[0];
        const auto everyday =
            database->getCategoryEntriesOfTier(rule.CategoryId, letter, EntryTier::Everyday);
        // A rule without an everyday answer ends the test here, before the result is read.
        ASSERT_TRUE(everyday.has_value()) << "category " << rule.CategoryId << " " << letter;
        std::set<std::string> forms;
        for (const auto& entry : *everyday) {
            forms.insert(entry.Entry);
        }
        // This is a random draw, so one run checks one word for each rule, of at most 40 letters,
        // and not all the words that could be shown.
        const auto shown = database->getRandomCategoryEntry(rule.CategoryId, letter, 40);
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(forms.count(shown->Entry)) << shown->Entry << " is no everyday answer";
    }
}

TEST_F(RealDatabaseTest, NoAnswerIsOrHoldsABlockedWord) {
    WordSources blocked;
    std::ifstream in(std::filesystem::path(LANES_SOURCE_DIR) / "assets/words/blocklist.txt");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            // The words are folded because isBlocked() compares in folded case, so a capital left
            // in the list would never match.
            blocked.blocklist.insert(WordSources::foldCase(line));
        }
    }
    // An unreadable list would be empty and block nothing, and the loop below would then pass
    // without checking anything.
    ASSERT_GT(blocked.blocklist.size(), 100u);
    for (const auto& entry : database->table<CategoryEntry>()) {
        EXPECT_FALSE(blocked.isBlocked(entry.Entry)) << entry.Entry;
    }
}
