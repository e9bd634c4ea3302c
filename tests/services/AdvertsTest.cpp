#include "engine/storage/SecurePrefs.h"
#include "src/services/HeadlessMessagePanel.h"
#include "src/services/HeadlessNoticePanel.h"
#include "src/services/HouseAdNetwork.h"
#include "src/services/Localization.h"
#include "src/services/NVRewardAd.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ScriptedAdNetwork.h"
#include "tests/services/ServicesFixture.h"

#include <gmock/gmock.h>

using namespace lanes;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Video = NorvikVideoStatus;
using Inter = NorvikIntersitialStatus;

// Connects the shared manager and reward singletons to objects the test keeps hold of, so that it
// can script the network, press the panel's button and read the results.
class Adverts : public lanes::testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        ads().setNetwork(network);
        ads().setNoticePanel(notice);
        NVRewardAd::Instance().setMessagePanel(panel);
        // The hook captures this test object, so it is valid only as long as the test lives. It
        // turns the pauses and resumes into a list whose order can be checked.
        ads().audioPauseHook = [this](bool paused) { audio.push_back(paused ? "pause" : "resume"); };
    }

    static NorvikAdManager& ads() { return NorvikAdManager::Instance(); }

    // Asks for an interstitial and keeps every status its callback receives.
    void showInterstitial() {
        // Results go into a list rather than a single value, so that a second answer to the same
        // request would show.
        ads().ShowInterstitial([this](Inter status) { interstitialResults.push_back(status); }, "GliderIV");
    }

    // Asks for a rewarded video at `position` and counts its two outcomes.
    void showVideo(bool showPop, const std::string& position = "DiamondDouble") {
        // The outcomes are counted, not flagged, so an action that ran twice would be noticed.
        // showPop decides whether a failure is first explained on the message panel.
        NVRewardAd::Instance().ShowRV(
            position, [this] { ++successes; }, [this] { ++failures; }, showPop);
    }

    std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
    std::shared_ptr<HeadlessNoticePanel> notice = std::make_shared<HeadlessNoticePanel>();
    std::shared_ptr<HeadlessMessagePanel> panel = std::make_shared<HeadlessMessagePanel>();
    std::vector<Inter> interstitialResults;
    std::vector<std::string> audio;
    int successes = 0;
    int failures = 0;
};

// One row of the outcome table: how the network answers, and what the caller then sees.
struct OutcomeCase {
    const char* name;
    bool reachable;
    bool ready;
    std::vector<Video> script;
    bool showPop;
    int successes;
    int failures;
    const char* panelTerm; // nullptr: no panel
};

class VideoOutcomes : public Adverts, public ::testing::WithParamInterface<OutcomeCase> {};

// Both counters are checked in each case, so an outcome that ran the wrong action, or both, fails.
// With a panel expected, failures stays at 0 until the button is pressed and only then becomes 1.
TEST_P(VideoOutcomes, EveryOutcomeEndsInExactlyOneActionAfterThePanelWhenAsked) {
    const OutcomeCase& c = GetParam();
    network->setNetworkReachable(c.reachable);
    network->setVideoReady(c.ready);
    network->setVideoScript(c.script);

    showVideo(c.showPop);
    // No time has to pass: the call is there to hand over the scripted reports.
    network->update(0.0f);

    if (c.panelTerm != nullptr) {
        ASSERT_TRUE(panel->isOpen());
        EXPECT_EQ(panel->text(), Localization::translate(c.panelTerm));
        EXPECT_TRUE(log.contains(LogLevel::Info, "Message panel: " + Localization::translate(c.panelTerm)));
        EXPECT_EQ(failures, 0) << "the failure action waits for the panel's button";
        panel->pressButton();
    }
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, c.failures);
    EXPECT_FALSE(ads().isShowingVideo());
}

// Short names for the script tables here and in the tests below.
const Video SHOW = Video::SHOW, CLOSE = Video::CLOSE;

// The cases come in pairs with and without the panel. Being offline outranks having no video: both
// flags are false in the NoNetwork rows, yet the text is AD/NONET. FAIL and CANCEL share AD/BREAK,
// and a success opens no panel even when one was asked for.
INSTANTIATE_TEST_SUITE_P(
    StatusTable, VideoOutcomes,
    ::testing::Values(
        OutcomeCase{"SuccessWithPanel", true, true, {SHOW, CLOSE, Video::SUCCESS}, true, 1, 0, nullptr},
        OutcomeCase{"SuccessWithoutPanel", true, true, {SHOW, CLOSE, Video::SUCCESS}, false, 1, 0, nullptr},
        OutcomeCase{"NoNetworkWithPanel", false, false, {}, true, 0, 1, "AD/NONET"},
        OutcomeCase{"NoNetworkWithoutPanel", false, false, {}, false, 0, 1, nullptr},
        OutcomeCase{"NotReadyWithPanel", true, false, {}, true, 0, 1, "AD/NOREADY"},
        OutcomeCase{"NotReadyWithoutPanel", true, false, {}, false, 0, 1, nullptr},
        OutcomeCase{"FailWithPanel", true, true, {SHOW, Video::FAIL}, true, 0, 1, "AD/BREAK"},
        OutcomeCase{"FailWithoutPanel", true, true, {SHOW, Video::FAIL}, false, 0, 1, nullptr},
        OutcomeCase{"ClosedEarlyWithPanel", true, true, {SHOW, CLOSE, Video::CANCEL}, true, 0, 1, "AD/BREAK"},
        OutcomeCase{
            "ClosedEarlyWithoutPanel", true, true, {SHOW, CLOSE, Video::CANCEL}, false, 0, 1, nullptr}),
    [](const ::testing::TestParamInfo<OutcomeCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Adverts, ShowAndCloseAloneLeadToNoAction) {
    for (Video status : {Video::SHOW, Video::CLOSE}) {
        EXPECT_FALSE(NVRewardAd::messageTerm(status).has_value());
    }
    // A success has no message either, though unlike the two above it does run the caller's
    // action.
    EXPECT_FALSE(NVRewardAd::messageTerm(Video::SUCCESS).has_value());
}

// No script is set, so the network's default run is used, which ends in a reward.
TEST_F(Adverts, AVideoRequestReportsItsClickAndItsImpression) {
    network->setVideoReady(true);
    showVideo(false, "Revive");
    network->update(0.0f);

    std::vector<std::string> publisher;
    for (const auto& event : recorder->eventsOf("publisher")) {
        publisher.push_back(event.event + " " + event.payload.dump());
    }
    // ElementsAre fixes both the number and the order of the events: click, impression, reward.
    // The position "Revive" becomes "ReviveRewardButton" in the click and "ReviveReward" in the
    // other two, and the price is sent with the impression alone.
    EXPECT_THAT(
        publisher,
        ElementsAre(
            R"(App_Fun_Click [{"name":"ReviveRewardButton"}])",
            R"(APP_Ads_Show [{"Come":"ReviveReward","AdType":"Reward","AdSourceId":"scripted","From":"scripted","price_int":"0.25","currency":"USD"}])",
            R"(App_Ads_Reward [{"Come":"ReviveReward","AdType":"Reward","AdSourceId":"scripted","From":"scripted"}])"));
    EXPECT_THAT(recorder->textsOf("gameanalytics"), ElementsAre("Ad:click:Revive"));
    EXPECT_THAT(recorder->textsOf("adjust"), ElementsAre("video_revenue"));
    EXPECT_THAT(audio, ElementsAre("pause", "resume"));
    EXPECT_TRUE(ads().wasRewarded());
}

TEST_F(Adverts, RepeatedVideoReportsAreRefusedAndReachNobody) {
    network->setVideoReady(true);
    // The first SHOW, the CLOSE and the first SUCCESS count. The second SHOW and SUCCESS are
    // refused as repeats, and CANCEL because the outcome is already settled.
    network->setVideoScript({SHOW, SHOW, CLOSE, Video::SUCCESS, Video::SUCCESS, Video::CANCEL});
    showVideo(true);
    network->update(0.0f);

    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(panel->isOpen());
    // The logged text says that repeated callbacks are forbidden, followed by the name of the
    // refused status.
    EXPECT_TRUE(log.contains(LogLevel::Error, "NorvikVideo:禁止多次回调！SHOW"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "NorvikVideo:禁止多次回调！SUCCESS"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "NorvikVideo:禁止多次回调！CANCEL"));
}

// SUCCESS settles the request, so the CLOSE after it is refused. The audio must still resume, and
// exactly once, so resuming cannot depend on a CLOSE being accepted.
TEST_F(Adverts, AVideoThatPaysBeforeItClosesStillResumesTheAudio) {
    network->setVideoReady(true);
    network->setVideoScript({SHOW, Video::SUCCESS, CLOSE});
    showVideo(false);
    network->update(0.0f);

    EXPECT_EQ(successes, 1);
    EXPECT_THAT(audio, ElementsAre("pause", "resume"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "NorvikVideo:禁止多次回调！CLOSE"));
}

// Both requests fail, but a load is worth starting only when the network can be reached, so the
// count goes from 0 to 1 with the second.
TEST_F(Adverts, VideoLoadsFollowRequestsThatFoundNoneUnlessOffline) {
    network->setNetworkReachable(false);
    showVideo(false);
    EXPECT_EQ(network->videoLoads(), 0);
    network->setNetworkReachable(true);
    showVideo(false);
    EXPECT_EQ(network->videoLoads(), 1);
}

// No update is run, so the failure must arrive within the request itself. Nothing was shown, hence
// no pause to undo.
TEST_F(Adverts, AnInterstitialThatIsNotReadyFailsAtOnceAndIsLoadedAgain) {
    showInterstitial();
    EXPECT_THAT(interstitialResults, ElementsAre(Inter::FAIL));
    EXPECT_THAT(network->requests(), ElementsAre("load:GliderIV"));
    EXPECT_THAT(audio, IsEmpty());
}

TEST_F(Adverts, AnInterstitialPausesTheAudioAndAnswersOnceWhenItCloses) {
    network->setInterstitialReady(true);
    // Of these five reports the caller hears of one, the first CLOSE. The first SHOW pauses the
    // audio without reaching the callback, and the other three are refused.
    network->setInterstitialScript({Inter::SHOW, Inter::SHOW, Inter::CLOSE, Inter::CLOSE, Inter::FAIL});
    showInterstitial();
    EXPECT_THAT(interstitialResults, IsEmpty());
    network->update(0.0f);

    EXPECT_THAT(interstitialResults, ElementsAre(Inter::CLOSE));
    EXPECT_THAT(audio, ElementsAre("pause", "resume"));
    EXPECT_THAT(network->requests(), ElementsAre("show:GliderIV", "load:GliderIV"));
    // Interstitials log their refusals under the same NorvikVideo prefix as videos.
    EXPECT_TRUE(log.contains(LogLevel::Error, "NorvikVideo:禁止多次回调！SHOW"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "NorvikVideo:禁止多次回调！CLOSE"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "NorvikVideo:禁止多次回调！FAIL"));
}

TEST_F(Adverts, AFailedInterstitialResumesTheAudioAndAnswersFail) {
    network->setInterstitialReady(true);
    network->setInterstitialScript({Inter::SHOW, Inter::FAIL});
    showInterstitial();
    network->update(0.0f);
    EXPECT_THAT(interstitialResults, ElementsAre(Inter::FAIL));
    EXPECT_THAT(audio, ElementsAre("pause", "resume"));
}

// The reports are sent without any request before them, so the manager has nothing they could
// belong to.
TEST_F(Adverts, AStrayReportWithNoAdvertShowingIsRefused) {
    network->reportInterstitialNow(Inter::CLOSE);
    network->reportVideoNow(Video::SUCCESS);
    EXPECT_TRUE(log.contains(LogLevel::Error, "NorvikVideo:禁止多次回调！CLOSE"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "NorvikVideo:禁止多次回调！SUCCESS"));
}

TEST_F(Adverts, WithInterTipOnTheNoticeComesFirstAndTheInterstitialWhenItCloses) {
    // Has to be set before the request, which is when the manager chooses between the notice and
    // the advert.
    NorvikUtils::setRemoteConfig(R"({"InterTip":"on"})");
    network->setInterstitialReady(true);
    showInterstitial();

    ASSERT_TRUE(notice->isOpen());
    EXPECT_EQ(network->interstitialShows(), 0);
    ads().update(HeadlessNoticePanel::AUTO_CLOSE_SECONDS / 2);
    EXPECT_EQ(network->interstitialShows(), 0);
    // Closing the notice starts the interstitial within the call, without waiting for an update.
    ASSERT_TRUE(notice->close());
    EXPECT_EQ(network->interstitialShows(), 1);
    // The manager's update also drives its network, so the scripted reports arrive through it
    // here.
    ads().update(0.0f);
    EXPECT_THAT(interstitialResults, ElementsAre(Inter::CLOSE));
}

// A single update of the full time both closes the notice and starts the interstitial.
TEST_F(Adverts, TheNoticeClosesByItselfAfterASecond) {
    NorvikUtils::setRemoteConfig(R"({"InterTip":"on"})");
    network->setInterstitialReady(true);
    showInterstitial();
    ads().update(HeadlessNoticePanel::AUTO_CLOSE_SECONDS);
    EXPECT_FALSE(notice->isOpen());
    EXPECT_EQ(network->interstitialShows(), 1);
}

TEST_F(Adverts, InitialisationCountsTheLaunchAndLoadsTheInterstitialThenTheVideoTwoSecondsLater) {
    ads().initialize();
    // The second call must change nothing: the launch count stays at 1 and the interstitial is
    // requested once.
    ads().initialize();
    EXPECT_EQ(engine::SecurePrefs::getInt("Norvik_LAUNCH_COUNT"), 1);
    EXPECT_THAT(network->requests(), ElementsAre("load:GliderIV"));
    // 1.9 s falls just short of the two-second delay, and the next 0.1 s reaches it.
    ads().update(1.9f);
    EXPECT_EQ(network->videoLoads(), 0);
    ads().update(0.1f);
    EXPECT_THAT(network->requests(), ElementsAre("load:GliderIV", "load:GliderRV"));

    // The next process launch counts again.
    NorvikAdManager::resetForTests();
    // The count is kept in SecurePrefs and outlives the reset manager, so it goes on to 2. The new
    // manager gets its network before initialize, which starts loading at once.
    ads().setNetwork(std::make_shared<ScriptedAdNetwork>());
    ads().initialize();
    EXPECT_EQ(engine::SecurePrefs::getInt("Norvik_LAUNCH_COUNT"), 2);
}

class HouseAdverts : public Adverts {
protected:
    void SetUp() override {
        Adverts::SetUp();
        // Interstitials last 5 s, videos 15 s, and a load takes 1 s. After initialize the
        // interstitial is ready at about 1 s and the video, requested at 2 s, at about 3 s, so the
        // 3.5 s run below covers both.
        house = std::make_shared<HouseAdNetwork>(HouseAdNetwork::Settings{5.0f, 15.0f, 1.0f});
        ads().setNetwork(house);
        ads().initialize();
        // Loaded: the interstitial at start-up, the video two seconds later, each a second to load.
        runFor(3.5f);
    }

    void runFor(float seconds) {
        // Steps of 0.1 s add up with small rounding errors. The margin of 1e-4 keeps a sum just
        // below the target from adding a step, so 4.9 s gives 49 steps and not 50.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
            ads().update(0.1f);
        }
    }

    std::shared_ptr<HouseAdNetwork> house;
};

TEST_F(HouseAdverts, AnInterstitialShowsAtOnceAndClosesAfterItsLength) {
    ASSERT_TRUE(house->isInterstitialReady("GliderIV"));
    showInterstitial();
    // Unlike the scripted network, this one reports SHOW within the request, so the audio is
    // paused before any update.
    EXPECT_THAT(audio, ElementsAre("pause"));
    EXPECT_TRUE(house->isShowing());
    runFor(4.9f);
    EXPECT_THAT(interstitialResults, IsEmpty());
    // Brings the total to 5.1 s, just past the advert's length of 5 s.
    runFor(0.2f);
    EXPECT_THAT(interstitialResults, ElementsAre(Inter::CLOSE));
    EXPECT_THAT(audio, ElementsAre("pause", "resume"));
}

TEST_F(HouseAdverts, AVideoWatchedToItsEndPaysAndOneClosedEarlyDoesNot) {
    ASSERT_TRUE(house->isVideoReady("GliderRV"));
    showVideo(true);
    runFor(14.9f);
    EXPECT_EQ(successes, 0);
    // From 14.9 s to 15.1 s, across the video's end at 15 s, where the reward is due.
    runFor(0.2f);
    EXPECT_EQ(successes, 1);

    runFor(1.0f); // the next video loads
    ASSERT_TRUE(house->isVideoReady("GliderRV"));
    showVideo(true);
    runFor(3.0f);
    // Closed after 3 of its 15 seconds. The report arrives within the call, so the panel is open
    // without another update, and the failure is counted once its button is pressed.
    house->closeEarly();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->text(), Localization::translate("AD/BREAK"));
    panel->pressButton();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 1);
}

} // namespace
