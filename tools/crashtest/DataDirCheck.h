#pragma once

#include "src/progression/PersistableState.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lanes::crashtest {

// What a data dir holds after the game ended, read without changing anything: the stored player
// record and the problems found in the game's files.
struct DataDirState {
    // The record as stored; none when nothing has been saved yet.
    std::optional<PersistableState> record;
    // One line per problem (a file that fails SQLite's check, a record that does not parse, an
    // analytics line that is no JSON, a file kept aside as damaged).
    std::vector<std::string> problems;
};

// Reads and checks the data dir of a game that is not running (opening its stores as the game's next
// start would), or reads only the record as committed so far by a running one (read-only).
class DataDirCheck {
public:
    static DataDirState inspect(const std::filesystem::path& dataDir, bool checkWordDatabase);
    // The record as committed by now, or none when it cannot be read at this moment.
    static std::optional<PersistableState> committedRecord(const std::filesystem::path& dataDir);

    // The fields of `now` that went back from `before` (progress that only ever grows), one line each.
    static std::vector<std::string> wentBack(const PersistableState& before, const PersistableState& now);
};

} // namespace lanes::crashtest
