#include "src/words/WordDatabaseCopy.h"

#include "engine/core/Log.h"
#include "engine/storage/DamagedFile.h"
#include "engine/storage/StorageStatus.h"
#include "src/words/RecordTable.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace lanes {
namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 5> RECORD_TABLES = {
    RecordTable<Category>::name, RecordTable<CategoryEntry>::name, RecordTable<CategoryEntryNoSigns>::name,
    RecordTable<CategoryLetterAllowed>::name, RecordTable<CategoryLetterLookup>::name};

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A file descriptor closed when it goes.
struct OpenFile {
    int descriptor = -1;
    explicit OpenFile(int opened) : descriptor(opened) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(); }
    // Closes now; false when the close reports an error (a write the kernel could not finish).
    bool close() { return descriptor < 0 || ::close(std::exchange(descriptor, -1)) == 0; }
};

enum class CopyResult { Copied, SourceUnreadable, TargetUnwritable };

// Copies what is left of `from` into `to` with read and write, for file systems that refuse to
// copy between the two files themselves.
CopyResult copyByReading(int from, int to) {
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0 ? CopyResult::Copied : CopyResult::SourceUnreadable;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                return CopyResult::TargetUnwritable;
            }
            written += put;
        }
    }
}

// Copies `from` into `to` inside the kernel (copy_file_range: the bytes never pass through the
// process, and the file system may share the extents), or by reading and writing where that is
// refused.
CopyResult copyContents(int from, int to) {
    bool copiedAny = false;
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (copied == 0) {
            return CopyResult::Copied;
        }
        if (errno == EINTR) {
            continue;
        }
        const bool refused = errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP;
        if (refused && !copiedAny) {
            return copyByReading(from, to);
        }
        return CopyResult::TargetUnwritable;
    }
}

// Writes beside the target and renames over it, so that an interrupted copy never leaves a half
// database that a later start would take for a fresh copy.
void copyReplacing(const fs::path& target, const fs::path& packagedPath) {
    const auto cannotRead = [&packagedPath] {
        return std::runtime_error(
            fmt::format("Cannot read the packaged word database {0}", packagedPath.string()));
    };
    const OpenFile source(isRegularFile(packagedPath) ? ::open(packagedPath.c_str(), O_RDONLY | O_CLOEXEC)
                                                      : -1);
    if (source.descriptor < 0) {
        throw cannotRead();
    }
    fs::create_directories(target.parent_path());
    fs::path partial = target;
    partial += ".partial";
    OpenFile out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    CopyResult result =
        out.descriptor >= 0 ? copyContents(source.descriptor, out.descriptor) : CopyResult::TargetUnwritable;
    if (!out.close() && result == CopyResult::Copied) {
        result = CopyResult::TargetUnwritable;
    }
    if (result == CopyResult::Copied) {
        fs::rename(partial, target);
        return;
    }
    std::error_code ignored;
    fs::remove(partial, ignored);
    if (result == CopyResult::SourceUnreadable) {
        throw cannotRead();
    }
    const char* why = engine::StorageStatus::diskIsFull(target) ? "The disk is full: cannot" : "Cannot";
    throw std::runtime_error(fmt::format("{0} write the word database copy {1}", why, target.string()));
}

} // namespace

std::optional<std::string> WordDatabaseCopy::problemOf(const fs::path& file) {
    if (!isRegularFile(file)) {
        return std::string("it is not a regular file");
    }
    try {
        SQLite::Database database(file, SQLite::OPEN_READONLY);
        // integrity_check reads every page of every table and index, so damage deep inside the
        // answers is found as well as a damaged header.
        SQLite::Statement check(database, "PRAGMA integrity_check(1)");
        if (!check.executeStep() || check.getColumn(0).getString() != "ok") {
            return fmt::format("it fails the integrity check ({0})", check.getColumn(0).getString());
        }
        for (std::string_view table : RECORD_TABLES) {
            if (!database.tableExists(std::string(table))) {
                return fmt::format("it has no table {0}", table);
            }
        }
    } catch (const std::exception& error) {
        return fmt::format("it cannot be read as a database ({0})", error.what());
    }
    return std::nullopt;
}

bool WordDatabaseCopy::sameBytes(const fs::path& a, const fs::path& b) {
    if (!isRegularFile(a) || !isRegularFile(b)) {
        return false;
    }
    std::error_code error;
    const auto sizeA = fs::file_size(a, error);
    if (error || sizeA != fs::file_size(b, error) || error) {
        return false;
    }
    std::ifstream inA(a, std::ios::binary);
    std::ifstream inB(b, std::ios::binary);
    std::array<char, 1 << 16> bufferA{};
    std::array<char, 1 << 16> bufferB{};
    while (inA && inB) {
        inA.read(bufferA.data(), bufferA.size());
        inB.read(bufferB.data(), bufferB.size());
        if (inA.gcount() != inB.gcount() ||
            !std::equal(bufferA.begin(), bufferA.begin() + inA.gcount(), bufferB.begin())) {
            return false;
        }
    }
    return inA.eof() && inB.eof();
}

void WordDatabaseCopy::writeFromPackage(const fs::path& copyPath, const fs::path& packagedPath) {
    engine::Log::info("Database not in Persistent path");
    copyReplacing(copyPath, packagedPath);
    engine::Log::info("Database written");
}

void WordDatabaseCopy::refresh(const fs::path& copyPath, const fs::path& packagedPath) {
    std::error_code error;
    const bool copyExists = fs::symlink_status(copyPath, error).type() != fs::file_type::not_found;
    if (!copyExists) {
        writeFromPackage(copyPath, packagedPath);
        return;
    }
    if (sameBytes(copyPath, packagedPath)) {
        return;
    }
    const std::optional<std::string> packageProblem = problemOf(packagedPath);
    const std::optional<std::string> copyProblem = problemOf(copyPath);
    if (packageProblem) {
        // An unusable package must not cost the player a working copy; without one there is
        // nothing to play with, which is a start-up failure.
        if (!copyProblem) {
            engine::Log::warning(
                fmt::format("The packaged word database {0} cannot be used: {1}; keeping {2}",
                            packagedPath.string(), *packageProblem, copyPath.string()));
            return;
        }
        throw std::runtime_error(fmt::format("The packaged word database {0} cannot be used: {1}",
                                             packagedPath.string(), *packageProblem));
    }
    if (copyProblem) {
        const fs::path aside = engine::DamagedFile::keepAside(copyPath);
        engine::Log::warning(fmt::format("The word database {0} is damaged: {1}; kept it aside as {2} and "
                                         "copied it afresh from the package",
                                         copyPath.string(), *copyProblem, aside.string()));
    }
    writeFromPackage(copyPath, packagedPath);
}

} // namespace lanes
