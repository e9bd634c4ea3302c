// The word sources the database is built from: the fixture sources with one file replaced by the
// fuzzed text either load or are refused with WordSourceError naming the file.
#include "fuzz/FuzzInput.h"
#include "src/words/WordSourceError.h"
#include "src/words/WordSources.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// The fixture sources, read once: every input writes them out afresh (plain writes, which go on
// after the fuzzer's timer signal, where a copy of a folder gives up with EINTR).
const std::map<fs::path, std::string>& pristine() {
    static const std::map<fs::path, std::string> files = [] {
        std::map<fs::path, std::string> read;
        const fs::path root = fs::path(LANES_SOURCE_DIR) / "tests/words/fixtures/words";
        for (const auto& item : fs::recursive_directory_iterator(root)) {
            if (item.is_regular_file()) {
                std::ifstream in(item.path(), std::ios::binary);
                read[fs::relative(item.path(), root)] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return read;
    }();
    return files;
}

const fs::path& workDir() {
    static const fs::path dir = [] {
        char pattern[] = "/dev/shm/lanes-fuzz-words-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        removeAtExit(pattern);
        return fs::path(pattern);
    }();
    return dir;
}

void writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const char* replaced = REPLACEABLE[static_cast<std::size_t>(input.nextSmall()) % REPLACEABLE.size()];
    const std::string_view text = input.remaining();

    const fs::path sources = workDir() / "sources";
    for (const auto& [name, bytes] : pristine()) {
        writeFile(sources / name, bytes);
    }
    writeFile(sources / replaced, text);
    try {
        const lanes::WordSources loaded = lanes::WordSources::load(sources);
        loaded.isBlocked(text);
    } catch (const lanes::WordSourceError&) {
    }
    lanes::WordSources::foldCase(text);
    return 0;
}
