/*
 * Keeps typed preference values in one SQLite table, one row per key. Opening checks the file
 * before changing it; a damaged one is set aside and an empty store takes its place, while other
 * failures are thrown with the file's name. After that, reads and writes go through statements
 * prepared once and reset after each use. Their SQLite errors are logged rather than thrown, and
 * the outcome of each change is also reported to StorageStatus.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DamagedFile.h"
#include "engine/storage/StorageStatus.h"

#include <SQLiteCpp/Exception.h>
#include <cerrno>
#include <fmt/format.h>
#include <set>
#include <sqlite3.h>
#include <stdexcept>

namespace engine {
namespace {

// The value column has no declared type, so SQLite stores each value in the class it was bound
// with; columnValue relies on that to give back the same type.
constexpr const char* TABLE_SQL =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";

// The file is a database, but not an intact store of ours.
struct DamagedStore : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void throwDamaged(const std::string& why) {
    throw DamagedStore(why);
}

// Other failures (no permission, disk full) are not the file's fault, and putting it aside would not help.
bool isDamage(const SQLite::Exception& error) {
    return error.getErrorCode() == SQLITE_NOTADB || error.getErrorCode() == SQLITE_CORRUPT;
}

// SQLite says SQLITE_FULL, or an I/O error whose cause the system gave as no space left.
bool isDiskFull(const SQLite::Exception& error, const std::filesystem::path& file) {
    // The system is asked about free space only for an I/O error, as SQLITE_FULL already settles
    // the matter.
    return error.getErrorCode() == SQLITE_FULL ||
           (error.getErrorCode() == SQLITE_IOERR && StorageStatus::diskIsFull(file));
}

// An intact file yields the single row "ok"; otherwise the rows describe problems, and the first
// one ends the check. A file too broken to be queried makes SQLite throw instead, which open sorts
// out with isDamage.
void checkIntegrity(SQLite::Database& db) {
    SQLite::Statement check(db, "PRAGMA quick_check");
    while (check.executeStep()) {
        const std::string verdict = check.getColumn(0).getString();
        if (verdict != "ok") {
            throwDamaged("integrity check: " + verdict);
        }
    }
}

// The file must be empty (new) or hold exactly our table with our columns; anything else is no store
// of ours. True when the table has yet to be made.
bool checkSchema(SQLite::Database& db) {
    std::set<std::string> tables;
    SQLite::Statement list(db, "SELECT name FROM sqlite_schema WHERE type = 'table'");
    while (list.executeStep()) {
        tables.insert(list.getColumn(0).getString());
    }
    // SQLite opens a missing or zero-length file as a database without tables, so a new store ends
    // here.
    if (tables.empty()) {
        return true;
    }
    if (tables != std::set<std::string>{"prefs"}) {
        throwDamaged("unexpected tables");
    }
    std::vector<std::string> columns;
    SQLite::Statement info(db, "PRAGMA table_info(prefs)");
    while (info.executeStep()) {
        columns.push_back(info.getColumn("name").getString());
    }
    // The vectors are compared in order, so the same three columns in another order are refused
    // too.
    if (columns != std::vector<std::string>{"key", "kind", "value"}) {
        throwDamaged("unexpected columns in table prefs");
    }
    return false;
}

// Everything is checked before the first write, so that a damaged file is kept aside exactly as found.
std::unique_ptr<SQLite::Database> openDatabase(const std::filesystem::path& file) {
    // If a later step throws, unwinding closes this connection, so open can rename the file
    // afterwards.
    auto db = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Another copy of the game on the same data dir may hold the write lock for a moment.
    db->setBusyTimeout(5000);
    checkIntegrity(*db);
    const bool isNew = checkSchema(*db);
    // Switching to WAL writes to the file, so it has to come after both checks.
    db->exec("PRAGMA journal_mode = WAL");
    // In WAL mode this avoids a sync on every commit: a power cut may lose the latest changes but
    // does not corrupt the database.
    db->exec("PRAGMA synchronous = NORMAL");
    if (isNew) {
        db->exec(TABLE_SQL);
    }
    return db;
}

// A statement left stepping would keep a read snapshot open, which holds back WAL checkpoints and
// hides other processes' writes; every use ends with a reset, errors included.
class ResetOnExit {
public:
    // Declare it before the first bind: SQLite refuses to bind to a statement that is still
    // stepping, so each use depends on the previous one having been reset.
    explicit ResetOnExit(SQLite::Statement& used) : statement(used) {}
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    // tryReset returns an error code where reset would throw, and a destructor must not throw
    // while an SQLite exception is already unwinding.
    ~ResetOnExit() { statement.tryReset(); }

private:
    SQLite::Statement& statement;
};

void bindValue(SQLite::Statement& statement, int index, const KeyValueStore::Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // A blob needs its pointer and length; the other alternatives have bind overloads of
            // their own.
            if constexpr (std::is_same_v<T, KeyValueStore::Blob>) {
                statement.bind(index, v.data(), static_cast<int>(v.size()));
            } else {
                statement.bind(index, v);
            }
        },
        value);
}

// Goes by the class SQLite stored, not by the kind column: a double 2.0 comes back as a double,
// not as the integer 2. Text matches none of the tests and reaches the last line.
KeyValueStore::Value columnValue(const SQLite::Column& column) {
    if (column.isInteger()) {
        return static_cast<std::int64_t>(column.getInt64());
    }
    if (column.isFloat()) {
        return column.getDouble();
    }
    if (column.isBlob()) {
        // Copied at once, because SQLite's pointer is valid only until the statement moves on or
        // is reset.
        const auto* bytes = static_cast<const unsigned char*>(column.getBlob());
        return KeyValueStore::Blob(bytes, bytes + column.getBytes());
    }
    return column.getString();
}

// SQLite's own texts ("unable to open database file", "disk I/O error") do not say which file.
[[noreturn]] void failNamingFile(const std::filesystem::path& file, const SQLite::Exception& error) {
    if (isDiskFull(error, file)) {
        throw std::runtime_error(
            fmt::format("The disk is full: the preference file {} cannot be opened ({}). "
                        "Free some space and start the game again; nothing saved before is lost.",
                        file.string(), error.what()));
    }
    throw std::runtime_error(fmt::format("Preference file {}: {}", file.string(), error.what()));
}

// Used for the second attempt, where even an error that counts as damage is reported and not
// answered by another keepAside, so open cannot loop.
std::unique_ptr<SQLite::Database> openIntactDatabase(const std::filesystem::path& file) {
    try {
        return openDatabase(file);
    } catch (const SQLite::Exception& error) {
        failNamingFile(file, error);
    }
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file) {
    std::string damage;
    try {
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(file, openDatabase(file)));
    } catch (const DamagedStore& error) {
        damage = error.what();
    } catch (const SQLite::Exception& error) {
        // failNamingFile does not return, so only damage goes on to the lines that move the file.
        if (!isDamage(error)) {
            failNamingFile(file, error);
        }
        damage = error.what();
    }
    // If the rename fails, its exception leaves open and no new store is made over the damaged
    // file.
    const std::filesystem::path aside = DamagedFile::keepAside(file);
    Log::warning(fmt::format("Preference file {} is damaged ({}); kept it as {} and started empty.",
                             file.string(), damage, aside.filename().string()));
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(file, openIntactDatabase(file)));
}

// Preparing a statement needs the table to exist, so the database must come from openDatabase. The
// upsert keeps one row per key: writing "a" as 1 and then as 2 leaves a single row holding 2, with
// the kind replaced as well.
KeyValueStore::KeyValueStore(std::filesystem::path file, std::unique_ptr<SQLite::Database> database)
    : path(std::move(file)), db(std::move(database)),
      selectEntry(*db, "SELECT kind, value FROM prefs WHERE key = ?"),
      upsertEntry(*db, "INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?) "
                       "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
      deleteEntry(*db, "DELETE FROM prefs WHERE key = ?"), deleteEverything(*db, "DELETE FROM prefs") {}

// An absent key and a failed read both give an empty result; only the failure is logged.
std::optional<KeyValueStore::Entry> KeyValueStore::read(const std::string& key) {
    try {
        ResetOnExit done(selectEntry);
        selectEntry.bind(1, key);
        if (!selectEntry.executeStep()) {
            return std::nullopt;
        }
        // The entry is built before the guard resets the statement, while the columns are still
        // readable.
        return Entry{selectEntry.getColumn(0).getString(), columnValue(selectEntry.getColumn(1))};
    } catch (const SQLite::Exception& error) {
        Log::error(fmt::format("Could not read '{}' from {}: {}", key, path.string(), error.what()));
        return std::nullopt;
    }
}

// A failure does not reach the caller as an exception or a return value; it shows only in the log
// and in StorageStatus.
void KeyValueStore::write(const std::string& key, const std::string& kind, const Value& value) {
    try {
        ResetOnExit done(upsertEntry);
        upsertEntry.bind(1, key);
        upsertEntry.bind(2, kind);
        bindValue(upsertEntry, 3, value);
        upsertEntry.exec();
        StorageStatus::writeSucceeded();
    } catch (const SQLite::Exception& error) {
        Log::error(fmt::format("Could not write '{}' to {}: {}", key, path.string(), error.what()));
        StorageStatus::writeFailed(path, error.what(), isDiskFull(error, path));
    }
}

// Fetches the whole value to answer, and a failed read counts as not contained.
bool KeyValueStore::contains(const std::string& key) {
    return read(key).has_value();
}

// Erasing an absent key deletes no row and still counts as a successful write.
void KeyValueStore::erase(const std::string& key) {
    try {
        ResetOnExit done(deleteEntry);
        deleteEntry.bind(1, key);
        deleteEntry.exec();
        StorageStatus::writeSucceeded();
    } catch (const SQLite::Exception& error) {
        Log::error(fmt::format("Could not delete '{}' from {}: {}", key, path.string(), error.what()));
        StorageStatus::writeFailed(path, error.what(), isDiskFull(error, path));
    }
}

// Without an ORDER BY, which rows come back is up to SQLite. An error midway returns the entries
// gathered so far.
std::vector<KeyValueStore::Entry> KeyValueStore::someEntries(std::size_t count) {
    std::vector<Entry> entries;
    try {
        // A local statement is finalized when the block ends, so it needs no ResetOnExit.
        SQLite::Statement select(*db, "SELECT kind, value FROM prefs LIMIT ?");
        select.bind(1, static_cast<std::int64_t>(count));
        while (select.executeStep()) {
            entries.push_back(Entry{select.getColumn(0).getString(), columnValue(select.getColumn(1))});
        }
    } catch (const SQLite::Exception& error) {
        Log::error(fmt::format("Could not read {}: {}", path.string(), error.what()));
    }
    return entries;
}

// Removes the rows but keeps the table, so the prepared statements go on working.
void KeyValueStore::clear() {
    try {
        ResetOnExit done(deleteEverything);
        deleteEverything.exec();
        StorageStatus::writeSucceeded();
    } catch (const SQLite::Exception& error) {
        Log::error(fmt::format("Could not clear {}: {}", path.string(), error.what()));
        StorageStatus::writeFailed(path, error.what(), isDiskFull(error, path));
    }
}

} // namespace engine
