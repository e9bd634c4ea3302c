// Answer validation on a small prepared word database: any typed text is accepted as one of the
// category's stored answers or rejected with the empty text.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Paths.h"
#include "src/progression/PersistableStateController.h"
#include "src/words/CategoryController.h"
#include "src/words/DataService.h"
#include "src/words/DatabaseController.h"
#include "src/words/WordDatabaseBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lanes;

namespace {

// The run's scratch folder in memory-backed space goes when the process ends.
void removeAtExit(const std::string& dir) {
    // Static because the atexit callback is a plain function and can capture nothing. It is
    // constructed before the callback is registered, so it is destroyed only after the callback
    // has run.
    static std::string kept;
    kept = dir;
    std::atexit([] {
        // The overload taking an error code reports failure without throwing; an exception leaving
        // an exit handler would terminate the process.
        std::error_code ignored;
        std::filesystem::remove_all(kept, ignored);
    });
}

// The two vectors run in parallel: answers[i] holds the stored entries of categories[i].
struct SmallDatabase {
    std::vector<Category> categories;
    std::vector<std::set<std::string>> answers;
};

// Does the costly preparation once, on the first input; later inputs reuse the same database and
// sets.
SmallDatabase& database() {
    static SmallDatabase made = [] {
        engine::Log::setSink([](const engine::LogEntry&) {});
        // A writable array, since mkdtemp replaces the X's in place with the name it created.
        char pattern[] = "/dev/shm/lanes-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        const std::string dir = pattern;
        removeAtExit(dir);
        engine::Paths::setDataDir(dir + "/data");
        PersistableStateController::Create();
        WordDatabaseBuilder::build(std::string(LANES_SOURCE_DIR) + "/tests/words/fixtures/words",
                                   dir + "/words.db");
        engine::SceneManager::reset();
        auto& controller =
            engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
        controller.useDataService(DataService::openFile(dir + "/words.db"));
        SmallDatabase small;
        // A second service on the same file reads the expected answers directly, so they do not
        // come through the validation being tested.
        const auto service = DataService::openFile(dir + "/words.db");
        small.categories = service->table<Category>();
        small.answers.resize(small.categories.size());
        for (const CategoryEntry& entry : service->table<CategoryEntry>()) {
            for (std::size_t i = 0; i < small.categories.size(); ++i) {
                if (small.categories[i].Id == entry.CategoryId) {
                    small.answers[i].insert(entry.Entry);
                }
            }
        }
        return small;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SmallDatabase& small = database();
    // Guards both the read of data[0] and the remainder below, which would divide by zero with no
    // categories.
    if (size == 0 || small.categories.empty()) {
        return 0;
    }
    // The first byte picks the category and the rest is the typed text: with 3 categories, a byte
    // of 7 picks index 1.
    const std::size_t which = data[0] % small.categories.size();
    const std::string typed(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string accepted = CategoryController::validateAnswer(small.categories[which], typed);
    // Empty text means rejected, which is always allowed. An accepted answer must be stored under
    // this very category; one that belongs only to another aborts.
    if (!accepted.empty() && small.answers[which].count(accepted) == 0) {
        std::abort();
    }
    return 0;
}
