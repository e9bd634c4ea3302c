#pragma once

#include "engine/core/Routine.h"
#include "src/words/Category.h"
#include "src/words/CategoryEntry.h"
#include "src/words/CategoryEntryNoSigns.h"
#include "src/words/CategoryLetterAllowed.h"
#include "src/words/CategoryLetterLookup.h"
#include "src/words/EntryTier.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace lanes {

// Holds the one open connection to the word database and runs every query of the game on it, plus
// the maintenance routines that derive the reduced and lookup tables. Every value reaches SQL as a
// positional parameter; table and column names are the record types' own. Errors reported by SQLite
// (a missing table, a damaged file) are not caught here: they reach the caller as SQLite::Exception.
// Prepared statements are kept for reuse. The game's own connection holds its file lock for the life
// of the process (nothing else opens the player's copy), so a lookup takes no lock of its own. The
// candidates of near misses are kept per category and letter once read, until the service writes;
// every other query reads the database afresh. Main thread only.
class DataService {
public:
    // Finds `<package dir>/assets/<DatabaseName>`, makes `<data dir>/<DatabaseName>` a usable copy of
    // it (WordDatabaseCopy::refresh) and opens the copy read-write. Throws std::runtime_error naming
    // the file when there is no database to open.
    explicit DataService(const std::string& DatabaseName);
    // The same with explicit folders in place of the engine's paths.
    DataService(const std::string& DatabaseName, const std::filesystem::path& dataDir,
                const std::filesystem::path& packageDir);
    // Opens (or creates) the database file where it lies, without any copy: for maintainers' tools.
    static std::unique_ptr<DataService> openFile(const std::filesystem::path& file);
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    // The file the connection has open.
    const std::filesystem::path& path() const { return databasePath; }

    // --- Queries of the game ---

    // The answer with this `Id`, or none.
    std::optional<CategoryEntry> getCategoryEntry(int entryId);
    // The category's answer equal to `entry` ignoring (ASCII) case, or none.
    std::optional<CategoryEntry> getCategoryEntry(int categoryId, const std::string& entry);
    // The category's reduced answer exactly equal to `entry` (already reduced and upper-cased), or none.
    std::optional<CategoryEntryNoSigns> getCategoryEntryNoSigns(int categoryId, const std::string& entry);
    // One answer drawn by the database among the category's answers that begin with `startLetter`
    // and have at most `maxLength` characters, or none. The draw is among the most common such
    // answers: everyday ones when there are any, else known ones, else the rest.
    std::optional<CategoryEntry> getRandomCategoryEntry(int categoryId, char startLetter, int maxLength);
    // The category's answers of the tier beginning with the letter, in row order; no list when there
    // are none. A database without tiers counts every answer as everyday.
    std::optional<std::vector<CategoryEntry>> getCategoryEntriesOfTier(int categoryId, char startLetter,
                                                                       EntryTier tier);
    // The category's answers beginning with the letter, in row order; no list when there are none.
    std::optional<std::vector<CategoryEntry>> getAllCategoryEntries(int categoryId, char startLetter);
    // The category's reduced answers beginning with the letter, in row order; no list when there are none.
    std::optional<std::vector<CategoryEntryNoSigns>> getAllCategoryEntriesNoSigns(int categoryId,
                                                                                  char startLetter);
    // The category's reduced answers that begin with the first character of `entry` and lie within
    // `threshold` edits of it (StringCompare::DamerauLevenshteinDistance), in row order; no list when
    // there are none. The candidates of a category and letter are read once and kept in memory.
    std::optional<std::vector<CategoryEntryNoSigns>>
    getAllCategoryEntriesNoSignsWithin(int categoryId, const std::string& entry, int threshold);
    // The categories with these ids, in the database's row order; a repeated id yields one category.
    std::vector<Category> getCategories(std::span<const int> categoryIds);
    // The letter rules of the letter whose completion rate lies within the bounds, both included.
    std::vector<CategoryLetterAllowed> getCategoryAllowed(char startLetter, float minCompletionRate,
                                                          float maxCompletionRate);
    // The letter rules of every letter whose completion rate lies within the bounds, both included.
    std::vector<CategoryLetterAllowed> getCategoryAllowedFromCompletionRate(float minCompletionRate,
                                                                            float maxCompletionRate);
    // The lookup rows of the letter with at least `minAllowedEntries` reduced answers.
    std::vector<CategoryLetterLookup> getCategoryLookup(char startLetter, int minAllowedEntries);

    // The categories allowed with the letter within the completion-rate bounds (an empty list when none).
    std::vector<Category> getCategoriesAllowed(char startLetter, float minCompletionRate,
                                               float maxCompletionRate);
    // The categories with at least `minAllowedEntries` reduced answers for the letter (an empty list when
    // none).
    std::vector<Category> getCategoriesFromLookup(char startLetter, int minAllowedEntries);
    // True when every id has a letter rule for the letter; `unsupportedCategoryIds` becomes the ids
    // without one, in the given order.
    bool isLetterCategoriesCombinationPossible(char startLetter, std::vector<int>& unsupportedCategoryIds,
                                               std::span<const int> categoryIds);

    // --- Maintenance ---

    // Runs the six preparation tasks in order, one row per frame: the "The", colon and "&"/"and"
    // variants of the answers, then the rebuilt reduced and lookup tables. Logs its progress.
    engine::Routine updateDatabase();

    // Every row of the record's table, in row order.
    template <class Record> std::vector<Record> table();
    // The number of rows of the record's table.
    template <class Record> int count();
    // Deletes every row of the record's table; returns how many went.
    template <class Record> int deleteAll();
    // Inserts one row; an `Id` of 0 lets the database assign it, and the record gets the new `Id`.
    template <class Record> void insert(Record& record);
    // Inserts every record inside one transaction, assigning their ids as `insert` does.
    template <class Record> int insertAll(std::vector<Record>& records);
    // Runs SQL text without parameters ("VACUUM;", schema statements of tools).
    void execute(const std::string& sql);
    // Keeps the file's lock from the first read until the connection closes, instead of taking and
    // dropping it around every statement. Only for a file that no other connection writes.
    void holdFileLock();
    // The record tables ("Category", "CategoryEntry", ...) that the file lacks, in a fixed order.
    std::vector<std::string> missingTables();
    // The connection itself, for tools that create the schema or check the file.
    SQLite::Database& database() { return *connection; }

private:
    struct OpenInPlace {};
    DataService(OpenInPlace, const std::filesystem::path& file);

    // Opens the file and registers the SQL functions the queries use.
    void open(const std::filesystem::path& file);
    // A prepared statement for `sql`, reset and ready for new bindings.
    SQLite::Statement& prepare(const std::string& sql);
    template <class Record, class... Args>
    std::vector<Record> query(const std::string& sql, const Args&... args);
    template <class Record, class... Args>
    std::optional<Record> queryFirst(const std::string& sql, const Args&... args);
    template <class... Args> bool exists(const std::string& sql, const Args&... args);
    template <class... Args> int countRows(const std::string& sql, const Args&... args);

    engine::Routine duplicateEntriesStartingWithThe();
    engine::Routine duplicateEntriesContainingColon();
    engine::Routine duplicateEntriesAndReplace(std::string replace, std::string with);
    // How a duplicating task derives its variant from an entry.
    enum class Variant { WithoutThe, BeforeColon, Replaced };
    static std::string variantOf(const std::string& entry, Variant kind, const std::string& replace,
                                 const std::string& with);
    // Shared by the three duplicating tasks: inserts each derived variant the category lacks.
    engine::Routine duplicateEntries(std::vector<CategoryEntry> rows, Variant kind, std::string replace,
                                     std::string with);
    engine::Routine copyAllEntriesWithoutSpecialCharacters();
    engine::Routine updateLookupTable();
    int countCategoryEntriesStartingWith(int categoryId, char letter);

    // Whether the answer table has the Tier column (files built before tiers lack it); asked once.
    bool entriesHaveTiers();
    // Forgets what was read from the tables: called by every write.
    void forgetCachedRows();
    const std::vector<CategoryEntryNoSigns>& candidatesOf(int categoryId, char startLetter);

    std::filesystem::path databasePath;
    std::unique_ptr<SQLite::Database> connection;
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> statements;
    std::optional<bool> tiersKnown;
    // Reduced answers by category and upper-case start letter, in row order.
    std::unordered_map<long long, std::vector<CategoryEntryNoSigns>> candidates;
};

} // namespace lanes
