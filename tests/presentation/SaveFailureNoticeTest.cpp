/*
 * Checks how failed saves reach the player and the log. Tests report write results to
 * StorageStatus, which is shared static state, and then look at the on-screen notice after a frame
 * or at the captured log lines.
 */
#include "src/presentation/SaveFailureNotice.h"

#include "engine/core/Log.h"
#include "engine/storage/StorageStatus.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/SaveNoticePrefab.h"
#include "tests/progression/SceneFixture.h"

#include <algorithm>

using namespace lanes;
using engine::StorageStatus;

namespace {

class SaveFailureNoticeTest : public lanes::testing::SceneFixture {
protected:
    // Ends a failure that a test left open, so the next test does not start in the failed state.
    void TearDown() override {
        StorageStatus::writeSucceeded();
        SceneFixture::TearDown();
    }
    // Counts matching error entries instead of just finding one, so a repeated message shows up.
    static long errorsSaying(const engine::LogCapture& log, const std::string& fragment) {
        return std::count_if(log.entries().begin(), log.entries().end(), [&](const engine::LogEntry& entry) {
            return entry.level == engine::LogLevel::Error && entry.text.find(fragment) != std::string::npos;
        });
    }
};

} // namespace

// The notice follows the status on the next frame, hence a frame after each report.
TEST_F(SaveFailureNoticeTest, AFullDiskIsShownOnScreenUntilSavingWorksAgain) {
    SaveFailureNotice& notice = SaveNoticePrefab::build();
    frame();
    EXPECT_FALSE(notice.isShown());

    engine::LogCapture log;
    StorageStatus::writeFailed("/data/prefs.db", "database or disk is full", /*diskFull=*/true);
    frame();
    ASSERT_TRUE(notice.isShown());
    EXPECT_EQ(
        notice.message->text,
        "The disk is full: your progress cannot be saved. What was saved before is kept; free some space "
        "and the game saves again.");

    StorageStatus::writeSucceeded();
    frame();
    EXPECT_FALSE(notice.isShown());
}

// Only the first failure of a series is logged. A success ends the series with a warning, and the
// next failure is logged again, here with the general text because the disk is not full.
TEST_F(SaveFailureNoticeTest, ASeriesOfFailedWritesIsLoggedOnceNamingTheFile) {
    engine::LogCapture log;
    for (int write = 0; write < 5; ++write) {
        StorageStatus::writeFailed("/data/prefs.db", "database or disk is full", true);
    }
    EXPECT_EQ(errorsSaying(log, "The disk is full"), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "/data/prefs.db"));
    StorageStatus::writeSucceeded();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Saving works again"));
    StorageStatus::writeFailed("/data/prefs.db", "disk I/O error", false);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Your progress cannot be saved"));
}

// A second build() must hand back the existing notice, so the addresses are compared.
TEST_F(SaveFailureNoticeTest, TheNoticeIsBuiltOnceHoweverOftenTheFirstSceneLoads) {
    SaveFailureNotice& first = SaveNoticePrefab::build();
    EXPECT_EQ(&SaveNoticePrefab::build(), &first);
}
