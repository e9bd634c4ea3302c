#pragma once

#include "src/words/DataService.h"
#include "src/words/WordDatabaseBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace lanes::test {

// A fresh directory under the system's temporary folder, removed with everything in it at the end
// of the scope.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanes-words-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary directory");
        }
        root = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return root; }
    std::filesystem::path operator/(const std::string& name) const { return root / name; }

private:
    std::filesystem::path root;
};

// The small word sources that tests build their databases from (same format as assets/words).
inline std::filesystem::path fixtureSources() {
    return std::filesystem::path(LANES_SOURCE_DIR) / "tests/words/fixtures/words";
}

// An empty database with the five record tables, opened where it lies.
inline std::unique_ptr<DataService> emptyWordDatabase(const std::filesystem::path& file) {
    auto service = DataService::openFile(file);
    // Test files are thrown away: skip the disk syncs that make every insert slow.
    service->execute("PRAGMA synchronous = OFF;");
    WordDatabaseBuilder::createSchema(*service);
    WordDatabaseBuilder::createIndexes(*service);
    return service;
}

} // namespace lanes::test
