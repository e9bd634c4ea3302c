/*
 * Tests two checks on saved data: wentBack(), which compares an earlier player state with a later
 * one and returns a line for each loss, and inspect(), which lists the problems of a data
 * directory. The first two tests work on states in memory. The third writes a small analytics file
 * for each case and looks at the problems found in it.
 */
#include "tools/crashtest/DataDirCheck.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lanes::crashtest {
namespace {

// Every kind of progress that only grows is caught going back, and only that one is reported.
TEST(DataDirCheckTest, EachKindOfProgressGoingBackIsReportedByName) {
    // Pairs one change to the state with the exact line it must produce.
    struct Case {
        std::function<void(PersistableState&)> goBack;
        std::string line;
    };
    const std::vector<Case> cases = {
        {[](PersistableState& s) { s.roundsStarted = 4; }, "roundsStarted went back from 5 to 4"},
        {[](PersistableState& s) { s.roundsCompleted = 0; }, "roundsCompleted went back from 3 to 0"},
        {[](PersistableState& s) { s.wallsCompleted = 11; }, "wallsCompleted went back from 12 to 11"},
        {[](PersistableState& s) { s.tournamentIndex = 1; }, "tournamentIndex went back from 2 to 1"},
        {[](PersistableState& s) { s.endGamesStarted = 0; }, "endGamesStarted went back from 1 to 0"},
        {[](PersistableState& s) { s.skipBoostersUsed = 1; }, "skipBoostersUsed went back from 2 to 1"},
        {[](PersistableState& s) { s.oneTimeOffersShown = 0; }, "oneTimeOffersShown went back from 1 to 0"},
        {[](PersistableState& s) { s.unlockedCharacters.pop_back(); }, "unlocked characters were lost"},
        {[](PersistableState& s) { s.oneTimeOfferCharactersShown.clear(); },
         "characters already offered were forgotten"},
    };
    // Every counter starts above zero and both lists hold something, so that each case has room to
    // go back.
    PersistableState before;
    before.roundsStarted = 5;
    before.roundsCompleted = 3;
    before.wallsCompleted = 12;
    before.tournamentIndex = 2;
    before.endGamesStarted = 1;
    before.skipBoostersUsed = 2;
    before.oneTimeOffersShown = 1;
    before.unlockedCharacters = {"Default", "Robot"};
    before.oneTimeOfferCharactersShown = {"Robot"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh copy for each case keeps the changes from adding up. The comparison is with a
        // list of exactly one line, so a second, unwanted report fails too.
        PersistableState now = before;
        c.goBack(now);
        EXPECT_EQ(DataDirCheck::wentBack(before, now), std::vector<std::string>{c.line});
    }
}

// Spending diamonds and boosters, a new best position and progress moving on are no loss.
TEST(DataDirCheckTest, ProgressThatMovesOnOrIsSpentIsNotALoss) {
    PersistableState before;
    before.diamonds = 50;
    before.skipBoostersAmount = 2;
    before.bestPosition = 40;
    before.roundsStarted = 5;
    PersistableState now = before;
    // Three values fall here, diamonds from 50 to 10, boosters from 2 to 0 and the best position
    // from 40 to 3, and none may be reported.
    now.diamonds = 10;
    now.skipBoostersAmount = 0;
    now.bestPosition = 3;
    now.roundsStarted = 6;
    now.skipBoostersUsed = 2;
    EXPECT_TRUE(DataDirCheck::wentBack(before, now).empty());
}

// An analytics file whose last line a kill cut short is as the next start finds it (it drops that
// line); a broken line between whole ones is damage.
TEST(DataDirCheckTest, OnlyABrokenLineBeforeTheLastLineBreakIsAnalyticsDamage) {
    struct Case {
        std::string text;
        std::vector<std::string> problems;
    };
    // Ends with its own line break, so whatever is appended starts a new line.
    const std::string line = R"({"event":"a"})"
                             "\n";
    const std::vector<Case> cases = {
        {line + R"({"event":"b)", {}},
        {line + "{\"ev\n" + line, {"publisher.jsonl line 2 is no JSON"}},
        {line + line, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const lanes::testing::TempDir dir("datadircheck");
        std::filesystem::create_directories(dir.path() / "analytics");
        // Binary mode keeps each line break a single byte, and the temporary stream closes the
        // file before inspect() reads it.
        std::ofstream(dir.path() / "analytics" / "publisher.jsonl", std::ios::binary) << c.text;
        std::vector<std::string> found = DataDirCheck::inspect(dir.path(), false).problems;
        // The directory holds only this one file, so problems that name no .jsonl file are dropped
        // and just the analytics findings are compared.
        std::erase_if(found,
                      [](const std::string& problem) { return problem.find(".jsonl") == std::string::npos; });
        EXPECT_EQ(found, c.problems);
    }
}

} // namespace
} // namespace lanes::crashtest
