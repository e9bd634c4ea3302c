#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lanes {

// The player's copy of the packaged word database in the data dir, made sure to be usable before it
// is opened: a copy is usable only when it is a byte-for-byte copy of the packaged file. A copy that
// differs is replaced from the package; when it is also damaged (not a database, a failed integrity
// check down to its deepest pages, missing tables, a directory, unreadable) it is first kept aside
// as `<copy>.damaged-<time>` with a warning. A package that cannot be used never costs a usable copy.
class WordDatabaseCopy {
public:
    // Makes `copyPath` a usable copy of `packagedPath` as described above. Throws std::runtime_error
    // naming the file when there is no usable database to open.
    static void refresh(const std::filesystem::path& copyPath, const std::filesystem::path& packagedPath);

    // Why `file` cannot serve as a word database (it cannot be opened, it fails SQLite's integrity
    // check, a record table is missing), or none when it can.
    static std::optional<std::string> problemOf(const std::filesystem::path& file);

private:
    static bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b);
    static void writeFromPackage(const std::filesystem::path& copyPath,
                                 const std::filesystem::path& packagedPath);
};

} // namespace lanes
