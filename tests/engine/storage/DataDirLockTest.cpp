/*
 * Checks that a data directory has one holder at a time: while one hold lives, a further acquire
 * on the same directory gives an empty optional, and the directory is free again once the hold is
 * destroyed or its process is killed. Refusal is a return value, while a lock file that cannot be
 * created is an exception. The fixture gives each test a fresh temporary directory and removes it
 * afterwards.
 */
#include "engine/storage/DataDirLock.h"

#include "tests/engine/storage/KillAfterWrite.h"

#include <gtest/gtest.h>
#include <optional>

using engine::DataDirLock;

namespace {

class DataDirLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "lanes-lock-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

} // namespace

TEST_F(DataDirLockTest, ASecondHoldOnTheSameDirIsRefusedUntilTheFirstEnds) {
    std::optional<DataDirLock> first = DataDirLock::acquire(dir);
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(DataDirLock::acquire(dir).has_value());
    first.reset();
    EXPECT_TRUE(DataDirLock::acquire(dir).has_value());
}

TEST_F(DataDirLockTest, AnotherDirIsNotHeld) {
    const auto first = DataDirLock::acquire(dir);
    std::filesystem::create_directories(dir / "other");
    EXPECT_TRUE(DataDirLock::acquire(dir / "other").has_value());
}

TEST_F(DataDirLockTest, AKilledHolderLeavesNoStaleLock) {
    ASSERT_TRUE(engine::testing::killAfterWrite([this] {
        // Static, so that the hold outlives the lambda: a local would be released on return,
        // before the kill, and the test would prove nothing.
        static std::optional<DataDirLock> held = DataDirLock::acquire(dir);
        if (!held) {
            throw std::runtime_error("not acquired");
        }
    }));
    EXPECT_TRUE(DataDirLock::acquire(dir).has_value());
}

TEST_F(DataDirLockTest, AnUncreatableLockFileIsAnErrorNamingIt) {
    try {
        DataDirLock::acquire(dir / "missing");
        FAIL() << "the lock file's folder does not exist";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((dir / "missing" / DataDirLock::FILE_NAME).string()),
                  std::string::npos);
    }
}
