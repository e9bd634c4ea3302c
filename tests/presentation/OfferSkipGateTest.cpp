/*
 * Checks the offer to skip a wall, which spends a booster while the record holds one and otherwise
 * presents a video button. The fixture shows the in-race canvas and replaces the outcomes with
 * counters, so a skip or a failure is seen as a number. Tests set the booster stock or the video
 * script first, call reachWall to show the offer, click a button, and call leaveWall before the
 * next wall.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/presentation/SkipGateButton.h"
#include "src/services/WatchVideoButton.h"
#include "tests/presentation/UiFixture.h"

#include <gmock/gmock.h>

namespace lanes::testing {
namespace {

using Video = NorvikVideoStatus;

// The skip-wall offer of the in-race canvas, with its outcomes counted instead of opening a wall.
class OfferSkipGateTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        network->setVideoReady(true);
        ui().showCanvas(ui().gameCanvasGroup, true, false);
        // Boosters and watched videos add to the same counter, so `skips` tells that the wall was
        // passed but not by which means.
        offer().skipAction = [this] { ++skips; };
        offer().videoButton->successCallback = [this] { ++skips; };
        offer().videoButton->failedCallback = [this] { ++failures; };
    }

    SkipGateButton& offer() const { return *ui().skipGateButton; }
    WatchVideoButton& video() const { return *offer().videoButton; }
    bool boosterShown() const { return offer().boosterButton->gameObject().activeSelf(); }
    bool videoShown() const { return video().gameObject().activeSelf(); }
    const std::string& amount() const { return offer().amountText->text; }

    // The player reaches a wall: the offer is shown afresh.
    void reachWall() {
        ui().showSkipButton();
        frame(FRAME);
    }
    // Hiding the offer lets the next reachWall activate it again, which is when it reads the
    // current booster stock.
    void leaveWall() { offer().gameObject().setActive(false); }

    int skips = 0;
    int failures = 0;
};

TEST_F(OfferSkipGateTest, BoostersAreSpentOneAWallUntilTheVideoTakesOver) {
    // Two boosters last for two walls: the amount reads \"2\", then \"1\", and at the third wall
    // \"+\", with the video in place of the booster button.
    record().skipBoostersAmount = 2;
    reachWall();
    EXPECT_EQ(amount(), "2");
    EXPECT_TRUE(boosterShown());
    EXPECT_FALSE(videoShown());

    click("SkipGateButton/BoosterButton");
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(record().skipBoostersAmount, 1);
    EXPECT_EQ(record().skipBoostersUsed, 1);
    // The event carries the running total of boosters used, padded to five digits, so the second
    // press sends 00002 rather than repeating 00001.
    EXPECT_TRUE(sent("skipBoostersUsed:00001"));
    leaveWall();

    reachWall();
    EXPECT_EQ(amount(), "1");
    click("SkipGateButton/BoosterButton");
    EXPECT_TRUE(sent("skipBoostersUsed:00002"));
    leaveWall();

    reachWall();
    EXPECT_EQ(amount(), "+");
    EXPECT_FALSE(boosterShown());
    EXPECT_TRUE(videoShown());
    EXPECT_EQ(skips, 2);
}

TEST_F(OfferSkipGateTest, ABoosterStockRefilledBetweenWallsBringsTheBoosterBack) {
    reachWall();
    EXPECT_TRUE(videoShown());
    leaveWall();
    // Changed while the offer is hidden, so the booster can only return if the choice is made
    // afresh at the next showing.
    record().skipBoostersAmount = 3;
    reachWall();
    EXPECT_TRUE(boosterShown());
    EXPECT_EQ(amount(), "3");
}

TEST_F(OfferSkipGateTest, TheVideoButtonIsReadyTheMomentTheOfferShowsAndTheCounterIsNotDimmed) {
    reachWall();
    EXPECT_TRUE(video().ButtonActive());
    EXPECT_FALSE(video().overlay->gameObject().activeSelf());
    EXPECT_FALSE(offer().counterOverlay->activeSelf());
    const std::vector<std::string> events = designEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Ad:impression:Skipquestions"), 1)
        << "the offer reports its impression, the video button does not repeat it";
}

// A list of statuses for the network to play back, with the skips and failures that should follow.
struct VideoCase {
    const char* name;
    std::vector<Video> script;
    int skips;
    int failures;
};

class OfferSkipVideoTest : public OfferSkipGateTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(OfferSkipVideoTest, AWatchedVideoSkipsAndAnyOtherEndOnlyFails) {
    network->setVideoScript(GetParam().script);
    reachWall();
    click("SkipGateButton/VideoButton");
    // Checked before the network is updated, so the event must be sent by the click and not by the
    // outcome.
    EXPECT_TRUE(sent("Stage:Skipquestions:Level_00000"));
    network->update(0);
    // Some endings hold the failure back behind a message until its button is pressed. Pressing it
    // only when it is open lets one test body serve both outcomes.
    if (panel->isOpen()) {
        panel->pressButton();
    }
    EXPECT_EQ(skips, GetParam().skips);
    EXPECT_EQ(failures, GetParam().failures);
    EXPECT_TRUE(video().ButtonActive()) << "ready again for another try";
}

// The scripts differ only in their last status, so closing the video decides nothing by itself:
// SUCCESS skips and CANCEL fails.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OfferSkipVideoTest,
    ::testing::Values(VideoCase{"Success", {Video::SHOW, Video::CLOSE, Video::SUCCESS}, 1, 0},
                      VideoCase{"Cancel", {Video::SHOW, Video::CLOSE, Video::CANCEL}, 0, 1}),
    [](const ::testing::TestParamInfo<VideoCase>& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace lanes::testing
