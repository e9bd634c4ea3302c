/*
 * Tests a video button on its own, from the impressions it reports when shown to the callbacks it
 * makes when a video ends, and the spinner used for waiting. The button is built hidden; a test
 * initializes it with an event name, shows it, clicks it, and then updates the network so the
 * scripted statuses arrive. Successes, failures and recorded events are the evidence. The spinner
 * tests need no button and drive a Spinner with a condition, an interval and a stop callback.
 */
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "src/services/Spinner.h"
#include "src/services/WatchVideoButton.h"
#include "tests/presentation/UiFixture.h"

#include <gmock/gmock.h>

namespace lanes::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Video = NorvikVideoStatus;

// A video button from the game's prefab on the in-race canvas, hidden until a test shows it.
class OfferVideoButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        network->setVideoReady(true);
        button =
            &GameUiPrefab::videoButton("TestVideoButton", parts->canvas.transform(), {0.5f, 0.5f}, {400, 150},
                                       "Watch", engine::Color::white(), GameUiPrefab::defaultLooks());
        // Becoming active is what reports impressions, so the button stays hidden until a test has
        // given it its event name. Clearing the recorder afterwards drops events left over from
        // the setup.
        button->gameObject().setActive(false);
        recorder->clear();
    }

    // Must run before show, because the impressions sent on activation depend on adEvent.
    void initialize(const std::string& adEvent, bool wobble = false) {
        button->Initialize(
            "placement", [this] { ++successes; }, [this] { ++failures; }, nullptr, adEvent, wobble);
    }
    void show() { button->gameObject().setActive(true); }

    WatchVideoButton* button = nullptr;
    int successes = 0;
    int failures = 0;
};

// The events are compared as a whole list, so their order matters and an extra one fails the test.
// An empty list means the button must report nothing.
struct ImpressionCase {
    const char* adEvent;
    std::vector<std::string> events;
};

class OfferVideoImpressionTest : public OfferVideoButtonTest,
                                 public ::testing::WithParamInterface<ImpressionCase> {};

TEST_P(OfferVideoImpressionTest, BecomingActiveReportsTheImpressionsOfItsName) {
    initialize(GetParam().adEvent);
    show();
    EXPECT_TRUE(button->ButtonActive());
    EXPECT_EQ(designEvents(), GetParam().events);
}

// One name can yield two events, one, or none. DiamondDouble adds an interstitial impression to
// its own, while Skipquestions stays silent here because the skip offer reports that one itself.
INSTANTIATE_TEST_SUITE_P(
    Names, OfferVideoImpressionTest,
    ::testing::Values(ImpressionCase{"DiamondDouble",
                                     {"Ad:impression:DiamondDouble", "Interstitial:impression:GetDiamond"}},
                      ImpressionCase{"Revive", {"Ad:impression:Revive"}}, ImpressionCase{"SkinUnlock", {}},
                      ImpressionCase{"Skipquestions", {}}, ImpressionCase{"Skin_", {}}),
    [](const ::testing::TestParamInfo<ImpressionCase>& testInfo) {
        return std::string(testInfo.param.adEvent);
    });

TEST_F(OfferVideoButtonTest, APressOnAButtonThatIsNotActiveAsksForNothing) {
    initialize("DiamondDouble");
    // The handler is called directly on a button that was never shown, so its own check must stop
    // the request before it reaches the network.
    button->onButtonPressed();
    EXPECT_EQ(network->videoShows(), 0);
    EXPECT_FALSE(button->ButtonActive());
}

TEST_F(OfferVideoButtonTest, TheOfferSkinButtonWithNoSkinStillAsksAndItsOutcomeArrives) {
    initialize("Skin_");
    show();
    click("TestVideoButton");
    // Delivers the outcome of the requested video. No script is set in this test, so the fixture's
    // default applies, and it ends in success.
    network->update(0);
    EXPECT_EQ(network->videoShows(), 1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(OfferVideoButtonTest, AFailedVideoShowsItsMessageBeforeTheFailure) {
    network->setVideoScript({Video::SHOW, Video::FAIL});
    initialize("Revive");
    show();
    click("TestVideoButton");
    network->update(0);
    ASSERT_TRUE(panel->isOpen());
    // The failure callback waits for the player to dismiss the message, so it must not have run
    // yet although the video has already failed.
    EXPECT_EQ(failures, 0);
    panel->pressButton();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
}

TEST_F(OfferVideoButtonTest, AWobblingButtonSweepsItsShineAndDisablingPutsEverythingBack) {
    initialize("DiamondDouble", true);
    engine::Transform& shine = button->highlight->transform();
    const float startX = shine.localPosition().x;
    show();
    // The sweep goes from startX to the same distance on the other side. A start left of the
    // centre is what makes a growing x the right sign of movement.
    ASSERT_LT(startX, 0);
    runFor(0.75f);
    EXPECT_GT(shine.localPosition().x, startX + 10) << "the shine sweeps towards the mirrored side";
    runFor(1.2f);
    EXPECT_GT(std::abs(button->transform().localEulerAngles().z), 0.01f) << "then the button wobbles";

    // Disabling in the middle of the wobble must undo the shine's offset and the button's tilt, or
    // the next showing would begin from a displaced pose.
    button->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(shine.localPosition().x, startX);
    EXPECT_FLOAT_EQ(button->transform().localEulerAngles().z, 0);
    EXPECT_TRUE(button->overlay->gameObject().activeSelf());
    EXPECT_FALSE(button->ButtonActive());

    show();
    EXPECT_TRUE(button->ButtonActive()) << "shown again, it is ready again";
    EXPECT_FALSE(button->overlay->gameObject().activeSelf());
}

TEST_F(OfferVideoButtonTest, ASpinnerWhoseTestSaysNoStopsAtOnceAndHides) {
    auto& spinner = engine::GameObject::create("Spinner").addComponent<Spinner>();
    int stops = 0;
    // The condition is already false at the first check, so the stop callback runs and the object
    // hides inside Initialize, without a frame passing.
    spinner.Initialize([] { return false; }, 1, [&stops] { ++stops; });
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(spinner.gameObject().activeSelf());
}

TEST_F(OfferVideoButtonTest, ASpinnerTurnsAndAsksAgainEveryIntervalUntilTheWaitEnds) {
    auto& spinner = engine::GameObject::create("Spinner").addComponent<Spinner>();
    int asked = 0;
    int stops = 0;
    // The condition holds for two checks and fails on the third. With an interval of 2 seconds
    // they fall at 0, 2 and 4 seconds, and the runs below end at 0.15, 2.1 and 4.2, just past each
    // point.
    spinner.Initialize([&asked] { return ++asked < 3; }, 2, [&stops] { ++stops; });
    EXPECT_EQ(asked, 1) << "the first check comes at once";
    runFor(0.15f);
    // 45 degrees in 0.15 seconds is 300 degrees a second, so the 8 degrees allowed amount to less
    // than 0.03 seconds of turning.
    EXPECT_LT(engine::Rotation::angle(spinner.transform().localRotation(),
                                      engine::Rotation::fromEuler({0, 0, -45})),
              8.0f)
        << "half of a backward quarter turn in 0.15 seconds";
    runFor(1.95f);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(stops, 0);
    runFor(2.1f);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(spinner.gameObject().activeSelf());
}

} // namespace
} // namespace lanes::testing
