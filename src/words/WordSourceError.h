#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace lanes {

// A malformed word source: names the file and, when it applies, the line ("entries/fruits.txt:12:
// form "Apple" repeats line 3").
class WordSourceError : public std::runtime_error {
public:
    WordSourceError(const std::filesystem::path& file, int line, const std::string& problem);

    const std::filesystem::path& file() const { return sourceFile; }
    // The 1-based line, or 0 when the problem concerns the whole file.
    int line() const { return sourceLine; }

private:
    std::filesystem::path sourceFile;
    int sourceLine;
};

} // namespace lanes
