#pragma once

#include <filesystem>
#include <string>

namespace lanes::testing {

// A new directory under the system's temporary folder, removed with everything in it when this
// object goes (a static one: when the process ends).
class TempDir {
public:
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return root; }

private:
    std::filesystem::path root;
};

} // namespace lanes::testing
