/*
 * Breaks a good copy of a packaged word database in several ways and checks that
 * WordDatabaseCopy::refresh puts a byte-identical copy back, keeps the broken one beside it and
 * logs warnings naming both. The fixture builds the package and its copy before each test; a test
 * then touches just the copy, so the package stays the reference to compare with. The
 * parameterized test runs once for each row of the damage table, while the plain tests cover a
 * good copy, a path that cannot be opened and a file without permissions.
 */
#include "src/words/WordDatabaseCopy.h"

#include "engine/core/Log.h"
#include "src/words/DataService.h"
#include "tests/words/WordsTestSupport.h"

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <unistd.h>

using namespace lanes;
using lanes::test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The ways a player's copy was found broken: each turns a good copy into a broken one.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& copy);
};

// gtest finds this overload by its name and prints the row's name in messages; without it a Damage
// would be shown as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void zeroed(const fs::path& copy) {
    // The length stays the same, so the file size gives no hint of the damage.
    writeBytes(copy, std::string(bytesOf(copy).size(), '\0'));
}
void randomBytes(const fs::path& copy) {
    // A fixed seed writes the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(bytesOf(copy).size(), '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    writeBytes(copy, bytes);
}
// One page in the middle of the answers' table zeroed: the header and the schema stay intact, so
// only a check that reads every page finds it.
void deepPage(const fs::path& copy) {
    std::string bytes = bytesOf(copy);
    const std::size_t pageSize = 4096;
    // Integer division lands on a page boundary: a file of 100 pages gives page 50, and bytes
    // 204800 to 208895 become zero. The fill needs a file of at least one whole page, which the
    // fixture's 4000 answers provide.
    const std::size_t page = bytes.size() / pageSize / 2;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * pageSize), pageSize, '\0');
    writeBytes(copy, bytes);
}
void wrongTables(const fs::path& copy) {
    // Removed first, or the new table would only join the good ones. What results is a sound
    // SQLite file, so an integrity check alone would pass it.
    fs::remove(copy);
    auto other = DataService::openFile(copy);
    other->execute("CREATE TABLE Something (Id INTEGER PRIMARY KEY);");
}
void directory(const fs::path& copy) {
    fs::remove(copy);
    // The inner directory keeps this one from being empty, and fs::remove refuses a directory that
    // is not empty.
    fs::create_directories(copy / "inside");
}
void truncated(const fs::path& copy) {
    fs::resize_file(copy, fs::file_size(copy) / 3);
}

const Damage DAMAGES[] = {
    {"Zeroed", zeroed},           {"RandomBytes", randomBytes}, {"DeepPage", deepPage},
    {"WrongTables", wrongTables}, {"Directory", directory},     {"Truncated", truncated},
};

// A packaged database large enough to span many pages, and a good copy of it in the data dir.
class DamagedCopyTest : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        fs::create_directories(packageDir);
        fs::create_directories(dataDir);
        {
            engine::LogCapture quiet;
            // This handle ends with the block, before the file is copied below.
            auto packaged = test::emptyWordDatabase(packaged_path());
            Category category{0, "Packaged", "", "packaged"};
            packaged->insert(category);
            std::vector<CategoryEntry> entries;
            // Each text has at least 36 characters, so the answers alone take 144,000 bytes, or
            // more than 35 pages of 4096.
            for (int i = 0; i < 4000; ++i) {
                entries.push_back({0, category.Id, fmt::format("Answer number {0} of the packaged list", i)});
            }
            packaged->insertAll(entries);
        }
        fs::copy_file(packaged_path(), copyPath());
    }
    fs::path packaged_path() const { return packageDir / "words.db"; }
    fs::path copyPath() const { return dataDir / "words.db"; }
    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> aside;
        for (const auto& item : fs::directory_iterator(dataDir)) {
            if (item.path().filename().string().starts_with("words.db.damaged-")) {
                aside.push_back(item.path());
            }
        }
        return aside;
    }

    // Declared before the two paths because members are initialized in this order and both are
    // built from it.
    TempDir root;
    fs::path packageDir = root / "package" / "assets";
    fs::path dataDir = root / "data";
};

} // namespace

TEST_P(DamagedCopyTest, IsKeptAsideWithAWarningAndReplacedFromThePackage) {
    GetParam().apply(copyPath());
    ASSERT_TRUE(WordDatabaseCopy::problemOf(copyPath()).has_value()) << "the damage is detected";

    engine::LogCapture log;
    WordDatabaseCopy::refresh(copyPath(), packaged_path());

    EXPECT_EQ(bytesOf(copyPath()), bytesOf(packaged_path()));
    EXPECT_FALSE(WordDatabaseCopy::problemOf(copyPath()).has_value());
    // An ASSERT, because front() below is undefined on an empty vector.
    ASSERT_EQ(keptAside().size(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, copyPath().string())) << "names the copy";
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, keptAside().front().string()))
        << "says where it went";

    // The next start finds a good copy and says nothing.
    engine::LogCapture nextStart;
    WordDatabaseCopy::refresh(copyPath(), packaged_path());
    EXPECT_TRUE(nextStart.entries().empty());
}

// The row's name becomes the last part of the test's name, as in ".../Zeroed". gtest wants these
// names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKindOfDamage, DamagedCopyTest, ::testing::ValuesIn(DAMAGES),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The fixture takes a parameter, yet TEST_F works with it as long as neither the test nor SetUp
// calls GetParam.
TEST_F(DamagedCopyTest, AGoodCopyIsLeftAsItIs) {
    // Comparing bytes would miss a rewrite with the same content; the write time shows it.
    const auto before = fs::last_write_time(copyPath());
    engine::LogCapture log;
    WordDatabaseCopy::refresh(copyPath(), packaged_path());
    EXPECT_EQ(fs::last_write_time(copyPath()), before);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(DamagedCopyTest, AnOpenErrorNamesTheFile) {
    fs::remove(copyPath());
    fs::create_directories(copyPath());
    try {
        DataService::openFile(copyPath());
        // Reached only when openFile does not throw. An exception of a type outside
        // std::runtime_error fails the test too.
        FAIL() << "a directory cannot be opened as a database";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(copyPath().string()), std::string::npos) << error.what();
    }
}

TEST_F(DamagedCopyTest, ACopyThePlayerCannotReadIsKeptAsideAndReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads a file of mode 000";
    }
    // The content stays good and just the access is taken away, so this case is about opening the
    // file and not about what is in it.
    fs::permissions(copyPath(), fs::perms::none);
    engine::LogCapture log;
    WordDatabaseCopy::refresh(copyPath(), packaged_path());
    EXPECT_EQ(bytesOf(copyPath()), bytesOf(packaged_path()));
    EXPECT_EQ(keptAside().size(), 1u);
}
