/*
 * Tests the word database tool through its command line: each test hands arguments to
 * WordsTool::run() inside this process and checks the exit status, the output and the error text.
 * SetUp() builds a database from the fixture sources with the tool's own build command, and the
 * other commands then work on that file. The expected counts, percentages and words come from
 * those sources, so a change there must be followed here.
 */
#include "tools/letterlanes-words/WordsTool.h"

#include "src/words/DataService.h"
#include "tests/words/WordsTestSupport.h"

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace lanes;
using lanes::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Output and error text are kept apart, so a test can demand the exact output while warnings and
// failures are looked for in err.
struct Result {
    int status;
    std::string out;
    std::string err;
};

Result runTool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = WordsTool::run(arguments, out, err);
    return {status, out.str(), err.str()};
}

// The fixture sources, built once per test by the tool itself.
class WordsToolTest : public ::testing::Test {
protected:
    // A failed build ends the test here: after a fatal failure in SetUp() the test body does not
    // run.
    void SetUp() override {
        const Result built = runTool({"build", test::fixtureSources().string(), database});
        ASSERT_EQ(built.status, 0) << built.err;
    }

    TempDir dir;
    // Uses dir, so it must stay declared after it; members are initialised in the order of
    // declaration.
    std::string database = (dir / "words.db").string();
};

} // namespace

TEST_F(WordsToolTest, BuildReportsWhatItBuilt) {
    const Result built = runTool({"build", test::fixtureSources().string(), (dir / "again.db").string()});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_NE(built.out.find("6 categories"), std::string::npos) << built.out;
    EXPECT_NE(built.out.find(" known, 1 rare)"), std::string::npos) << built.out;
    EXPECT_NE(built.out.find("156 lookup rows, 24 letter rules"), std::string::npos) << built.out;
    // A warning goes to the error text but leaves the status at 0.
    EXPECT_NE(built.err.find("warning: band 60-100"), std::string::npos) << built.err;
    EXPECT_TRUE(fs::exists(dir / "again.db"));
}

TEST_F(WordsToolTest, BuildOfMalformedSourcesFailsNamingTheFileAndLine) {
    fs::copy(test::fixtureSources(), dir / "words", fs::copy_options::recursive);
    std::ofstream(dir / "words/letters.tsv", std::ios::app) << "fruits\tB\t50\n";
    const Result built = runTool({"build", (dir / "words").string(), (dir / "broken.db").string()});
    EXPECT_EQ(built.status, 1);
    EXPECT_NE(built.err.find("letters.tsv:26: expected 4 fields"), std::string::npos) << built.err;
    // A failed build must not leave a database that a later command could open.
    EXPECT_FALSE(fs::exists(dir / "broken.db"));
}

TEST_F(WordsToolTest, CheckPrintsWhatTheDebugCommandLogs) {
    // Each heading gives a letter and its number of rules, followed by category id and percentage.
    // The last line counts a category once however many letters use it: 6 + 5 + 5 + 4 rules, but 6
    // categories.
    const Result full = runTool({"check", "0", "100", "--db", database});
    ASSERT_EQ(full.status, 0) << full.err;
    // G, I, K and W have three rules or fewer and are left out; rules keep the database's order.
    EXPECT_EQ(full.out, "-- A -- 6 categories --\n5: 40%\n3: 50%\n4: 35%\n2: 30%\n7: 100%\n1: 80%\n"
                        "-- B -- 5 categories --\n5: 60%\n3: 45%\n4: 55%\n2: 25%\n1: 70%\n"
                        "-- C -- 5 categories --\n5: 70%\n3: 20%\n4: 80%\n2: 45%\n1: 55%\n"
                        "-- P -- 4 categories --\n5: 30%\n4: 65%\n2: 60%\n1: 90%\n"
                        "-- 4 letters found -- 6 unique categories --\n");

    // The options may stand before the command or after it. With --simple the rows go, while
    // headings and totals stay the same.
    const Result simple = runTool({"--db", database, "check", "0", "100", "--simple"});
    EXPECT_EQ(simple.out, "-- A -- 6 categories --\n-- B -- 5 categories --\n-- C -- 5 categories --\n"
                          "-- P -- 4 categories --\n-- 4 letters found -- 6 unique categories --\n");

    // The limits apply before the rules are counted. From 50 to 100, A keeps 50, 100 and 80, B
    // keeps 60, 55 and 70, C keeps 70, 80 and 55, and P keeps 65, 60 and 90. That is three each,
    // too few to be listed.
    const Result narrow = runTool({"check", "50", "100", "--db", database});
    EXPECT_EQ(narrow.out, "-- 0 letters found -- 0 unique categories --\n");
}

TEST_F(WordsToolTest, TryPrintsTheAcceptedFormOrTheRejection) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
    // The accepted cases cover a corrected misspelling, a category given by id, answers stored in
    // capitals and one with a sign in it. The text with SQL in it must come back unchanged as an
    // ordinary wrong answer. The same misspelling is refused once --no-correct is given.
    const std::vector<Case> cases = {
        {{"try", "fruits", "strawbery"}, 0, "Strawberry\n"},
        {{"try", "1", "KIWI"}, 0, "Kiwi\n"},
        {{"try", "bands", "the who"}, 0, "THE WHO\n"},
        {{"try", "bands", "who"}, 0, "WHO\n"},
        {{"try", "dishes", "mac & cheese"}, 0, "Mac & cheese\n"},
        {{"try", "fruits", "Banana'; DROP TABLE Category;--"},
         1,
         "rejected: \"Banana'; DROP TABLE Category;--\" is no answer of Fruits\n"},
        {{"try", "--no-correct", "fruits", "strawbery"},
         1,
         "rejected: \"strawbery\" is no answer of Fruits\n"},
        {{"try", "animals", "zorgle snake"}, 1, "rejected: \"zorgle snake\" is no answer of Animals\n"},
    };
    // Taken by value because the database option is appended to the arguments, and the list itself
    // is const.
    for (Case c : cases) {
        c.arguments.insert(c.arguments.end(), {"--db", database});
        const Result tried = runTool(c.arguments);
        EXPECT_EQ(tried.status, c.status) << c.arguments[2] << tried.err;
        EXPECT_EQ(tried.out, c.out) << c.arguments[2];
    }
    // An unknown category is an error, reported in err, whereas a wrong answer is a normal result
    // printed to the output; both give status 1.
    const Result unknown = runTool({"try", "cars", "Audi", "--db", database});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no category with the id or tag \"cars\""), std::string::npos) << unknown.err;
}

TEST_F(WordsToolTest, StatsCountsRowsAndPlayableCategories) {
    const Result stats = runTool({"stats", "--db", database});
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_NE(stats.out.find("6 categories"), std::string::npos) << stats.out;
    // The same two totals that the build reported, now counted from the stored tables.
    EXPECT_NE(stats.out.find("CategoryLetterAllowed 24, CategoryLetterLookup 156"), std::string::npos)
        << stats.out;
    EXPECT_NE(stats.out.find("tiers: everyday "), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("known 1 ("), std::string::npos) << stats.out;
    // The bands overlap and include both ends. The rules of A are 100, 80, 50, 40, 35 and 30: the
    // band 30-90 leaves out 100 and counts 5, and 0-70 leaves out 100 and 80 and counts 4. The
    // counts below four, 2 and 3, carry an exclamation mark.
    EXPECT_NE(stats.out.find("letter   60-100   45-100    30-90    15-80     0-70\n"), std::string::npos)
        << stats.out;
    // A: films and fruits at 60 or more; bands at 50; animals, countries and dishes between 30 and 40.
    EXPECT_NE(
        stats.out.find(fmt::format("{:<6} {:>8} {:>8} {:>8} {:>8} {:>8}\n", "A", "2!", "3!", "5", "5", "4")),
        std::string::npos)
        << stats.out;
}

TEST_F(WordsToolTest, PrepareRebuildsTheDerivedTablesOfAnExistingFile) {
    // The file was already prepared by the build, so the unchanged 156 shows that old rows are
    // replaced and not added to.
    const Result prepared = runTool({"prepare", database});
    ASSERT_EQ(prepared.status, 0) << prepared.err;
    EXPECT_NE(prepared.out.find("156 lookup rows"), std::string::npos) << prepared.out;

    // The progress lines appear in the output with --verbose; matching two of them as one text
    // also fixes their order.
    const Result verbose = runTool({"prepare", database, "--verbose"});
    EXPECT_NE(verbose.out.find("updateDatabase - STARTED\nStarting duplicateTheEntries\n"),
              std::string::npos);
    EXPECT_NE(verbose.out.find("updateDatabase - FINISHED\n"), std::string::npos);
}

TEST_F(WordsToolTest, ADatabaseLackingATableIsReportedByName) {
    {
        // The inner block ends the service's life before the tool opens the same file.
        auto service = DataService::openFile(database);
        service->execute("DROP TABLE CategoryEntryNoSigns;");
    }
    // The list includes prepare: it refills derived tables but does not bring back one that is
    // gone, so it must fail like the commands that only read.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"prepare", database},
                                                      {"check", "0", "100", "--db", database},
                                                      {"try", "fruits", "apple", "--db", database},
                                                      {"stats", "--db", database}}) {
        const Result result = runTool(arguments);
        EXPECT_EQ(result.status, 1) << arguments[0];
        EXPECT_NE(result.err.find("lacks the table CategoryEntryNoSigns"), std::string::npos) << result.err;
    }
    const Result missingFile = runTool({"stats", "--db", (dir / "nothing.db").string()});
    EXPECT_EQ(missingFile.status, 1);
    EXPECT_NE(missingFile.err.find("no such database file"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "nothing.db")) << "a reading command never creates a file";
}

TEST_F(WordsToolTest, UsageErrorsAreReported) {
    // Only a status other than 0 is required, for no command at all, a check without its upper
    // limit and an unknown command.
    EXPECT_NE(runTool({}).status, 0);
    EXPECT_NE(runTool({"check", "0"}).status, 0);
    EXPECT_NE(runTool({"frobnicate"}).status, 0);
}

TEST_F(WordsToolTest, ReviewShowsACategorysTiersWithSamplesAndRejectsAnUnknownOne) {
    // The category is given by its tag, and the heading shows name, tag and id together.
    const Result review = runTool({"review", "fruits", "--db", database});
    ASSERT_EQ(review.status, 0) << review.err;
    EXPECT_NE(review.out.find("Fruits (fruits, id 1): everyday "), std::string::npos) << review.out;
    EXPECT_NE(review.out.find("  known: Apricot\n"), std::string::npos) << review.out;
    EXPECT_NE(review.out.find("  rare: Avocado\n"), std::string::npos) << review.out;
    EXPECT_EQ(review.out.find("Animals ("), std::string::npos) << "only the category asked for";

    // Without a category all are shown. Finding Animals here gives the check above its meaning,
    // since the heading it misses does exist in the full report.
    const Result all = runTool({"review", "--db", database});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("Animals ("), std::string::npos) << all.out;

    const Result unknown = runTool({"review", "cars", "--db", database});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no category with the id or tag \"cars\""), std::string::npos) << unknown.err;
}
