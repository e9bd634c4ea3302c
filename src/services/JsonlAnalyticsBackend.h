#pragma once

#include "src/services/AnalyticsBackend.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lanes {

// The local stand-in for the analytics services: each event becomes one JSON line appended to
// `<directory>/<backend>.jsonl`, with the keys "time", "backend", "kind", "event" and, where the
// event has a body, "payload". "time" is the wall-clock time in UTC (ISO 8601 with milliseconds),
// because the files grow across launches and frame time restarts with each one. Each file is opened
// once and flushed after every line, so a spectator or a test can tail it. A line that a kill cut
// short (a write(2) ends early when its process is killed) is dropped when the file is next opened,
// so that the next line does not continue it.
class JsonlAnalyticsBackend : public AnalyticsBackend {
public:
    // Writes under `directory` (created when missing), usually `<data dir>/analytics`.
    explicit JsonlAnalyticsBackend(std::filesystem::path directory);
    ~JsonlAnalyticsBackend() override;

    void send(const AnalyticsEvent& event) override;

    const std::filesystem::path& directory() const { return folder; }
    // The path of one back end's file.
    std::filesystem::path fileOf(std::string_view backend) const;
    // The lines of one back end's file under `directory`, parsed; a line that is not JSON is skipped.
    static std::vector<nlohmann::ordered_json> readLines(const std::filesystem::path& directory,
                                                         std::string_view backend);
    // The line written for `event` at the wall-clock `time` text.
    static std::string formatLine(const AnalyticsEvent& event, std::string_view time);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::FILE* fileFor(const std::string& backend);
    // Cuts `path` back to its last whole line; false when the file could not be read or cut.
    static bool dropCutOffLine(const std::filesystem::path& path);

    std::filesystem::path folder;
    std::map<std::string, std::unique_ptr<std::FILE, FileCloser>, std::less<>> files;
    std::vector<std::string> unwritable; // back ends whose file could not be opened (warned once)
};

} // namespace lanes
