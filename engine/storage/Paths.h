#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game writes its files (the data dir) and where it reads its packaged assets (the package
// dir). Main thread only.
class Paths {
public:
    // The directory for everything the game writes: the one given to setDataDir, else
    // $XDG_DATA_HOME/letterlanes, else ~/.local/share/letterlanes. Created (mode 0700) on first use;
    // throws std::filesystem::filesystem_error naming the directory when it cannot be created.
    static const std::filesystem::path& dataDir();

    // Makes `dir` the data dir (the --data-dir option, tests). Closes PlayerPrefs and SecurePrefs so
    // that their next access opens the files of the new directory. An empty path goes back to the default.
    static void setDataDir(const std::filesystem::path& dir);

    // Where the game keeps its assets (`<packageDir>/assets/words.db`, `<packageDir>/assets/config/`):
    // the one given to setPackageDir, else $LETTERLANES_PACKAGE_DIR, else
    // `<executable dir>/../share/letterlanes` when that holds assets/, else the `package` folder
    // of the build tree the program runs from (none: empty).
    static const std::filesystem::path& packageDir();

    // Makes `dir` the package dir (tests, tools); an empty path goes back to looking it up as above.
    static void setPackageDir(const std::filesystem::path& dir);

    // The local time as "YYYYMMDD-HHMMSS", for the names of things kept aside (a damaged file, an
    // unreadable record).
    static std::string keptAsideTimeStamp();
};

} // namespace engine
