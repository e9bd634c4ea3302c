/*
 * Exercises PlayerPrefs against real database files: values kept by kind, fallbacks, deletion, a
 * change of data directory, a writer killed after its writes, and files that cannot serve as the
 * store. The store is reached through static calls and opens on first use, so a test calls close()
 * when the next read must come from disk. Each test first creates a TempDataDir, and the files are
 * then found under its directory. The damaged-file cases share one parameterised test, and each
 * case supplies only the function that makes its file.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "tests/engine/storage/KillAfterWrite.h"
#include "tests/engine/storage/TempDataDir.h"

#include <SQLiteCpp/Database.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace engine;
using engine::testing::TempDataDir;

namespace {

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Lists the files set aside for `name`, recognised by the prefix "prefs.db.damaged-" when `name`
// is "prefs.db". A write-ahead log set aside with its database has "-wal" in its name and is
// skipped, so that one damaged store counts once.
std::vector<std::filesystem::path> damagedCopies(const std::filesystem::path& dir, const std::string& name) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(name + ".damaged-", 0) == 0 && file.find("-wal") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

} // namespace

TEST(PlayerPrefs, KeepsEachKindOfValueAcrossAReopen) {
    TempDataDir data;
    PlayerPrefs::setInt("count", -42);
    PlayerPrefs::setFloat("volume", 0.25f);
    PlayerPrefs::setString("name", "Zoë \"the\" racer");
    PlayerPrefs::setString("empty", "");
    // Without the close the reads below could be answered by the connection that did the writing.
    PlayerPrefs::close();

    EXPECT_EQ(PlayerPrefs::getInt("count"), -42);
    EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::getString("name"), "Zoë \"the\" racer");
    EXPECT_TRUE(PlayerPrefs::hasKey("empty"));
    // A stored empty string is a value, so the fallback must not replace it.
    EXPECT_EQ(PlayerPrefs::getString("empty", "fallback"), "");
}

TEST(PlayerPrefs, GivesTheFallbackForAbsentKeysAndForAnotherKind) {
    TempDataDir data;
    PlayerPrefs::setString("SoundEnabled", "1");
    EXPECT_EQ(PlayerPrefs::getInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::getString("missing", "none"), "none");
    // The text "1" is not converted to a number: a read of another kind counts as absent and gives
    // the fallback.
    EXPECT_EQ(PlayerPrefs::getInt("SoundEnabled", 5), 5);
    EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("SoundEnabled", 2.5f), 2.5f);

    // A key has one value of one kind, so writing the integer replaces the string, which then
    // reads as absent.
    PlayerPrefs::setInt("SoundEnabled", 0);
    EXPECT_EQ(PlayerPrefs::getInt("SoundEnabled", 5), 0);
    EXPECT_EQ(PlayerPrefs::getString("SoundEnabled", "gone"), "gone");
}

TEST(PlayerPrefs, DeletesOneKeyOrAll) {
    TempDataDir data;
    PlayerPrefs::setInt("a", 1);
    PlayerPrefs::setInt("b", 2);
    PlayerPrefs::deleteKey("a");
    EXPECT_FALSE(PlayerPrefs::hasKey("a"));
    EXPECT_TRUE(PlayerPrefs::hasKey("b"));
    PlayerPrefs::deleteAll();
    EXPECT_FALSE(PlayerPrefs::hasKey("b"));
    PlayerPrefs::setInt("c", 3);
    EXPECT_EQ(PlayerPrefs::getInt("c"), 3);
}

TEST(PlayerPrefs, SwitchesFilesWhenTheDataDirChanges) {
    TempDataDir data;
    PlayerPrefs::setInt("where", 1);
    const std::filesystem::path other = data.dir().parent_path() / "other";
    Paths::setDataDir(other);
    // No close() comes between the change of directory and this read: the store has to notice the
    // new directory by itself.
    EXPECT_FALSE(PlayerPrefs::hasKey("where"));
    PlayerPrefs::setInt("where", 2);
    EXPECT_TRUE(std::filesystem::exists(other / "prefs.db"));
    Paths::setDataDir(data.dir());
    EXPECT_EQ(PlayerPrefs::getInt("where"), 1);
}

TEST(PlayerPrefs, AWriteThatReturnedSurvivesAKill) {
    TempDataDir data;
    // The parent has not touched the store before this point, so the child inherits no open
    // database connection across the fork.
    ASSERT_TRUE(engine::testing::killAfterWrite([] {
        PlayerPrefs::setInt("wallsCompleted", 11);
        // A read that found a value must not hold the next write's transaction open.
        PlayerPrefs::setString("PersistableStateKey", PlayerPrefs::getString("PersistableStateKey") + "{}");
        // Reads the 11 written above and stores 12, which shows that a write built on a read is
        // kept too.
        PlayerPrefs::setInt("wallsCompleted", PlayerPrefs::getInt("wallsCompleted") + 1);
        PlayerPrefs::getInt("wallsCompleted");
        PlayerPrefs::setInt("diamonds", 30);
    }));
    // The parent opens the files the killed child left behind; the child never reached a close().
    EXPECT_EQ(PlayerPrefs::getInt("wallsCompleted"), 12);
    EXPECT_EQ(PlayerPrefs::getInt("diamonds"), 30);
    EXPECT_EQ(PlayerPrefs::getString("PersistableStateKey"), "{}");
}

// A preference file that cannot serve as our store, and how to make one.
struct DamagedCase {
    // Also the suffix of the generated test's name, so it must be unique among the cases and free
    // of spaces and punctuation.
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedPreferenceFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPreferenceFile, IsKeptAsideAndTheGameStartsWithEmptyPreferences) {
    TempDataDir data;
    const std::filesystem::path file = data.dir() / "prefs.db";
    std::filesystem::create_directories(data.dir());
    GetParam().damage(file);
    // Taken before the first PlayerPrefs call, because that call moves the file away and puts a
    // new store in its place.
    const std::string original = readBytes(file);

    LogCapture log;
    // The first access opens the store, finds the damage and recovers; the caller sees just an
    // absent key.
    EXPECT_EQ(PlayerPrefs::getInt("diamonds", -1), -1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "prefs.db"));

    const auto copies = damagedCopies(data.dir(), "prefs.db");
    ASSERT_EQ(copies.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(readBytes(copies[0]) == original) << "the damaged file was changed before it was kept aside";

    // The new store must be a working one on disk as well, hence the close between the write and
    // the read.
    PlayerPrefs::setInt("diamonds", 3);
    PlayerPrefs::close();
    EXPECT_EQ(PlayerPrefs::getInt("diamonds"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    PlayerPrefs, DamagedPreferenceFile,
    ::testing::Values(
        DamagedCase{"GarbageBytes",
                    [](const std::filesystem::path& file) {
                        std::string garbage(5000, '\0');
                        for (std::size_t i = 0; i < garbage.size(); ++i) {
                            // A fixed pattern, so that each run damages the file alike: the first
                            // bytes are 13, 151 and 38, and the sequence repeats after 251.
                            garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
                        }
                        writeBytes(file, garbage);
                    }},
        DamagedCase{"AnotherProgramsTable",
                    [](const std::filesystem::path& file) {
                        // A valid SQLite file that lacks the prefs table; `db` closes at the end
                        // of the lambda, before the store opens the file.
                        SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                        db.exec("CREATE TABLE scores (player TEXT, points INTEGER)");
                        db.exec("INSERT INTO scores VALUES ('ann', 10)");
                    }},
        DamagedCase{"OurTableWithWrongColumns",
                    [](const std::filesystem::path& file) {
                        SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                        // The table's name matches but its columns do not, so a check for the name
                        // alone would let this file through.
                        db.exec("CREATE TABLE prefs (name TEXT PRIMARY KEY, data BLOB)");
                    }},
        DamagedCase{
            "DamagedPages",
            [](const std::filesystem::path& file) {
                {
                    // The inner block closes the database before its bytes are read, so that the
                    // rows are complete in the file.
                    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                    db.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)");
                    for (int i = 0; i < 200; ++i) {
                        db.exec("INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', 'int', " +
                                std::to_string(i) + ")");
                    }
                }
                std::string bytes = readBytes(file);
                // Scribble over the second page, where the table's rows begin.
                for (std::size_t i = 4096; i < 4096 + 200 && i < bytes.size(); ++i) {
                    // Overwrites at most 200 bytes and keeps the file's length; the first page,
                    // with the SQLite header and the schema, stays intact, so the damage shows
                    // only when the rows' pages are looked at.
                    bytes[i] = static_cast<char>(0xA5);
                }
                writeBytes(file, bytes);
            }}),
    [](const ::testing::TestParamInfo<DamagedCase>& testInfo) { return std::string(testInfo.param.name); });
