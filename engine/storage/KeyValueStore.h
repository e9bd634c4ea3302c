#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The one SQLite table (key primary key, kind, value) behind PlayerPrefs and SecurePrefs. Each write
// is its own transaction in WAL mode with synchronous=NORMAL: the commit has been handed to the
// operating system when a write returns, so killing the process loses nothing, and a power cut can
// at worst lose the newest writes, never corrupt the file. Not for use outside engine/storage.
class KeyValueStore {
public:
    using Blob = std::vector<unsigned char>;
    using Value = std::variant<std::int64_t, double, std::string, Blob>;

    // One stored value with the kind name its writer gave it ("int", "float", "string" ...).
    struct Entry {
        std::string kind;
        Value value;
    };

    // Opens the store at `file`, creating it when absent. A file that is no database, or that holds
    // anything but an intact store table, is renamed to `<file>.damaged-<YYYYMMDD-HHMMSS>` with a
    // warning and an empty store is made in its place. Other failures (no permission, a full disk)
    // throw std::runtime_error naming the file.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file);

    // The entry under `key`, or none.
    std::optional<Entry> read(const std::string& key);
    // Stores `value` of `kind` under `key`, replacing any previous entry; a failed write is logged.
    void write(const std::string& key, const std::string& kind, const Value& value);
    // True when an entry is stored under `key`.
    bool contains(const std::string& key);
    // Removes the entry under `key`, if any.
    void erase(const std::string& key);
    // Removes every entry.
    void clear();
    // Up to `count` stored entries, in no particular order.
    std::vector<Entry> someEntries(std::size_t count);

    // The database file this store reads and writes.
    const std::filesystem::path& file() const { return path; }

private:
    KeyValueStore(std::filesystem::path file, std::unique_ptr<SQLite::Database> database);

    std::filesystem::path path;
    std::unique_ptr<SQLite::Database> db;
    // Cached so that a write costs one step of an already compiled statement.
    SQLite::Statement selectEntry;
    SQLite::Statement upsertEntry;
    SQLite::Statement deleteEntry;
    SQLite::Statement deleteEverything;
};

} // namespace engine
