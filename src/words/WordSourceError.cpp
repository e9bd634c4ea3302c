/*
 * Puts the file and line into the exception's text while keeping both as values for callers.
 */
#include "src/words/WordSourceError.h"

#include <fmt/format.h>

namespace lanes {
namespace {

std::string describe(const std::filesystem::path& file, int line, const std::string& problem) {
    if (line > 0) {
        return fmt::format("{0}:{1}: {2}", file.string(), line, problem);
    }
    return fmt::format("{0}: {1}", file.string(), problem);
}

} // namespace

WordSourceError::WordSourceError(const std::filesystem::path& file, int line, const std::string& problem)
    : std::runtime_error(describe(file, line, problem)), sourceFile(file), sourceLine(line) {}

} // namespace lanes
