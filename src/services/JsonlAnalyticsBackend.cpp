/*
 * Appends analytics events as JSON lines to one file per back end. `send` asks `fileFor` for a
 * handle; on first use that cuts a broken last line off the file, opens it for appending and
 * caches the handle. A back end whose file cannot be opened is remembered and its events are
 * dropped. `send` then formats the line and writes it straight to the descriptor, while
 * `readLines` reads a file back without any instance state.
 */
#include "src/services/JsonlAnalyticsBackend.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lanes {

namespace {

std::string utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // `std::tm` holds whole seconds, so the milliseconds within the second are worked out apart; 5
    // ms prints as 005.
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 124 and 0 print as 2024-01.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", parts.tm_year + 1900, parts.tm_mon + 1,
                       parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, milliseconds);
}

// Where the file's last whole line ends (just after its line break; 0 when it has none), read
// back from the end a block at a time; nothing when the file cannot be read.
std::optional<off_t> endOfLastLine(int descriptor, off_t size) {
    char block[4096];
    // Each pass reads the block that ends at `end`; for 10000 bytes the blocks start at 5904, 1808
    // and 0, as far as the search has to go.
    for (off_t end = size; end > 0;) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof block));
        const ssize_t got = ::pread(descriptor, block, static_cast<std::size_t>(end - start), start);
        // After a short read the rest of the block is unknown, and a position guessed from it
        // could cut off whole lines.
        if (got != end - start) {
            return std::nullopt;
        }
        for (ssize_t at = got - 1; at >= 0; --at) {
            if (block[at] == '\n') {
                // One past the break: a break at offset 99 gives 100, the length to keep.
                return start + at + 1;
            }
        }
        end = start;
    }
    return off_t{0};
}

} // namespace

JsonlAnalyticsBackend::JsonlAnalyticsBackend(std::filesystem::path directory) : folder(std::move(directory)) {
    // With an error code a failure does not throw: the back end is still built, and opening a file
    // later reports its own failure.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::warning(
            fmt::format("Analytics: cannot create {0}: {1}", folder.string(), error.message()));
    }
}

// Destroying `files` closes the cached handles through `FileCloser`.
JsonlAnalyticsBackend::~JsonlAnalyticsBackend() = default;

std::filesystem::path JsonlAnalyticsBackend::fileOf(std::string_view backend) const {
    return folder / (std::string(backend) + ".jsonl");
}

std::string JsonlAnalyticsBackend::formatLine(const AnalyticsEvent& event, std::string_view time) {
    // The ordered type writes the keys in the order they are assigned here.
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
    // The size before the write is the point to cut back to; when it is unknown, a partial line is
    // left in place.
    const bool sized = ::fstat(descriptor, &before) == 0;
    // This bypasses the buffer of `file`, which stays empty, so no flush is needed.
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
    // A back end that failed once is not tried again, which also keeps its warning to one.
    if (std::find(unwritable.begin(), unwritable.end(), backend) != unwritable.end()) {
        return nullptr;
    }
    const std::filesystem::path path = fileOf(backend);
    // Has to come before the first append, which would otherwise continue the broken line. A
    // failure gives a warning and the file is still used.
    if (!dropCutOffLine(path)) {
        engine::Log::warning(fmt::format("Analytics: cannot cut a partial line off {0}", path.string()));
    }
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

bool JsonlAnalyticsBackend::dropCutOffLine(const std::filesystem::path& path) {
    // Opened without O_CREAT, so a missing file stays missing here and counts as success; `fopen`
    // creates it later.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
        return errno == ENOENT; // nothing written yet
    }
    struct stat status {};
    std::optional<off_t> whole;
    if (::fstat(descriptor, &status) == 0) {
        whole = endOfLastLine(descriptor, status.st_size);
    }
    bool fine = whole.has_value();
    // A file of 120 bytes whose last line break ends at 100 loses 20 bytes; one without a line
    // break is cut to 0.
    if (whole && *whole != status.st_size) {
        engine::Log::warning(fmt::format("Analytics: {0} ended in a cut-off line ({1} bytes); it was dropped",
                                         path.string(), status.st_size - *whole));
        fine = ::ftruncate(descriptor, *whole) == 0;
    }
    ::close(descriptor);
    return fine;
}

std::vector<nlohmann::ordered_json> JsonlAnalyticsBackend::readLines(const std::filesystem::path& directory,
                                                                     std::string_view backend) {
    std::vector<nlohmann::ordered_json> lines;
    // A missing file yields an empty list, since the first `getline` fails.
    std::ifstream stream(directory / (std::string(backend) + ".jsonl"));
    std::string text;
    while (std::getline(stream, text)) {
        // The `false` turns parse exceptions off, so bad text comes back as a discarded value.
        auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) {
            lines.push_back(std::move(parsed));
        }
    }
    return lines;
}

} // namespace lanes
