#pragma once

#include "src/words/DataService.h"
#include "src/words/WordDatabaseBuilder.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lanes::test {

// The words tests' temporary directory (removed with everything in it at the end of the scope), with
// `dir / "name"` for the paths in it.
class TempDir : public testing::TempDir {
public:
    TempDir() : testing::TempDir("lanes-words") {}

    std::filesystem::path operator/(const std::string& name) const { return path() / name; }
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
