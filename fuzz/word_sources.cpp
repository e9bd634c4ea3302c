// The word sources the database is built from: the fixture sources with one file replaced by the
// fuzzed text either load or are refused with WordSourceError naming the file.
#include "fuzz/FuzzInput.h"
#include "src/words/WordSourceError.h"
#include "src/words/WordSources.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The run's scratch folder in memory-backed space goes when the process ends.
void removeAtExit(const std::string& dir) {
    static std::string kept;
    kept = dir;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(kept, ignored);
    });
}

constexpr std::array<const char*, 5> REPLACEABLE = {"categories.tsv", "letters.tsv", "blocklist.txt",
                                                    "entries/animals.txt", "entries/fruits.txt"};

const fs::path& workDir() {
    static const fs::path dir = [] {
        char pattern[] = "/dev/shm/lanes-fuzz-words-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        const fs::path made = pattern;
        removeAtExit(made.string());
        fs::copy(fs::path(LANES_SOURCE_DIR) / "tests/words/fixtures/words", made / "pristine",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return made;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const char* replaced = REPLACEABLE[static_cast<std::size_t>(input.nextSmall()) % REPLACEABLE.size()];
    const std::string_view text = input.remaining();

    const fs::path sources = workDir() / "sources";
    fs::remove_all(sources);
    fs::copy(workDir() / "pristine", sources, fs::copy_options::recursive);
    std::ofstream(sources / replaced, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    try {
        const lanes::WordSources loaded = lanes::WordSources::load(sources);
        loaded.isBlocked(text);
    } catch (const lanes::WordSourceError&) {
    }
    lanes::WordSources::foldCase(text);
    return 0;
}
