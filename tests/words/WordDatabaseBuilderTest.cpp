/*
 * Builds databases from a copy of the fixture sources and checks the summary, the finished tables,
 * the query plans and the errors. A test may first spoil a source file with replaceIn() or
 * writeText(), then calls WordDatabaseBuilder::build() and opens the result at the path in out.
 * Malformed sources raise a WordSourceError that names the place, while sources that read well but
 * fail the final checks are reported by the text of a runtime_error. The last tests use
 * WordSources alone, without building anything.
 */
#include "src/words/WordDatabaseBuilder.h"

#include "engine/core/Log.h"
#include "src/words/DataService.h"
#include "src/words/WordSourceError.h"
#include "tests/words/WordsTestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace lanes;
using lanes::test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    // Binary mode keeps line ends as they are, which the case with a carriage return depends on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    // The stream is a temporary, so the file is written and closed by the end of this statement
    // and can be read right after it.
    std::ofstream(path, std::ios::binary) << text;
}

// The 1-based number of the first line of `path` that contains `fragment`.
int lineContaining(const fs::path& path, const std::string& fragment) {
    std::istringstream lines(readText(path));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find(fragment) != std::string::npos) {
            return number;
        }
    }
    // No line has the number 0, so a fragment that is missing cannot be mistaken for a hit.
    return 0;
}

// Returns SQLite's description of how it would run the statement, without running it. Column 3 of
// each row holds the readable text, including the name of the index used.
std::string queryPlan(SQLite::Database& database, const std::string& sql) {
    SQLite::Statement plan(database, "EXPLAIN QUERY PLAN " + sql);
    std::string text;
    while (plan.executeStep()) {
        text += plan.getColumn(3).getString() + "\n";
    }
    return text;
}

class WordDatabaseBuilderTest : public ::testing::Test {
protected:
    // The tests edit the sources, so they work on a copy. It has to be recursive because the
    // answers lie in the entries subfolder.
    void SetUp() override { fs::copy(test::fixtureSources(), sources, fs::copy_options::recursive); }

    // Replaces the first occurrence only. The assertion catches a fixture that no longer holds the
    // text, but it ends just this helper, and the calling test goes on with the file unchanged.
    void replaceIn(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = readText(sources / file);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        writeText(sources / file, text);
    }

    engine::LogCapture quiet; // the preparation routines log every row
    // Has to stay above the two paths, which are made from it in the order of declaration.
    TempDir dir;
    fs::path sources = dir / "words";
    // Nothing in the fixture creates these folders, so build() has to do it.
    fs::path out = dir / "package/assets/words.db";
};

} // namespace

TEST_F(WordDatabaseBuilderTest, BuildsTheFixtureWithItsVariantsReducedAnswersAndLookups) {
    const auto summary = WordDatabaseBuilder::build(sources, out);

    EXPECT_EQ(summary.categories, 6);
    EXPECT_EQ(summary.formsOfTier[1], 1) << "Apricot is known";
    EXPECT_EQ(summary.formsOfTier[2], 1) << "Avocado is rare";
    EXPECT_EQ(summary.letterRules, 24);
    // Beatles, WHO, Star Wars, two "and" forms of "&" and three "&" forms of " and ".
    EXPECT_EQ(summary.entries, summary.importedForms + 8);
    // Variants get a reduced form too, so both tables have the same number of rows.
    EXPECT_EQ(summary.reducedEntries, summary.entries);
    EXPECT_EQ(summary.lookupRows, 6 * 26);
    EXPECT_FALSE(fs::exists(fs::path(out.string() + ".building")));

    auto service = DataService::openFile(out);
    EXPECT_TRUE(service->missingTables().empty());
    // "Beatles" is a variant of "The Beatles", and finding its reduced form shows that the
    // preparation ran on the finished file.
    EXPECT_TRUE(service->getCategoryEntryNoSigns(3, "BEATLES").has_value());
    EXPECT_TRUE(service->getCategoryEntryNoSigns(2, "CRMEBRLE").has_value());
    // There are only six categories, so an id of 7 shows that a gap in the numbering is kept.
    EXPECT_EQ(service->getCategories(std::vector<int>{7}).at(0).Title, "Films")
        << "ids come from the sources";
}

TEST_F(WordDatabaseBuilderTest, ExampleWordsAreDrawnFromTheMostCommonTierThatFits) {
    WordDatabaseBuilder::build(sources, out);
    auto service = DataService::openFile(out);
    // Collects the answers of category 1 that begin with A in one tier. A tier without any becomes
    // an empty list, so the comparisons below fail with a readable message instead of an
    // exception.
    const auto tierOf = [&](EntryTier tier) {
        std::vector<std::string> entries;
        for (const auto& entry :
             service->getCategoryEntriesOfTier(1, 'a', tier).value_or(std::vector<CategoryEntry>{})) {
            entries.push_back(entry.Entry);
        }
        return entries;
    };
    EXPECT_EQ(tierOf(EntryTier::Everyday), std::vector<std::string>{"Apple"});
    EXPECT_EQ(tierOf(EntryTier::Known), std::vector<std::string>{"Apricot"});
    EXPECT_EQ(tierOf(EntryTier::Rare), std::vector<std::string>{"Avocado"});
    // If all three words were drawn equally, 20 times Apple in a row would have a chance of about
    // 1 in 3.5 billion. The limit of 12 letters rules out none of them, so only the tier can
    // decide.
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(service->getRandomCategoryEntry(1, 'A', 12)->Entry, "Apple");
    }
    // Apple, the shortest of the three, has 5 letters.
    EXPECT_EQ(service->getRandomCategoryEntry(1, 'A', 4), std::nullopt) << "no answer of at most 4 letters";
}

TEST_F(WordDatabaseBuilderTest, TheGamesHotQueriesUseIndexes) {
    WordDatabaseBuilder::build(sources, out);
    SQLite::Database database(out.string());

    // The blank at the end of the index name matters: without it the text would also match the
    // index whose name goes on with NoCase.
    EXPECT_NE(
        queryPlan(database, "select * from CategoryEntryNoSigns where CategoryId = 1 and Entry = 'APPLE'")
            .find("INDEX CategoryEntryNoSigns_CategoryId_Entry "),
        std::string::npos);
    // The two bounds on Entry show that the prefix search became a range in the index. SQLite does
    // this for LIKE only if the index ignores case, as LIKE itself does.
    EXPECT_NE(
        queryPlan(database, "select * from CategoryEntryNoSigns where CategoryId = 1 and Entry like 'A%'")
            .find("INDEX CategoryEntryNoSigns_CategoryId_EntryNoCase (CategoryId=? AND Entry>? AND Entry<?)"),
        std::string::npos);
    // An index on an expression is used only if the query contains the same expression, so
    // UPPER(Entry) has to stay as it is in both places.
    EXPECT_NE(
        queryPlan(database, "select * from CategoryEntry where CategoryId = 1 and UPPER(Entry) = UPPER('x')")
            .find("INDEX CategoryEntry_CategoryId_UpperEntry"),
        std::string::npos);
    // The letter is compared for equality and the rate as a range, so the letter has to come first
    // in the index for both to narrow the search.
    EXPECT_NE(queryPlan(database, "select * from CategoryLetterAllowed where Letter = 'A' and CompletionRate "
                                  "between 10 and 90")
                  .find("INDEX CategoryLetterAllowed_Letter_CompletionRate"),
              std::string::npos);
}

TEST_F(WordDatabaseBuilderTest, MalformedSourcesStopTheBuildNamingTheFileAndLine) {
    struct Case {
        std::string file;
        std::string from;
        std::string to;
        std::string reportedLine; // a fragment of the line that must be named; empty: the file itself
    };
    // Each case breaks the sources in one place. Where two lines clash or are out of order, the
    // later one is reported: with "*Apricot" moved before "Apple", the line named is that of
    // Apple. "aPPLE" repeats Apple because case is ignored. The literals with \xff are split
    // because the e that follows would be read as another hex digit.
    const std::vector<Case> cases = {
        {"categories.tsv", "id\ttag\ttitle\tdescription", "id\ttag\ttitle", "id\ttag\ttitle"},
        {"categories.tsv", "7\tfilms", "3\tfilms", "3\tfilms"},
        {"categories.tsv", "5\tanimals", "5\tAnimals!", "Animals!"},
        {"categories.tsv", "\tFruits that people eat.", "\t", "1\tfruits"},
        {"entries/fruits.txt", "Apple\n*Apricot\n", "*Apricot\nApple\n", "Apple"},
        {"entries/animals.txt", "Snake\n", "Snake | Zorgle snake\n", "Zorgle snake"},
        {"entries/fruits.txt", "Pear\n", "Pear | aPPLE\n", "Pear | aPPLE"},
        {"entries/fruits.txt", "Kiwi fruit | Kiwi", "Kiwi fruit | ¿?", "Kiwi fruit"},
        {"entries/fruits.txt", "Blackberry | Bramble", "Blackberry |Bramble", "Blackberry"},
        {"entries/fruits.txt", "Banana\n", "Banana\r\n", "Banana"},
        {"entries/fruits.txt", "Cherry",
         "Ch\xff"
         "erry",
         "Ch\xff"},
        {"letters.tsv", "films\tA", "movies\tA", "movies"},
        {"letters.tsv", "fruits\tK", "fruits\tQ", "fruits\tQ"},
        {"letters.tsv", "films\tA\t100", "films\tA\t101", "films\tA\t101"},
        {"letters.tsv", "animals\tA\t40\t1\nanimals\tB\t60\t2", "animals\tB\t60\t2\nanimals\tA\t40\t1",
         "animals\tA"},
        {"letters.tsv", "films\tA\t100\t2", "films\tA\t100", "films\tA\t100"},
    };
    for (const Case& c : cases) {
        // Starts from fresh sources, since the damage of the previous case would otherwise be
        // reported again.
        fs::remove_all(sources);
        fs::copy(test::fixtureSources(), sources, fs::copy_options::recursive);
        replaceIn(c.file, c.from, c.to);
        // Worked out after the replacement, because the fragment is looked up in the changed file.
        const std::string expected = fmt::format("{0}:{1}:", (sources / c.file).string(),
                                                 lineContaining(sources / c.file, c.reportedLine));
        try {
            WordDatabaseBuilder::build(sources, out);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "built despite: " << c.to;
        } catch (const WordSourceError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(expected))
                << error.what() << "\nexpected " << expected;
        }
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(WordDatabaseBuilderTest, EntriesFilesMustMatchTheCategories) {
    writeText(sources / "entries/unknown.txt", "Thing\n");
    EXPECT_THROW(WordDatabaseBuilder::build(sources, out), WordSourceError);

    // The surplus file goes first, so that the missing one is the only fault left in the second
    // build.
    fs::remove(sources / "entries/unknown.txt");
    fs::remove(sources / "entries/films.txt");
    try {
        WordDatabaseBuilder::build(sources, out);
        FAIL() << "built without films.txt";
    } catch (const WordSourceError& error) {
        EXPECT_EQ(error.file(), sources / "entries/films.txt");
    }
}

TEST_F(WordDatabaseBuilderTest, ALetterRuleWithoutAnswersFailsTheChecksAndKeepsThePreviousFile) {
    // The new rule is placed after P to keep the letters in order. Otherwise the build would stop
    // while reading the sources and never reach the check meant here.
    replaceIn("letters.tsv", "animals\tP\t30\t1\n", "animals\tP\t30\t1\nanimals\tW\t50\t1\n");
    fs::create_directories(out.parent_path());
    // The old file is plain text and not a database, so any write to it would show in the
    // comparison at the end.
    writeText(out, "the previous database");

    try {
        WordDatabaseBuilder::build(sources, out);
        FAIL() << "built with a rule for W but no animal beginning with W";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what())
                      .find("letter rule without answers beginning with its letter: animals W"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(readText(out), "the previous database");
    // The unfinished file must be gone as well after a failed build.
    EXPECT_FALSE(fs::exists(fs::path(out.string() + ".building")));
}

TEST_F(WordDatabaseBuilderTest, WarnsAboutLettersShortOfCategoriesInALeagueBand) {
    const auto summary = WordDatabaseBuilder::build(sources, out);
    ASSERT_EQ(summary.playable.size(), 21u);
    // The first index is the letter and the second the band, so this is A in the fifth band. Films
    // also has a rule for A, but its rate of 100 lies above 70.
    EXPECT_EQ(summary.playable[0][4], 4) << "A in 0-70: animals 40, bands 50, countries 35, dishes 30";
    ASSERT_FALSE(summary.warnings.empty());
    EXPECT_NE(summary.warnings.front().find("band 60-100"), std::string::npos) << summary.warnings.front();
}

TEST(WordSources, BlocksFormsThatAreOrContainABlockedWord) {
    WordSources sources;
    // The list is given in folded case; the forms to be checked are folded by isBlocked().
    sources.blocklist = {"zorgle", "bad phrase"};
    EXPECT_TRUE(sources.isBlocked("Zorgle"));
    // Single words are compared with the separate words of a form, and the hyphen ends a word just
    // as a blank does. "Zorgles" below is a different word and passes.
    EXPECT_TRUE(sources.isBlocked("big zorgle-cat"));
    EXPECT_TRUE(sources.isBlocked("Bad Phrase"));
    EXPECT_FALSE(sources.isBlocked("Zorgles"));
    EXPECT_FALSE(sources.isBlocked("a bad phrase here")) << "phrases block only as a whole form";
}

TEST(WordSources, FoldsCaseBeyondAsciiForTheOrderOfEntries) {
    EXPECT_EQ(WordSources::foldCase("ÉCLAIR Ölfleck"), "éclair ölfleck");
    // One letter can become two, so the folded text need not have as many letters as the original.
    EXPECT_EQ(WordSources::foldCase("Weißwurst"), "weisswurst");
    EXPECT_EQ(WordSources::foldCase("ŁÓDŹ"), "łódź");
}
