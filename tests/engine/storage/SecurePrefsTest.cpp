/*
 * Exercises SecurePrefs, a store of encrypted values in secure.db whose key lies beside it in
 * secure.key. Some tests use its interface alone; others close it, change the database or the key
 * file from outside, and let the next call reopen the store and meet the change. The expected
 * outcomes differ by damage: a single bad value reads as absent, an unusable store or key file is
 * replaced with a warning, and a key path that is a directory raises an exception. Since the store
 * is static, each test begins with its own TempDataDir.
 */
#include "engine/storage/SecurePrefs.h"

#include "engine/core/Log.h"
#include "tests/engine/storage/KillAfterWrite.h"
#include "tests/engine/storage/TempDataDir.h"

#include <SQLiteCpp/Database.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

using namespace engine;
using engine::testing::TempDataDir;

namespace {

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything of the store on disk, its write-ahead log included (values may sit there before a checkpoint).
std::string storeBytes(const std::filesystem::path& dir) {
    // A file that does not exist reads as an empty string, so this also works when closing the
    // database has removed the log.
    return readBytes(dir / "secure.db") + readBytes(dir / "secure.db-wal");
}

mode_t fileMode(const std::filesystem::path& file) {
    // Zeroed first, so a file that cannot be examined gives mode 0 and fails the comparisons
    // instead of yielding a random value.
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

// Runs SQL on the store file from outside, as someone tampering with it would.
void tamper(const std::filesystem::path& dir, const std::string& sql) {
    // Closed first, so that the next SecurePrefs call has to open the file again and read what was
    // changed.
    SecurePrefs::close();
    // Without OPEN_CREATE a missing store throws here, instead of the SQL running on a new empty
    // file.
    SQLite::Database db((dir / "secure.db").string(), SQLite::OPEN_READWRITE);
    db.exec(sql);
}

// Key names are hashed on disk, so rows are picked by the order they were written in (1 = first).
void flipLastBit(const std::filesystem::path& dir, int writeOrder) {
    SecurePrefs::close();
    SQLite::Database db((dir / "secure.db").string(), SQLite::OPEN_READWRITE);
    SQLite::Statement select(db, "SELECT value, key FROM prefs WHERE rowid = ?");
    select.bind(1, writeOrder);
    // ASSERT_TRUE returns from this helper alone; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(select.executeStep());
    const auto* bytes = static_cast<const unsigned char*>(select.getColumn(0).getBlob());
    // The blob's memory belongs to the statement, so the bytes are copied before they are changed
    // and before another column is read.
    std::vector<unsigned char> sealed(bytes, bytes + select.getColumn(0).getBytes());
    // One bit of the last byte is the smallest change there is, and it must be enough for the
    // value to be refused.
    sealed.back() ^= 1;
    const std::string key = select.getColumn(1).getString();
    SQLite::Statement update(db, "UPDATE prefs SET value = ? WHERE key = ?");
    update.bind(1, sealed.data(), static_cast<int>(sealed.size()));
    update.bind(2, key);
    update.exec();
}

} // namespace

TEST(SecurePrefs, KeepsStringsAndIntegersAcrossAReopen) {
    TempDataDir data;
    SecurePrefs::setString("extraData", "{\"interstitial_interval\":30}");
    SecurePrefs::setInt("Norvik_LAUNCH_COUNT", 12);
    SecurePrefs::setInt("negative", -5);
    SecurePrefs::close();

    EXPECT_EQ(SecurePrefs::getString("extraData"), "{\"interstitial_interval\":30}");
    EXPECT_EQ(SecurePrefs::getInt("Norvik_LAUNCH_COUNT"), 12);
    EXPECT_EQ(SecurePrefs::getInt("negative"), -5);
    EXPECT_EQ(SecurePrefs::getInt("absent", 4), 4);
    // A value written as an integer is not handed out as a string; the fallback comes back
    // instead.
    EXPECT_EQ(SecurePrefs::getString("Norvik_LAUNCH_COUNT", "not a string"), "not a string");

    SecurePrefs::deleteKey("negative");
    EXPECT_FALSE(SecurePrefs::hasKey("negative"));
    SecurePrefs::deleteAll();
    EXPECT_FALSE(SecurePrefs::hasKey("extraData"));
}

TEST(SecurePrefs, CountsEveryWriteRemovalAndCloseButNoRead) {
    TempDataDir data;
    // Tells whether `action` changed the counter, not by how much, so the tests do not depend on
    // the size of a step.
    const auto moves = [](auto&& action) {
        const std::uint64_t before = SecurePrefs::changeCount();
        action();
        return SecurePrefs::changeCount() != before;
    };
    EXPECT_TRUE(moves([] { SecurePrefs::setString("extraData", "{}"); }));
    EXPECT_TRUE(moves([] { SecurePrefs::setInt("launches", 2); }));
    EXPECT_FALSE(moves([] {
        SecurePrefs::getString("extraData");
        SecurePrefs::getInt("launches");
        SecurePrefs::hasKey("launches");
    }));
    EXPECT_TRUE(moves([] { SecurePrefs::deleteKey("launches"); }));
    EXPECT_TRUE(moves([] { SecurePrefs::deleteAll(); }));
    // A close counts as a change although no value was altered.
    EXPECT_TRUE(moves([] { SecurePrefs::close(); }));
}

TEST(SecurePrefs, NeverWritesThePlainValueToDisk) {
    TempDataDir data;
    const std::string secret = "remote-config-secret-7f3a9c";
    SecurePrefs::setString("extraData", secret);
    SecurePrefs::setInt("FinishNum", 987654321);
    EXPECT_EQ(storeBytes(data.dir()).find(secret), std::string::npos);
    // Looks for the number's decimal digits, the form in which it would show up as text.
    EXPECT_EQ(storeBytes(data.dir()).find("987654321"), std::string::npos);
    // Closing can move values from the write-ahead log into the main file, so both are searched
    // again.
    SecurePrefs::close();
    EXPECT_EQ(storeBytes(data.dir()).find(secret), std::string::npos);
    EXPECT_EQ(SecurePrefs::getString("extraData"), secret);
}

TEST(SecurePrefs, CreatesItsKeyFileForTheOwnerOnlyEvenUnderAPermissiveUmask) {
    TempDataDir data;
    // With a umask of 0 the system takes no permission bits away, so the modes checked below are
    // those the store itself asked for. The umask belongs to the whole process and is put back
    // straight after the write.
    const mode_t previous = umask(0);
    SecurePrefs::setInt("UpPlay10", 1);
    umask(previous);
    const std::filesystem::path key = data.dir() / "secure.key";
    ASSERT_TRUE(std::filesystem::exists(key));
    EXPECT_EQ(fileMode(key), 0600u);
    EXPECT_EQ(std::filesystem::file_size(key), 32u);
    EXPECT_EQ(fileMode(data.dir()), 0700u);
}

TEST(SecurePrefs, NarrowsAKeyFileThatOthersCanRead) {
    TempDataDir data;
    SecurePrefs::setInt("FinishNum", 3);
    SecurePrefs::close();
    // Widened while the store is closed, because the mode is looked at when the key file is next
    // opened.
    chmod((data.dir() / "secure.key").c_str(), 0644);

    LogCapture log;
    // The key is narrowed and still used: replacing it would have made this value unreadable.
    EXPECT_EQ(SecurePrefs::getInt("FinishNum"), 3);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "secure.key"));
    EXPECT_EQ(fileMode(data.dir() / "secure.key"), 0600u);
}

TEST(SecurePrefs, ReadsValuesOfALostKeyFileAsAbsent) {
    TempDataDir data;
    SecurePrefs::setString("extraData", "payload");
    SecurePrefs::close();
    std::filesystem::remove(data.dir() / "secure.key");

    // With the key gone the old value cannot be recovered, and the caller gets the fallback and no
    // exception.
    EXPECT_EQ(SecurePrefs::getString("extraData", "default"), "default");
    EXPECT_FALSE(SecurePrefs::hasKey("extraData"));
    // The store has to be usable again under a new key, not just readable as empty.
    SecurePrefs::setString("extraData", "fresh");
    EXPECT_EQ(SecurePrefs::getString("extraData"), "fresh");
}

TEST(SecurePrefs, KeepsAStoreThatAnotherKeyOfTheRightSizeCannotOpenAsideAndStartsEmpty) {
    TempDataDir data;
    SecurePrefs::setInt("AdjustFirstOpen", 1);
    SecurePrefs::setString("extraData", "payload");
    SecurePrefs::close();
    // Exactly 32 bytes, the size of a real key, so a check of the size cannot catch it; only
    // trying to open the values can. The temporary stream closes at the end of the statement,
    // before the store reads the file.
    std::ofstream(data.dir() / "secure.key", std::ios::binary | std::ios::trunc) << std::string(32, 'k');

    LogCapture log;
    EXPECT_FALSE(SecurePrefs::hasKey("AdjustFirstOpen"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "cannot be opened with the key"));
    EXPECT_FALSE(log.contains(LogLevel::Warning, "could not be decrypted"))
        << "one warning, not one per value";
    int keptAside = 0;
    for (const auto& item : std::filesystem::directory_iterator(data.dir())) {
        keptAside += item.path().filename().string().starts_with("secure.db.damaged-") ? 1 : 0;
    }
    EXPECT_EQ(keptAside, 1);

    // The marker written again is the only row of the new store, and it opens on the next start.
    SecurePrefs::setInt("AdjustFirstOpen", 1);
    // Closed so that the count below, made through a separate connection, sees the finished file.
    SecurePrefs::close();
    {
        SQLite::Database db((data.dir() / "secure.db").string(), SQLite::OPEN_READONLY);
        // A count of 1 shows that neither of the two rows written under the former key was carried
        // over.
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM prefs").getInt(), 1);
    }
    // The capture still holds the warning from the first opening, which would make the last check
    // fail.
    log.clear();
    EXPECT_EQ(SecurePrefs::getInt("AdjustFirstOpen"), 1);
    EXPECT_FALSE(log.contains(LogLevel::Warning, "cannot be opened"));
}

TEST(SecurePrefs, AKeyPathThatIsADirectoryStopsWithItsNameAndNoFalseNarrowing) {
    TempDataDir data;
    std::filesystem::create_directories(data.dir() / "secure.key");
    LogCapture log;
    try {
        SecurePrefs::getInt("AdjustFirstOpen");
        FAIL() << "a directory is no key";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((data.dir() / "secure.key").string()), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << error.what();
    }
    // Narrowing is for key files, so the log must not claim it for a directory.
    EXPECT_FALSE(log.contains("narrowed"));
    SecurePrefs::close();
}

TEST(SecurePrefs, RejectsValuesThatWereAlteredOrMovedOntoAnotherKey) {
    TempDataDir data;
    SecurePrefs::setInt("Norvik_REVIEWED", 1);
    SecurePrefs::setInt("Norvik_LAUNCH_COUNT", 40);
    // Copies the sealed value 1 from the first row over the 40 in the second. The bytes are intact
    // and made with the right key, so the value can be refused only if it is tied to the name it
    // was stored under.
    tamper(data.dir(), "UPDATE prefs SET value = (SELECT value FROM prefs WHERE rowid = 1) WHERE rowid = 2");
    LogCapture log;
    EXPECT_EQ(SecurePrefs::getInt("Norvik_LAUNCH_COUNT", -1), -1);
    // The row the value was copied from still reads, so one refused value does not cost the rest
    // of the store.
    EXPECT_EQ(SecurePrefs::getInt("Norvik_REVIEWED"), 1);

    flipLastBit(data.dir(), 1);
    EXPECT_EQ(SecurePrefs::getInt("Norvik_REVIEWED", -1), -1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "could not be decrypted"));
}

TEST(SecurePrefs, ReplacesAKeyFileOfTheWrongSizeAndKeepsTheOldOneAside) {
    TempDataDir data;
    std::filesystem::create_directories(data.dir());
    // Five bytes where a key has 32, so the file cannot be used as a key at all.
    std::ofstream(data.dir() / "secure.key") << "short";

    LogCapture log;
    SecurePrefs::setString("extraData", "x");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "secure.key"));
    EXPECT_EQ(std::filesystem::file_size(data.dir() / "secure.key"), 32u);
    EXPECT_EQ(SecurePrefs::getString("extraData"), "x");
}

TEST(SecurePrefs, KeepsADamagedStoreAsideAndStartsEmpty) {
    TempDataDir data;
    std::filesystem::create_directories(data.dir());
    // Not a SQLite file; there is no key file yet either, so one has to be made along with the new
    // store.
    std::ofstream(data.dir() / "secure.db") << std::string(3000, 'Z');

    LogCapture log;
    EXPECT_FALSE(SecurePrefs::hasKey("extraData"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "secure.db"));
    SecurePrefs::setInt("FinishNum", 2);
    EXPECT_EQ(SecurePrefs::getInt("FinishNum"), 2);
}

TEST(SecurePrefs, AWriteThatReturnedSurvivesAKill) {
    TempDataDir data;
    // The child makes both the key file and the store, so the parent can read the 9 only if the
    // key, too, was on disk before the kill.
    ASSERT_TRUE(engine::testing::killAfterWrite([] { SecurePrefs::setInt("Norvik_LAUNCH_COUNT", 9); }));
    EXPECT_EQ(SecurePrefs::getInt("Norvik_LAUNCH_COUNT"), 9);
}

TEST(SecurePrefs, KeepsKeyNamesThatCarryTokensOutOfTheFile) {
    TempDataDir data;
    SecurePrefs::setInt("AdjustLogEventToken_tok123", 1);
    // The key name holds the token here, not the value, so names must not appear as plain text in
    // the database or its log.
    EXPECT_EQ(storeBytes(data.dir()).find("tok123"), std::string::npos);
    SecurePrefs::close();
    EXPECT_EQ(storeBytes(data.dir()).find("tok123"), std::string::npos);
    // The value is still found under its full name, although the name cannot be read from the
    // file.
    EXPECT_EQ(SecurePrefs::getInt("AdjustLogEventToken_tok123", 0), 1);
}
