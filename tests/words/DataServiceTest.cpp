/*
 * Checks DataService in two parts: its queries, and its choice of database file at construction.
 * The query tests fill an empty database row by row, so each expected result follows from the rows
 * in the same test. The file tests set up a package directory and a data directory, construct the
 * service on them, and tell from the title of the first category which file was opened. Several
 * queries return an optional list in which no rows means no value, while others return an empty
 * vector.
 */
#include "src/words/DataService.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/words/WordsTestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

using namespace lanes;
using lanes::test::TempDir;

namespace {

// A hand-made database: every row is chosen by the test that reads it.
class DataServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service = test::emptyWordDatabase(dir / "words.db"); }

    int addCategory(const std::string& title) {
        Category category{0, title, title + " described", title + "_tag"};
        service->insert(category);
        return category.Id;
    }
    // Returns the Id that insert wrote into the record; the 0 passed in is only a placeholder.
    int addEntry(int categoryId, const std::string& entry) {
        CategoryEntry row{0, categoryId, entry};
        service->insert(row);
        return row.Id;
    }
    void allow(int categoryId, const std::string& letter, const std::string& rate) {
        CategoryLetterAllowed row{0, categoryId, letter, rate};
        service->insert(row);
    }
    // Turns a missing list into an empty one, so a test that cares about the difference has to
    // check has_value() itself.
    static std::vector<std::string> entriesOf(const std::optional<std::vector<CategoryEntry>>& rows) {
        std::vector<std::string> texts;
        for (const auto& row : rows.value_or(std::vector<CategoryEntry>{})) {
            texts.push_back(row.Entry);
        }
        return texts;
    }

    TempDir dir;
    // Declared after dir and therefore destroyed before it, which closes the database while the
    // directory object still exists.
    std::unique_ptr<DataService> service;
};

// Keeps order and duplicates, because several tests assert on both.
std::vector<int> idsOf(const std::vector<Category>& categories) {
    std::vector<int> ids;
    for (const auto& category : categories) {
        ids.push_back(category.Id);
    }
    return ids;
}

} // namespace

TEST(WordRecords, RenderThemselvesAsTheMaintenanceLogsPrintThem) {
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ((Category{3, "Fruits", "Fruits people eat.", "fruits"}).toString(),
              "[Category: Id=3, Title=Fruits, CategoryDescription=Fruits people eat., Tag=fruits]");
    EXPECT_EQ((CategoryEntry{0, 3, "Ice cream"}).toString(),
              "[CategoryEntry: Id=0, CategoryId=3, Entry=Ice cream]");
    EXPECT_EQ((CategoryEntryNoSigns{5, 3, 9, "ICECREAM"}).toString(),
              "[CategoryEntryNoSigns: Id=5, CategoryId=3, EntryId=9, Entry=ICECREAM]");
    EXPECT_EQ((CategoryLetterAllowed{1, 3, "I", "45"}).toString(),
              "[CategoryLetterAllowed: Id=1, CategoryId=3, Letter=I, CompletionRate=45]");
    EXPECT_EQ((CategoryLetterLookup{2, 3, "I", 7}).toString(),
              "[CategoryLetterLookup: Id=2, CategoryId=3, Letter=I, Count=7]");
}

TEST_F(DataServiceTest, LetterPatternsIgnoreCaseAndNeverMatchEntriesBeginningWithOtherCharacters) {
    const int fruits = addCategory("Fruits");
    const int other = addCategory("Other");
    // The entries with a leading space, digit or hyphen contain a word in A but begin with another
    // character, and nothing is trimmed before the comparison.
    for (const char* entry : {"apple", "Avocado", " Apricot", "1 Apple", "-Acai", "Banana"}) {
        addEntry(fruits, entry);
    }
    addEntry(other, "Almond");

    EXPECT_EQ(entriesOf(service->getAllCategoryEntries(fruits, 'a')),
              (std::vector<std::string>{"apple", "Avocado"}));
    EXPECT_EQ(entriesOf(service->getAllCategoryEntries(fruits, 'A')),
              (std::vector<std::string>{"apple", "Avocado"}));
    EXPECT_FALSE(service->getAllCategoryEntries(fruits, 'Z').has_value()) << "no rows is no list";
    // The pick is random, so one draw could hit a fitting entry by luck; twenty make a wrong
    // candidate likely to show.
    for (int draw = 0; draw < 20; ++draw) {
        const auto picked = service->getRandomCategoryEntry(fruits, 'a', 20);
        ASSERT_TRUE(picked.has_value());
        EXPECT_TRUE(picked->Entry == "apple" || picked->Entry == "Avocado") << picked->Entry;
    }
}

TEST_F(DataServiceTest, TheRandomExampleWordFollowsTheGamesSeed) {
    const int fruits = addCategory("Fruits");
    for (const char* entry : {"Apple", "Apricot", "Avocado", "Acai", "Akee", "Ambarella", "Atemoya"}) {
        addEntry(fruits, entry);
    }
    // Restarts the engine's generator and records eight picks, so two calls with one seed must
    // give the same list.
    const auto draws = [&](std::uint64_t seed) {
        engine::Random::initState(seed);
        std::vector<std::string> picked;
        for (int i = 0; i < 8; ++i) {
            picked.push_back(service->getRandomCategoryEntry(fruits, 'A', 20).value().Entry);
        }
        return picked;
    };
    const auto first = draws(42);
    EXPECT_EQ(draws(42), first);
    // Guards against a query that returns one fixed row, which would pass the comparison above for
    // any seed.
    EXPECT_NE(std::set<std::string>(first.begin(), first.end()).size(), 1u);
}

TEST_F(DataServiceTest, MaximumLengthCountsTheDisplayedCharactersSpacesIncluded) {
    const int desserts = addCategory("Desserts");
    addEntry(desserts, "Ice cream");
    // The text has nine characters with its space: a limit of 9 still admits it and 8 does not.
    EXPECT_EQ(service->getRandomCategoryEntry(desserts, 'I', 9).value().Entry, "Ice cream");
    EXPECT_FALSE(service->getRandomCategoryEntry(desserts, 'I', 8).has_value());
}

TEST_F(DataServiceTest, CompletionRateBoundsIncludeBothEnds) {
    const int a = addCategory("A");
    const int b = addCategory("B");
    const int c = addCategory("C");
    allow(a, "P", "50");
    allow(b, "P", "80");
    allow(c, "P", "49");
    // Category C is just below the band for P but inside it for S, so it would show up if the
    // letter were ignored.
    allow(c, "S", "50");

    EXPECT_EQ(idsOf(service->getCategoriesAllowed('p', 50, 50)), (std::vector<int>{a}));
    EXPECT_EQ(idsOf(service->getCategoriesAllowed('P', 50, 80)), (std::vector<int>{a, b}));
    // The bounds may be fractions and the stored text is compared as a number: 50 lies below 50.5
    // and 80 above 79.5.
    EXPECT_TRUE(service->getCategoriesAllowed('P', 50.5f, 79.5f).empty());
    // Without a letter, rules of all letters count: A's rule for P and C's rule for S.
    EXPECT_EQ(service->getCategoryAllowedFromCompletionRate(50, 50).size(), 2u);
    EXPECT_EQ(service->getCategoryAllowed('P', 0, 100).front().CompletionRate, "50")
        << "the record carries the stored number as text";
}

TEST_F(DataServiceTest, GetCategoriesReturnsDatabaseOrderAndEachCategoryOnce) {
    const int first = addCategory("First");
    const int second = addCategory("Second");
    const int third = addCategory("Third");

    EXPECT_EQ(idsOf(service->getCategories(std::vector<int>{second})), (std::vector<int>{second}));
    // The Ids act as a filter, so neither their order nor the repeated third one shows in the
    // result.
    EXPECT_EQ(idsOf(service->getCategories(std::vector<int>{third, first, third})),
              (std::vector<int>{first, third}));
    EXPECT_TRUE(service->getCategories(std::vector<int>{}).empty());
    EXPECT_TRUE(service->getCategories(std::vector<int>{999}).empty());
}

TEST_F(DataServiceTest, CombinationCheckListsTheCategoriesWithoutARuleInTheGivenOrder) {
    const int a = addCategory("A");
    const int b = addCategory("B");
    const int c = addCategory("C");
    const int d = addCategory("D");
    allow(b, "T", "60");
    allow(d, "T", "10");
    allow(a, "S", "60");

    // Starts with a stray value to show that the call replaces the list's content instead of
    // appending to it.
    std::vector<int> unsupported = {12345};
    EXPECT_FALSE(
        service->isLetterCategoriesCombinationPossible('t', unsupported, std::vector<int>{c, b, a, d}));
    // A has a rule, but for S only, so it is listed too. D is supported although its rate is just
    // 10: any rule for the letter is enough.
    EXPECT_EQ(unsupported, (std::vector<int>{c, a}));
    EXPECT_TRUE(service->isLetterCategoriesCombinationPossible('T', unsupported, std::vector<int>{b, d}));
    EXPECT_TRUE(unsupported.empty());
}

TEST_F(DataServiceTest, LookupQueriesFindCategoriesWithEnoughReducedAnswers) {
    const int few = addCategory("Few");
    const int many = addCategory("Many");
    CategoryLetterLookup rows[] = {{0, few, "K", 2}, {0, many, "K", 9}, {0, many, "L", 1}};
    for (auto& row : rows) {
        service->insert(row);
    }
    // The minimum is inclusive: Many qualifies with 9, Few misses 3 with its 2, and the next query
    // with a minimum of 2 finds both.
    EXPECT_EQ(idsOf(service->getCategoriesFromLookup('k', 3)), (std::vector<int>{many}));
    EXPECT_EQ(service->getCategoryLookup('K', 2).size(), 2u);
    // Even a minimum of 0 needs a row for the letter; a category without one is not treated as
    // having a count of zero.
    EXPECT_TRUE(service->getCategoriesFromLookup('Z', 0).empty());
}

TEST_F(DataServiceTest, TheNearAnswersQueryKeepsOnlyAnswersWithinTheThresholdInRowOrder) {
    const int fruits = addCategory("Fruits");
    int row = 0;
    for (const char* reduced : {"PEARY", "PEARL", "PEACHES", "PLUM", "APEAR"}) {
        // The entry Ids are just counted up and have no CategoryEntry rows behind them, which this
        // query does not need.
        CategoryEntryNoSigns entry{0, fruits, ++row, reduced};
        service->insert(entry);
    }
    const auto near = service->getAllCategoryEntriesNoSignsWithin(fruits, "PEARX", 1);
    ASSERT_TRUE(near.has_value());
    ASSERT_EQ(near->size(), 2u);
    EXPECT_EQ(near->at(0).Entry, "PEARY");
    EXPECT_EQ(near->at(1).Entry, "PEARL");
    // PEARY and PEARL each need two replacements and PEACHES two removals to become PEACH, so all
    // three sit exactly on the limit.
    const auto withinTwo = service->getAllCategoryEntriesNoSignsWithin(fruits, "PEACH", 2);
    ASSERT_TRUE(withinTwo.has_value());
    EXPECT_EQ(withinTwo->size(), 3u) << "PEARY, PEARL and PEACHES, not PLUM";
    // XEARL is one replacement from PEARL, but candidates must share the first character. An empty
    // answer has no first character, so it finds nothing either.
    EXPECT_FALSE(service->getAllCategoryEntriesNoSignsWithin(fruits, "XEARL", 1).has_value());
    EXPECT_FALSE(service->getAllCategoryEntriesNoSignsWithin(fruits, "", 1).has_value());
}

// The service keeps the candidates of a near-answer query for later calls, so each kind of write
// has to discard them. The first query below fills that store; an insert, a deleteAll and raw SQL
// then each change the table, and a stale list would give the old count.
TEST_F(DataServiceTest, KeptNearAnswerCandidatesFollowEveryWriteOfTheService) {
    const int fruits = addCategory("Fruits");
    CategoryEntryNoSigns pear{0, fruits, 1, "PEARY"};
    service->insert(pear);
    ASSERT_EQ(service->getAllCategoryEntriesNoSignsWithin(fruits, "PEARX", 1)->size(), 1u);

    CategoryEntryNoSigns pearl{0, fruits, 2, "PEARL"};
    service->insert(pearl);
    EXPECT_EQ(service->getAllCategoryEntriesNoSignsWithin(fruits, "PEARX", 1)->size(), 2u)
        << "after an insert";

    service->deleteAll<CategoryEntryNoSigns>();
    EXPECT_FALSE(service->getAllCategoryEntriesNoSignsWithin(fruits, "PEARX", 1).has_value())
        << "after a delete";

    // Raw SQL bypasses the typed insert, so execute() has to discard the kept candidates as well.
    service->execute("insert into CategoryEntryNoSigns (CategoryId, EntryId, Entry) values (" +
                     std::to_string(fruits) + ", 3, 'PEARS')");
    EXPECT_EQ(service->getAllCategoryEntriesNoSignsWithin(fruits, "PEARX", 1)->size(), 1u)
        << "after SQL text";
}

TEST_F(DataServiceTest, AHeldFileLockStaysTakenBetweenStatementsAndTheServiceStillReadsAndWrites) {
    const int fruits = addCategory("Fruits");
    service->holdFileLock();
    addEntry(fruits, "Apple");
    EXPECT_TRUE(service->getCategoryEntry(fruits, "APPLE").has_value());
    EXPECT_EQ(service->count<CategoryEntry>(), 1);

    // Between the service's statements another connection finds the file locked.
    SQLite::Database other((dir / "words.db").string(), SQLite::OPEN_READWRITE);
    // The service is idle at this point, so an ordinary lock would already be released and this
    // insert would succeed.
    EXPECT_THROW(other.exec("insert into Category (Title) values ('Cars')"), SQLite::Exception);
}

TEST_F(DataServiceTest, ValuesNeverBecomeSqlText) {
    const int fruits = addCategory("Fruits");
    addEntry(fruits, "Apple");
    // Each value would do something if it became SQL or a pattern: the first would match all rows,
    // the second would drop the table, and "%" and "_pple" would match Apple under LIKE. The last
    // has a NUL byte inside, hence the explicit length of 3.
    const std::vector<std::string> hostileValues = {"x' OR '1'='1", "'); DROP TABLE CategoryEntry; --", "%",
                                                    "_pple", std::string("A\0B", 3)};
    for (const std::string& hostile : hostileValues) {
        EXPECT_FALSE(service->getCategoryEntry(fruits, hostile).has_value()) << hostile;
        EXPECT_FALSE(service->getCategoryEntryNoSigns(fruits, hostile).has_value()) << hostile;
    }
    EXPECT_EQ(service->count<CategoryEntry>(), 1);
    // The same lookup finds Apple in another case, so the misses above come from the values and
    // not from a query that never matches.
    EXPECT_EQ(service->getCategoryEntry(fruits, "aPPLE").value().Entry, "Apple");
}

TEST_F(DataServiceTest, AMissingTableReachesTheCallerAsAnSqliteError) {
    service->execute("DROP TABLE CategoryEntryNoSigns;");
    EXPECT_EQ(service->missingTables(), (std::vector<std::string>{"CategoryEntryNoSigns"}));
    // An exception keeps a broken database apart from a query without rows, which returns no
    // value.
    EXPECT_THROW(service->getCategoryEntryNoSigns(1, "APPLE"), SQLite::Exception);
    EXPECT_THROW(service->getAllCategoryEntriesNoSigns(1, 'A'), SQLite::Exception);
    EXPECT_NO_THROW(service->getCategoryEntry(1)) << "the other tables still answer";
}

// --- Finding and copying the packaged file ---

namespace {

// Lays out a package with a database holding one category, "Packaged". The data directory is not
// created here, so each test decides whether a copy exists, how old it is and what it contains.
class DatabaseCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(packageDir / "assets");
        // The local pointer closes the database at the end of SetUp, leaving tests free to copy,
        // age, overwrite or remove the file.
        auto packaged = test::emptyWordDatabase(packaged_path());
        Category category{0, "Packaged", "", "packaged"};
        packaged->insert(category);
    }
    std::filesystem::path packaged_path() const { return packageDir / "assets" / "words.db"; }
    std::filesystem::path copyPath() const { return dataDir / "words.db"; }
    static void writeText(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a caller changes the file's time.
        std::ofstream(path, std::ios::binary) << text;
    }
    static void age(const std::filesystem::path& path, std::chrono::hours by) {
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - by);
    }

    TempDir root;
    // Initialized from root, so root has to stay declared first.
    std::filesystem::path packageDir = root / "package";
    std::filesystem::path dataDir = root / "data";
};

} // namespace

TEST_F(DatabaseCopyTest, AMissingCopyIsWrittenFromThePackageAndOpened) {
    engine::LogCapture log;
    // The data directory does not exist yet, so the constructor has to create it before it can
    // write the copy.
    DataService service("words.db", dataDir, packageDir);
    EXPECT_EQ(service.path(), copyPath());
    EXPECT_EQ(service.table<Category>().at(0).Title, "Packaged");
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].text, "Database not in Persistent path");
    EXPECT_EQ(log.entries()[1].text, "Database written");
}

TEST_F(DatabaseCopyTest, ACopyOlderThanThePackageIsReplaced) {
    // The text is no database, so a successful query below proves that the file was replaced.
    writeText(copyPath(), "an old copy");
    age(copyPath(), std::chrono::hours(24));
    engine::LogCapture log;
    DataService service("words.db", dataDir, packageDir);
    EXPECT_EQ(service.table<Category>().at(0).Title, "Packaged");
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Database not in Persistent path"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Database written"));
}

TEST_F(DatabaseCopyTest, AUsableCopyIsKeptWithAWarningWhenThePackageCannotBeUsed) {
    std::filesystem::create_directories(dataDir);
    {
        auto copy = test::emptyWordDatabase(copyPath());
        Category category{0, "Player's copy", "", "copy"};
        copy->insert(category);
    }
    // Written after the copy, so by age alone the package would replace it. The package's content
    // is unusable, and the working copy has to win.
    writeText(packaged_path(), "not a database: a copy made from it would fail to open");

    engine::LogCapture log;
    DataService service("words.db", dataDir, packageDir);
    EXPECT_EQ(service.table<Category>().at(0).Title, "Player's copy");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, packaged_path().string())) << "names the package";
}

TEST_F(DatabaseCopyTest, ACopyIdenticalToThePackageIsOpenedWithoutLogging) {
    std::filesystem::create_directories(dataDir);
    std::filesystem::copy_file(packaged_path(), copyPath());
    engine::LogCapture log;
    DataService service("words.db", dataDir, packageDir);
    EXPECT_EQ(service.table<Category>().at(0).Title, "Packaged");
    // Replacing a copy logs messages, so an empty log shows that the identical file was opened as
    // it was.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(DatabaseCopyTest, AUsableCopyOfAnotherVersionIsReplacedEvenWhenNewerWithoutKeepingItAside) {
    std::filesystem::create_directories(dataDir);
    {
        auto copy = test::emptyWordDatabase(copyPath());
        Category category{0, "Another version", "", "other"};
        copy->insert(category);
    }
    // Makes the package a day older, so the copy is the newer file and only its different content
    // can lead to the replacement.
    age(packaged_path(), std::chrono::hours(24));
    engine::LogCapture log;
    DataService service("words.db", dataDir, packageDir);
    EXPECT_EQ(service.table<Category>().at(0).Title, "Packaged");
    EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "damaged"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir), {}), 1) << "nothing kept aside";
}

TEST_F(DatabaseCopyTest, AnUnreadablePackageWithoutACopyStopsWithItsPath) {
    std::filesystem::remove(packaged_path());
    engine::LogCapture log;
    // Caught by hand instead of with EXPECT_THROW, because the message has to name the package
    // file.
    try {
        DataService service("words.db", dataDir, packageDir);
        FAIL() << "expected the missing package to stop the start";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(packaged_path().string()), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(copyPath())) << "no empty copy may be left to be kept later";
}
