#include "tools/crashtest/DataDirCheck.h"

#include "src/progression/PersistableStateJson.h"
#include "src/words/WordDatabaseCopy.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lanes::crashtest {
namespace fs = std::filesystem;

namespace {

constexpr const char* RECORD_KEY = "PersistableStateKey";

// A store opened as the game's next start opens it: read-write, so that SQLite replays the
// write-ahead log that a kill left behind, as it does for the game.
SQLite::Database openAsTheGameWould(const fs::path& file) {
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    db.setBusyTimeout(1000);
    return db;
}

// SQLite's own full check of a store. A file without any table is a store whose first start was
// killed before it made its table: the game's next start makes it, and nothing had been saved.
std::optional<std::string> storeProblem(const fs::path& file) {
    if (!fs::exists(file)) {
        return std::nullopt;
    }
    try {
        SQLite::Database db = openAsTheGameWould(file);
        const std::string verdict = db.execAndGet("PRAGMA integrity_check").getString();
        if (verdict != "ok") {
            return fmt::format("{0}: {1}", file.filename().string(), verdict);
        }
        const int tables = db.execAndGet("SELECT count(*) FROM sqlite_schema WHERE type = 'table'").getInt();
        if (tables != 0) {
            db.execAndGet("SELECT count(*) FROM prefs");
        }
    } catch (const std::exception& error) {
        return fmt::format("{0}: {1}", file.filename().string(), error.what());
    }
    return std::nullopt;
}

std::optional<std::string> storedRecordText(SQLite::Database& db) {
    if (!db.tableExists("prefs")) {
        return std::nullopt;
    }
    SQLite::Statement select(db, "SELECT value FROM prefs WHERE key = ?");
    select.bind(1, RECORD_KEY);
    if (!select.executeStep()) {
        return std::nullopt;
    }
    return select.getColumn(0).getString();
}

void checkAnalytics(const fs::path& dir, std::vector<std::string>& problems) {
    if (!fs::is_directory(dir)) {
        return;
    }
    for (const auto& item : fs::directory_iterator(dir)) {
        std::ifstream in(item.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // Only whole lines count: a last line that a kill cut short has no line break, and the
        // game's next start drops it before it writes.
        std::istringstream whole(text.substr(0, text.rfind('\n') + 1));
        std::string line;
        int number = 0;
        while (std::getline(whole, line)) {
            ++number;
            if (nlohmann::json::parse(line, nullptr, false).is_discarded()) {
                problems.push_back(
                    fmt::format("{0} line {1} is no JSON", item.path().filename().string(), number));
            }
        }
    }
}

} // namespace

std::optional<PersistableState> DataDirCheck::committedRecord(const fs::path& dataDir) {
    try {
        // Read-only while the game runs: the reader must not change what the game writes.
        SQLite::Database db((dataDir / "prefs.db").string(), SQLite::OPEN_READONLY);
        db.setBusyTimeout(1000);
        const auto text = storedRecordText(db);
        return text ? PersistableStateJson::read(*text) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt; // the game is creating the file at this moment
    }
}

DataDirState DataDirCheck::inspect(const fs::path& dataDir, bool checkWordDatabase) {
    DataDirState state;
    for (const char* store : {"prefs.db", "secure.db"}) {
        if (auto problem = storeProblem(dataDir / store)) {
            state.problems.push_back(*problem);
        }
    }
    if (fs::exists(dataDir / "prefs.db")) {
        try {
            SQLite::Database db = openAsTheGameWould(dataDir / "prefs.db");
            if (const auto text = storedRecordText(db)) {
                state.record = PersistableStateJson::read(*text);
                if (!state.record) {
                    state.problems.push_back("the stored record does not parse: " + text->substr(0, 200));
                }
            }
        } catch (const std::exception& error) {
            state.problems.push_back(fmt::format("the record cannot be read: {0}", error.what()));
        }
    }
    if (fs::exists(dataDir / "secure.key") && fs::file_size(dataDir / "secure.key") != 32) {
        state.problems.push_back("secure.key is not 32 bytes");
    }
    if (checkWordDatabase && fs::exists(dataDir / "words.db")) {
        if (auto problem = WordDatabaseCopy::problemOf(dataDir / "words.db")) {
            state.problems.push_back("words.db: " + *problem);
        }
    }
    for (const auto& item : fs::directory_iterator(dataDir)) {
        const std::string name = item.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) {
            state.problems.push_back(name + " was kept aside as damaged");
        }
    }
    checkAnalytics(dataDir / "analytics", state.problems);
    return state;
}

std::vector<std::string> DataDirCheck::wentBack(const PersistableState& before, const PersistableState& now) {
    std::vector<std::string> lines;
    const auto compare = [&](const char* name, std::int32_t was, std::int32_t is) {
        if (is < was) {
            lines.push_back(fmt::format("{0} went back from {1} to {2}", name, was, is));
        }
    };
    compare("roundsStarted", before.roundsStarted, now.roundsStarted);
    compare("roundsCompleted", before.roundsCompleted, now.roundsCompleted);
    compare("wallsCompleted", before.wallsCompleted, now.wallsCompleted);
    compare("tournamentIndex", before.tournamentIndex, now.tournamentIndex);
    compare("endGamesStarted", before.endGamesStarted, now.endGamesStarted);
    compare("skipBoostersUsed", before.skipBoostersUsed, now.skipBoostersUsed);
    compare("oneTimeOffersShown", before.oneTimeOffersShown, now.oneTimeOffersShown);
    if (now.unlockedCharacters.size() < before.unlockedCharacters.size()) {
        lines.push_back("unlocked characters were lost");
    }
    // A character offered once is never offered again: forgetting one would offer it twice.
    if (now.oneTimeOfferCharactersShown.size() < before.oneTimeOfferCharactersShown.size()) {
        lines.push_back("characters already offered were forgotten");
    }
    return lines;
}

} // namespace lanes::crashtest
