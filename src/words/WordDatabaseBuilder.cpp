/*
 * Turns a directory of word sources into a finished SQLite word database. The sources are loaded
 * first, then one DataService connection on a temporary file carries the work: tables, import,
 * indexes, preparation, checks and the summary. The order matters, because the preparation derives
 * rows from the imported ones and the checks look at those derived rows. A failed check raises an
 * exception and the temporary file is deleted, while a mere warning travels back in the summary.
 * Only after the connection has ended is the file synced and renamed to its final name.
 */
#include "src/words/WordDatabaseBuilder.h"

#include "engine/core/Routine.h"
#include "src/words/CategoryController.h"
#include "src/words/DataService.h"
#include "src/words/PlayableCategories.h"
#include "src/words/StringCompare.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdexcept>
#include <unistd.h>
#include <unordered_map>

namespace lanes {
namespace fs = std::filesystem;

namespace {

// The tables carry no IF NOT EXISTS, so running this on a database that already has them fails. No
// foreign keys are declared either: the links through CategoryId and EntryId are verified only by
// the queries in CHECKS.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE Category (Id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, Title TEXT, CategoryDescription TEXT,
                       Tag TEXT);
CREATE TABLE CategoryEntry (Id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, CategoryId INTEGER, Entry TEXT,
                            Tier INTEGER);
CREATE TABLE CategoryEntryNoSigns (Id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, CategoryId INTEGER,
                                   EntryId INTEGER, Entry TEXT);
CREATE TABLE CategoryLetterAllowed (Id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, CategoryId INTEGER,
                                    Letter TEXT, CompletionRate NUMERIC);
CREATE TABLE CategoryLetterLookup (Id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, CategoryId INTEGER,
                                   Letter TEXT, Count INTEGER);
)sql";

// One index per query shape of DataService. The exact lookup of a typed answer compares
// UPPER(Entry), hence the expression index; the prefix queries of the reduced answers ("A%") can
// use a range scan only on an index with the NOCASE collation, because `like` ignores ASCII case; that
// index holds every column, so the candidates of a miss are read from it alone.
constexpr const char* INDEXES = R"sql(
CREATE INDEX IF NOT EXISTS CategoryEntry_CategoryId_UpperEntry ON CategoryEntry (CategoryId, UPPER(Entry));
CREATE INDEX IF NOT EXISTS CategoryEntryNoSigns_CategoryId_Entry ON CategoryEntryNoSigns (CategoryId, Entry);
CREATE INDEX IF NOT EXISTS CategoryEntryNoSigns_CategoryId_EntryNoCase
    ON CategoryEntryNoSigns (CategoryId, Entry COLLATE NOCASE, EntryId);
CREATE INDEX IF NOT EXISTS CategoryLetterAllowed_Letter_CompletionRate ON CategoryLetterAllowed (Letter, CompletionRate);
CREATE INDEX IF NOT EXISTS CategoryLetterAllowed_CompletionRate ON CategoryLetterAllowed (CompletionRate);
CREATE INDEX IF NOT EXISTS CategoryLetterAllowed_Letter_CategoryId ON CategoryLetterAllowed (Letter, CategoryId);
CREATE INDEX IF NOT EXISTS CategoryLetterLookup_Letter_Count ON CategoryLetterLookup (Letter, Count);
)sql";

// Integrity checks: each query lists offending rows as one text per row.
struct Check {
    // Put before the text of each offending row, as in "answer of no category: 12 Oslo".
    const char* problem;
    // Must return its text in the first column, the only one listRows reads. A query without rows
    // means that the check passes.
    const char* sql;
};
// The reduced-answer query uses a left join so that a row whose answer is gone survives with a
// null e.Id. It also catches disagreement: a reduced row of category 3 that points to an answer of
// category 5 is reported. Lookup rows with a count of 0 still belong to the 26 of a category, but
// they do not satisfy a letter rule, which needs a count above 0.
constexpr Check CHECKS[] = {
    {"answer of no category", "select e.Id || ' ' || e.Entry from CategoryEntry e where e.CategoryId not in "
                              "(select Id from Category)"},
    {"reduced answer of no answer",
     "select n.Id || ' ' || n.Entry from CategoryEntryNoSigns n left join CategoryEntry e on e.Id = n.EntryId"
     " where e.Id is null or e.CategoryId <> n.CategoryId"},
    {"answer without its reduced form",
     // EXCEPT sorts both sides once; a correlated NOT EXISTS would scan the reduced table per answer.
     "select e.Id || ' ' || e.Entry from CategoryEntry e"
     " where e.Id in (select Id from CategoryEntry except select EntryId from CategoryEntryNoSigns)"},
    {"answer without any ASCII letter or digit",
     "select n.EntryId || ' ' || n.Entry from CategoryEntryNoSigns n where n.Entry = ''"},
    {"letter rule of no category", "select a.Id || ' ' || a.Letter from CategoryLetterAllowed a where "
                                   "a.CategoryId not in (select Id from Category)"},
    {"lookup row of no category", "select l.Id || ' ' || l.Letter from CategoryLetterLookup l where "
                                  "l.CategoryId not in (select Id from Category)"},
    {"letter rule without answers beginning with its letter",
     "select c.Tag || ' ' || a.Letter from CategoryLetterAllowed a join Category c on c.Id = a.CategoryId"
     " where not exists (select 1 from CategoryLetterLookup l"
     " where l.CategoryId = a.CategoryId and l.Letter = a.Letter and l.Count > 0)"},
    {"category without its 26 lookup rows", "select c.Tag from Category c where (select count(*) from "
                                            "CategoryLetterLookup l where l.CategoryId = c.Id) <> 26"},
};

std::vector<std::string> listRows(SQLite::Database& database, const char* sql) {
    SQLite::Statement statement(database, sql);
    std::vector<std::string> rows;
    while (statement.executeStep()) {
        rows.push_back(statement.getColumn(0).getString());
    }
    return rows;
}

// The build runs with synchronous off, so written pages may still sit in the kernel's cache.
// Without this flush before the rename, a power loss could leave the final name on a file whose
// contents never reached the disk.
void syncToDisk(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// `playable` is indexed by letter first and league band second, with letters in the order of
// CategoryController::letters. The function only reads, and what it returns does not stop the
// build.
std::vector<std::string> findWarnings(DataService& service, const WordSources& sources,
                                      const std::vector<std::vector<int>>& playable) {
    std::vector<std::string> warnings;
    const auto& bands = PlayableCategories::leagueBands();
    for (std::size_t b = 0; b < bands.size(); ++b) {
        // Gathers the short letters of one band into a single warning. Each piece brings its own
        // leading space, so counts of 3 and 0, if both are below the minimum, read " Q(3) X(0)"
        // straight after the colon of the message.
        std::string shortLetters;
        for (std::size_t l = 0; l < playable.size(); ++l) {
            if (playable[l][b] < PlayableCategories::MIN_CATEGORIES) {
                shortLetters += fmt::format(" {0}({1})", CategoryController::letters[l], playable[l][b]);
            }
        }
        if (!shortLetters.empty()) {
            warnings.push_back(fmt::format("band {0}-{1}: letters with fewer than {2} categories:{3}",
                                           bands[b].min, bands[b].max, PlayableCategories::MIN_CATEGORIES,
                                           shortLetters));
        }
    }

    // Letter rules name their category by tag, while the service is asked by id. A rule with an
    // unknown tag makes `at` below throw.
    std::unordered_map<std::string, int> idOfTag;
    for (const auto& category : sources.categories) {
        idOfTag.emplace(category.tag, category.id);
    }
    for (const auto& rule : sources.letterRules) {
        const int id = idOfTag.at(rule.tag);
        const auto displayed = service.getAllCategoryEntries(id, rule.letter);
        // A result that tests false counts as zero answers, so it is not dereferenced.
        const int answers = displayed ? static_cast<int>(displayed->size()) : 0;
        // The test for answers above 0 keeps this warning apart from the next one: a rule without
        // any displayed answer gets only the message that no example word can be drawn.
        if (answers > 0 && !service.getCategoryEntriesOfTier(id, rule.letter, EntryTier::Everyday)) {
            warnings.push_back(
                fmt::format("letters.tsv:{0}: {1} {2}: no everyday answer begins with the letter, "
                            "so the example word will be a less known one",
                            rule.line, rule.tag, rule.letter));
        }
        if (answers == 0) {
            warnings.push_back(
                fmt::format("letters.tsv:{0}: {1} {2}: no displayed answer begins with the letter, "
                            "so no example word can be drawn",
                            rule.line, rule.tag, rule.letter));
        } else if (answers < rule.commonCount) {
            // With 9 answers, a common count of 12 is reported and one of 9 is not. A rule may get
            // this warning in addition to the one about everyday answers.
            warnings.push_back(
                fmt::format("letters.tsv:{0}: {1} {2}: common count {3} exceeds the {4} answers", rule.line,
                            rule.tag, rule.letter, rule.commonCount, answers));
        }
    }
    return warnings;
}

} // namespace

void WordDatabaseBuilder::createSchema(DataService& service) {
    service.execute(SCHEMA);
}

void WordDatabaseBuilder::createIndexes(DataService& service) {
    service.execute(INDEXES);
}

void WordDatabaseBuilder::import(DataService& service, const WordSources& sources) {
    // One transaction around the inserts spares SQLite a separate one per row. Under buildInto the
    // rollback journal is off, so a failure here cannot be undone in the file and relies on
    // `build` deleting it.
    SQLite::Transaction transaction(service.database());
    // Filled while the categories are inserted, so that loop has to come first: answers and letter
    // rules take their CategoryId from this map, which holds the ids of the sources.
    std::unordered_map<std::string, int> idOfTag;
    for (const auto& source : sources.categories) {
        Category category{source.id, source.title, source.description, source.tag};
        service.insert(category);
        idOfTag.emplace(source.tag, source.id);
    }
    // The tier is a column of the answer table that the record leaves out: only the queries that
    // choose what the game shows read it.
    SQLite::Statement insertEntry(service.database(),
                                  "insert into CategoryEntry (CategoryId, Entry, Tier) values (?, ?, ?)");
    // A category's everyday forms take the first rows, then the known, then the rare ones: a near miss
    // between two answers goes to the earlier row, which is then the one people mean.
    for (const auto& source : sources.categories) {
        const int categoryId = idOfTag.at(source.tag);
        // The tier loop is outside the concept loop, so the order holds across the whole category.
        // With concepts {A rare, B everyday} and {C everyday}, the rows are B, C, A. A category
        // whose tag has no entry in `concepts` makes `at` throw.
        for (const EntryTier tier : {EntryTier::Everyday, EntryTier::Known, EntryTier::Rare}) {
            for (const auto& line : sources.concepts.at(source.tag)) {
                for (std::size_t i = 0; i < line.forms.size(); ++i) {
                    // `tiers` runs parallel to `forms`, and `at` throws if it is shorter. Since a
                    // form has one tier, it is inserted in just one of the three passes.
                    if (line.tiers.at(i) != tier) {
                        continue;
                    }
                    insertEntry.bind(1, categoryId);
                    insertEntry.bind(2, line.forms[i]);
                    insertEntry.bind(3, static_cast<int>(line.tiers.at(i)));
                    insertEntry.exec();
                    // A statement that has run must be reset before it accepts new bindings.
                    // Resetting also lets the one prepared insert serve the next form without
                    // parsing the SQL again.
                    insertEntry.reset();
                }
            }
        }
    }
    for (const auto& rule : sources.letterRules) {
        // The rate goes in as text, and the NUMERIC affinity of the column turns it back into a
        // number: "0.500000" is stored as 0.5.
        CategoryLetterAllowed allowed{0, idOfTag.at(rule.tag), std::string(1, rule.letter),
                                      std::to_string(rule.completionRate)};
        service.insert(allowed);
    }
    transaction.commit();
}

long WordDatabaseBuilder::prepare(DataService& service, const std::function<void()>& onFrame) {
    engine::Routine routine = service.updateDatabase();
    long frames = 0;
    // `resume` returns true once the routine has ended, and that last call is not counted: three
    // unfinished resumes followed by a finishing one give 3 frames and 3 callbacks. A routine that
    // ends at once gives 0.
    while (!routine.resume()) {
        ++frames;
        // The callback is optional, and calling an empty std::function would throw.
        if (onFrame) {
            onFrame();
        }
    }
    return frames;
}

// Meaningful only after `prepare`: the import writes neither reduced answers nor lookup rows, so
// before it the answers would be listed as lacking a reduced form and the categories as lacking
// their 26 rows.
std::vector<std::string> WordDatabaseBuilder::findProblems(DataService& service, const WordSources& sources) {
    std::vector<std::string> problems;
    for (const Check& check : CHECKS) {
        for (const std::string& row : listRows(service.database(), check.sql)) {
            problems.push_back(fmt::format("{0}: {1}", check.problem, row));
        }
    }
    // The variants made by preparation ("The X" gives "X") never met the blocklist on import.
    for (const CategoryEntry& entry : service.table<CategoryEntry>()) {
        if (sources.isBlocked(entry.Entry)) {
            problems.push_back(
                fmt::format("blocklisted answer in category {0}: {1}", entry.CategoryId, entry.Entry));
        }
    }
    return problems;
}

WordDatabaseBuilder::Summary WordDatabaseBuilder::buildInto(DataService& service, const WordSources& sources,
                                                            const std::function<void()>& onFrame) {
    Summary summary;
    // The temporary file is thrown away on any failure, so durability during the build buys
    // nothing; it is synced once, complete, before the rename.
    service.execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
    createSchema(service);
    import(service, sources);
    // Created after the import, so the bulk insert runs without index upkeep. Rows added by the
    // preparation are indexed as they are inserted.
    createIndexes(service);
    prepare(service, onFrame);

    const auto problems = findProblems(service, sources);
    // Has to throw before `build` reaches its rename, which is what keeps a database that failed
    // its checks from replacing an existing file.
    if (!problems.empty()) {
        std::string message =
            fmt::format("the built word database failed its checks ({0} problems):", problems.size());
        // The heading states the full number, but the list stops at 20 rows: 57 problems give "57
        // problems" and 20 lines.
        for (std::size_t i = 0; i < problems.size() && i < 20; ++i) {
            message += "\n  " + problems[i];
        }
        throw std::runtime_error(message);
    }

    summary.categories = static_cast<int>(sources.categories.size());
    // These figures come from the sources, whereas the counts further down are read from the
    // tables after preparation. The two can therefore differ by the variants that were added.
    for (const auto& [tag, concepts] : sources.concepts) {
        summary.concepts += static_cast<int>(concepts.size());
        for (const auto& line : concepts) {
            summary.importedForms += static_cast<int>(line.forms.size());
        }
    }
    for (const auto& [tag, concepts] : sources.concepts) {
        for (const auto& line : concepts) {
            for (const EntryTier tier : line.tiers) {
                // The array has three slots, so the values of EntryTier must run from 1 to 3; a
                // tier with the value 2 is counted at index 1.
                ++summary.formsOfTier[static_cast<std::size_t>(tier) - 1];
            }
        }
    }
    summary.entries = service.count<CategoryEntry>();
    summary.reducedEntries = service.count<CategoryEntryNoSigns>();
    summary.lookupRows = service.count<CategoryLetterLookup>();
    summary.letterRules = service.count<CategoryLetterAllowed>();
    summary.playable = PlayableCategories::count(service, PlayableCategories::leagueBands());
    // Needs `summary.playable`, which the line before fills in.
    summary.warnings = findWarnings(service, sources, summary.playable);

    // ANALYZE stores statistics for the query planner and VACUUM rewrites the file compactly, so
    // both come after the last insert. VACUUM fails inside an open transaction.
    service.execute("ANALYZE; VACUUM;");
    return summary;
}

WordDatabaseBuilder::Summary WordDatabaseBuilder::build(const fs::path& sourcesDir, const fs::path& outFile,
                                                        const std::function<void()>& onFrame) {
    // Loaded before anything is touched on disk, so malformed sources leave the output directory
    // as it was.
    const WordSources sources = WordSources::load(sourcesDir);

    // Appending to the name keeps the file in the same directory: "words.db" becomes
    // "words.db.building". The final rename thus stays within one file system, where it replaces
    // the target in one step.
    fs::path building = outFile;
    building += ".building";
    // A bare file name has an empty parent path, for which the current directory stands in.
    fs::create_directories(outFile.parent_path().empty() ? fs::path(".") : outFile.parent_path());
    // A leftover from an interrupted build would already contain the tables, and createSchema
    // would fail on it. Removing a file that does not exist is no error.
    fs::remove(building);

    Summary summary;
    try {
        // Declared inside the block so that the handle is gone before the file is synced and
        // renamed, or removed after a failure.
        auto service = DataService::openFile(building);
        summary = buildInto(*service, sources, onFrame);
    } catch (...) {
        // Removal with an error code does not throw, so the exception that stopped the build is
        // the one the caller receives.
        std::error_code ignored;
        fs::remove(building, ignored);
        throw;
    }
    syncToDisk(building);
    fs::rename(building, outFile);
    return summary;
}

} // namespace lanes
