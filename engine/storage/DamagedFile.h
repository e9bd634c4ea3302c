#pragma once

#include <filesystem>

namespace engine {

// Puts a damaged store file out of the way so that nothing in it is lost and a fresh one can be
// made: the stores of engine/storage and the game's other files that are rebuilt when damaged.
class DamagedFile {
public:
    // Renames `file` to `<file>.damaged-<YYYYMMDD-HHMMSS>` (with a counter when that name is taken),
    // together with its SQLite write-ahead log, drops its shared-memory index and returns the new name.
    // Throws std::filesystem::filesystem_error when the file cannot be renamed.
    static std::filesystem::path keepAside(const std::filesystem::path& file);
};

} // namespace engine
