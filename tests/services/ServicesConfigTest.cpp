/*
 * Tests how the services' credentials are read and that they stay out of everything the program
 * writes. Three tests write services.json into the data directory and load it, by path or through
 * the process-wide configuration; two parse a text directly, and one runs with no credentials. The
 * process-wide configuration is shared state: a test that wants the file must write it first and
 * then call ServicesConfig::reset(), so that current() takes its values from there. The last test
 * runs analytics, adverts and the review prompt together and searches their output.
 */
#include "src/services/ServicesConfig.h"

#include "src/services/AdsPlacements.h"
#include "src/services/EventLogger.h"
#include "src/services/JsonlAnalyticsBackend.h"
#include "src/services/NVRewardAd.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/ReviewView.h"
#include "src/services/ScriptedAdNetwork.h"
#include "tests/services/ServicesFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace lanes;
using engine::LogLevel;

namespace {

// Well-formed credentials of every kind, each value easy to search for.
constexpr const char* SERVICES_JSON = R"({
  "gameAnalytics": {"gameKey": "0123456789abcdef0123456789abcdef",
                    "secretKey": "fedcba9876543210fedcba9876543210fedcba98"},
  "adjust": {"appToken": "apptok7x9q2w", "appSecret": "3, 118273, 99182, 72631, 5518",
             "eventTokens": {"first_start": "fs1a2b", "first_finish": "ff3c4d", "level_finish": "lf5e6f",
                             "level_finish_second": "ls7g8h", "level_milestone": "lm9i0j",
                             "ten_levels": "tl1k2l", "rating": "rt3m4n", "banner_revenue": "br5o6p",
                             "interstitial_revenue": "ir7q8r", "video_revenue": "vr9s0t"}},
  "umeng": {"appKey": "umexikku4o4p7k5r"},
  "placements": {"INTERSTITIAL": "aa11bb22cc33dd", "DOUBLE_REWARD": "ee44ff5566aa77",
                 "NEXT_STAGE": "0011223344aabb", "ONE_TIME_OFFER": "ccddeeff001122",
                 "SKIP_THE_GATE": "99887766554433"}
})";

// SetUp() of the base class installs an empty configuration, so a file written here has no effect
// on current() until the test resets it.
class ServicesConfiguration : public lanes::testing::ServicesFixture {
protected:
    // The data directory may not exist yet, and an output stream does not create folders. The
    // stream is a temporary that closes at the end of its statement, so the text is on disk before
    // a test loads it.
    void writeServicesFile(const std::string& text) {
        std::filesystem::create_directories(dataDir());
        std::ofstream(dataDir() / "services.json") << text;
    }

    // A file that cannot be opened gives an empty string, not an error, so a caller that searches
    // for something absent must also check that something is present.
    static std::string readAll(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ServicesConfiguration, ReadsEveryCredentialFromTheFile) {
    writeServicesFile(SERVICES_JSON);
    // Drops the empty configuration from SetUp(); without this, current() would return that one
    // and not the file's values.
    ServicesConfig::reset();
    const ServicesConfig& config = ServicesConfig::current();

    EXPECT_EQ(config.gameAnalyticsGameKey, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(config.adjustAppSecret, "3, 118273, 99182, 72631, 5518");
    EXPECT_EQ(config.adjustEventToken("rating"), "rt3m4n");
    // The lookup also works backwards, from token to event name.
    EXPECT_EQ(config.adjustEventName("rt3m4n"), "rating");
    EXPECT_EQ(AdsPlacements::SKIP_THE_GATE(), "99887766554433");
    // One entry for each value in the text: 2 for gameAnalytics, 2 for adjust, 10 event tokens, 1
    // for umeng and 5 placements make 20. A new credential in the text changes this number.
    EXPECT_EQ(config.secretValues().size(), 20u);
}

TEST_F(ServicesConfiguration, EnvironmentWinsOverTheFile) {
    writeServicesFile(SERVICES_JSON);
    setenv("LETTERLANES_ADJUST_TOKEN_RATING", "env123", 1);
    setenv("LETTERLANES_PLACEMENT_INTERSTITIAL", "abcdefabcdef01", 1);
    const ServicesConfig config = ServicesConfig::load(dataDir() / "services.json");
    // The environment belongs to the whole process, so the variables go before the checks; the
    // configuration was loaded by then and keeps what it read.
    unsetenv("LETTERLANES_ADJUST_TOKEN_RATING");
    unsetenv("LETTERLANES_PLACEMENT_INTERSTITIAL");

    EXPECT_EQ(config.adjustEventToken("rating"), "env123");
    EXPECT_EQ(config.placement("INTERSTITIAL"), "abcdefabcdef01");
    // The override works value by value: first_start has no variable set here and keeps the token
    // from the file.
    EXPECT_EQ(config.adjustEventToken("first_start"), "fs1a2b");
}

TEST_F(ServicesConfiguration, MalformedValuesAreSkippedWithAWarningThatNeverRepeatsThem) {
    const ServicesConfig config = ServicesConfig::fromJsonText(
        R"({"gameAnalytics": {"gameKey": "short-secret-value"}, "adjust": {"eventTokens": {"rating": "TOOLONGTOKEN"}},
            "placements": {"NOT_A_PLACEMENT": "aa11bb22cc33dd"}})",
        "services.json");

    EXPECT_TRUE(config.gameAnalyticsGameKey.empty());
    // An event without a usable token gives back its own name, so the rejected token leaves
    // "rating" and not an empty string.
    EXPECT_EQ(config.adjustEventToken("rating"), "rating");
    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "services.json key \"gameKey\" is not 32 hexadecimal characters"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"eventTokens.rating\""));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"placements.NOT_A_PLACEMENT\" is not a known name"));
    // Every captured entry is searched, not just the three warnings above, since any line could
    // repeat the rejected value.
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.text.find("short-secret-value"), std::string::npos);
        EXPECT_EQ(entry.text.find("TOOLONGTOKEN"), std::string::npos);
    }
}

TEST_F(ServicesConfiguration, AFileThatIsNoJsonLeavesOnlyTheEnvironment) {
    // A text that does not parse throws nothing: the result holds no secret, and the warning names
    // the source given as the second argument.
    const ServicesConfig config = ServicesConfig::fromJsonText("{not json", "services.json");
    EXPECT_TRUE(config.secretValues().empty());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "services.json is not a JSON object"));
}

TEST_F(ServicesConfiguration, WithoutCredentialsEveryLocalRecordStillHappens) {
    NorvikAnalyticsManager::Instance().Init();
    // With the empty configuration the token is the event's own name, which is why the record
    // below reads "first_start".
    NorvikAnalyticsManager::Instance().AdjustLogEventToken(
        ServicesConfig::current().adjustEventToken("first_start"), true);
    EventLogger::LogLevelCompleted(1);

    const auto adjust = JsonlAnalyticsBackend::readLines(analyticsDir(), "adjust");
    // Has to stop the test when there is no line, because front() needs one.
    ASSERT_FALSE(adjust.empty());
    EXPECT_EQ(adjust.front()["event"], "first_start");
    EXPECT_TRUE(log.contains(LogLevel::Info, "GameAnalytics: initialised"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "keys not configured"));
}

TEST_F(ServicesConfiguration, ConfiguredSecretsNeverReachTheLogOrTheAnalyticsFiles) {
    writeServicesFile(SERVICES_JSON);
    ServicesConfig::reset();
    auto network = std::make_shared<ScriptedAdNetwork>();
    // Both kinds of advert are made ready so that the two Show calls below have something to play
    // and revenue events get written.
    network->setInterstitialReady(true);
    network->setVideoReady(true);
    NorvikAdManager::Instance().setNetwork(network);

    NorvikAnalyticsManager& analytics = NorvikAnalyticsManager::Instance();
    analytics.setLogType(NorvikLogType::GA | NorvikLogType::Umeng | NorvikLogType::Adjust |
                         NorvikLogType::NorvikSdk);
    analytics.Init();
    NorvikAdManager::Instance().initialize();
    analytics.AdjustLogEventToken(ServicesConfig::current().adjustEventToken("first_start"), true);
    analytics.DesignEvent("Basic", "pre_start", "pre_start");
    // Ten completed levels are needed for the ten_levels event that is looked for further down.
    for (int level = 1; level <= 10; ++level) {
        EventLogger::LogLevelCompleted(level);
    }
    ReviewView::Show({});
    NVRewardAd::Instance().ShowRV("DiamondDouble", {}, {});
    NorvikAdManager::Instance().ShowInterstitial({}, "GliderIV");
    NorvikAdManager::Instance().update(3.0f);
    const std::vector<std::string> placementsHandedOut = {AdsPlacements::INTERSTITIAL(),
                                                          AdsPlacements::DOUBLE_REWARD()};
    // Shows that the configured placements are really in use; searching for secrets that were not
    // loaded would prove nothing.
    ASSERT_EQ(placementsHandedOut[0], "aa11bb22cc33dd");

    std::string written;
    for (const char* backend : {"gameanalytics", "adjust", "umeng", "publisher"}) {
        written += readAll(analyticsDir() / (std::string(backend) + ".jsonl"));
    }
    // These two checks guard the search below: a missing analytics file reads as empty text, in
    // which no secret could be found.
    ASSERT_NE(written.find("ten_levels"), std::string::npos);
    ASSERT_NE(written.find("video_revenue"), std::string::npos);
    // Each of the configured values is searched for in the joined files and in every log entry.
    // The failure messages say where a secret was found without printing it.
    for (const std::string& secret : ServicesConfig::current().secretValues()) {
        EXPECT_EQ(written.find(secret), std::string::npos) << "an analytics file holds a configured secret";
        for (const auto& entry : log.entries()) {
            EXPECT_EQ(entry.text.find(secret), std::string::npos) << "the log holds a configured secret";
        }
    }
}

} // namespace
