/*
 * Runs the preparation routines on a small database filled by hand and checks what they leave in
 * the tables and in the log. A test adds categories and answers through the fixture, calls
 * prepare() and then reads rows or log lines back. The routines first add variants to the
 * displayed answers and afterwards rebuild the reduced answers and the letter counts, so a variant
 * shows up in the derived tables as well. The number that prepare() returns is the count of frames
 * the work took.
 */
#include "engine/core/Log.h"
#include "src/words/DataService.h"
#include "tests/words/WordsTestSupport.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>

using namespace lanes;
using lanes::test::TempDir;

namespace {

// A hand-made database on which the preparation routines run.
class PreparationTest : public ::testing::Test {
protected:
    void SetUp() override { service = test::emptyWordDatabase(dir / "words.db"); }

    // The category goes in with Id 0, and insert() fills in the real id, which the tests then use
    // for their answers.
    int addCategory(const std::string& tag) {
        Category category{0, tag, "", tag};
        service->insert(category);
        return category.Id;
    }
    void addEntries(int categoryId, std::initializer_list<const char*> entries) {
        for (const char* entry : entries) {
            CategoryEntry row{0, categoryId, entry};
            service->insert(row);
        }
    }
    // A set makes the comparison independent of row order but also hides repeated rows, so tests
    // about duplicates look at the logged counts or at count() as well.
    std::set<std::string> entriesOf(int categoryId) {
        std::set<std::string> texts;
        for (const auto& row : service->table<CategoryEntry>()) {
            if (row.CategoryId == categoryId) {
                texts.insert(row.Entry);
            }
        }
        return texts;
    }
    long prepare() { return WordDatabaseBuilder::prepare(*service); }
    static std::vector<std::string> textsOf(const engine::LogCapture& log) {
        std::vector<std::string> texts;
        for (const auto& entry : log.entries()) {
            texts.push_back(entry.text);
        }
        return texts;
    }
    // The whole line has to match, not just a part of it.
    static bool logged(const engine::LogCapture& log, const std::string& line) {
        const auto texts = textsOf(log);
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    }

    // Captures every line, so that the routines' progress does not flood the test output.
    engine::LogCapture log;
    // Declared before the service, and so destroyed after it: the database is closed before its
    // folder goes.
    TempDir dir;
    std::unique_ptr<DataService> service;
};

} // namespace

TEST_F(PreparationTest, VariantsDropTheLeadingTheCutAtTheColonAndSwapAndWithAmpersand) {
    const int bands = addCategory("bands");
    const int dishes = addCategory("dishes");
    addEntries(bands,
               {"THE WHO", "Theatre of Tragedy", "The Beatles", "Star Wars: A New Hope", "Film :Extra"});
    addEntries(dishes, {"Rock & roll", "Fish and chips", "Salt AND pepper"});

    log.clear();
    prepare();

    // "THE " is recognised in any case but needs the blank, so "Theatre" stays whole. The cut at
    // the colon trims nothing, which is why "Film :Extra" gives "Film " with its trailing blank.
    EXPECT_EQ(entriesOf(bands),
              (std::set<std::string>{"THE WHO", "WHO", "Theatre of Tragedy", "The Beatles", "Beatles",
                                     "Star Wars: A New Hope", "Star Wars", "Film :Extra", "Film "}));
    EXPECT_EQ(entriesOf(dishes), (std::set<std::string>{"Rock & roll", "Rock and roll", "Fish and chips",
                                                        "Fish & chips", "Salt AND pepper"}))
        << "the replacement matches case exactly, so \"AND\" gives the entry itself, which exists";
    // The line shows Id=0 because it is logged before the insert has given the row an id.
    EXPECT_TRUE(
        logged(log, fmt::format("Inserting [CategoryEntry: Id=0, CategoryId={0}, Entry=WHO]", bands)));
    EXPECT_TRUE(logged(log, "Starting duplicateTheEntries"));
    EXPECT_TRUE(logged(log, "Starting duplicateColonEntries"));
    EXPECT_TRUE(logged(log, "Starting duplicateEntriesAndReplace & with and"));
    EXPECT_TRUE(logged(log, "Starting duplicateEntriesAndReplace  and  with  & "));
}

TEST_F(PreparationTest, AVariantThatExistsInAnyCaseIsNeitherAddedNorCounted) {
    const int bands = addCategory("bands");
    const int other = addCategory("other");
    addEntries(bands, {"The Cure", "CURE", "The Doors"});
    addEntries(other, {"Cure"});

    log.clear();
    prepare();

    // "The Cure" would give "Cure", which this category already holds as "CURE", so "Doors" is the
    // only new row.
    EXPECT_EQ(entriesOf(bands), (std::set<std::string>{"The Cure", "CURE", "The Doors", "Doors"}));
    const auto texts = textsOf(log);
    const auto theTask = std::find(texts.begin(), texts.end(), "Starting duplicateTheEntries");
    ASSERT_NE(theTask, texts.end());
    // The search starts at the task's own first line, so the DONE line it finds belongs to that
    // task and not to a later one.
    EXPECT_EQ(*std::find_if(theTask, texts.end(), [](const std::string& t) { return t.starts_with("DONE"); }),
              "DONE - 1 rows duplicated");
}

TEST_F(PreparationTest, RunsTheSixTasksInOrderAndLogsThemAsItGoes) {
    const int fruits = addCategory("fruits");
    addEntries(fruits, {"Apple", "Apricot", "Ice-cream!", "Kiwi & lime"});

    // Drops whatever was logged while the rows were set up, since the expected lines are compared
    // from the very first one.
    log.clear();
    prepare();

    // "Kiwi & lime" gains one variant, so five answers reach the copying step. Each is a fifth of
    // the work, and the progress is logged before an answer is handled: it runs from 0% to 80% and
    // never shows 100%.
    const std::vector<std::string> expected = {
        "updateDatabase - STARTED",
        "Starting duplicateTheEntries",
        "DONE - 0 rows duplicated",
        "Starting duplicateColonEntries",
        "DONE - 0 rows duplicated",
        "Starting duplicateEntriesAndReplace & with and",
        fmt::format("Inserting [CategoryEntry: Id=0, CategoryId={0}, Entry=Kiwi and lime]", fruits),
        "DONE - 1 rows duplicated",
        "Starting duplicateEntriesAndReplace  and  with  & ",
        "DONE - 0 rows duplicated",
        "Starting copyAllEntriesWithoutSpecialCharacters",
        "Preparing entries...",
        "0% prepared",
        "20% prepared",
        "40% prepared",
        "60% prepared",
        "80% prepared",
        "Inserting entries...",
        "DONE - 5 rows Added",
        "Starting updateLookupTable",
    };
    const auto texts = textsOf(log);
    // Ends the test early if lines are missing, because the iterator arithmetic and the indexes
    // below would otherwise run past the end.
    ASSERT_GE(texts.size(), expected.size() + 27);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + static_cast<long>(expected.size())),
              expected);
    // The count of 2 stands for Apple and Apricot.
    EXPECT_EQ(texts[expected.size()],
              fmt::format("Added [CategoryLetterLookup: Id=1, CategoryId={0}, Letter=A, Count=2]", fruits));
    EXPECT_EQ(texts[texts.size() - 2], "DONE - 26 rows Added");
    EXPECT_EQ(texts.back(), "updateDatabase - FINISHED");
}

TEST_F(PreparationTest, ReducedAnswersAreRebuiltFromTheDisplayedOnes) {
    const int dishes = addCategory("dishes");
    addEntries(dishes, {"Ice cream", "Salt & pepper", "Crème brûlée"});
    // This reduced answer points to an entry id that does not exist. If the rebuild kept it, the
    // lookup by EntryId below would find nothing.
    CategoryEntryNoSigns stale{0, dishes, 999, "STALE"};
    service->insert(stale);

    prepare();

    std::set<std::string> reduced;
    for (const auto& row : service->table<CategoryEntryNoSigns>()) {
        const auto entry = service->getCategoryEntry(row.EntryId);
        ASSERT_TRUE(entry.has_value()) << row.toString();
        EXPECT_EQ(row.CategoryId, entry->CategoryId);
        reduced.insert(row.Entry);
    }
    // Three answers give four reduced ones, because "Salt & pepper" also has its "and" variant.
    // Accented letters are dropped rather than replaced by plain ones, so "Crème brûlée" loses
    // three letters.
    EXPECT_EQ(reduced, (std::set<std::string>{"ICECREAM", "SALTPEPPER", "SALTANDPEPPER", "CRMEBRLE"}));
}

TEST_F(PreparationTest, EveryCategoryGetsTwentySixLookupRowsAlsoWithoutAnswers) {
    const int fruits = addCategory("fruits");
    const int empty = addCategory("empty");
    addEntries(fruits, {"Apple", "avocado", "Zucchini", "7 Up"});

    prepare();

    const auto rows = service->table<CategoryLetterLookup>();
    // Two categories with 26 letters each; the one without answers has rows too, with a count of
    // 0.
    ASSERT_EQ(rows.size(), 52u);
    int fruitAnswers = 0;
    for (const auto& row : rows) {
        if (row.CategoryId == empty) {
            EXPECT_EQ(row.Count, 0) << row.toString();
        } else {
            fruitAnswers += row.Count;
            if (row.Letter == "A") {
                // "Apple" and "avocado" both count, so the case of the first letter does not
                // matter.
                EXPECT_EQ(row.Count, 2);
            }
        }
    }
    EXPECT_EQ(fruitAnswers, 3) << "an answer beginning with a digit counts for no letter";
    EXPECT_EQ(rows.front().Letter, "A");
    // The rows of a category lie together in the order of the alphabet, so index 25 is the last
    // letter of the first category.
    EXPECT_EQ(rows[25].Letter, "Z");
}

TEST_F(PreparationTest, HandlesOneRowPerFrame) {
    const int bands = addCategory("bands");
    addEntries(bands, {"The Who", "AC: DC", "Rock & roll", "Fish and chips", "Queen"});
    // One frame per fetched row: "The Who"; "AC: DC"; "Rock & roll"; "Fish and chips" and the new
    // "Rock and roll". Then one per answer (5 + 4 variants), one before the insert, and 26 lookup rows.
    const long frames = prepare();
    const int answers = service->count<CategoryEntry>();
    // The four variants are "Who", "AC", "Rock and roll" and "Fish & chips"; "Queen" fits no
    // variant rule. The sum below is therefore 5 + 9 + 1 + 26 = 41 frames.
    ASSERT_EQ(answers, 9);
    EXPECT_EQ(frames, 1 + 1 + 1 + 2 + answers + 1 + 26);
}

TEST_F(PreparationTest, RunningAgainRebuildsTheDerivedTablesWithoutDuplicates) {
    const int bands = addCategory("bands");
    addEntries(bands, {"The Who", "Rock & roll"});
    prepare();
    // Four answers: the two inserted ones, "Who" and "Rock and roll".
    const int answers = service->count<CategoryEntry>();

    addEntries(bands, {"Blur"});
    log.clear();
    prepare();

    EXPECT_EQ(service->count<CategoryEntry>(), answers + 1);
    // Only "Blur" is new, which makes five. If the second run added to the reduced answers instead
    // of replacing them, there would be 4 + 5 = 9 rows here, and 52 lookup rows instead of 26.
    EXPECT_EQ(service->count<CategoryEntryNoSigns>(), answers + 1);
    EXPECT_EQ(service->count<CategoryLetterLookup>(), 26);
    EXPECT_FALSE(log.contains("Inserting [CategoryEntry"));
}
