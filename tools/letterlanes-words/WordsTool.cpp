#include "tools/letterlanes-words/WordsTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/words/CategoryController.h"
#include "src/words/DataService.h"
#include "src/words/DatabaseController.h"
#include "src/words/PlayableCategories.h"
#include "src/words/PossibleCategoriesReport.h"
#include "src/words/StringCompare.h"
#include "src/words/WordDatabaseBuilder.h"
#include "src/words/WordSourceError.h"
#include "src/words/WordSources.h"
#include "tools/letterlanes-words/ProgressBar.h"

#include <CLI/CLI.hpp>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <array>
#include <chrono>
#include <fmt/format.h>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace lanes {
namespace fs = std::filesystem;

namespace {

// Where the engine's log goes while a command runs: warnings and errors to the error stream
// (counted, so that a failed routine fails the command), information only when asked for.
class ToolLog {
public:
    ToolLog(std::ostream& out, std::ostream& err, bool verbose) {
        engine::Log::setSink([this, &out, &err, verbose](const engine::LogEntry& entry) {
            if (entry.level == engine::LogLevel::Info) {
                if (verbose) {
                    out << entry.text << '\n';
                }
                return;
            }
            err << (entry.level == engine::LogLevel::Error ? "error: " : "warning: ") << entry.text << '\n';
            errors += entry.level == engine::LogLevel::Error ? 1 : 0;
        });
    }
    ~ToolLog() { engine::Log::setSink(nullptr); }
    ToolLog(const ToolLog&) = delete;
    ToolLog& operator=(const ToolLog&) = delete;

    int errorCount() const { return errors; }

private:
    int errors = 0;
};

// A fresh data dir for the commands that need preferences, so that the player's own preferences
// (a debug switch left on) never change what the tool reports. Removed at the end.
class ScratchDataDir {
public:
    ScratchDataDir() {
        std::string pattern = (fs::temp_directory_path() / "letterlanes-words-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary data directory");
        }
        dir = pattern;
        engine::Paths::setDataDir(dir);
    }
    ~ScratchDataDir() {
        engine::PlayerPrefs::close();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

private:
    fs::path dir;
};

struct Options {
    std::string sources;
    std::string output;
    std::string database;
    float minCompletionRate = 0;
    float maxCompletionRate = 100;
    bool simple = false;
    std::string category;
    std::string answer;
    bool noCorrection = false;
    bool verbose = false;
};

bool isTerminal(const std::ostream& out) {
    return &out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
}

std::string withThousands(long value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

// The frames the preparation routines will take, roughly: one per row of each duplicating task (the
// "&" variants meet the " and " task again), one per answer with its variants, 26 per category.
long estimateFrames(long withThe, long withColon, long withAmpersand, long withAnd, long answers,
                    long categories) {
    const long variants = withThe + withColon + withAmpersand + withAnd;
    return withThe + withColon + withAmpersand + (withAnd + withAmpersand) + (answers + variants) + 1 +
           categories * 26;
}

long estimateFrames(const WordSources& sources) {
    long withThe = 0, withColon = 0, withAmpersand = 0, withAnd = 0, answers = 0;
    for (const auto& [tag, lines] : sources.concepts) {
        for (const auto& line : lines) {
            for (const std::string& form : line.forms) {
                const std::string folded = WordSources::foldCase(form);
                withThe += folded.starts_with("the ") ? 1 : 0;
                withColon += form.find(':') != std::string::npos ? 1 : 0;
                withAmpersand += form.find('&') != std::string::npos ? 1 : 0;
                withAnd += folded.find(" and ") != std::string::npos ? 1 : 0;
                ++answers;
            }
        }
    }
    return estimateFrames(withThe, withColon, withAmpersand, withAnd, answers,
                          static_cast<long>(sources.categories.size()));
}

long estimateFrames(DataService& service) {
    auto countOf = [&](const char* sql) {
        SQLite::Statement statement(service.database(), sql);
        statement.executeStep();
        return static_cast<long>(statement.getColumn(0).getInt64());
    };
    return estimateFrames(countOf("select count(*) from CategoryEntry where UPPER(Entry) like 'THE %'"),
                          countOf("select count(*) from CategoryEntry where Entry like '%:%'"),
                          countOf("select count(*) from CategoryEntry where Entry like '%&%'"),
                          countOf("select count(*) from CategoryEntry where Entry like '% and %'"),
                          service.count<CategoryEntry>(), service.count<Category>());
}

// Opens an existing database for reading commands; reports a missing file or missing tables.
std::unique_ptr<DataService> openExisting(const std::string& path, std::ostream& err) {
    if (!fs::is_regular_file(path)) {
        err << fmt::format("letterlanes-words: {0}: no such database file\n", path);
        return nullptr;
    }
    auto service = DataService::openFile(path);
    const auto missing = service->missingTables();
    for (const std::string& table : missing) {
        err << fmt::format("letterlanes-words: {0} lacks the table {1}\n", path, table);
    }
    return missing.empty() ? std::move(service) : nullptr;
}

int buildCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    ToolLog log(out, err, options.verbose);
    std::optional<ProgressBar> progress;
    if (isTerminal(out) && !options.verbose) {
        progress.emplace(out, "preparing", estimateFrames(WordSources::load(options.sources)));
    }
    const auto summary = WordDatabaseBuilder::build(options.sources, options.output, [&] {
        if (progress) {
            progress->step();
        }
    });
    if (progress) {
        progress->finish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    out << fmt::format("built {0} in {1:.1f} s\n", options.output, seconds);
    out << fmt::format(
        "  {0} categories, {1} concepts, {2} forms imported ({3} everyday, {4} known, {5} rare)\n",
        summary.categories, withThousands(summary.concepts), withThousands(summary.importedForms),
        withThousands(summary.formsOfTier[0]), withThousands(summary.formsOfTier[1]),
        withThousands(summary.formsOfTier[2]));
    out << fmt::format(
        "  {0} answers after preparation ({1} variants), {2} reduced answers, {3} lookup rows, "
        "{4} letter rules\n",
        withThousands(summary.entries), withThousands(summary.entries - summary.importedForms),
        withThousands(summary.reducedEntries), withThousands(summary.lookupRows), summary.letterRules);
    out << "playable categories per start letter and league band (\"!\": fewer than "
        << PlayableCategories::MIN_CATEGORIES << "):\n"
        << PlayableCategories::table(summary.playable, PlayableCategories::leagueBands());
    for (const std::string& warning : summary.warnings) {
        err << "warning: " << warning << '\n';
    }
    return 0;
}

int prepareCommand(const Options& options, std::ostream& out, std::ostream& err) {
    auto service = openExisting(options.database, err);
    if (!service) {
        return 1;
    }
    ToolLog log(out, err, options.verbose);
    std::optional<ProgressBar> progress;
    if (isTerminal(out) && !options.verbose) {
        progress.emplace(out, "preparing", estimateFrames(*service));
    }
    const long frames = WordDatabaseBuilder::prepare(*service, [&] {
        if (progress) {
            progress->step();
        }
    });
    if (progress) {
        progress->finish();
    }
    if (log.errorCount() > 0) {
        err << fmt::format("letterlanes-words: preparing {0} failed\n", options.database);
        return 1;
    }
    out << fmt::format("prepared {0} in {1} frames: {2} answers, {3} reduced answers, {4} lookup rows\n",
                       options.database, withThousands(frames),
                       withThousands(service->count<CategoryEntry>()),
                       withThousands(service->count<CategoryEntryNoSigns>()),
                       withThousands(service->count<CategoryLetterLookup>()));
    return 0;
}

int checkCommand(const Options& options, std::ostream& out, std::ostream& err) {
    auto service = openExisting(options.database, err);
    if (!service) {
        return 1;
    }
    const auto rows =
        service->getCategoryAllowedFromCompletionRate(options.minCompletionRate, options.maxCompletionRate);
    for (const std::string& line : PossibleCategoriesReport::lines(rows, options.simple)) {
        out << line << '\n';
    }
    return 0;
}

std::optional<Category> findCategory(DataService& service, const std::string& idOrTag) {
    const bool isId = !idOrTag.empty() && idOrTag.find_first_not_of("-0123456789") == std::string::npos;
    for (const Category& category : service.table<Category>()) {
        if (isId ? std::to_string(category.Id) == idOrTag : category.Tag == idOrTag) {
            return category;
        }
    }
    return std::nullopt;
}

int tryCommand(const Options& options, std::ostream& out, std::ostream& err) {
    auto service = openExisting(options.database, err);
    if (!service) {
        return 1;
    }
    const auto category = findCategory(*service, options.category);
    if (!category) {
        err << fmt::format("letterlanes-words: {0} has no category with the id or tag \"{1}\"\n",
                           options.database, options.category);
        return 1;
    }

    ScratchDataDir scratch;
    if (options.noCorrection) {
        engine::PlayerPrefs::setInt("DEBUG_autoCorrectOn", 0);
    }
    engine::SceneManager::reset();
    auto& controller = engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
    controller.useDataService(std::move(service));
    const std::string accepted = CategoryController::validateAnswer(*category, options.answer);
    engine::SceneManager::reset();

    if (accepted.empty()) {
        out << fmt::format("rejected: \"{0}\" is no answer of {1}\n", options.answer, category->Title);
        return 1;
    }
    out << accepted << '\n';
    return 0;
}

// Answers of each tier (everyday, known, rare, none: variants made by preparation), by category id.
std::map<int, std::array<int, 4>> tierCounts(DataService& service) {
    std::map<int, std::array<int, 4>> counts;
    SQLite::Statement rows(service.database(),
                           "select CategoryId, ifnull(Tier, 0), count(*) from CategoryEntry "
                           "group by CategoryId, ifnull(Tier, 0)");
    while (rows.executeStep()) {
        const int tier = rows.getColumn(1).getInt();
        counts[rows.getColumn(0).getInt()][tier >= 1 && tier <= 3 ? tier - 1 : 3] +=
            rows.getColumn(2).getInt();
    }
    return counts;
}

std::string tierShares(const std::array<int, 4>& counts) {
    const int total = std::max(counts[0] + counts[1] + counts[2] + counts[3], 1);
    const auto share = [&](int n) { return 100.0 * n / total; };
    return fmt::format("everyday {0} ({1:.0f}%), known {2} ({3:.0f}%), rare {4} ({5:.0f}%), variants {6}",
                       withThousands(counts[0]), share(counts[0]), withThousands(counts[1]), share(counts[1]),
                       withThousands(counts[2]), share(counts[2]), withThousands(counts[3]));
}

bool hasTierColumn(DataService& service) {
    SQLite::Statement columns(service.database(), "PRAGMA table_info(CategoryEntry)");
    while (columns.executeStep()) {
        if (columns.getColumn(1).getString() == "Tier") {
            return true;
        }
    }
    return false;
}

// Up to `wanted` answers of the tier spread over the category's rows, for a glance at its quality.
std::vector<std::string> sampleOfTier(DataService& service, int categoryId, int tier, std::size_t wanted) {
    SQLite::Statement rows(service.database(),
                           "select Entry from CategoryEntry where CategoryId = ? and Tier = ?");
    rows.bind(1, categoryId);
    rows.bind(2, tier);
    std::vector<std::string> all;
    while (rows.executeStep()) {
        all.push_back(rows.getColumn(0).getString());
    }
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < wanted && i < all.size(); ++i) {
        sample.push_back(all[i * all.size() / std::min(wanted, all.size())]);
    }
    return sample;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

int reviewCommand(const Options& options, std::ostream& out, std::ostream& err) {
    auto service = openExisting(options.database, err);
    if (!service) {
        return 1;
    }
    if (!hasTierColumn(*service)) {
        err << fmt::format("letterlanes-words: {0} has no answer tiers to review\n", options.database);
        return 1;
    }
    std::vector<Category> categories = service->table<Category>();
    if (!options.category.empty()) {
        const auto only = findCategory(*service, options.category);
        if (!only) {
            err << fmt::format("letterlanes-words: {0} has no category with the id or tag \"{1}\"\n",
                               options.database, options.category);
            return 1;
        }
        categories = {*only};
    }
    // Where else each everyday or known answer is accepted: an answer of another category is a likely stray.
    std::map<std::string, std::set<int>> categoriesOf;
    for (const CategoryEntry& entry : service->table<CategoryEntry>()) {
        categoriesOf[StringCompare::RemoveSpecialCharacters(WordSources::foldCase(entry.Entry))].insert(
            entry.CategoryId);
    }
    std::map<int, std::string> tagOf;
    for (const Category& category : service->table<Category>()) {
        tagOf[category.Id] = category.Tag;
    }
    const auto counts = tierCounts(*service);
    const auto rules = service->table<CategoryLetterAllowed>();
    for (const Category& category : categories) {
        out << fmt::format(
            "{0} ({1}, id {2}): {3}\n", category.Title, category.Tag, category.Id,
            tierShares(counts.count(category.Id) ? counts.at(category.Id) : std::array<int, 4>{}));
        const char* names[] = {"everyday", "known", "rare"};
        for (int tier = 1; tier <= 3; ++tier) {
            out << fmt::format("  {0}: {1}\n", names[tier - 1],
                               joined(sampleOfTier(*service, category.Id, tier, 8)));
        }
        for (const CategoryLetterAllowed& rule : rules) {
            if (rule.CategoryId != category.Id) {
                continue;
            }
            const auto everyday =
                service->getCategoryEntriesOfTier(category.Id, rule.Letter[0], EntryTier::Everyday);
            const std::size_t answers = everyday ? everyday->size() : 0;
            const float rate = std::stof(rule.CompletionRate);
            // An easy rate on one or two everyday answers, or a hard one on many, is worth a second look.
            if ((rate >= 60 && answers <= 2) || (rate <= 40 && answers >= 6)) {
                out << fmt::format("  disputed rate: {0} {1}% with {2} everyday answers\n", rule.Letter,
                                   rule.CompletionRate, answers);
            }
        }
        std::vector<std::string> strays;
        // "%" as the letter matches every answer.
        const auto everyday = service->getCategoryEntriesOfTier(category.Id, '%', EntryTier::Everyday);
        for (const CategoryEntry& entry : everyday.value_or(std::vector<CategoryEntry>{})) {
            const auto& where =
                categoriesOf[StringCompare::RemoveSpecialCharacters(WordSources::foldCase(entry.Entry))];
            if (where.size() >= 4 && strays.size() < 12) {
                std::string others;
                for (const int id : where) {
                    if (id != category.Id) {
                        others += (others.empty() ? "" : " ") + tagOf[id];
                    }
                }
                strays.push_back(fmt::format("{0} (also {1})", entry.Entry, others));
            }
        }
        if (!strays.empty()) {
            out << "  possible strays: " << joined(strays) << '\n';
        }
    }
    return 0;
}

int statsCommand(const Options& options, std::ostream& out, std::ostream& err) {
    auto service = openExisting(options.database, err);
    if (!service) {
        return 1;
    }
    out << fmt::format("{0}: {1} categories, {2} answers\n", options.database, service->count<Category>(),
                       withThousands(service->count<CategoryEntry>()));
    out << fmt::format(
        "rows: Category {0}, CategoryEntry {1}, CategoryEntryNoSigns {2}, CategoryLetterAllowed {3}, "
        "CategoryLetterLookup {4}\n",
        service->count<Category>(), service->count<CategoryEntry>(), service->count<CategoryEntryNoSigns>(),
        service->count<CategoryLetterAllowed>(), service->count<CategoryLetterLookup>());
    if (hasTierColumn(*service)) {
        std::array<int, 4> total{};
        for (const auto& [id, counts] : tierCounts(*service)) {
            for (std::size_t i = 0; i < total.size(); ++i) {
                total[i] += counts[i];
            }
        }
        out << "tiers: " << tierShares(total) << '\n';
    }
    const auto& bands = PlayableCategories::leagueBands();
    out << "playable categories per start letter and league band (\"!\": fewer than "
        << PlayableCategories::MIN_CATEGORIES << "):\n"
        << PlayableCategories::table(PlayableCategories::count(*service, bands), bands);
    return 0;
}

} // namespace

int WordsTool::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Options options;
    options.database = (engine::Paths::packageDir() / "assets" / "words.db").string();

    CLI::App app{"Builds, prepares and inspects the Letter Lanes word database", "letterlanes-words"};
    app.require_subcommand(1);
    app.fallthrough();
    app.add_option("--db", options.database, "The database that check, try and stats read")
        ->capture_default_str();
    app.add_flag("-v,--verbose", options.verbose, "Print every log line of the preparation routines");

    auto* build = app.add_subcommand("build", "Build a word database from the word sources");
    build->add_option("SOURCES", options.sources, "The sources folder (assets/words)")->required();
    build->add_option("OUT", options.output, "The database file to write")->required();

    auto* prepare = app.add_subcommand("prepare", "Run the preparation routines on an existing database");
    prepare->add_option("DB", options.database, "The database file")->required();

    auto* check = app.add_subcommand("check", "List the letter rules of a completion-rate band");
    check->add_option("MIN", options.minCompletionRate, "Lowest completion rate, percent")->required();
    check->add_option("MAX", options.maxCompletionRate, "Highest completion rate, percent")->required();
    check->add_flag("--simple", options.simple, "Only the per-letter lines and the summary");

    auto* tryAnswer = app.add_subcommand("try", "Validate an answer as the game does");
    tryAnswer->add_option("CATEGORY", options.category, "A category id or tag")->required();
    tryAnswer->add_option("ANSWER", options.answer, "The typed answer")->required();
    tryAnswer->add_flag("--no-correct", options.noCorrection, "Accept exact matches only");

    auto* stats =
        app.add_subcommand("stats", "Row counts, tier shares and playable categories per letter and band");

    auto* review =
        app.add_subcommand("review", "Per category: tier shares, samples of each tier, disputed rates "
                                     "and possible strays");
    review->add_option("CATEGORY", options.category, "A category id or tag (default: every category)");

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);
    }

    try {
        if (*build) {
            return buildCommand(options, out, err);
        }
        if (*prepare) {
            return prepareCommand(options, out, err);
        }
        if (*check) {
            return checkCommand(options, out, err);
        }
        if (*tryAnswer) {
            return tryCommand(options, out, err);
        }
        if (*stats) {
            return statsCommand(options, out, err);
        }
        if (*review) {
            return reviewCommand(options, out, err);
        }
    } catch (const WordSourceError& error) {
        err << "letterlanes-words: " << error.what() << '\n';
        return 1;
    } catch (const SQLite::Exception& error) {
        err << "letterlanes-words: database error: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        err << "letterlanes-words: " << error.what() << '\n';
        return 1;
    }
    return 2;
}

int WordsTool::run(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return run(arguments, std::cout, std::cerr);
}

} // namespace lanes
