/*
 * Checks how start letters are drawn, how categories and example words are chosen, and how a typed
 * answer is matched to a stored one. CategoryController's functions receive no database, so the
 * fixture places a DatabaseController in the scene and hands it a small database, to which the
 * tests add rows through the service pointer. Tests that match typed answers against stored rows
 * insert those rows first and then call prepare(), since matching works on the reduced answers
 * built there.
 */
#include "src/words/CategoryController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/words/DatabaseController.h"
#include "src/words/ListHelper.h"
#include "tests/support/EngineState.h"
#include "tests/words/WordsTestSupport.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>

using namespace lanes;
using engine::PlayerPrefs;
using lanes::test::TempDir;

namespace {

// A scene with a DatabaseController on a hand-made, prepared database and fresh preferences, and
// no player record: the word decisions never read it.
class CategoryControllerTest : public ::testing::Test {
protected:
    // Both random sources get a fixed seed, so a failing draw can be repeated. The service pointer
    // is taken before std::move, which leaves the local unique_ptr empty.
    void SetUp() override {
        engine::Random::initState(1234);
        ListHelper::seed(1234);
        engine::Paths::setDataDir(dir / "data");
        PlayerPrefs::deleteAll();

        auto database = test::emptyWordDatabase(dir / "words.db");
        service = database.get();
        lanes::testing::EngineState::reset();
        controller = &engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
        controller->useDataService(std::move(database));
    }
    // Runs before the fixture's members are destroyed, so the preferences are closed while dir
    // still exists.
    void TearDown() override {
        lanes::testing::EngineState::reset();
        PlayerPrefs::close();
    }

    // Passes Id 0 and relies on insert to write the new row's Id back into the record: the entries
    // need it as their CategoryId, and callers query with the returned category.
    Category addCategory(const std::string& title, std::initializer_list<const char*> entries) {
        Category category{0, title, "", title};
        service->insert(category);
        for (const char* entry : entries) {
            CategoryEntry row{0, category.Id, entry};
            service->insert(row);
        }
        return category;
    }
    void allow(const Category& category, char letter, int rate) {
        CategoryLetterAllowed rule{0, category.Id, std::string(1, letter), std::to_string(rate)};
        service->insert(rule);
    }
    // Runs the preparation routines, which build the reduced answers that validation matches.
    void prepare() {
        engine::LogCapture quiet;
        // Works from the rows present now, so a test calls prepare() after its last insert.
        WordDatabaseBuilder::prepare(*service);
    }

    TempDir dir;
    // Not owned: the database went to the controller in SetUp, and this pointer lets tests reach
    // its rows.
    DataService* service = nullptr;
    DatabaseController* controller = nullptr;
};

std::set<int> idsOf(const std::vector<Category>& categories) {
    std::set<int> ids;
    for (const auto& category : categories) {
        ids.insert(category.Id);
    }
    return ids;
}

} // namespace

// --- Start letters ---

TEST_F(CategoryControllerTest, TheRotationDrawsEveryStartLetterOnceAndThenStartsAgain) {
    // Holds the letters still to be drawn. When it is empty, the next draw fills it with all 21
    // letters and takes one out, so eight draws leave 13.
    std::string rotation;
    std::string drawn;
    for (int i = 0; i < 8; ++i) {
        drawn += CategoryController::getRandomLetter(true, rotation);
    }
    EXPECT_EQ(rotation.size(), 13u);
    std::string kept = rotation; // the caller keeps the rotation between races, the game in its record
    for (int i = 0; i < 13; ++i) {
        drawn += CategoryController::getRandomLetter(true, kept);
    }
    EXPECT_EQ(kept, "") << "after the 21st draw the rotation is empty";

    std::string sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, std::string(CategoryController::letters));

    const char next = CategoryController::getRandomLetter(true, kept);
    EXPECT_NE(CategoryController::letters.find(next), std::string_view::npos);
    EXPECT_EQ(kept.size(), 20u) << "the next draw starts a new rotation with all 21 letters";
    EXPECT_EQ(kept.find(next), std::string::npos);
}

TEST_F(CategoryControllerTest, ADebugStartLetterIsUsedOnceByEitherKindOfDrawAndLeavesTheRotationAlone) {
    std::string rotation;
    CategoryController::getRandomLetter(true, rotation);
    const std::string before = rotation;

    // The first character alone counts, so "Kx" gives K, and the key is removed as soon as it is
    // used.
    PlayerPrefs::setString("DEBUG_startLetter", "Kx");
    EXPECT_EQ(CategoryController::getRandomLetter(false, rotation), 'K');
    EXPECT_FALSE(PlayerPrefs::hasKey("DEBUG_startLetter"));

    // Z is not in the list of start letters, yet it comes back: a debug letter is not checked
    // against that list.
    PlayerPrefs::setString("DEBUG_startLetter", "Z");
    EXPECT_EQ(CategoryController::getRandomLetter(true, rotation), 'Z');
    EXPECT_FALSE(PlayerPrefs::hasKey("DEBUG_startLetter"));
    EXPECT_EQ(rotation, before);
}

TEST_F(CategoryControllerTest, DrawsWithoutRotationNeverGiveQUXYZ) {
    std::set<char> seen;
    std::string rotation = "B";
    for (int i = 0; i < 1000; ++i) {
        seen.insert(CategoryController::getRandomLetter(false, rotation));
    }
    // The set iterates in character order, so the string matches the sorted list only if each
    // listed letter was seen and no other one was.
    EXPECT_EQ(std::string(seen.begin(), seen.end()), std::string(CategoryController::letters));
    EXPECT_EQ(rotation, "B") << "draws without rotation leave the rotation alone";
}

// --- Categories and example words ---

TEST_F(CategoryControllerTest, CategoriesComeFromTheBandWithBothBoundsIncludedAndAtMostTheNumberAskedFor) {
    const int rates[] = {30, 50, 50, 70, 90};
    std::set<int> inBand;
    for (int rate : rates) {
        const Category category = addCategory("Rate " + std::to_string(rate), {});
        allow(category, 'P', rate);
        // This rule lies inside the band for every category; if the letter were ignored, the ones
        // rated 30 and 90 for P would slip in.
        allow(category, 'S', 60);
        if (rate >= 50 && rate <= 70) {
            inBand.insert(category.Id);
        }
    }
    EXPECT_EQ(idsOf(CategoryController::getRandomCategories('P', 4, 50, 70)), inBand);
    for (int round = 0; round < 20; ++round) {
        const auto two = CategoryController::getRandomCategories('P', 2, 50, 70);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0].Id, two[1].Id);
        EXPECT_TRUE(inBand.contains(two[0].Id) && inBand.contains(two[1].Id));
    }
    EXPECT_TRUE(CategoryController::getRandomCategories('P', 4, 91, 100).empty());
    EXPECT_TRUE(CategoryController::getRandomCategories('T', 4, 0, 100).empty());
}

TEST_F(CategoryControllerTest, DebugTitlesMakeUpCategoriesWhateverTheNumberAskedFor) {
    PlayerPrefs::setString("DEBUG_categories", "Fruits, Cars,Trees");
    const auto categories = CategoryController::getRandomCategories('A', 1, 0, 100);
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[1].Title, " Cars") << "titles are not trimmed";
    for (const auto& category : categories) {
        EXPECT_EQ(category.Id, -1);
        EXPECT_EQ(category.Tag, "");
        EXPECT_EQ(category.CategoryDescription, "");
    }
    EXPECT_FALSE(PlayerPrefs::hasKey("DEBUG_categories"));

    // getRandomWords may remove elements from the vector it is given, so it gets a copy of the
    // const one. The limit of 3 does not apply to the six-character placeholder.
    auto chosen = categories;
    EXPECT_EQ(CategoryController::getRandomWords(chosen, 'A', 3),
              (std::vector<std::string>{"BlaBla", "BlaBla", "BlaBla"}));
    EXPECT_EQ(CategoryController::validateAnswer(categories[0], "whatever \xF0\x9F\x98\x80"),
              "whatever \xF0\x9F\x98\x80");
}

TEST_F(CategoryControllerTest, DebugIdsPickThoseCategoriesInTheDatabasesOrder) {
    const Category first = addCategory("First", {});
    const Category second = addCategory("Second", {});
    const Category third = addCategory("Third", {});

    // No letter rules exist in this test, so the listed Ids are taken without regard to letter or
    // rate.
    PlayerPrefs::setString("DEBUG_categoryIds", fmt::format("{0},{1}", third.Id, first.Id));
    const auto categories = CategoryController::getRandomCategories('A', 4, 0, 100);
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].Id, first.Id);
    EXPECT_EQ(categories[1].Id, third.Id);
    EXPECT_FALSE(PlayerPrefs::hasKey("DEBUG_categoryIds"));

    engine::LogCapture log;
    // The list is split at commas. A part that is not a number is skipped with a warning, and the
    // Ids around it still count.
    PlayerPrefs::setString("DEBUG_categoryIds", fmt::format("{0}, x ,{1}", second.Id, first.Id));
    EXPECT_EQ(idsOf(CategoryController::getRandomCategories('A', 4, 0, 100)),
              (std::set<int>{first.Id, second.Id}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "' x '"));
}

// Removing a category from the caller's vector keeps words[i] paired with categories[i]. With
// letter p and at most 5 characters, Cars drops out: Audi has the wrong letter and Porsche Cayenne
// has 15 characters. Pear is the only fitting fruit, which makes the random pick predictable.
TEST_F(CategoryControllerTest, CategoriesWithoutAFittingExampleWordAreDropped) {
    const Category fruits = addCategory("Fruits", {"Pear", "Pineapple", "Apple"});
    const Category cars = addCategory("Cars", {"Audi", "Porsche Cayenne"});
    const Category madeUp{-1, "Made up", "", ""};
    std::vector<Category> categories = {cars, fruits, madeUp};

    const auto words = CategoryController::getRandomWords(categories, 'p', 5);

    EXPECT_EQ(words, (std::vector<std::string>{"Pear", "BlaBla"}));
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].Id, fruits.Id);
    EXPECT_EQ(categories[1].Id, -1);
}

// --- Answer validation ---

TEST_F(CategoryControllerTest, AnExactMatchOfTheReducedAnswerReturnsTheStoredDisplayForm) {
    const Category dishes = addCategory("Dishes", {"Ice cream", "Crème brûlée", "Salt & pepper"});
    prepare();
    // Case, spaces and signs do not count: "ICE-CREAM!" and "Ice cream" both reduce to ICECREAM.
    // Only "Salt & pepper" was inserted, so the accepted "Salt and pepper" is a spelling added by
    // prepare().
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ICE-CREAM!", "Ice cream"},
        {"  ice cream  ", "Ice cream"},
        {"CRÈME BRÛLÉE", "Crème brûlée"}, // letters outside ASCII are dropped on both sides
        {"salt and pepper", "Salt and pepper"},
        {"SALT&PEPPER", "Salt & pepper"},
    };
    for (const auto& [typed, accepted] : cases) {
        EXPECT_EQ(CategoryController::validateAnswer(dishes, typed), accepted) << typed;
    }
}

TEST_F(CategoryControllerTest, TheToleranceGrowsWithTheLengthOfTheReducedAnswer) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Length {
        std::size_t length;
        int threshold;
    };
    // The rows sit on both sides of each step. The thresholds equal the length divided by 4,
    // rounded down and capped at 5: 11 gives 2, 12 gives 3, and 26 gives 5.
    const std::vector<Length> table = {{3, 0},  {4, 1},  {7, 1},  {8, 2},  {11, 2}, {12, 3},
                                       {15, 3}, {16, 4}, {19, 4}, {20, 5}, {26, 5}};
    std::vector<Category> categories;
    for (const Length& row : table) {
        categories.push_back(addCategory("Length " + std::to_string(row.length), {}));
        CategoryEntry entry{0, categories.back().Id, alphabet.substr(0, row.length)};
        service->insert(entry);
    }
    prepare();

    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto [length, threshold] = table[i];
        EXPECT_EQ(CategoryController::correctionThreshold(length), threshold);
        const std::string entry = alphabet.substr(0, length);
        // `edits` substitutions after the first character (digits survive the reduction).
        auto withEdits = [&](int edits) {
            std::string answer = entry;
            for (int e = 0; e < edits; ++e) {
                // Position 0 stays, because a different first character rules a candidate out at
                // any distance. The entry has no digits, so each replacement costs one edit:
                // length 8 with two edits gives A01DEFGH.
                answer[1 + static_cast<std::size_t>(e)] = static_cast<char>('0' + e);
            }
            return answer;
        };
        EXPECT_EQ(CategoryController::validateAnswer(categories[i], withEdits(0)), entry);
        if (threshold > 0) {
            EXPECT_EQ(CategoryController::validateAnswer(categories[i], withEdits(threshold)), entry)
                << length << " characters, " << threshold << " edits";
        }
        EXPECT_EQ(CategoryController::validateAnswer(categories[i], withEdits(threshold + 1)), "")
            << length << " characters, " << threshold + 1 << " edits";
    }
}

// These answers pass only if a swap costs one edit. PAER has four letters and so one allowed edit,
// while two replacements would exceed it. STRAWBREYR has ten letters and two allowed edits, used
// up by the swaps of ER and RY.
TEST_F(CategoryControllerTest, SwappedNeighboursCountAsOneEditButTheFirstCharacterIsNeverCorrected) {
    const Category fruits = addCategory("Fruits", {"Pear", "Strawberry", "Banana", "Apple"});
    prepare();
    EXPECT_EQ(CategoryController::validateAnswer(fruits, "PAER"), "Pear");
    EXPECT_EQ(CategoryController::validateAnswer(fruits, "STRAWBREYR"), "Strawberry");
    EXPECT_EQ(CategoryController::validateAnswer(fruits, "BANAAN"), "Banana");
    EXPECT_EQ(CategoryController::validateAnswer(fruits, "NANANA"), "") << "no candidate begins with N";
    EXPECT_EQ(CategoryController::validateAnswer(fruits, "ABANANA"), "")
        << "only A... answers are candidates";
}

TEST_F(CategoryControllerTest, AmongEquallyNearCandidatesTheEarliestRowWins) {
    // Inserted out of alphabetical order, so that an index's order would give the other answer.
    const Category words = addCategory("Words", {"Peary", "Pearl", "ABCDEFXY", "ABCDEFGH", "ABCDEF1H"});
    prepare();
    EXPECT_EQ(CategoryController::validateAnswer(words, "PEARX"), "Peary") << "both at one edit";
    // This answer differs from all three eight-letter entries in two places, the limit for its
    // length, so row order alone decides.
    EXPECT_EQ(CategoryController::validateAnswer(words, "ABCDEF2Z"), "ABCDEFXY") << "both at two edits";
    EXPECT_EQ(CategoryController::validateAnswer(words, "ABCDEF12"), "ABCDEF1H")
        << "a later, nearer one wins";
}

TEST_F(CategoryControllerTest, WithAutoCorrectOffOnlyExactMatchesAreAccepted) {
    const Category fruits = addCategory("Fruits", {"Strawberry"});
    prepare();
    PlayerPrefs::setInt("DEBUG_autoCorrectOn", 0);
    // One edit away, with two allowed for ten letters, so the switch alone causes the rejection.
    EXPECT_EQ(CategoryController::validateAnswer(fruits, "STRAWBERYY"), "");
    EXPECT_EQ(CategoryController::validateAnswer(fruits, "straw-berry"), "Strawberry");
    EXPECT_TRUE(PlayerPrefs::hasKey("DEBUG_autoCorrectOn")) << "the switch stays until it is changed";
    PlayerPrefs::setInt("DEBUG_autoCorrectOn", 2);
    EXPECT_EQ(CategoryController::validateAnswer(fruits, "STRAWBERYY"), "Strawberry");
}

TEST_F(CategoryControllerTest, AnyAnswerIsReducedSafelyAndNeverReachesSql) {
    const Category dishes = addCategory("Dishes", {"Ice cream", "Pizza"});
    prepare();
    // The literal is split after the first zero-width character because the hex escape would
    // otherwise swallow the c of cream as another digit. The text with NUL bytes needs an explicit
    // length, or the string would end at the first of them. "Pizz%" reduces to PIZZ, whose four
    // letters allow the one edit to PIZZA, while "%" and "_" reduce to nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xF0\x9F\x8D\xA6\xF0\x9F\x8D\xA6\xF0\x9F\x8D\xA6\xF0\x9F\x8D\xA6", ""}, // emoji only
        {"\xD7\x92\xD7\x9C\xD7\x99\xD7\x93\xD7\x94", ""},                         // right-to-left text
        {"Ice\xE2\x80\x8B"
         "cream\xE2\x80\x8F",
         "Ice cream"},                                  // zero-width characters
        {std::string("Ice\0cream\0", 11), "Ice cream"}, // NUL bytes
        {std::string(10000, 'I'), ""},
        {"I" + std::string(9999, 'x'), ""},
        {"Ice cream'; DROP TABLE CategoryEntry; --", ""},
        {"Pizz%", "Pizza"},
        {"%", ""},
        {"_", ""},
        {"", ""},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(CategoryController::validateAnswer(dishes, typed), expected) << typed.substr(0, 40);
    }
    EXPECT_EQ(service->count<CategoryEntry>(), 2);
}
