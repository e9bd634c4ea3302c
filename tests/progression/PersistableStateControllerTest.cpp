/*
 * Checks how the player record is loaded from and saved to one PlayerPrefs key as JSON. Create
 * reads the store, PersistableState() gives the live record, and changes reach the store only
 * through Save. A record that cannot be read is moved aside under another key and replaced by
 * defaults, while one that is readable but out of range is corrected in place with a warning. The
 * last two tests exercise the RecordValues helpers directly, without a store.
 */
#include "src/progression/PersistableStateController.h"

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/KillAfterWrite.h"
#include "tests/engine/storage/TempDataDir.h"
#include "tests/support/ProcessState.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using engine::PlayerPrefs;
using lanes::PersistableState;
using lanes::PersistableStateController;

namespace {

constexpr const char* KEY = "PersistableStateKey";

class PersistableStateControllerTest : public ::testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so the process state is
    // reset while the temporary data directory still exists.
    ~PersistableStateControllerTest() override { lanes::testing::ProcessState::reset(); }

    // Boots the controller on whatever the store holds.
    static PersistableState& boot() {
        // Create reads the store again, so changes not saved before this call are lost. Use the
        // reference returned by the latest boot.
        PersistableStateController::Create();
        return PersistableStateController::Instance()->PersistableState();
    }

    static void store(const std::string& text) { PlayerPrefs::setString(KEY, text); }
    static std::string stored() { return PlayerPrefs::getString(KEY); }

    engine::testing::TempDataDir data;
};

// The keys and texts that were moved aside, read straight from the file.
std::vector<std::pair<std::string, std::string>> keptUnreadable(const std::filesystem::path& dir) {
    // The store is closed first, so the file is read without its own connection still open on it.
    PlayerPrefs::close();
    SQLite::Database db((dir / "prefs.db").string());
    // The % matches whatever follows the dash, so the tests don't depend on how the end of the key
    // is made.
    SQLite::Statement query(db,
                            "SELECT key, value FROM prefs WHERE key LIKE 'PersistableStateKey.unreadable-%'");
    std::vector<std::pair<std::string, std::string>> kept;
    while (query.executeStep()) {
        kept.emplace_back(query.getColumn(0).getString(), query.getColumn(1).getString());
    }
    return kept;
}

} // namespace

TEST_F(PersistableStateControllerTest, StartsAFirstGameWithDefaultsAndWritesNothingUntilAChange) {
    PersistableState& state = boot();
    EXPECT_EQ(state.playerName, "Player");
    EXPECT_EQ(state.diamonds, 0);
    EXPECT_TRUE(state.unlockedCharacters.empty());
    // The literal pins the value itself and the constant pins its source, so changing
    // START_BEST_POSITION fails here instead of passing unnoticed.
    EXPECT_EQ(state.bestPosition, 1008);
    EXPECT_EQ(state.bestPosition, lanes::START_BEST_POSITION);
    EXPECT_EQ(state.tournamentIndex, 0);
    EXPECT_FALSE(state.hasNotificationOnStart);
    EXPECT_FALSE(PlayerPrefs::hasKey(KEY));
}

TEST_F(PersistableStateControllerTest, StoresCompactJsonWithTheKeysInFieldOrder) {
    PersistableState& state = boot();
    state.diamonds = 25;
    PersistableStateController::Instance()->Save();
    // The text is compared whole: a new, renamed or reordered field, or added white space, changes
    // the saved format and must be matched here.
    EXPECT_EQ(stored(),
              "{\"playerName\":\"Player\",\"lettersAvailable\":\"\",\"diamonds\":25,"
              "\"currentCharacter\":\"\",\"unlockedCharacters\":[],\"bestPosition\":1008,"
              "\"roundsStarted\":0,\"roundsCompleted\":0,\"wallsCompleted\":0,\"tournamentIndex\":0,"
              "\"hasNotificationOnStart\":false,\"skipBoostersAmount\":0,\"endGamesStarted\":0,"
              "\"oneTimeOfferCharactersShown\":[],\"skipBoostersUsed\":0,\"oneTimeOffersShown\":0}");
}

TEST_F(PersistableStateControllerTest, SavingALoadedRecordGivesBackTheSameText) {
    // The text has escaped quotes, a letter outside ASCII, filled lists and values that differ
    // from the defaults, so a field lost or written differently shows up in the comparison.
    const std::string text =
        "{\"playerName\":\"Ada \\\"Lane\\\" Zoë\",\"lettersAvailable\":\"BCDFG\",\"diamonds\":3,"
        "\"currentCharacter\":\"Robot\",\"unlockedCharacters\":[\"Robot\",\"Cat\"],\"bestPosition\":7,"
        "\"roundsStarted\":40,\"roundsCompleted\":31,\"wallsCompleted\":120,\"tournamentIndex\":2,"
        "\"hasNotificationOnStart\":true,\"skipBoostersAmount\":3,\"endGamesStarted\":30,"
        "\"oneTimeOfferCharactersShown\":[\"Cat\"],\"skipBoostersUsed\":4,\"oneTimeOffersShown\":2}";
    store(text);
    PersistableState& state = boot();
    EXPECT_EQ(state.playerName, "Ada \"Lane\" Zoë");
    EXPECT_EQ(state.unlockedCharacters, (std::vector<std::string>{"Robot", "Cat"}));
    EXPECT_TRUE(state.hasNotificationOnStart);
    PersistableStateController::Instance()->Save();
    EXPECT_EQ(stored(), text);
}

TEST_F(PersistableStateControllerTest, FillsKeysAnOlderBuildLackedAndIgnoresUnknownOnes) {
    // Three cases in one record: missing keys take their defaults, a null currentCharacter counts
    // as missing, and retiredField is read past and then dropped by the next Save.
    store("{\"playerName\":\"Old\",\"diamonds\":12,\"bestPosition\":44,\"currentCharacter\":null,"
          "\"retiredField\":{\"x\":[1,2]},\"roundsCompleted\":9}");
    PersistableState& state = boot();
    EXPECT_EQ(state.playerName, "Old");
    EXPECT_EQ(state.diamonds, 12);
    EXPECT_EQ(state.bestPosition, 44);
    EXPECT_EQ(state.roundsCompleted, 9);
    EXPECT_EQ(state.currentCharacter, "");
    EXPECT_EQ(state.skipBoostersUsed, 0);
    EXPECT_EQ(state.oneTimeOffersShown, 0);
    PersistableStateController::Instance()->Save();
    EXPECT_EQ(stored().find("retiredField"), std::string::npos);
}

TEST_F(PersistableStateControllerTest, SavesANameThatIsNotValidUtf8) {
    PersistableState& state = boot();
    state.playerName = "Ren\xE9"; // Latin-1 bytes from an old keyboard layout
    PersistableStateController::Instance()->Save();
    PersistableStateController::Create();
    // A lone byte E9 is not valid UTF-8. It is stored as the replacement character U+FFFD, whose
    // bytes are EF BF BD, while "Ren" survives, so one bad byte does not stop the save.
    EXPECT_EQ(PersistableStateController::Instance()->PersistableState().playerName, "Ren\xEF\xBF\xBD");
}

TEST_F(PersistableStateControllerTest, CreateReadsTheStoreAgainAndResetLeavesNoController) {
    boot().diamonds = 9;
    PersistableStateController::Instance()->Save();
    boot().diamonds = 10; // changed without a save
    // The store still holds the saved 9; the 10 existed only in the record of the previous boot.
    EXPECT_EQ(boot().diamonds, 9);
    PersistableStateController::resetForTests();
    EXPECT_EQ(PersistableStateController::Instance(), nullptr);
}

TEST_F(PersistableStateControllerTest, AChangeSavedBeforeAKillIsThereAtTheNextStart) {
    // The block creates its own controller and changes both a counter and a list, so the boot
    // below must find the two together in the store.
    ASSERT_TRUE(engine::testing::killAfterWrite([] {
        PersistableStateController::Create();
        PersistableStateController::Instance()->PersistableState().wallsCompleted = 17;
        PersistableStateController::Instance()->PersistableState().unlockedCharacters.push_back("Ninja");
        PersistableStateController::Instance()->Save();
    }));
    PersistableState& state = boot();
    EXPECT_EQ(state.wallsCompleted, 17);
    EXPECT_EQ(state.unlockedCharacters, std::vector<std::string>{"Ninja"});
}

// Combines the store fixture with a text parameter, so each unreadable text runs as a test of its
// own with a fresh data directory.
class UnreadableRecord : public PersistableStateControllerTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableRecord, StartsAfreshAndKeepsTheTextUnderAKeyOfItsOwn) {
    store(GetParam());
    engine::LogCapture log;
    // The whole record is compared with a default one: no field of a broken text is taken over,
    // not even those that could be read.
    EXPECT_EQ(boot(), PersistableState());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "PersistableStateKey.unreadable-"));
    // The text is moved, not copied: the main key is gone, so the next start looks like a first
    // game and finds nothing to move again.
    EXPECT_FALSE(PlayerPrefs::hasKey(KEY));

    const auto kept = keptUnreadable(data.dir());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].second, GetParam());

    // A second start must not copy it again, and must not lose the first copy.
    PersistableStateController::Create();
    EXPECT_EQ(keptUnreadable(data.dir()).size(), 1u);
}

// Beyond broken JSON and JSON that is not an object, a field of the wrong kind also counts: text
// for a number, 99999999999 where the 32-bit limit is 2147483647, a fraction, 1 for a bool, and a
// number among names. In the last text "Cat" is fine, yet the 7 beside it makes the whole record
// unreadable.
INSTANTIATE_TEST_SUITE_P(PersistableStateController, UnreadableRecord,
                         ::testing::Values("not json at all", "{\"diamonds\":5", "[1,2,3]", "42",
                                           "{\"diamonds\":\"many\"}", "{\"diamonds\":99999999999}",
                                           "{\"diamonds\":1.5}", "{\"hasNotificationOnStart\":1}",
                                           "{\"unlockedCharacters\":[\"Cat\",7]}"));

// --- Values out of range in a stored record ---

#include "src/progression/RecordValues.h"

#include <limits>

using lanes::RecordValues;

TEST_F(PersistableStateControllerTest, ValuesOutOfRangeAreClampedOnLoadWithAWarningNamingEach) {
    // These values have the right type and are only out of range, so the record is kept and
    // corrected field by field. Most fall to 0, but bestPosition goes back to START_BEST_POSITION,
    // and roundsCompleted passes through unchanged.
    store(R"({"diamonds":-50,"bestPosition":-4,"roundsStarted":-1,"wallsCompleted":2147483647,)"
          R"("tournamentIndex":-3,"skipBoostersAmount":-2,"roundsCompleted":7})");
    engine::LogCapture log;
    const PersistableState& state = boot();
    EXPECT_EQ(state.diamonds, 0);
    EXPECT_EQ(state.bestPosition, lanes::START_BEST_POSITION);
    EXPECT_EQ(state.roundsStarted, 0);
    EXPECT_EQ(state.wallsCompleted, 2147483647) << "a value at the top of its range is kept";
    EXPECT_EQ(state.tournamentIndex, 0);
    EXPECT_EQ(state.skipBoostersAmount, 0);
    EXPECT_EQ(state.roundsCompleted, 7);
    // The warning names the field with the value it had before the correction.
    for (const char* field : {"diamonds was -50", "bestPosition was -4", "roundsStarted was -1",
                              "tournamentIndex was -3", "skipBoostersAmount was -2"}) {
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, field)) << field;
    }
    EXPECT_FALSE(log.contains("wallsCompleted"));
}

TEST_F(PersistableStateControllerTest, ARecordWithinRangeLoadsWithoutAWord) {
    // The limits themselves are valid: the largest 32-bit value and a best position of 1 load
    // without being corrected or logged.
    store(R"({"diamonds":2147483647,"bestPosition":1,"roundsStarted":2147483647,"tournamentIndex":3})");
    engine::LogCapture log;
    boot();
    EXPECT_TRUE(log.entries().empty());
}

TEST(RecordValues, CountersStopAtTheTopOfTheirRangeAndNeverGoBelowZero) {
    struct Case {
        std::int32_t start;
        std::int64_t amount;
        std::int32_t expected;
    };
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // top plus top is 4294967294, which does not fit in 32 bits, so the sum has to be limited
    // before it is stored back. At the other end 5 - 7 stops at 0 instead of going to -2.
    const Case cases[] = {{0, 1, 1},  {top - 1, 1, top}, {top, 1, top}, {top, top, top},
                          {5, -7, 0}, {0, -1, 0},        {10, -3, 7},   {top, -top, 0}};
    for (const Case& c : cases) {
        std::int32_t counter = c.start;
        RecordValues::add(counter, c.amount);
        EXPECT_EQ(counter, c.expected) << c.start << " + " << c.amount;
    }
    std::int32_t counter = top;
    RecordValues::increment(counter);
    EXPECT_EQ(counter, top);
}

// With 4 leagues the valid indices are 0 to 4, where 4 is the one past the last. So 4 stays, 5 and
// 99999 come down to 4, and -1 goes up to 0.
TEST(RecordValues, TheTournamentIndexIsHeldWithinTheLeaguesAndOnePast) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0}, {3, 3},     {4, 4},
                                                           {5, 4}, {99999, 4}, {-1, 0}};
    for (const auto& [stored, expected] : cases) {
        PersistableState state;
        state.tournamentIndex = stored;
        const std::string correction = RecordValues::clampTournamentIndex(state, 4);
        EXPECT_EQ(state.tournamentIndex, expected) << stored;
        // The returned text is empty exactly when the index was left alone, so a caller can use it
        // to tell whether there is something to report.
        EXPECT_EQ(correction.empty(), stored == expected) << stored;
    }
}
