// Answer validation on the real word database (the packaged words.db, built from assets/words when
// it is missing): an exact hit, misses that scan the candidates of the largest category, and the
// bounded distance of that scan against the plain full-table distance.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/words/CategoryController.h"
#include "src/words/DataService.h"
#include "src/words/DatabaseController.h"
#include "src/words/StringCompare.h"
#include "src/words/WordDatabaseBuilder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <iostream>
#include <map>

namespace fs = std::filesystem;
using namespace lanes;

namespace {

// The largest category of the real database and the answers the benchmarks type into it.
struct Workload {
    Category category;
    std::string exactHit;       // an answer stored as it is typed
    std::string correctedAtTwo; // 12 letters, two edits from an answer: every candidate is scanned
    std::string rejected;       // 12 letters, near no answer: every candidate is scanned
    std::vector<CategoryEntryNoSigns> candidates;
    char categoryLetter;
    DatabaseController* controller = nullptr;
};

fs::path databaseFile() {
    const fs::path packaged = fs::path(LANES_PACKAGE_DIR) / "assets/words.db";
    if (fs::exists(packaged)) {
        return packaged;
    }
    const fs::path built = fs::temp_directory_path() / "letterlanes-bench-words.db";
    if (!fs::exists(built)) {
        engine::LogCapture quiet;
        WordDatabaseBuilder::build(fs::path(LANES_SOURCE_DIR) / "assets/words", built);
    }
    return built;
}

Workload& workload() {
    static Workload chosen = [] {
        const fs::path file = databaseFile();
        const fs::path scratch = fs::temp_directory_path() / "letterlanes-bench-words-data";
        fs::create_directories(scratch);
        engine::Paths::setDataDir(scratch);
        engine::PlayerPrefs::deleteKey("DEBUG_autoCorrectOn");

        auto service = DataService::openFile(file);
        std::map<int, int> answersOf;
        for (const auto& entry : service->table<CategoryEntryNoSigns>()) {
            ++answersOf[entry.CategoryId];
        }
        const int largest = std::max_element(answersOf.begin(), answersOf.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
        Workload w;
        w.categoryLetter = 0;
        w.category = service->getCategories(std::vector<int>{largest}).at(0);

        // The start letter with the most candidates, and a 12-letter answer beginning with it.
        std::map<char, int> perLetter;
        for (const auto& entry : service->table<CategoryEntryNoSigns>()) {
            if (entry.CategoryId == largest && !entry.Entry.empty()) {
                ++perLetter[entry.Entry.front()];
            }
        }
        const char letter = std::max_element(perLetter.begin(), perLetter.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
        w.candidates = *service->getAllCategoryEntriesNoSigns(largest, letter);
        w.categoryLetter = letter;
        const auto twelve = std::find_if(w.candidates.begin(), w.candidates.end(),
                                         [](const auto& c) { return c.Entry.size() == 12; });
        const std::string base =
            twelve != w.candidates.end() ? twelve->Entry : std::string(1, letter) + "BCDEFGHIJKL";
        w.correctedAtTwo = base;
        w.correctedAtTwo[4] = '0';
        w.correctedAtTwo[8] = '0';
        w.rejected = std::string(1, letter) + "QZQZQZQZQZQ";
        w.exactHit = service->getCategoryEntry(w.candidates[w.candidates.size() / 2].EntryId)->Entry;

        // The game's own connection holds its file lock (DataService's constructor); so does this one.
        service->holdFileLock();
        engine::SceneManager::reset();
        auto& controller =
            engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
        controller.useDataService(std::move(service));
        w.controller = &controller;
        std::cerr << fmt::format("{0}: category \"{1}\" ({2} reduced answers), {3} candidates for '{4}'; "
                                 "exact \"{5}\", corrected \"{6}\", rejected \"{7}\"\n",
                                 file.string(), w.category.Title, answersOf[largest], w.candidates.size(),
                                 letter, w.exactHit, w.correctedAtTwo, w.rejected);
        return w;
    }();
    return chosen;
}

void validate(benchmark::State& state, const std::string& answer, bool expectAccepted) {
    Workload& w = workload();
    if (CategoryController::validateAnswer(w.category, answer).empty() == expectAccepted) {
        state.SkipWithError(("unexpected validation result for " + answer).c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CategoryController::validateAnswer(w.category, answer));
    }
}

void ValidateAnswerExactHit(benchmark::State& state) {
    validate(state, workload().exactHit, true);
}
void ValidateAnswerMissCorrectedAtTwoEdits(benchmark::State& state) {
    validate(state, workload().correctedAtTwo, true);
}
void ValidateAnswerMissRejected(benchmark::State& state) {
    validate(state, workload().rejected, false);
}

// The query step of the miss scan alone: the reduced answers that share the first character.
void FetchCandidates(benchmark::State& state) {
    Workload& w = workload();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.controller->getAllCategoryEntriesNoSigns(w.category, w.categoryLetter));
    }
}

// The distance step of the miss scan alone: every candidate against the typed answer.
void ScanBoundedDistance(benchmark::State& state) {
    Workload& w = workload();
    const int threshold = CategoryController::correctionThreshold(w.correctedAtTwo.size());
    for (auto _ : state) {
        for (const auto& candidate : w.candidates) {
            benchmark::DoNotOptimize(
                StringCompare::DamerauLevenshteinDistance(candidate.Entry, w.correctedAtTwo, threshold));
        }
    }
    state.counters["candidates"] = static_cast<double>(w.candidates.size());
}

void ScanPlainDistance(benchmark::State& state) {
    Workload& w = workload();
    for (auto _ : state) {
        for (const auto& candidate : w.candidates) {
            benchmark::DoNotOptimize(
                StringCompare::CalcLevenshteinDistance(candidate.Entry, w.correctedAtTwo));
        }
    }
    state.counters["candidates"] = static_cast<double>(w.candidates.size());
}

} // namespace

BENCHMARK(ValidateAnswerExactHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(ValidateAnswerMissCorrectedAtTwoEdits)->Unit(benchmark::kMicrosecond);
BENCHMARK(ValidateAnswerMissRejected)->Unit(benchmark::kMicrosecond);
BENCHMARK(FetchCandidates)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScanBoundedDistance)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScanPlainDistance)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
