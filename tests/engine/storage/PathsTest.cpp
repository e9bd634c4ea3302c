/*
 * Checks how Paths picks the data and package directories: a directory set by the caller comes
 * first, then environment variables, then a default. The choice is process-wide state, so the
 * tests pass an empty path to the setters to drop an earlier choice before looking at the
 * environment. Variables are changed through a scope guard, so that a later block sees the former
 * values.
 */
#include "engine/storage/Paths.h"

#include "tests/engine/storage/TempDataDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace engine;

namespace {

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // gave.
    ScopedEnv(const char* variable, const std::string& value) : name(variable) {
        if (const char* old = std::getenv(variable)) {
            previous = old;
        }
        setenv(variable, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            // A variable that was not set is removed again, since an empty value is not the same
            // as none.
            unsetenv(name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name;
    std::optional<std::string> previous;
};

} // namespace

TEST(Paths, CreatesTheChosenDataDirForTheOwnerOnlyOnFirstUse) {
    engine::testing::TempDataDir data;
    EXPECT_FALSE(std::filesystem::exists(data.dir()));
    // Asking for the directory is what creates it; the line before shows that it was not there
    // yet.
    EXPECT_EQ(Paths::dataDir(), data.dir());
    struct stat info {};
    ASSERT_EQ(stat(data.dir().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Paths, DefaultsToTheXdgDataHomeAndElseToTheHomeDir) {
    engine::testing::TempDataDir data;
    const std::filesystem::path root = data.dir().parent_path();
    {
        ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").string());
        Paths::setDataDir({});
        EXPECT_EQ(Paths::dataDir(), root / "xdg" / "letterlanes");
        EXPECT_TRUE(std::filesystem::is_directory(root / "xdg" / "letterlanes"));
    }
    {
        // A relative XDG_DATA_HOME is passed over, so the result has to come from HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", (root / "home").string());
        Paths::setDataDir({});
        EXPECT_EQ(Paths::dataDir(), root / "home" / ".local" / "share" / "letterlanes");
    }
}

TEST(Paths, TakesThePackageDirFromTheEnvironmentElseTheBuildTree) {
    {
        ScopedEnv package("LETTERLANES_PACKAGE_DIR", "/opt/letterlanes-test");
        Paths::setPackageDir({});
        EXPECT_EQ(Paths::packageDir(), "/opt/letterlanes-test");
    }
    unsetenv("LETTERLANES_PACKAGE_DIR");
    Paths::setPackageDir({});
    // The test binary is no installed game, so the package of the build tree it runs from serves.
    EXPECT_EQ(Paths::packageDir(), LANES_PACKAGE_DIR);

    Paths::setPackageDir("/tmp/some-package");
    EXPECT_EQ(Paths::packageDir(), "/tmp/some-package");
    // Clears the choice so that it does not reach tests that run later in this process.
    Paths::setPackageDir({});
}
