/*
 * Checks how remote parameters are delivered, stored and read, and how the rating prompt behaves.
 * A configuration comes in as text or as a file, is kept unparsed in SecurePrefs under extraData,
 * and is looked up by key on each read. A read that finds no usable value falls back to a default,
 * and the log tells a faulty text from one that was never delivered. The order matters in most
 * tests: the text is stored first, then the log is cleared, then the parameter is read.
 */
#include "engine/storage/SecurePrefs.h"
#include "src/services/HeadlessReviewPanel.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ReviewView.h"
#include "src/services/StaticOnlineParams.h"
#include "tests/services/ServicesFixture.h"

#include <algorithm>
#include <fstream>
#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace lanes;
using engine::LogLevel;
using ::testing::ElementsAre;

namespace {

using RemoteParameters = lanes::testing::ServicesFixture;

// One stored text and one read of it: whether the switch counts as on, and whether the read logs
// the parse error.
struct SwitchCase {
    const char* stored;
    const NorvikOnlineParam* param;
    bool on;
    bool logsParseError;
};

TEST_F(RemoteParameters, SwitchesAreOnOnlyForTheExactTextOn) {
    // Off is the result for any delivered text other than "on", including "ON" and "on " with a
    // trailing space. When the key cannot be read, the parameter's own default decides: on for
    // DifficultyLadder, off for useLongerTournament. A single blank is already a faulty text and
    // not an empty one, so it logs the error.
    const SwitchCase cases[] = {
        // Nothing delivered yet: the defaults, without an error.
        {"", &StaticOnlineParams::DifficultyLadder, true, false},
        {"", &StaticOnlineParams::useLongerTournament, false, false},
        {" ", &StaticOnlineParams::DifficultyLadder, true, true},
        {R"({"InterTip":"ON"})", &StaticOnlineParams::InterTip, false, false},
        {R"({"InterTip":"on"})", &StaticOnlineParams::InterTip, true, false},
        {R"({"InterTip":"on "})", &StaticOnlineParams::InterTip, false, false},
        {R"({"DifficultyLadder":"off"})", &StaticOnlineParams::DifficultyLadder, false, false},
        {R"({"other":"on"})", &StaticOnlineParams::useLongerTournament, false, true},
        {"not json at all", &StaticOnlineParams::DifficultyLadder, true, true},
    };
    for (const SwitchCase& c : cases) {
        NorvikUtils::setRemoteConfig(c.stored);
        // Cleared after storing, so that only messages of the read itself are checked.
        log.clear();
        EXPECT_EQ(NorvikUtils::On(*c.param), c.on) << c.stored << " " << c.param->Key;
        const std::string expectedLog =
            "在线参数解析出错 " + std::string(c.stored) + " _param.key=" + c.param->Key;
        EXPECT_EQ(log.contains(LogLevel::Error, expectedLog), c.logsParseError)
            << c.stored << " " << c.param->Key;
    }
}

// Two defaults are at work here. The fallback is the caller's value, used when a text was
// delivered but is no integer; the parameter's own default applies when there is no text at all.
struct IntegerCase {
    const char* stored;
    const NorvikOnlineParam* param;
    int fallback;
    int expected;
    bool logsTryParseError;
};

TEST_F(RemoteParameters, IntegersFallBackToTheCallersValueWhenTheTextDoesNotParse) {
    // Blanks around the number and one sign are accepted, so " -3 " gives -3 and "+7" gives 7,
    // while "+-7" and "5.5" fail as a whole. With nothing delivered RaceNewDuration gives its own
    // 12, not the fallback 0, and "{}" gives 2, not 4. An empty delivered text is a failed parse
    // and gives the fallback.
    const IntegerCase cases[] = {
        {R"({"RaceNewDuration":"abc"})", &StaticOnlineParams::RaceNewDuration, 0, 0, true},
        {R"({"RaceNewDuration":"5"})", &StaticOnlineParams::RaceNewDuration, 0, 5, false},
        {R"({"RaceNewDuration":5})", &StaticOnlineParams::RaceNewDuration, 0, 5, false},
        {R"({"RaceNewDuration":" -3 "})", &StaticOnlineParams::RaceNewDuration, 0, -3, false},
        {R"({"RaceNewDuration":"5.5"})", &StaticOnlineParams::RaceNewDuration, 0, 0, true},
        {R"({"RaceNewDuration":"+7"})", &StaticOnlineParams::RaceNewDuration, 0, 7, false},
        {R"({"RaceNewDuration":"+-7"})", &StaticOnlineParams::RaceNewDuration, 0, 0, true},
        {R"({"RaceNewDuration":"\t9\f"})", &StaticOnlineParams::RaceNewDuration, 0, 9, false},
        {"", &StaticOnlineParams::RaceNewDuration, 0, 12, false},
        {R"({"SkinFrequencyStartBias":""})", &StaticOnlineParams::SkinFrequencyStartBias, 2, 2, true},
        {R"({"RoundIntervalToShowSkin":"x"})", &StaticOnlineParams::RoundIntervalToShowSkin, 4, 4, true},
        {"{}", &StaticOnlineParams::RoundIntervalToShowSkin, 4, 2, false},
    };
    for (const IntegerCase& c : cases) {
        NorvikUtils::setRemoteConfig(c.stored);
        log.clear();
        EXPECT_EQ(NorvikUtils::OnlineParametersIntByNorvikSDK(*c.param, c.fallback), c.expected) << c.stored;
        // The message carries the fallback and the key, so it shows which read failed and which
        // value was used instead.
        const std::string expectedLog =
            "Norvik: OnlineParametersInt TryParse error use default:" + std::to_string(c.fallback) +
            ", key : " + c.param->Key;
        EXPECT_EQ(log.contains(LogLevel::Error, expectedLog), c.logsTryParseError) << c.stored;
    }
}

TEST_F(RemoteParameters, NumbersAndTextsAreReadAsTheirText) {
    // Two values are JSON numbers without quotes; they are read as "12" and "2.5", the same as if
    // they had been sent as text.
    NorvikUtils::setRemoteConfig(R"({"RaceNewDuration":12,"InterTip":"on","Adjust_level_x":2.5})");
    EXPECT_EQ(NorvikUtils::OnlineParametersByNorvikSDK(StaticOnlineParams::RaceNewDuration), "12");
    EXPECT_EQ(NorvikUtils::OnlineParametersByNorvikSDK(StaticOnlineParams::InterTip), "on");
    EXPECT_EQ(NorvikUtils::OnlineParametersByNorvikSDK(StaticOnlineParams::Adjust_level_x), "2.5");
}

TEST_F(RemoteParameters, TheRemoteConfigFileIsStoredAndServesLaterReads) {
    const auto file = root / "remote.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded.
    std::ofstream(file) << R"({"useLongerTournament":"on"})";

    ASSERT_TRUE(NorvikUtils::loadRemoteConfig(file));
    // The file's text is stored as it is, not parsed and written again.
    EXPECT_EQ(engine::SecurePrefs::getString("extraData"), R"({"useLongerTournament":"on"})");
    EXPECT_TRUE(NorvikUtils::On(StaticOnlineParams::useLongerTournament));
}

TEST_F(RemoteParameters, ARemoteConfigFileThatIsNoJsonIsKeptAndEveryReadUsesTheDefault) {
    const auto file = root / "remote.json";
    std::ofstream(file) << "useLongerTournament=on";

    // Loading succeeds because the text could be read and stored. That it is no JSON gives only a
    // warning here, and the error comes with each read.
    ASSERT_TRUE(NorvikUtils::loadRemoteConfig(file));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "is not a JSON object"));
    EXPECT_FALSE(NorvikUtils::On(StaticOnlineParams::useLongerTournament));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "在线参数解析出错 useLongerTournament=on _param.key=useLongerTournament"));
}

TEST_F(RemoteParameters, AMissingRemoteConfigFileKeepsTheStoredValues) {
    NorvikUtils::setRemoteConfig(R"({"InterTip":"on"})");
    // A failed load must leave the earlier configuration alone, which the last check shows by
    // still reading "on".
    EXPECT_FALSE(NorvikUtils::loadRemoteConfig(root / "absent.json"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot read"));
    EXPECT_TRUE(NorvikUtils::On(StaticOnlineParams::InterTip));
}

// Files that must not be taken as a remote configuration: each is refused before being read whole,
// and the stored values stay.
TEST_F(RemoteParameters, ARemoteConfigThatIsNoRegularFileOrTooLongIsRefusedAndTheStoredValuesStay) {
    const auto tooLong = root / "long.json";
    {
        std::ofstream out(tooLong);
        // The padding alone has the full permitted length, so the JSON around it takes the file
        // over the limit. The text is valid and would switch InterTip off, so accepting it would
        // show in the checks below.
        out << R"({"InterTip":"off","padding":")" << std::string(NorvikUtils::MAX_REMOTE_CONFIG_BYTES, 'x')
            << "\"}";
    }
    const auto fifo = root / "remote.fifo";
    // Opening a FIFO for reading blocks until a writer appears, and there is none here, so the
    // test would hang if the file type were not checked first. /dev/zero has the opposite trouble:
    // reading it never ends.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(root / "folder.json");
    const std::filesystem::path refused[] = {tooLong, fifo, "/dev/zero", root / "folder.json"};

    NorvikUtils::setRemoteConfig(R"({"InterTip":"on"})");
    for (const auto& file : refused) {
        log.clear();
        EXPECT_FALSE(NorvikUtils::loadRemoteConfig(file)) << file;
        // Each refusal names its file in the log, which was cleared just before, so the message
        // cannot come from the previous one.
        EXPECT_TRUE(log.contains(LogLevel::Error, file.string())) << file;
        EXPECT_TRUE(NorvikUtils::On(StaticOnlineParams::InterTip)) << file;
    }
}

TEST_F(RemoteParameters, ALongStoredTextReachesTheLogOnlyAsItsStart) {
    // "not json " has 9 characters, which together with the 100000 gives the 100009 bytes named in
    // the log.
    const std::string stored = "not json " + std::string(100000, 'x');
    NorvikUtils::setRemoteConfig(stored);
    log.clear();
    EXPECT_FALSE(NorvikUtils::On(StaticOnlineParams::useLongerTournament));
    ASSERT_FALSE(log.entries().empty());
    for (const auto& entry : log.entries()) {
        // The limit leaves room for the message around the shortened text, and it holds for every
        // entry the read produced.
        EXPECT_LT(entry.text.size(), 400u);
    }
    EXPECT_TRUE(log.contains(LogLevel::Error, "(100009 bytes)"));
}

TEST_F(RemoteParameters, ATextBeyondTheLimitIsNotStored) {
    NorvikUtils::setRemoteConfig(R"({"InterTip":"on"})");
    // One byte over the limit is enough for the text to be refused, and the value stored before it
    // stays in force.
    NorvikUtils::setRemoteConfig(std::string(NorvikUtils::MAX_REMOTE_CONFIG_BYTES + 1, ' '));
    EXPECT_TRUE(log.contains(LogLevel::Error, "more than the"));
    EXPECT_TRUE(NorvikUtils::On(StaticOnlineParams::InterTip));
}

TEST_F(RemoteParameters, EveryReadOfAParameterTheStoredTextCannotGiveLogsItsError) {
    // Two ways to fail: a text that is no JSON, and valid JSON without the key. Both must log on
    // every read, so a result remembered from the first read may not silence the next ones.
    for (const char* stored : {"not json at all", R"({"other":"on"})"}) {
        NorvikUtils::setRemoteConfig(stored);
        log.clear();
        for (int read = 0; read < 3; ++read) {
            EXPECT_FALSE(NorvikUtils::On(StaticOnlineParams::useLongerTournament));
        }
        const auto errors = std::count_if(log.entries().begin(), log.entries().end(), [](const auto& entry) {
            return entry.level == LogLevel::Error && entry.text.find("在线参数解析出错") != std::string::npos;
        });
        EXPECT_EQ(errors, 3) << stored;
    }
}

TEST_F(RemoteParameters, ReadsFollowTheStoredTextWhenTheStoreChangesBehindThem) {
    NorvikUtils::setRemoteConfig(R"({"InterTip":"on"})");
    ASSERT_TRUE(NorvikUtils::On(StaticOnlineParams::InterTip));

    // This writes to the store directly, past setRemoteConfig. A reader that held on to its first
    // parse would still answer "on" here.
    engine::SecurePrefs::setString("extraData", R"({"InterTip":"off"})");
    EXPECT_FALSE(NorvikUtils::On(StaticOnlineParams::InterTip));

    // Without the key the state is the same as before any delivery, so the parameter's default
    // returns.
    engine::SecurePrefs::deleteKey("extraData");
    EXPECT_EQ(NorvikUtils::OnlineParametersByNorvikSDK(StaticOnlineParams::InterTip),
              StaticOnlineParams::InterTip.DefaultValue);

    // Another data dir holds another configuration: here, none delivered yet.
    NorvikUtils::setRemoteConfig(R"({"InterTip":"on"})");
    // The stored preferences belong to the data dir, so the switch must also drop what was read
    // from the old one. The empty log shows that the new dir counts as not delivered and not as
    // faulty.
    engine::Paths::setDataDir(root / "other");
    log.clear();
    EXPECT_EQ(NorvikUtils::OnlineParametersByNorvikSDK(StaticOnlineParams::InterTip),
              StaticOnlineParams::InterTip.DefaultValue);
    EXPECT_TRUE(log.entries().empty());
    // Going back finds the first configuration unchanged.
    engine::Paths::setDataDir(dataDir());
    EXPECT_TRUE(NorvikUtils::On(StaticOnlineParams::InterTip));
}

TEST_F(RemoteParameters, TheRatingPromptIsDueUntilShownAndSendsItsEventOnce) {
    // The panel is shared with the view, so the test can press its buttons in place of a player.
    auto panel = std::make_shared<HeadlessReviewPanel>();
    ReviewView::setPresenter(panel);
    int closed = 0;
    ASSERT_TRUE(NorvikUtils::FirstShowReview());

    ReviewView::Show([&closed] { ++closed; });
    // Showing the prompt is what ends its being due; no button has been pressed yet.
    EXPECT_FALSE(NorvikUtils::FirstShowReview());
    EXPECT_TRUE(ReviewView::isShowing());
    // The callback waits for a button and does not run when the prompt opens.
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(panel->pressRate());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ReviewView::isShowing());
    // Pressing rate leads to the store page, which shows up here as a logged address.
    EXPECT_TRUE(
        log.contains(LogLevel::Info, "https://play.google.com/store/apps/details?id=com.letterlanes.game"));

    // Show() can still be called when the prompt is no longer due; FirstShowReview() only tells
    // whether it is.
    ReviewView::Show([&closed] { ++closed; });
    ASSERT_TRUE(panel->pressCancel());
    // The first press has closed the panel, so a second one is refused and the callback is not run
    // again: closed stays at 2.
    EXPECT_FALSE(panel->pressCancel());
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(engine::SecurePrefs::getInt("Norvik_REVIEWED"), 1);
    // The prompt was shown twice, yet the event was sent once.
    EXPECT_THAT(recorder->textsOf("adjust"), ElementsAre("rating"));
}

} // namespace
