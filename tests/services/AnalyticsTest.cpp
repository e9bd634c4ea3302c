/*
 * Drives the analytics entry points and checks what arrives at each back end, what is logged and
 * what is stored. Game code calls EventLogger, AdEventJson or NorvikAnalyticsManager; the event is
 * turned into text and payload and routed by back end name to the fixture's recorder, or to one
 * JSON Lines file per back end. Once-only marks, finish counters and the advert context live in
 * SecurePrefs, so the calls inside a test depend on their order. Payloads are mostly compared as
 * dumped text, which makes key order part of the expected result.
 */
#include "engine/storage/SecurePrefs.h"
#include "src/services/AdEventJson.h"
#include "src/services/EventLogger.h"
#include "src/services/JsonlAnalyticsBackend.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/NorvikUtils.h"
#include "tests/services/ServicesFixture.h"

#include <algorithm>
#include <fstream>
#include <gmock/gmock.h>
#include <regex>

using namespace lanes;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Adds shortcuts to the shared fixture, whose recorder, log and analyticsDir() the tests read. The
// manager is a singleton, so a log type set through manager() holds for the later calls of that
// test.
class Analytics : public lanes::testing::ServicesFixture {
protected:
    NorvikAnalyticsManager& manager() { return NorvikAnalyticsManager::Instance(); }

    // The publisher's event names, each with its values text as the bridge receives it.
    std::vector<std::string> publisherEvents() const {
        // Recorder order is kept, so a test can check which of two events went out first. Name and
        // payload are joined by one space, as in App_Fun_Show [{"name":"Start"}].
        std::vector<std::string> result;
        for (const AnalyticsEvent& event : recorder->eventsOf("publisher")) {
            result.push_back(event.event + " " + event.payload.dump());
        }
        return result;
    }
};

TEST_F(Analytics, SendsGameTextsToGameAnalyticsExactlyAsGivenAndAppendsThemToItsFile) {
    // This test goes through Init() because it also reads the file in analyticsDir(); tests that
    // look at the recorder alone do without it.
    NorvikAnalyticsManager::Instance().Init();
    EventLogger::logCustomEvent("roundStarted:00001");
    EventLogger::logCustomEvent("categoryShown:Animals:B");

    EXPECT_TRUE(log.contains(LogLevel::Info, "GameAnalytics_logCustomEvent: roundStarted:00001"));
    EXPECT_THAT(recorder->textsOf("gameanalytics"),
                ElementsAre("roundStarted:00001", "categoryShown:Animals:B"));
    // The file is read while the manager may still hold it open, which works because each line is
    // flushed as it is written.
    const auto lines = JsonlAnalyticsBackend::readLines(analyticsDir(), "gameanalytics");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["backend"], "gameanalytics");
    EXPECT_EQ(lines[0]["kind"], "design");
    EXPECT_EQ(lines[0]["event"], "roundStarted:00001");
    // An event without a payload leaves the key out altogether instead of writing null.
    EXPECT_FALSE(lines[0].contains("payload"));
    // The time is UTC text with exactly three digits of milliseconds, such as
    // 2024-01-31T08:05:09.120Z.
    EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
}

TEST_F(Analytics, ProgressionEventsCarryTheVersionAndALevelOfAtLeastFiveDigits) {
    EventLogger::LogLevelStarted(7);
    EventLogger::LogLevelFailed(123456);
    // Five digits is a minimum width, not a limit: 7 becomes 00007 and 0 becomes 00000, while
    // 123456 keeps all six digits.
    EventLogger::LogLevelCompleted(0);

    // The version is read from the configuration and not written out here, so a new application
    // version does not break the expected texts.
    const std::string version(ServicesConfig::applicationVersion());
    EXPECT_THAT(recorder->textsOf("gameanalytics"),
                ElementsAre("Start:" + version + ":00007", "Fail:" + version + ":123456",
                            "Complete:" + version + ":00000"));
    const AnalyticsEvent started = recorder->eventsOf("gameanalytics").front();
    EXPECT_EQ(started.kind, "progression");
    // The same three parts that make up the event text are repeated as separate fields. The keys
    // stand in insertion order, not sorted, so building the payload in another order fails this
    // check.
    EXPECT_EQ(started.payload.dump(),
              R"({"status":"Start","progression01":")" + version + R"(","progression02":"00007"})");
}

TEST_F(Analytics, GetStringJoinsThePartsAndAddsTheExtraOnlyWhenGiven) {
    EXPECT_EQ(NorvikAnalyticsManager::GetString("Ad", "click", "Continue"), "Ad:click:Continue");
    // An empty extra counts as none given, so no trailing colon is left behind.
    EXPECT_EQ(NorvikAnalyticsManager::GetString("Ad", "click", "Continue", ""), "Ad:click:Continue");
    EXPECT_EQ(NorvikAnalyticsManager::GetString("Ad", "click", "Continue", "x"), "Ad:click:Continue:x");
}

TEST_F(Analytics, DesignEventWithTheDefaultLogTypeReachesGameAnalyticsOnly) {
    // No log type is set beforehand, which is the point of the test: the default must leave the
    // three other back ends untouched.
    manager().DesignEvent("Stage", "Start", "Level_00003");

    EXPECT_THAT(recorder->textsOf("gameanalytics"), ElementsAre("Stage:Start:Level_00003"));
    EXPECT_THAT(recorder->eventsOf("umeng"), IsEmpty());
    EXPECT_THAT(recorder->eventsOf("publisher"), IsEmpty());
    EXPECT_THAT(recorder->eventsOf("adjust"), IsEmpty());
}

TEST_F(Analytics, OnlyFirstDesignEventIsSentOnceButItsImpressionShowGoesOutEveryTime) {
    // Log types are flags and can be combined; each one set here adds a back end that the same
    // event is sent to.
    manager().setLogType(NorvikLogType::GA | NorvikLogType::Umeng | NorvikLogType::NorvikSdk);
    manager().DesignEvent("Ad", "impression", "Revive", true);
    // Clearing the log ties the "not first" message checked below to the second call.
    log.clear();
    manager().DesignEvent("Ad", "impression", "Revive", true);

    EXPECT_TRUE(log.contains(LogLevel::Info, "Ad:impression:Revive  not first "));
    EXPECT_THAT(recorder->textsOf("gameanalytics"), ElementsAre("Ad:impression:Revive"));
    EXPECT_THAT(recorder->textsOf("umeng"), ElementsAre("Ad:impression:Revive"));
    // The first call gives App_Fun_Show and then the design event, the second gives App_Fun_Show
    // alone. The button announcement is therefore made before the once-only check can end the
    // call. For the sort "Ad" the button name is the position plus RewardButton, so Revive becomes
    // ReviveRewardButton.
    EXPECT_THAT(
        publisherEvents(),
        ElementsAre(
            R"(App_Fun_Show [{"name":"ReviveRewardButton"}])",
            "Ad:impression:Revive "
            R"({"event_sort":"Ad","event_type":"impression","event_position":"Revive","event_extra":""})",
            R"(App_Fun_Show [{"name":"ReviveRewardButton"}])"));
    // The event text itself is the key of the once-only mark, so the same sort, type and position
    // share one mark.
    EXPECT_EQ(engine::SecurePrefs::getInt("Ad:impression:Revive"), 1);
}

TEST_F(Analytics, InterstitialDesignEventsAnnounceTheirButton) {
    // The log type is left at its default, which does not include the publisher, yet the
    // announcement still arrives there: it does not depend on the log type. For this sort only
    // Button is added to the position, so GetDiamond becomes GetDiamondButton.
    manager().DesignEvent("Interstitial", "impression", "GetDiamond");
    EXPECT_THAT(publisherEvents(), ElementsAre(R"(App_Fun_Show [{"name":"GetDiamondButton"}])"));
}

TEST_F(Analytics, UmengTakesEventTextsShorterThanFortyCharacters) {
    manager().setLogType(NorvikLogType::Umeng);
    // The prefix "Main:click:" has 11 characters, so 28 and 29 letters are added to reach texts of
    // 39 and 40. That puts one text on each side of the limit.
    const std::string position39(39 - std::string("Main:click:").size(), 'p');
    const std::string position40(40 - std::string("Main:click:").size(), 'p');
    manager().DesignEvent("Main", "click", position39);
    manager().DesignEvent("Main", "click", position40);

    // The text of 40 characters is dropped with an error, not shortened to fit.
    EXPECT_THAT(recorder->textsOf("umeng"), ElementsAre("Main:click:" + position39));
    EXPECT_EQ(recorder->eventsOf("umeng").front().payload.dump(), R"({"label":""})");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Error Umeng str.Length>=40"));
}

TEST_F(Analytics, DesignEventReportsBackEndsThatCannotTakeIt) {
    manager().setLogType(NorvikLogType::Adjust | NorvikLogType::NorvikSdk);
    // The empty position is what makes the publisher refuse the event; Adjust refuses design
    // events whatever they contain. Each refusal has its own error, and neither leaves a trace in
    // the recorder.
    manager().DesignEvent("Basic", "click", "");

    EXPECT_TRUE(log.contains(LogLevel::Error, "Adjust dont have DesignEvent"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Error sort=Basic type=click position="));
    EXPECT_THAT(recorder->events(), IsEmpty());
}

TEST_F(Analytics, AdjustEventsGoByTokenOnceWhenAskedAndAreRecordedByName) {
    // The configuration maps event names to tokens. It has to be current before the calls, because
    // the manager is given a token and records the name found for it.
    ServicesConfig config;
    config.adjustEventTokens["first_start"] = "ab12cd";
    ServicesConfig::setCurrent(config);

    // Four calls give two records. The repeat with the once flag is dropped and the empty token
    // sends nothing, while the unknown token is still sent, under the name "unregistered".
    manager().AdjustLogEventToken("ab12cd", true);
    manager().AdjustLogEventToken("ab12cd", true);
    manager().AdjustLogEventToken("");
    manager().AdjustLogEventToken("zz99zz");

    EXPECT_THAT(recorder->textsOf("adjust"), ElementsAre("first_start", "unregistered"));
    // The once-only mark is stored per token, under a fixed prefix followed by the token.
    EXPECT_TRUE(engine::SecurePrefs::hasKey("AdjustLogEventToken_ab12cd"));
}

TEST_F(Analytics, PublisherEventsSendOptionalValuesOnlyWhenGiven) {
    manager().AppFunShow("MainPage", "Level_00003");
    manager().AppFunShow("MainPage", "");
    manager().AppFunClick("Start", "MainPage");
    manager().AppFunClick("Start", "");
    // AppOperation treats its empty values differently from the two calls above: from and data
    // stay in the payload as empty strings, where AppFunShow and AppFunClick leave the key out.
    manager().AppOperation("PlayGame", "", "enter", "", "Level_00003");

    EXPECT_THAT(
        publisherEvents(),
        ElementsAre(
            R"(App_Fun_Show [{"name":"MainPage","extras":"Level_00003"}])",
            R"(App_Fun_Show [{"name":"MainPage"}])", R"(App_Fun_Click [{"name":"Start","from":"MainPage"}])",
            R"(App_Fun_Click [{"name":"Start"}])",
            R"(App_Operation [{"name":"PlayGame","from":"","action":"enter","data":"","extras":"Level_00003"}])"));
}

TEST_F(Analytics, AdvertEventsTakeTheStoredContextWhenNoneIsGiven) {
    // This call stores where the advert came from and its type for the advert events that follow.
    // What it sends itself is cleared from the recorder, so that only those later events are
    // compared.
    manager().AdEvent("ContinueButton", "", "ContinueInterstitial", "Interstitial");
    recorder->clear();
    const auto source = nlohmann::ordered_json::parse(
        R"({"AdSourceId":"net7","From":"GliderIV","price_int":"0.31","price_string":"0.31 USD","currency":"USD"})");
    // The show and the reward are given no context and take the stored one. The click brings its
    // own, which must not replace the stored pair: the reward after it still reports
    // ContinueInterstitial. Only the show passes on the price fields and the currency.
    manager().APPAdsShow(source);
    manager().APPAdsClick(source, "Banner", "Banner");
    manager().AppAdsReward(source);

    EXPECT_EQ(engine::SecurePrefs::getString("Norvik_aPPAdsShowCome"), "ContinueInterstitial");
    EXPECT_THAT(
        publisherEvents(),
        ElementsAre(
            R"(APP_Ads_Show [{"Come":"ContinueInterstitial","AdType":"Interstitial","AdSourceId":"net7","From":"GliderIV","price_int":"0.31","price_string":"0.31 USD","currency":"USD"}])",
            R"(APP_Ads_Click [{"Come":"Banner","AdType":"Banner","AdSourceId":"net7","From":"GliderIV"}])",
            R"(App_Ads_Reward [{"Come":"ContinueInterstitial","AdType":"Interstitial","AdSourceId":"net7","From":"GliderIV"}])"));
}

// One banner is reported several times with the same JSON. The first show counts, the repeat and
// the empty text add nothing, and showRequested() opens the way for one more. That gives two shows
// and two clicks.
TEST_F(Analytics, ImpressionsCountOncePerShowRequestWhileClicksCountEveryTime) {
    const std::string banner = R"({"AdSourceId":"b1","From":"GliderBN","price_int":"1.5","currency":"EUR"})";
    AdEventJson::BannerOnShow(banner);
    AdEventJson::BannerOnShow(banner);
    AdEventJson::BannerOnClick(banner);
    AdEventJson::BannerOnClick(banner);
    AdEventJson::BannerOnShow("");
    AdEventJson::showRequested(AdvertKind::Banner);
    AdEventJson::BannerOnShow(banner);

    // Only shows carry revenue, so the two clicks add nothing here and the size is 2, one for each
    // counted show.
    const auto revenue = recorder->eventsOf("adjust");
    ASSERT_EQ(revenue.size(), 2u);
    EXPECT_EQ(revenue[0].kind, "revenue");
    EXPECT_EQ(revenue[0].event, "banner_revenue");
    // The price arrives as the text "1.5" and leaves as a number, next to the currency of the same
    // JSON.
    EXPECT_EQ(revenue[0].payload.dump(), R"({"revenue":1.5,"currency":"EUR"})");
    std::vector<std::string> names;
    for (const auto& event : recorder->eventsOf("publisher")) {
        names.push_back(event.event);
    }
    EXPECT_THAT(names, ElementsAre("APP_Ads_Show", "APP_Ads_Click", "APP_Ads_Click", "APP_Ads_Show"));
}

TEST_F(Analytics, LevelFinishSendsItsAttributionStepsOnTheirSchedule) {
    // The loop runs one level past ten, so an event meant for a single finish would show up twice
    // if it were repeated afterwards.
    for (int level = 1; level <= 11; ++level) {
        EventLogger::LogLevelCompleted(level);
    }

    const auto adjust = recorder->textsOf("adjust");
    // Names are compared whole, so level_finish does not also count level_finish_second.
    auto count = [&adjust](const std::string& name) {
        return std::count(adjust.begin(), adjust.end(), name);
    };
    EXPECT_EQ(count("first_finish"), 1);
    EXPECT_EQ(count("level_finish"), 11);
    EXPECT_EQ(count("level_finish_second"), 11);
    // With nothing delivered, Adjust_level_x is 1: the milestone goes out at the first finish.
    EXPECT_EQ(count("level_milestone"), 1);
    EXPECT_EQ(count("ten_levels"), 1);
    // These four all belong to level 1, and their order is part of the contract.
    EXPECT_THAT(std::vector<std::string>(adjust.begin(), adjust.begin() + 4),
                ElementsAre("first_finish", "level_finish", "level_finish_second", "level_milestone"));
    EXPECT_EQ(engine::SecurePrefs::getInt("FinishNum"), 11);
    EXPECT_EQ(engine::SecurePrefs::getInt("UpPlay10"), 1);
    EXPECT_TRUE(log.contains(LogLevel::Info, "当前关卡为：1"));
    // A configuration that was never delivered is a normal state: the default is used and no parse
    // error is logged.
    EXPECT_FALSE(log.contains(LogLevel::Error, "在线参数解析出错"));
}

TEST_F(Analytics, LevelMilestoneWaitsForTheRemoteLevelCount) {
    // The count is delivered as text, as remote parameters usually are, and must be read as the
    // number 3.
    NorvikUtils::setRemoteConfig(R"({"Adjust_level_x":"3"})");
    for (int level = 1; level <= 4; ++level) {
        EventLogger::LogLevelCompleted(level);
        const auto adjust = recorder->textsOf("adjust");
        const bool sent = std::find(adjust.begin(), adjust.end(), "level_milestone") != adjust.end();
        // The recorder keeps everything from the start of the test, so the event is missing after
        // levels 1 and 2 and is found after 3 and 4.
        EXPECT_EQ(sent, level >= 3) << "after level " << level;
    }
}

TEST_F(Analytics, AttributionReachesThePublisherInItsTwoShapes) {
    AdjustAttribution attribution;
    attribution.trackerToken = "trk";
    attribution.network = "Organic";
    attribution.campaign = "spring";
    manager().AttributionChangedCallback(attribution);

    const auto events = recorder->eventsOf("publisher");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "publisher");
    EXPECT_EQ(events[0].event, "ReceiveAdJustData");
    // The first shape has seven fields, with unset ones as empty strings, and leaves out the
    // campaign although it was set. The campaign appears only in the profile below, where names
    // take the prefix adjust_ and an unset cost is 0.0.
    EXPECT_EQ(events[0].payload.dump(), R"({"trackerToken":"trk","adgroup":"","creative":"","adid":"",)"
                                        R"("clickLabel":"","network":"Organic","trackerName":""})");
    EXPECT_EQ(events[1].event, "profile");
    EXPECT_EQ(events[1].payload["adjust_campaign"], "spring");
    EXPECT_EQ(events[1].payload["adjust_costAmount"], 0.0);
    EXPECT_EQ(events[1].payload["version"], std::string(ServicesConfig::applicationVersion()));
}

TEST_F(Analytics, PublisherEventsAreDroppedWithAnErrorWhenNoBackEndIsInstalled) {
    // With no back end left, the calls must end in a logged error and not in a failure of the
    // caller. The attribution has an error text of its own.
    AnalyticsBackends::clear();
    manager().AppFunClick("Start", "MainPage");
    NorvikAnalyticsManager::NorvikEventLog("Basic", "click", "start", "");
    manager().AttributionChangedCallback({});

    EXPECT_TRUE(log.contains(LogLevel::Error, "Error:_currAdSigle==null 无法上报打点"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Error:_currAdSigle==null 无法ReceiveAdJustData"));
}

TEST_F(Analytics, FilesAreAppendedAcrossLaunchesAndReadableWhileOpen) {
    {
        // The inner scope closes the first back end before the second opens the same file, as two
        // launches in a row would.
        JsonlAnalyticsBackend first(analyticsDir());
        first.send({"umeng", "event", "a", nullptr});
        // Flushed per line: readable before the back end closes.
        EXPECT_EQ(JsonlAnalyticsBackend::readLines(analyticsDir(), "umeng").size(), 1u);
    }
    JsonlAnalyticsBackend second(analyticsDir());
    second.send({"umeng", "event", "b", {{"label", ""}}});
    // Two lines mean that opening the file again kept the line of the first launch.
    const auto lines = JsonlAnalyticsBackend::readLines(analyticsDir(), "umeng");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "b");
    EXPECT_EQ(lines[1]["payload"]["label"], "");
}

// A kill can end a write(2) part way through its line; the next launch drops the cut-off part, so
// that its first line does not continue the broken one.
TEST_F(Analytics, ALineCutOffByAKillIsDroppedWhenTheFileIsOpenedAgain) {
    const std::string whole = R"({"event":"a"})"
                              "\n";
    struct Case {
        std::string before;
        std::string kept;
    };
    const std::string longCut(10000, 'x'); // longer than one block read back from the end
    // The cases are a cut after one whole line, a cut with no whole line before it so that nothing
    // is kept, a cut-off part of 10000 bytes, and a file that ends cleanly and must lose nothing.
    const std::vector<Case> cases = {
        {whole + R"({"event":"b)", whole},
        {R"({"ev)", ""},
        {whole + longCut, whole},
        {whole + whole, whole + whole},
    };
    for (const Case& file : cases) {
        // The folder has to exist before the stream below can create the file, since no back end
        // has run yet in the first case.
        std::filesystem::create_directories(analyticsDir());
        // Truncating gives each case exactly its own bytes, without the lines left by the case
        // before.
        std::ofstream(analyticsDir() / "umeng.jsonl", std::ios::binary | std::ios::trunc) << file.before;
        {
            JsonlAnalyticsBackend launch(analyticsDir());
            launch.send({"umeng", "event", "c", nullptr});
        }
        std::ifstream in(analyticsDir() / "umeng.jsonl", std::ios::binary);
        const std::string after{std::istreambuf_iterator<char>(in), {}};
        // The file must have grown past the kept part, which also makes the comparison of that
        // part meaningful.
        ASSERT_GT(after.size(), file.kept.size()) << file.before.substr(0, 40);
        EXPECT_EQ(after.substr(0, file.kept.size()), file.kept) << file.before.substr(0, 40);
        const auto lines = JsonlAnalyticsBackend::readLines(analyticsDir(), "umeng");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["event"], "c");
        // As many line ends as lines read means that no fragment remains and that the new line did
        // not join an old one.
        EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), static_cast<long>(lines.size()))
            << "every line of the file is whole JSON: " << file.before.substr(0, 40);
    }
}

} // namespace
