#include "src/services/JsonlAnalyticsBackend.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace lanes {

namespace {

std::string utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", parts.tm_year + 1900, parts.tm_mon + 1,
                       parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, milliseconds);
}

} // namespace

JsonlAnalyticsBackend::JsonlAnalyticsBackend(std::filesystem::path directory) : folder(std::move(directory)) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::warning(
            fmt::format("Analytics: cannot create {0}: {1}", folder.string(), error.message()));
    }
}

JsonlAnalyticsBackend::~JsonlAnalyticsBackend() = default;

std::filesystem::path JsonlAnalyticsBackend::fileOf(std::string_view backend) const {
    return folder / (std::string(backend) + ".jsonl");
}

std::string JsonlAnalyticsBackend::formatLine(const AnalyticsEvent& event, std::string_view time) {
    nlohmann::ordered_json line;
    line["time"] = time;
    line["backend"] = event.backend;
    line["kind"] = event.kind;
    line["event"] = event.event;
    if (!event.payload.is_null()) {
        line["payload"] = event.payload;
    }
    // Game texts are written as given; bytes that are not UTF-8 are replaced rather than dropping the line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonlAnalyticsBackend::send(const AnalyticsEvent& event) {
    std::FILE* file = fileFor(event.backend);
    if (file == nullptr) {
        return;
    }
    const std::string line = formatLine(event, utcNow()) + "\n";
    // One write(2) of the whole line, so that a kill never leaves half of one; a line the disk had no
    // room for is cut off again, so that the next line does not continue a broken one.
    const int descriptor = ::fileno(file);
    struct stat before {};
    const bool sized = ::fstat(descriptor, &before) == 0;
    const ssize_t written = ::write(descriptor, line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size()) && sized) {
        if (::ftruncate(descriptor, before.st_size) != 0) {
            engine::Log::warning(
                fmt::format("Analytics: cannot cut a partial line off {0}", fileOf(event.backend).string()));
        }
    }
}

std::FILE* JsonlAnalyticsBackend::fileFor(const std::string& backend) {
    if (auto found = files.find(backend); found != files.end()) {
        return found->second.get();
    }
    if (std::find(unwritable.begin(), unwritable.end(), backend) != unwritable.end()) {
        return nullptr;
    }
    const std::filesystem::path path = fileOf(backend);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        engine::Log::warning(
            fmt::format("Analytics: cannot open {0}; its events are dropped", path.string()));
        unwritable.push_back(backend);
        return nullptr;
    }
    files.emplace(backend, std::unique_ptr<std::FILE, FileCloser>(file));
    return file;
}

std::vector<nlohmann::ordered_json> JsonlAnalyticsBackend::readLines(const std::filesystem::path& directory,
                                                                     std::string_view backend) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream stream(directory / (std::string(backend) + ".jsonl"));
    std::string text;
    while (std::getline(stream, text)) {
        auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) {
            lines.push_back(std::move(parsed));
        }
    }
    return lines;
}

} // namespace lanes
