#pragma once

#include "src/words/WordSources.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lanes {

class DataService;

// Turns the word sources into the game's SQLite word database: the schema, the import of
// categories, answers and letter rules, the game's own preparation routines (variants, reduced
// answers, lookup counts), the indexes of every query, and checks of the result. Tests use it to
// build small databases from fixture sources.
class WordDatabaseBuilder {
public:
    struct Summary {
        int categories = 0;
        int concepts = 0;
        int importedForms = 0;
        // Imported forms of each tier: everyday, known, rare.
        std::array<int, 3> formsOfTier{};
        int entries = 0; // answers after preparation, variants included
        int reducedEntries = 0;
        int lookupRows = 0;
        int letterRules = 0;
        // Playable categories per start letter and league band (PlayableCategories::count).
        std::vector<std::vector<int>> playable;
        // Problems that do not make the file unusable: letters short of categories in a band, letter
        // rules whose common count exceeds the answers, rules without a displayable example word.
        std::vector<std::string> warnings;
    };

    // Builds `outFile` from the sources under `sourcesDir`. The work happens in a temporary file
    // beside it that is renamed over `outFile` only when complete, so an interrupted build never
    // leaves a half database. Throws WordSourceError for malformed sources and std::runtime_error
    // when the built file fails its checks (orphan rows, letter rules without answers ...).
    // `onFrame` runs after every frame of the preparation routines.
    static Summary build(const std::filesystem::path& sourcesDir, const std::filesystem::path& outFile,
                         const std::function<void()>& onFrame = {});

    // Creates the five record tables in an empty database.
    static void createSchema(DataService& service);
    // Creates the indexes that the game's queries use (idempotent).
    static void createIndexes(DataService& service);
    // Imports checked sources into the tables: categories with their ids, every form of every
    // concept as an answer, and the letter rules.
    static void import(DataService& service, const WordSources& sources);
    // Runs the preparation routines (`DataService::updateDatabase`) to their end, one frame at a
    // time, calling `onFrame` after each. Returns the number of frames.
    static long prepare(DataService& service, const std::function<void()>& onFrame = {});
    // The problems that make a built database unfit for the game; empty when it passes.
    static std::vector<std::string> findProblems(DataService& service, const WordSources& sources);

private:
    static Summary buildInto(DataService& service, const WordSources& sources,
                             const std::function<void()>& onFrame);
};

} // namespace lanes
