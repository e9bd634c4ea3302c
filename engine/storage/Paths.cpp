/*
 * Works out two directories on first request and remembers them in function-local statics until a
 * setter replaces them. The data dir is picked and then created as two steps, each recorded by its
 * own flag, so a failed creation is tried again on the next call. The package dir is only looked
 * up, not created, and may come out empty. Changing the data dir first closes both preference
 * stores, whose open files belong to the old directory.
 */
#include "engine/storage/Paths.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SecurePrefs.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

// How far below the build tree's root its programs sit (build/tests/engine/storage/test_x).
constexpr int BUILD_TREE_DEPTH = 4;

// While chosen is false, dir is not to be used: the next request works out the default. created
// tells that dir has already been made or checked since it was last set.
struct DataDirState {
    std::filesystem::path dir;
    bool chosen = false;
    bool created = false;
};

DataDirState& dataDirState() {
    static DataDirState state;
    return state;
}

std::optional<std::filesystem::path>& resolvedPackageDir() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
}

std::filesystem::path defaultDataDir() {
    // The XDG rules ask to ignore a relative $XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "letterlanes";
    }
    return homeDir() / ".local" / "share" / "letterlanes";
}

// Parents get the usual mode; the data dir itself is the player's alone.
void createPrivateDir(const std::filesystem::path& dir) {
    if (dir.has_parent_path()) {
        std::filesystem::create_directories(dir.parent_path());
    }
    // An existing directory is accepted with its mode unchanged. EEXIST also comes back for a
    // plain file, which the check below turns into an error.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        throw std::filesystem::filesystem_error("cannot create the data dir", dir,
                                                std::error_code(errno, std::generic_category()));
    }
    if (!std::filesystem::is_directory(dir)) {
        throw std::filesystem::filesystem_error("the data dir is not a directory", dir,
                                                std::make_error_code(std::errc::not_a_directory));
    }
}

std::filesystem::path executableDir() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path resolvePackageDir() {
    if (const char* env = std::getenv("LETTERLANES_PACKAGE_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    const std::filesystem::path exeDir = executableDir();
    if (exeDir.empty()) {
        return {};
    }
    // The error_code overload makes a directory that cannot be examined count as absent instead of
    // throwing.
    std::error_code error;
    const std::filesystem::path installed = exeDir.parent_path() / "share" / "letterlanes";
    if (std::filesystem::is_directory(installed / "assets", error)) {
        return installed;
    }
    // A program run from the build tree (the game, the tools, the tests, at most a few folders
    // below the tree's root) uses the package that the build made at the root.
    std::filesystem::path dir = exeDir;
    // Level 0 is the executable's own folder. For build/tests/engine/storage/test_x the levels are
    // storage, engine, tests and, at level 3, build, where package/assets is found.
    for (int level = 0; level <= BUILD_TREE_DEPTH && !dir.empty(); ++level, dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "package" / "assets", error)) {
            return dir / "package";
        }
        if (dir == dir.parent_path()) {
            break;
        }
    }
    return {};
}

} // namespace

const std::filesystem::path& Paths::dataDir() {
    DataDirState& state = dataDirState();
    if (!state.chosen) {
        state.dir = defaultDataDir();
        state.chosen = true;
    }
    if (!state.created) {
        createPrivateDir(state.dir);
        state.created = true;
    }
    return state.dir;
}

void Paths::setDataDir(const std::filesystem::path& dir) {
    PlayerPrefs::close();
    SecurePrefs::close();
    DataDirState& state = dataDirState();
    state.chosen = !dir.empty();
    // Made absolute so that a later change of working directory does not move the files.
    state.dir = state.chosen ? std::filesystem::absolute(dir) : std::filesystem::path();
    state.created = false;
}

const std::filesystem::path& Paths::packageDir() {
    std::optional<std::filesystem::path>& dir = resolvedPackageDir();
    // An empty result is remembered too, so a failed lookup is not repeated until setPackageDir is
    // called.
    if (!dir) {
        dir = resolvePackageDir();
    }
    return *dir;
}

void Paths::setPackageDir(const std::filesystem::path& dir) {
    if (dir.empty()) {
        resolvedPackageDir().reset();
    } else {
        resolvedPackageDir() = std::filesystem::absolute(dir);
    }
}

std::string Paths::keptAsideTimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The text takes 15 characters and a NUL. Two calls within the same second give the same
    // stamp.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace engine
