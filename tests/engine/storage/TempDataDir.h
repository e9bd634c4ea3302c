#pragma once

#include "engine/storage/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::testing {

// A fresh data dir for one test; PlayerPrefs and SecurePrefs use it until the test ends.
class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanes-storage-XXXXXX").string();
        root = mkdtemp(pattern.data());
        Paths::setDataDir(dir());
    }
    ~TempDataDir() {
        Paths::setDataDir(root / "after-test");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // The data dir itself: a child of the temporary root, so that its creation is the store's job.
    std::filesystem::path dir() const { return root / "data"; }

private:
    std::filesystem::path root;
};

} // namespace engine::testing
