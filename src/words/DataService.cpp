/*
 * Answers the game's word queries from one SQLite connection and rebuilds the tables derived from
 * the answers. A query method builds its SQL text once, the helpers fetch the cached statement for
 * that text, bind the values by position, read the rows into records and reset the statement.
 * Reduced answers and the presence of the Tier column are remembered between calls, and writing
 * methods drop both before they touch the database. The preparation tasks are coroutines that work
 * one row per frame and must run in order, because later tasks read what earlier ones inserted.
 */
#include "src/words/DataService.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Paths.h"
#include "src/words/RecordTable.h"
#include "src/words/StringCompare.h"
#include "src/words/WordDatabaseCopy.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>

namespace lanes {
namespace fs = std::filesystem;

namespace {

// Taken from RecordTable so that the SQL text and the code that reads and binds the rows name the
// same table.
constexpr std::string_view CATEGORY = RecordTable<Category>::name;
constexpr std::string_view ENTRY = RecordTable<CategoryEntry>::name;
constexpr std::string_view ENTRY_NO_SIGNS = RecordTable<CategoryEntryNoSigns>::name;
constexpr std::string_view LETTER_ALLOWED = RecordTable<CategoryLetterAllowed>::name;
constexpr std::string_view LETTER_LOOKUP = RecordTable<CategoryLetterLookup>::name;

// The categories that rows of a per-letter table (allowed letters, lookups) name, in row order.
template <class Row> std::vector<int> categoryIdsOf(const std::vector<Row>& rows) {
    std::vector<int> ids;
    ids.reserve(rows.size());
    for (const Row& row : rows) {
        ids.push_back(row.CategoryId);
    }
    return ids;
}

// Read-write, created when missing; without SQLite's per-call locking, since the connection never
// leaves the main thread.
const int OPEN_FLAGS = SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX;

// Reduced answers may also begin with a digit; those fall under none of these letters, so no
// lookup row counts them.
constexpr std::string_view LOOKUP_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Changes only the bytes 'a' to 'z', whatever the locale: 'b' (98) becomes 98 - 97 + 65 = 66, 'B'.
// The bytes of a multi-byte UTF-8 character pass through unchanged.
char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperAscii(std::string text) {
    for (char& c : text) {
        c = upperAscii(c);
    }
    return text;
}

// The per-letter tables are compared with "=", which minds case, so a typed 'b' has to become "B"
// before it is bound.
std::string letterText(char letter) {
    return std::string(1, upperAscii(letter));
}
// 'B' gives "B%", a pattern for text that begins with B. The letter's case is kept, so callers
// that want upper case convert it first.
std::string startsWithPattern(char letter) {
    return std::string(1, letter) + "%";
}

// DamerauLevenshteinDistance(source, target, threshold) in SQL: the bounded distance of
// StringCompare, so that a query returns only the answers near a typed one.
void boundedDistanceFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    // The text is requested before its byte count, because sqlite3_value_text may convert the
    // value to UTF-8 and the count must describe the converted form. An SQL NULL becomes an empty
    // view. The views point into SQLite's own memory and are valid only during this call.
    const auto text = [&](int index) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(arguments[index]));
        return std::string_view(bytes == nullptr ? "" : bytes,
                                static_cast<std::size_t>(sqlite3_value_bytes(arguments[index])));
    };
    const std::string_view source = text(0);
    const std::string_view target = text(1);
    sqlite3_result_int(
        context, StringCompare::DamerauLevenshteinDistance(source, target, sqlite3_value_int(arguments[2])));
}

// RANDOM() in SQL draws from the engine's random stream instead of SQLite's own, so that the example
// word picked with "ORDER BY RANDOM()" follows the run's seed like every other draw of the game.
void seededRandomFunction(sqlite3_context* context, int, sqlite3_value**) {
    // Two draws form one wide sort key, so that ties between rows are very unlikely. The high part
    // is widened to 64 bits before its second shift, which would push bits out of a 32-bit value:
    // a draw of 1 becomes 4, then 4 << 30 = 2^32, above anything the low draw reaches.
    const auto high = static_cast<std::uint32_t>(engine::Random::range(0, 1 << 30)) << 2;
    const auto low = static_cast<std::uint32_t>(engine::Random::range(0, 1 << 30));
    sqlite3_result_int64(context, static_cast<sqlite3_int64>((static_cast<std::uint64_t>(high) << 30) ^ low));
}

// The queries that tell "no list" from a list give none when nothing matched.
template <class Record> std::optional<std::vector<Record>> listOrNone(std::vector<Record> rows) {
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows;
}

// Lists come back in the table's row order, which callers rely on (the first of two equally near
// candidates wins). An index scan returns rows in the index's order instead, so the order is restored.
template <class Record> void inRowOrder(std::vector<Record>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) { return a.Id < b.Id; });
}

// Puts a cached statement back to its initial state however the query ends, so that no statement
// is left mid-step (which would make "VACUUM;" fail) and the next use starts afresh.
class StatementReset {
public:
    explicit StatementReset(SQLite::Statement& used) : statement(used) {}
    // tryReset reports failure by its result instead of throwing, which a destructor needs while
    // an exception from the query is already on its way. The bound values stay in place until the
    // next use binds over them.
    ~StatementReset() { statement.tryReset(); }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    SQLite::Statement& statement;
};

// One overload per parameter type the queries use; bindAll picks among them, so a query with a new
// type of argument needs another overload here.
void bindValue(SQLite::Statement& statement, int index, int value) {
    statement.bind(index, value);
}
// SQLite's real numbers are 64-bit doubles, and widening a float to one is exact.
void bindValue(SQLite::Statement& statement, int index, float value) {
    statement.bind(index, static_cast<double>(value));
}
void bindValue(SQLite::Statement& statement, int index, const std::string& value) {
    statement.bind(index, value);
}

// Binds the arguments to the placeholders from left to right. SQLite counts parameters from 1, and
// the comma fold fixes the order of evaluation, so (7, "B%") puts 7 at position 1 and "B%" at
// position 2. The arguments must therefore follow the order of the question marks in the SQL.
template <class... Args> void bindAll(SQLite::Statement& statement, const Args&... args) {
    int index = 1;
    (bindValue(statement, index++, args), ...);
}

// Builds the insert from the record's column list. For columns A and B it gives "(A, B) values (?,
// ?)", and with the id "(Id, A, B) values (?, ?, ?)". The id comes first, which is why insert then
// binds the other columns from position 2.
template <class Record> std::string insertSql(bool withId) {
    using Table = RecordTable<Record>;
    std::string columns = withId ? "Id" : "";
    std::string placeholders = withId ? "?" : "";
    for (std::string_view column : Table::columns) {
        // A comma is added only once something stands before it, so the list begins correctly with
        // or without the leading Id.
        columns += columns.empty() ? "" : ", ";
        columns += column;
        placeholders += placeholders.empty() ? "?" : ", ?";
    }
    return fmt::format("insert into {0} ({1}) values ({2})", Table::name, columns, placeholders);
}

} // namespace

DataService::DataService(const std::string& DatabaseName)
    : DataService(DatabaseName, engine::Paths::dataDir(), engine::Paths::packageDir()) {}

DataService::DataService(const std::string& DatabaseName, const fs::path& dataDir,
                         const fs::path& packageDir) {
    const fs::path copyPath = fmt::format("{0}/{1}", dataDir.string(), DatabaseName);
    const fs::path packagedPath = packageDir / "assets" / DatabaseName;
    // The copy is brought up to date before it is opened. The open flags include OPEN_CREATE, so a
    // file still missing at that point would come into being as an empty database.
    WordDatabaseCopy::refresh(copyPath, packagedPath);
    open(copyPath);
    // The player's copy is this process's alone.
    holdFileLock();
}

void DataService::holdFileLock() {
    connection->exec("PRAGMA locking_mode = EXCLUSIVE;");
}

bool DataService::entriesHaveTiers() {
    // This tests whether the question has been asked, not its answer: the optional is empty until
    // the first call and after each forgetCachedRows.
    if (!tiersKnown) {
        SQLite::Statement columns(*connection, fmt::format("PRAGMA table_info({0})", ENTRY));
        tiersKnown = false;
        while (columns.executeStep()) {
            tiersKnown = *tiersKnown || columns.getColumn(1).getString() == "Tier";
        }
    }
    return *tiersKnown;
}

// Also ends the life of any reference handed out by candidatesOf, so no such reference may be held
// across a write. The Tier answer goes too, because execute can change the schema. Writes made
// directly on database() do not pass through here.
void DataService::forgetCachedRows() {
    candidates.clear();
    tiersKnown.reset();
}

// The tag type keeps this constructor apart from the public ones. It does not call holdFileLock,
// so other connections can still use the file between statements.
DataService::DataService(OpenInPlace, const fs::path& file) {
    open(file);
}

// Shared by both ways of construction. The functions belong to the connection, so they are
// registered as soon as it exists, before a query can name them.
void DataService::open(const fs::path& file) {
    databasePath = file;
    try {
        connection = std::make_unique<SQLite::Database>(databasePath, OPEN_FLAGS);
    } catch (const SQLite::Exception& error) {
        // SQLite's own text ("unable to open database file") does not say which file.
        throw std::runtime_error(
            fmt::format("Cannot open the word database {0}: {1}", file.string(), error.what()));
    }
    // The third argument says whether equal inputs give equal results. The distance does, so
    // SQLite may reuse a result. RANDOM must say false, or SQLite could evaluate it once and give
    // every row the same sort key.
    connection->createFunction("DamerauLevenshteinDistance", 3, true, nullptr, boundedDistanceFunction);
    connection->createFunction("RANDOM", 0, false, nullptr, seededRandomFunction);
}

std::unique_ptr<DataService> DataService::openFile(const fs::path& file) {
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<DataService>(new DataService(OpenInPlace{}, file));
}

// Defined here because the header only declares the SQLite classes, and destroying the unique_ptrs
// needs their full definitions.
DataService::~DataService() {
    // Statements must be finalised before their connection closes.
    statements.clear();
}

// --- Statement plumbing ---

SQLite::Statement& DataService::prepare(const std::string& sql) {
    auto found = statements.find(sql);
    if (found == statements.end()) {
        found = statements.emplace(sql, std::make_unique<SQLite::Statement>(*connection, sql)).first;
    }
    return *found->second;
}

// Runs the statement to its end and returns copies of the rows, so the statement is free again
// when the caller works on them. The rows are sorted by Id at the end, so an "order by" in the SQL
// would be lost here; getRandomCategoryEntry goes through queryFirst for that reason.
template <class Record, class... Args>
std::vector<Record> DataService::query(const std::string& sql, const Args&... args) {
    SQLite::Statement& statement = prepare(sql);
    StatementReset reset(statement);
    bindAll(statement, args...);
    const typename RecordTable<Record>::Reader reader(statement);
    std::vector<Record> rows;
    while (statement.executeStep()) {
        rows.push_back(reader.read(statement));
    }
    inRowOrder(rows);
    return rows;
}

// Reads a single row and leaves the rest unread; the guard resets the half-run statement. With
// several matches the result is whichever row SQLite delivers first, so the SQL has to name an
// order where that matters.
template <class Record, class... Args>
std::optional<Record> DataService::queryFirst(const std::string& sql, const Args&... args) {
    SQLite::Statement& statement = prepare(sql);
    StatementReset reset(statement);
    bindAll(statement, args...);
    if (!statement.executeStep()) {
        return std::nullopt;
    }
    return typename RecordTable<Record>::Reader(statement).read(statement);
}

template <class... Args> bool DataService::exists(const std::string& sql, const Args&... args) {
    SQLite::Statement& statement = prepare(sql);
    StatementReset reset(statement);
    bindAll(statement, args...);
    return statement.executeStep();
}

// Counts by stepping through the matches without reading a column or building a record.
template <class... Args> int DataService::countRows(const std::string& sql, const Args&... args) {
    SQLite::Statement& statement = prepare(sql);
    StatementReset reset(statement);
    bindAll(statement, args...);
    int rows = 0;
    while (statement.executeStep()) {
        ++rows;
    }
    return rows;
}

// --- Queries of the game ---

std::optional<CategoryEntry> DataService::getCategoryEntry(int entryId) {
    static const std::string sql = fmt::format("select * from {0} where {1} = ?", ENTRY, "Id");
    return queryFirst<CategoryEntry>(sql, entryId);
}

// Both sides go through UPPER, and SQLite's own UPPER converts only ASCII letters: "ice CREAM"
// finds "Ice cream", while "É" and "é" stay different. The comparison is "=" and not like, so a
// "%" in an answer is an ordinary character.
std::optional<CategoryEntry> DataService::getCategoryEntry(int categoryId, const std::string& entry) {
    static const std::string sql = fmt::format("select * from {0} where {1} = ? and UPPER({2}) = UPPER(?)",
                                               ENTRY, "CategoryId", "Entry");
    return queryFirst<CategoryEntry>(sql, categoryId, entry);
}

std::optional<CategoryEntryNoSigns> DataService::getCategoryEntryNoSigns(int categoryId,
                                                                         const std::string& entry) {
    static const std::string sql =
        fmt::format("select * from {0} where {1} = ? and {2} = ?", ENTRY_NO_SIGNS, "CategoryId", "Entry");
    return queryFirst<CategoryEntryNoSigns>(sql, categoryId, entry);
}

std::optional<CategoryEntry> DataService::getRandomCategoryEntry(int categoryId, char startLetter,
                                                                 int maxLength) {
    static const std::string sql = fmt::format("select * from {0} where {1} = ? and UPPER({2}) like ? and "
                                               "length({2}) <= ? ORDER BY RANDOM() LIMIT 1",
                                               ENTRY, "CategoryId", "Entry");
    // Answers without a tier (the preparation's variants) rank as rare.
    static const std::string byTier =
        fmt::format("select * from {0} where {1} = ? and UPPER({2}) like ? and "
                    "length({2}) <= ? ORDER BY ifnull(Tier, 3), RANDOM() LIMIT 1",
                    ENTRY, "CategoryId", "Entry");
    // The choice must come before the statement is prepared: SQL that names Tier does not compile
    // on a table without that column.
    return queryFirst<CategoryEntry>(entriesHaveTiers() ? byTier : sql, categoryId,
                                     startsWithPattern(startLetter), maxLength);
}

std::optional<std::vector<CategoryEntry>>
DataService::getCategoryEntriesOfTier(int categoryId, char startLetter, EntryTier tier) {
    static const std::string sql =
        fmt::format("select * from {0} where {1} = ? and UPPER({2}) like ? and ifnull(Tier, 3) = ?", ENTRY,
                    "CategoryId", "Entry");
    // Without the column every answer belongs to the everyday tier, so that tier gets the whole
    // list and the others get none.
    if (!entriesHaveTiers()) {
        return tier == EntryTier::Everyday ? getAllCategoryEntries(categoryId, startLetter) : std::nullopt;
    }
    auto rows = query<CategoryEntry>(sql, categoryId, startsWithPattern(upperAscii(startLetter)),
                                     static_cast<int>(tier));
    return listOrNone(std::move(rows));
}

std::optional<std::vector<CategoryEntry>> DataService::getAllCategoryEntries(int categoryId,
                                                                             char startLetter) {
    static const std::string sql =
        fmt::format("select * from {0} where {1} = ? and UPPER({2}) like ?", ENTRY, "CategoryId", "Entry");
    auto rows = query<CategoryEntry>(sql, categoryId, startsWithPattern(upperAscii(startLetter)));
    return listOrNone(std::move(rows));
}

std::optional<std::vector<CategoryEntryNoSigns>> DataService::getAllCategoryEntriesNoSigns(int categoryId,
                                                                                           char startLetter) {
    // The column needs no UPPER here, since reduced answers are stored in upper case.
    static const std::string sql =
        fmt::format("select * from {0} where {1} = ? and {2} like ?", ENTRY_NO_SIGNS, "CategoryId", "Entry");
    auto rows = query<CategoryEntryNoSigns>(sql, categoryId, startsWithPattern(upperAscii(startLetter)));
    return listOrNone(std::move(rows));
}

std::optional<std::vector<CategoryEntryNoSigns>>
DataService::getAllCategoryEntriesNoSignsWithin(int categoryId, const std::string& entry, int threshold) {
    // An empty entry has no first character to choose the candidates by, and front() on it would
    // be undefined.
    if (entry.empty()) {
        return std::nullopt;
    }
    std::vector<CategoryEntryNoSigns> near;
    for (const CategoryEntryNoSigns& candidate : candidatesOf(categoryId, entry.front())) {
        // The length test first: most candidates are too long or too short to be near.
        const auto lengthGap = static_cast<long>(candidate.Entry.size()) - static_cast<long>(entry.size());
        if (std::abs(lengthGap) <= threshold &&
            StringCompare::DamerauLevenshteinDistance(candidate.Entry, entry, threshold) <= threshold) {
            near.push_back(candidate);
        }
    }
    return listOrNone(std::move(near));
}

const std::vector<CategoryEntryNoSigns>& DataService::candidatesOf(int categoryId, char startLetter) {
    const char letter = upperAscii(startLetter);
    // Category and letter share one key, the letter in the low 8 bits: category 5 with 'B' (66)
    // gives 5 * 256 + 66 = 1346. The cast to unsigned char keeps a negative char from spreading
    // its sign over the category's bits.
    const long long key = (static_cast<long long>(categoryId) << 8) | static_cast<unsigned char>(letter);
    auto found = candidates.find(key);
    if (found == candidates.end()) {
        auto rows = getAllCategoryEntriesNoSigns(categoryId, letter);
        // A combination without answers is stored as an empty list, so it is not queried again
        // either.
        found = candidates.emplace(key, rows ? std::move(*rows) : std::vector<CategoryEntryNoSigns>{}).first;
    }
    return found->second;
}

// Counts rows, not distinct texts: "Ice cream" and "Ice-cream" both reduce to "ICECREAM" and count
// as two.
int DataService::countCategoryEntriesStartingWith(int categoryId, char letter) {
    static const std::string sql = fmt::format("select * from {0} where {1} = ? and UPPER({2}) like ?",
                                               ENTRY_NO_SIGNS, "CategoryId", "Entry");
    return countRows(sql, categoryId, startsWithPattern(upperAscii(letter)));
}

// The number of ids is known only at run time, so this method binds in a loop instead of going
// through query. The SQL depends on that number, and each different number of ids gets its own
// cached statement.
std::vector<Category> DataService::getCategories(std::span<const int> categoryIds) {
    std::string inList;
    for (std::size_t i = 0; i < categoryIds.size(); ++i) {
        inList += "?,";
    }
    if (!inList.empty()) {
        // Removes the comma after the last placeholder: three ids build "?,?,?," and leave
        // "?,?,?".
        inList.pop_back();
    }
    const std::string sql = fmt::format("select * from {0} where {1} in ({2})", CATEGORY, "Id", inList);
    SQLite::Statement& statement = prepare(sql);
    StatementReset reset(statement);
    for (std::size_t i = 0; i < categoryIds.size(); ++i) {
        statement.bind(static_cast<int>(i) + 1, categoryIds[i]);
    }
    const RecordTable<Category>::Reader reader(statement);
    std::vector<Category> rows;
    while (statement.executeStep()) {
        rows.push_back(reader.read(statement));
    }
    inRowOrder(rows);
    return rows;
}

std::vector<CategoryLetterAllowed> DataService::getCategoryAllowed(char startLetter, float minCompletionRate,
                                                                   float maxCompletionRate) {
    static const std::string sql = fmt::format("select * from {0} where {1} = ? and {2} between ? and ?",
                                               LETTER_ALLOWED, "Letter", "CompletionRate");
    return query<CategoryLetterAllowed>(sql, letterText(startLetter), minCompletionRate, maxCompletionRate);
}

std::vector<CategoryLetterAllowed>
DataService::getCategoryAllowedFromCompletionRate(float minCompletionRate, float maxCompletionRate) {
    static const std::string sql =
        fmt::format("select * from {0} where {1} between ? and ?", LETTER_ALLOWED, "CompletionRate");
    return query<CategoryLetterAllowed>(sql, minCompletionRate, maxCompletionRate);
}

// The bound itself is included: with a minimum of 5, a category with exactly 5 answers qualifies
// and one with 4 does not.
std::vector<CategoryLetterLookup> DataService::getCategoryLookup(char startLetter, int minAllowedEntries) {
    static const std::string sql =
        fmt::format("select * from {0} where {1} = ? and {2} >= ?", LETTER_LOOKUP, "Letter", "Count");
    return query<CategoryLetterLookup>(sql, letterText(startLetter), minAllowedEntries);
}

// Works in two steps: the letter rules give category ids, and the ids give the categories. Several
// rules naming one category still yield it once, because "in" tests each category row a single
// time. With no ids the second query is skipped.
std::vector<Category> DataService::getCategoriesAllowed(char startLetter, float minCompletionRate,
                                                        float maxCompletionRate) {
    const std::vector<int> ids =
        categoryIdsOf(getCategoryAllowed(startLetter, minCompletionRate, maxCompletionRate));
    return ids.empty() ? std::vector<Category>{} : getCategories(ids);
}

std::vector<Category> DataService::getCategoriesFromLookup(char startLetter, int minAllowedEntries) {
    const std::vector<int> ids = categoryIdsOf(getCategoryLookup(startLetter, minAllowedEntries));
    return ids.empty() ? std::vector<Category>{} : getCategories(ids);
}

bool DataService::isLetterCategoriesCombinationPossible(char startLetter,
                                                        std::vector<int>& unsupportedCategoryIds,
                                                        std::span<const int> categoryIds) {
    static const std::string sql =
        fmt::format("select * from {0} where {1} = ? and {2} = ?", LETTER_ALLOWED, "Letter", "CategoryId");
    // The result list is emptied before the ids are read, so categoryIds must not be a view of
    // that same vector. An empty set of ids leaves it empty and counts as possible.
    unsupportedCategoryIds = {};
    for (int id : categoryIds) {
        if (!exists(sql, letterText(startLetter), id)) {
            unsupportedCategoryIds.push_back(id);
        }
    }
    return unsupportedCategoryIds.empty();
}

// --- Maintenance: table operations ---

template <class Record> std::vector<Record> DataService::table() {
    // Each record type instantiates its own copy of this function, and with it its own static SQL
    // text.
    static const std::string sql = fmt::format("select * from {0}", RecordTable<Record>::name);
    return query<Record>(sql);
}

template <class Record> int DataService::count() {
    static const std::string sql = fmt::format("select count(*) from {0}", RecordTable<Record>::name);
    SQLite::Statement& statement = prepare(sql);
    StatementReset reset(statement);
    // "count(*)" yields exactly one row even for an empty table, so the result of the step needs
    // no check.
    statement.executeStep();
    return statement.getColumn(0).getInt();
}

template <class Record> int DataService::deleteAll() {
    forgetCachedRows();
    return connection->exec(fmt::format("delete from {0}", RecordTable<Record>::name));
}

template <class Record> void DataService::insert(Record& record) {
    static const std::string withoutId = insertSql<Record>(false);
    static const std::string withId = insertSql<Record>(true);
    // An Id of 0 means "not assigned yet", so a row cannot be stored under the id 0 itself.
    const bool keepsId = record.Id != 0;
    forgetCachedRows();
    SQLite::Statement& statement = prepare(keepsId ? withId : withoutId);
    StatementReset reset(statement);
    if (keepsId) {
        statement.bind(1, record.Id);
        RecordTable<Record>::bind(statement, record, 2);
    } else {
        RecordTable<Record>::bind(statement, record);
    }
    statement.exec();
    // Read back at once, since the connection remembers only its latest insert.
    record.Id = static_cast<int>(connection->getLastInsertRowid());
}

template <class Record> int DataService::insertAll(std::vector<Record>& records) {
    // Commits all rows together instead of one by one, which spares SQLite a separate write to
    // disk per row. If an insert throws, the transaction is destroyed uncommitted and rolls the
    // rows back. SQLite does not nest transactions, so this must not be called while one is open.
    SQLite::Transaction transaction(*connection);
    for (Record& record : records) {
        insert(record);
    }
    transaction.commit();
    return static_cast<int>(records.size());
}

void DataService::execute(const std::string& sql) {
    // The text may change any table or the schema, so everything remembered is dropped whatever it
    // says.
    forgetCachedRows();
    connection->exec(sql);
}

std::vector<std::string> DataService::missingTables() {
    std::vector<std::string> missing;
    for (std::string_view name : {CATEGORY, ENTRY, ENTRY_NO_SIGNS, LETTER_ALLOWED, LETTER_LOOKUP}) {
        if (!connection->tableExists(std::string(name))) {
            missing.emplace_back(name);
        }
    }
    return missing;
}

// --- Maintenance: preparation routines ---

engine::Routine DataService::updateDatabase() {
    engine::Log::info("updateDatabase - STARTED");
    // Each task is held in a local before it is awaited: GCC 12 mishandles temporaries with
    // destructors inside co_await expressions.
    engine::Routine withoutThe = duplicateEntriesStartingWithThe();
    co_await withoutThe;
    engine::Routine beforeColon = duplicateEntriesContainingColon();
    co_await beforeColon;
    engine::Routine ampersandToAnd = duplicateEntriesAndReplace("&", "and");
    co_await ampersandToAnd;
    engine::Routine andToAmpersand = duplicateEntriesAndReplace(" and ", " & ");
    co_await andToAmpersand;
    engine::Routine reduced = copyAllEntriesWithoutSpecialCharacters();
    co_await reduced;
    engine::Routine lookup = updateLookupTable();
    co_await lookup;
    engine::Log::info("updateDatabase - FINISHED");
}

engine::Routine DataService::duplicateEntriesStartingWithThe() {
    // The space in the pattern keeps out words that merely begin with these letters: "The Beatles"
    // matches, "Theatre" does not.
    static const std::string sql = fmt::format("select * from {0} where UPPER({1}) like ?", ENTRY, "Entry");
    engine::Log::info("Starting duplicateTheEntries");
    engine::Routine task =
        duplicateEntries(query<CategoryEntry>(sql, std::string("THE %")), Variant::WithoutThe, "", "");
    co_await task;
}

engine::Routine DataService::duplicateEntriesContainingColon() {
    static const std::string sql = fmt::format("select * from {0} where {1} like ?", ENTRY, "Entry");
    engine::Log::info("Starting duplicateColonEntries");
    engine::Routine task =
        duplicateEntries(query<CategoryEntry>(sql, std::string("%:%")), Variant::BeforeColon, "", "");
    co_await task;
}

// The strings are taken by value so that they live in the coroutine's frame; references to the
// caller's temporaries could dangle once the routine is suspended.
engine::Routine DataService::duplicateEntriesAndReplace(std::string replace, std::string with) {
    static const std::string sql = fmt::format("select * from {0} where {1} like ?", ENTRY, "Entry");
    engine::Log::info(fmt::format("Starting duplicateEntriesAndReplace {0} with {1}", replace, with));
    engine::Routine task =
        duplicateEntries(query<CategoryEntry>(sql, "%" + replace + "%"), Variant::Replaced, replace, with);
    co_await task;
}

// Derives the text only; duplicateEntries decides whether it is new.
std::string DataService::variantOf(const std::string& entry, Variant kind, const std::string& replace,
                                   const std::string& with) {
    switch (kind) {
    case Variant::WithoutThe:
        // Cuts the four characters of "The ", so "The Beatles" becomes "Beatles". The minimum
        // keeps substr from throwing on an entry shorter than that.
        return entry.substr(std::min<std::size_t>(4, entry.size()));
    case Variant::BeforeColon:
        // "Alien: Covenant" becomes "Alien". Without a colon, find returns npos and the whole
        // entry is kept.
        return entry.substr(0, entry.find(':'));
    case Variant::Replaced:
        break;
    }
    // Exact case on purpose: the query's like also finds "AND", which then stays as it is.
    std::string variant;
    std::size_t from = 0;
    // Copies the text between matches and puts the new text in place of each match. For "A & B"
    // with "&" and "and", the match is at 2: "A " and "and" are appended, from becomes 3, and the
    // tail " B" completes "A and B". The search goes on behind the match, so inserted text is not
    // searched again. An empty search text would match without end, so it skips the loop and
    // returns the entry unchanged.
    for (std::size_t at = entry.find(replace); at != std::string::npos && !replace.empty();
         at = entry.find(replace, from)) {
        variant.append(entry, from, at - from);
        variant += with;
        from = at + replace.size();
    }
    variant.append(entry, from, std::string::npos);
    return variant;
}

engine::Routine DataService::duplicateEntries(std::vector<CategoryEntry> rows, Variant kind,
                                              std::string replace, std::string with) {
    int duplicated = 0;
    // The rows were read before the loop, so variants inserted here are not visited by the same
    // task.
    for (const CategoryEntry& row : rows) {
        const std::string variant = variantOf(row.Entry, kind, replace, with);
        // The check reads the table afresh, so it also finds variants inserted a moment ago, and
        // two entries with the same variant add it once. An entry that the replacement left
        // unchanged finds itself and adds nothing.
        if (!getCategoryEntry(row.CategoryId, variant)) {
            CategoryEntry added{0, row.CategoryId, variant};
            engine::Log::info(fmt::format("Inserting {0}", added.toString()));
            insert(added);
            ++duplicated;
        }
        // Gives the frame back after every row, whether or not something was inserted, so a long
        // table does not block the main loop.
        co_await engine::nextFrame();
    }
    engine::Log::info(fmt::format("DONE - {0} rows duplicated", duplicated));
}

engine::Routine DataService::copyAllEntriesWithoutSpecialCharacters() {
    engine::Log::info("Starting copyAllEntriesWithoutSpecialCharacters");
    // Starts from an empty table, so that running the preparation again does not add every reduced
    // answer a second time.
    deleteAll<CategoryEntryNoSigns>();
    // SQLite refuses to vacuum inside a transaction or while another statement is running, so this
    // has to stay outside insertAll.
    execute("VACUUM;");

    engine::Log::info("Preparing entries...");
    float progress = 0.0f;
    std::vector<CategoryEntryNoSigns> reduced;
    for (const CategoryEntry& entry : table<CategoryEntry>()) {
        // The Id of 0 lets the database number the row, while entry.Id is kept as EntryId to lead
        // back to the displayed answer.
        reduced.push_back(
            {0, entry.CategoryId, entry.Id, upperAscii(StringCompare::RemoveSpecialCharacters(entry.Entry))});
        const float before = progress;
        progress += 100.0f / static_cast<float>(count<CategoryEntry>());
        // Logs only when the progress reaches the next whole percent. With 250 rows a step is 0.4,
        // so going from 0.8 to 1.2 passes 1 and logs, while going from 0.4 to 0.8 does not. Below
        // 100 rows each step exceeds one percent and each row logs.
        if (progress >= std::floor(before + 1.0f)) {
            engine::Log::info(fmt::format("{0}% prepared", before));
        }
        co_await engine::nextFrame();
    }

    engine::Log::info("Inserting entries...");
    co_await engine::nextFrame();
    // All rows go in within a single frame, so no transaction stays open while the routine is
    // suspended.
    const int added = insertAll(reduced);
    engine::Log::info(fmt::format("DONE - {0} rows Added", added));
}

engine::Routine DataService::updateLookupTable() {
    engine::Log::info("Starting updateLookupTable");
    deleteAll<CategoryLetterLookup>();
    execute("VACUUM;");
    int added = 0;
    for (const Category& category : table<Category>()) {
        // Writes 26 rows per category, including letters with a count of 0, so 10 categories give
        // 260 rows and take 260 frames.
        for (char letter : LOOKUP_LETTERS) {
            CategoryLetterLookup row{0, category.Id, std::string(1, letter),
                                     countCategoryEntriesStartingWith(category.Id, letter)};
            insert(row);
            ++added;
            engine::Log::info(fmt::format("Added {0}", row.toString()));
            co_await engine::nextFrame();
        }
    }
    engine::Log::info(fmt::format("DONE - {0} rows Added", added));
}

// The member templates are defined in this source file, so other files can link only to the
// instantiations listed from here on. A further record type needs its own line for each of the
// five operations.
template std::vector<Category> DataService::table<Category>();
template std::vector<CategoryEntry> DataService::table<CategoryEntry>();
template std::vector<CategoryEntryNoSigns> DataService::table<CategoryEntryNoSigns>();
template std::vector<CategoryLetterAllowed> DataService::table<CategoryLetterAllowed>();
template std::vector<CategoryLetterLookup> DataService::table<CategoryLetterLookup>();
template int DataService::count<Category>();
template int DataService::count<CategoryEntry>();
template int DataService::count<CategoryEntryNoSigns>();
template int DataService::count<CategoryLetterAllowed>();
template int DataService::count<CategoryLetterLookup>();
template int DataService::deleteAll<Category>();
template int DataService::deleteAll<CategoryEntry>();
template int DataService::deleteAll<CategoryEntryNoSigns>();
template int DataService::deleteAll<CategoryLetterAllowed>();
template int DataService::deleteAll<CategoryLetterLookup>();
template void DataService::insert<Category>(Category&);
template void DataService::insert<CategoryEntry>(CategoryEntry&);
template void DataService::insert<CategoryEntryNoSigns>(CategoryEntryNoSigns&);
template void DataService::insert<CategoryLetterAllowed>(CategoryLetterAllowed&);
template void DataService::insert<CategoryLetterLookup>(CategoryLetterLookup&);
template int DataService::insertAll<Category>(std::vector<Category>&);
template int DataService::insertAll<CategoryEntry>(std::vector<CategoryEntry>&);
template int DataService::insertAll<CategoryEntryNoSigns>(std::vector<CategoryEntryNoSigns>&);
template int DataService::insertAll<CategoryLetterAllowed>(std::vector<CategoryLetterAllowed>&);
template int DataService::insertAll<CategoryLetterLookup>(std::vector<CategoryLetterLookup>&);

} // namespace lanes
