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
#include "src/words/WordDatabaseBuilder.h"
#include "src/words/WordSourceError.h"
#include "src/words/WordSources.h"
#include "tools/letterlanes-words/ProgressBar.h"

#include <CLI/CLI.hpp>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <fmt/format.h>
#include <iostream>
#include <optional>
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

    auto* stats = app.add_subcommand("stats", "Row counts and playable categories per letter and band");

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
