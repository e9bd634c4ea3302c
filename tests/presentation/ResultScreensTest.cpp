/*
 * Drives the screens that follow a race and checks what the player sees and is paid, from result
 * cards and the skin offer to house adverts, the rating prompt and card layout. The fixtures
 * stack: ResultScreensTest adds result buttons and a hidden card holder to UiFixture, and
 * SkinOfferTest adds a roster and an offer canvas to that. A test builds widgets from the prefabs,
 * sets their callbacks, makes them active, then moves time on with runFor, frame or advance before
 * reading texts and flags. Time scale and window size are static state, so tests that change them
 * restore them at the end.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/ResultsPrefab.h"
#include "src/app/prefabs/StartScreenPrefab.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/presentation/CharacterPreviewCameraSetup.h"
#include "src/presentation/GameOverCanvas.h"
#include "src/presentation/HouseAdPanel.h"
#include "src/presentation/OneTimeOfferCanvas.h"
#include "src/presentation/PlayerPositionCard.h"
#include "src/presentation/RatingPanel.h"
#include "src/presentation/ReviveButton.h"
#include "src/presentation/ScreenShortcuts.h"
#include "src/presentation/SkinProgressBar.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/OneTimeOfferSchedule.h"
#include "src/services/EventLogger.h"
#include "src/services/HouseAdNetwork.h"
#include "src/services/ReviewView.h"
#include "src/services/WatchVideoButton.h"
#include "tests/presentation/UiFixture.h"

#include <cmath>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <limits>

namespace lanes::testing {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Builds a roster entry whose model is a bare object named after the key, so a test can tell from
// the object's name which skin was instantiated. The title gets a prefix: "Dragon" becomes "The
// Dragon".
CharacterStub skin(const std::string& key, CharacterUnlockType type) {
    CharacterStub stub;
    stub.character = CharacterModelTemplate(
        key, engine::Template<engine::GameObject>([key](engine::Transform* parent) -> engine::GameObject& {
            // The key is captured by value because the template runs this long after skin() has
            // returned, when the caller's string may be gone.
            return engine::GameObject::create(key, parent);
        }));
    stub.unlockType = type;
    stub.title = "The " + key;
    return stub;
}

// The result screens from the game's prefabs on the in-race canvas.
class ResultScreensTest : public UiFixture {
protected:
    // Makes a card that is fully set up but still inactive, because its parent is the hidden
    // holder. The multiplier and the reward callback are assigned after initializeCard, so they
    // must be in place before showCards() makes the card active and its reward is worked out.
    PlayerPositionCard& card(int position, const std::string& name, int baseScore, bool isUser,
                             std::optional<int> multiplier = std::nullopt) {
        PlayerPositionCard& made = ResultsPrefab::resultCardTemplate(GameUiPrefab::defaultLooks())
                                       .instantiate(&hiddenCards->transform());
        made.initializeCard(position, name, baseScore, isUser);
        made.reachedMultiplier = multiplier;
        // Passes the card's reward on to the shared buttons: a reward of 20 makes them read "20"
        // and "60".
        made.onRewardKnown = [this](int reward) { ui().setRewardButtonsText(reward); };
        return made;
    }
    // Cards are made under a hidden holder and appear when it is shown, as on the results screen.
    void showCards() { hiddenCards->setActive(true); }
    std::vector<std::string> customEvents() const { return designEvents(); }

    void SetUp() override {
        UiFixture::SetUp();
        hiddenCards = &engine::GameObject::create("Cards", &ui().transform());
        // The holder is switched off before a card is put under it, so no card can start while a
        // test is still filling in its fields.
        hiddenCards->setActive(false);
        // Adds the claim, video and revive buttons to the canvas. The reward labels, the revive
        // test and the button layout test all look for them here.
        ResultsPrefab::resultButtons(ui(), ui().continueCanvasGroup->transform(),
                                     ui().eliminatedContainer->transform(), GameUiPrefab::defaultLooks(), {});
    }

    engine::GameObject* hiddenCards = nullptr;
};

// One reward traced from first display to payment. With a cylinder of 2 and a base of 10 the card
// shows "2x10", then "20"; the buttons offer "20" or "60"; the video shows "3x20" and pays 60.
// Without a cylinder the card keeps showing "10" until the video's 30 arrives.
struct RewardCase {
    std::optional<int> cylinder;
    int baseScore;
    std::string shownFirst;
    std::string shownAfterMultiplier;
    std::string plainLabel;
    std::string doubledLabel;
    std::string shownByVideo;
    int paidAfterVideo;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class CardRewardTest : public ResultScreensTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(CardRewardTest, TheCylinderMultipliesTheRewardAndTheVideoMultipliesItAgain) {
    const RewardCase& reward = GetParam();
    PlayerPositionCard& mine = card(2, "You", reward.baseScore, true, reward.cylinder);
    showCards();
    // Read before any time passes, so this is the text from the moment of activation. The button
    // labels below already hold the multiplied reward, although the card still shows the product
    // unresolved.
    EXPECT_EQ(mine.diamondsReceivedText->text, reward.shownFirst);
    EXPECT_EQ(ui().diamondsReceivedUnmodifiedText->text, reward.plainLabel);
    EXPECT_EQ(ui().diamondsReceivedModifiedText->text, reward.doubledLabel);
    // Long enough for the card to replace "2x10" with its result.
    runFor(1.5f);
    EXPECT_EQ(mine.diamondsReceivedText->text, reward.shownAfterMultiplier);

    // The argument is the factor, so despite the method's name this triples the reward. It works
    // on the already multiplied amount: 2 x 10 = 20, then 3 x 20 = 60.
    mine.startCoroutine(mine.giveDoubleScore(3));
    EXPECT_EQ(mine.diamondsReceivedText->text, reward.shownByVideo);
    runFor(0.55f);
    // The score must have reached its new value before the claim below, since the claim pays out
    // what the score holds.
    EXPECT_EQ(mine.score, reward.paidAfterVideo);
    EXPECT_EQ(mine.diamondsReceivedText->text, std::to_string(reward.paidAfterVideo));
    ASSERT_TRUE(mine.ClaimScore());
    EXPECT_EQ(record().diamonds, reward.paidAfterVideo);
}

INSTANTIATE_TEST_SUITE_P(Rewards, CardRewardTest,
                         ::testing::Values(RewardCase{std::nullopt, 10, "10", "10", "10", "30", "10", 30},
                                           RewardCase{2, 10, "2x10", "20", "20", "60", "3x20", 60}));

// A claim returns true when it pays and false when the card has already paid. Starting from 5
// diamonds, a card worth 12 leaves 17 after both calls, not 29.
TEST_F(ResultScreensTest, ACardPaysOnceHoweverOftenItIsClaimed) {
    record().diamonds = 5;
    PlayerPositionCard& mine = card(1, "You", 12, true);
    showCards();
    EXPECT_TRUE(mine.ClaimScore());
    EXPECT_FALSE(mine.ClaimScore());
    EXPECT_EQ(record().diamonds, 17);
    // Builds the state afresh, so the second check proves that the payment was stored and not just
    // held in memory.
    PersistableStateController::Create(); // read back from the store
    EXPECT_EQ(record().diamonds, 17);
}

// Places are shown with a trailing dot, and the highlight follows the isUser flag, not the place:
// here it is the second card of three.
TEST_F(ResultScreensTest, CardsShowTheirPlacesAndOnlyThePlayersStandsOut) {
    PlayerPositionCard& first = card(1, "Ada", 7, false);
    PlayerPositionCard& second = card(2, "You", 9, true);
    PlayerPositionCard& third = card(3, "Bo", 4, false);
    EXPECT_EQ(first.positionText->text, "1.");
    EXPECT_EQ(second.positionText->text, "2.");
    EXPECT_EQ(third.positionText->text, "3.");
    EXPECT_EQ(second.backgroundImage->color, PlayerPositionCard::USER_BACKGROUND);
    EXPECT_NE(first.backgroundImage->color, PlayerPositionCard::USER_BACKGROUND);
    EXPECT_NE(third.backgroundImage->color, PlayerPositionCard::USER_BACKGROUND);
}

// One point on the offer's cycle. The expected values fit a first due round of interval minus
// startBias and then one every interval rounds.
struct ScheduleCase {
    int startBias;
    int interval;
    int roundsCompleted;
    bool due;
    float progress;
};

// Needs no UI fixture, since the schedule is worked out from plain numbers.
class ScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleTest, TheOfferIsDueOnItsCycleAndTheProgressFillsTowardsIt) {
    const ScheduleCase& c = GetParam();
    const OneTimeOfferSchedule schedule = OneTimeOfferSchedule::fromRemote(c.startBias, c.interval);
    EXPECT_EQ(schedule.isDue(c.roundsCompleted), c.due);
    // Progress is a quotient such as 1/3, so it is compared with a small tolerance.
    EXPECT_NEAR(schedule.progress(c.roundsCompleted), c.progress, 1e-5f);
}

// With bias 2 and interval 4 the first offer is due at round 4 - 2 = 2, so round 1 is 1/2 of the
// way. After that the span is the full interval: round 3 gives 1/4 and round 5 gives 3/4. On a due
// round the progress is 0, not 1.
INSTANTIATE_TEST_SUITE_P(BothRemoteSettings, ScheduleTest,
                         ::testing::Values(ScheduleCase{1, 2, 1, true, 0}, ScheduleCase{1, 2, 2, false, 0.5f},
                                           ScheduleCase{1, 2, 3, true, 0}, ScheduleCase{1, 2, 4, false, 0.5f},
                                           ScheduleCase{2, 4, 1, false, 0.5f}, ScheduleCase{2, 4, 2, true, 0},
                                           ScheduleCase{2, 4, 3, false, 0.25f},
                                           ScheduleCase{2, 4, 5, false, 0.75f},
                                           ScheduleCase{1, 4, 1, false, 1.0f / 3},
                                           ScheduleCase{1, 4, 3, true, 0}));

// The interval must be strictly above the bias and the bias must not be negative. A pair that
// breaks either rule is replaced as a whole: {-1, 4} gives 1 and 2, not 1 and 4.
TEST(OneTimeOfferScheduleTest, RemoteValuesOutsideIntervalAboveBiasGiveTheDefaultsAndAWarning) {
    for (const auto& [bias, interval] :
         std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {-1, 4}, {0, 0}, {1, -3}}) {
        // A new capture for each pair, so a warning from an earlier pair cannot satisfy the check
        // for a later one.
        engine::LogCapture log;
        const OneTimeOfferSchedule schedule = OneTimeOfferSchedule::fromRemote(bias, interval);
        EXPECT_EQ(schedule.startBias(), 1) << bias << "/" << interval;
        EXPECT_EQ(schedule.interval(), 2) << bias << "/" << interval;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "One-time offer schedule"))
            << bias << "/" << interval;
    }
    // The lower edge is allowed: a bias of 0 with an interval of 3 is kept and logs nothing.
    engine::LogCapture log;
    EXPECT_EQ(OneTimeOfferSchedule::fromRemote(0, 3).interval(), 3);
    EXPECT_TRUE(log.entries().empty());
}

// The skin progress and the one-time offer, with a roster of one start skin and two offer skins.
class SkinOfferTest : public ResultScreensTest {
protected:
    void SetUp() override {
        ResultScreensTest::SetUp();
        // The order matters: dragon() takes the entry at index 1, and the decline test expects
        // Robot to be the next offer after Dragon.
        roster->characterStubs = {skin("Runner", CharacterUnlockType::UnlockedFromStart),
                                  skin("Dragon", CharacterUnlockType::OneTimeOffer),
                                  skin("Robot", CharacterUnlockType::OneTimeOffer)};
        offer = &ResultsPrefab::oneTimeOfferCanvas(GameUiPrefab::defaultLooks());
        // The callbacks read the fixture's fields when called, so a test can change previous or
        // current after SetUp.
        offer->skinProgressBar->previousProgress = [this] { return previous; };
        offer->skinProgressBar->currentProgress = [this] { return current; };
        // The "Skin_" prefix is joined with the skin's key in the impression event, which is why a
        // test looks for "Skin_Dragon".
        offer->claimButton->Initialize(
            "placement", [this] { offer->claimOneTimeOffer(); }, {}, nullptr, "Skin_", true);
        // The claim goes through a rewarded video, so the network must report one as ready before
        // the button can be used.
        network->setVideoReady(true);
    }
    // Shows the canvas first and loads the skin into it second, so the bar and its preview start
    // on active objects.
    void present(const CharacterStub& stub) {
        ui().showCanvas(offer->canvasGroup, true, true);
        offer->loadOneTimeOffer(stub);
    }
    // Returns a reference into the roster's own list, so it is valid only while characterStubs is
    // not reassigned or resized.
    const CharacterStub& dragon() const { return roster->characterStubs[1]; }

    std::shared_ptr<CharacterDatabase> roster = std::make_shared<CharacterDatabase>();
    OneTimeOfferCanvas* offer = nullptr;
    // The bar starts at one half, and a current value of 0 is what the schedule gives on a due
    // round. The offer then fills the bar to 1 instead of emptying it.
    float previous = 0.5f;
    float current = 0;
};

// The same fraction drives both the text and the material's split height. Percentages are shown
// whole: 0.333 reads "33%".
TEST_F(SkinOfferTest, TheBarShowsItsFillAsAPercentageAndTheHeightOfTheColour) {
    SkinProgressBar& bar = *offer->skinProgressBar;
    bar.setProgress(0.5f);
    EXPECT_EQ(bar.percentageText->text, "50%");
    EXPECT_FLOAT_EQ(bar.progressInnerMaterial->getFloat(SkinProgressBar::SPLIT_HEIGHT), 0.5f);
    bar.setProgress(0.333f);
    EXPECT_EQ(bar.percentageText->text, "33%");
}

// Follows the preview from the camera's target texture to the two pictures, which refer to it by
// name. All three must agree or the bar would show something other than the skin.
TEST_F(SkinOfferTest, ThePreviewDrawsTheSkinIntoATextureBothPicturesShowAndGoesWithTheBar) {
    present(dragon());
    CharacterPreviewCameraSetup* preview = offer->skinProgressBar->characterPreviewCameraSetup();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->RenderTexture(), nullptr);
    EXPECT_EQ(preview->RenderTexture()->width(), 512);
    EXPECT_EQ(preview->RenderTexture()->depthBits(), 16);
    EXPECT_EQ(preview->previewCamera->targetTexture, preview->RenderTexture());
    EXPECT_EQ(offer->skinProgressBar->progressInner->texture, preview->RenderTexture()->name());
    EXPECT_EQ(offer->skinProgressBar->progressBackground->texture, preview->RenderTexture()->name());
    ASSERT_NE(preview->model(), nullptr);
    EXPECT_EQ(preview->model()->name(), "Dragon");
    EXPECT_EQ(preview->model()->layer(), ResultsPrefab::PREVIEW_LAYER);
    EXPECT_FALSE(preview->CanRotate()) << "the offer's skin faces the viewer";
    // The preview scene stands far to the side of the origin.
    EXPECT_NEAR(preview->transform().position().x, 1000, 1e-3f);

    // The reference turns false once its object is destroyed, so it can be tested afterwards where
    // a raw pointer would dangle. One frame is run after hiding the bar to let the destruction
    // take place.
    engine::Ref<CharacterPreviewCameraSetup> kept(preview);
    offer->skinProgressBar->gameObject().setActive(false);
    frame(FRAME);
    EXPECT_FALSE(kept);
}

// Checks the offer as a timeline. Showing it is recorded at once, the bar is full by 2 s, the
// shimmer is on by 3.2 s, and the decline button is still hidden then but visible by 6 s.
TEST_F(SkinOfferTest, ShowingTheOfferCountsItFillsItAndOffersTheDeclineLate) {
    present(dragon());
    EXPECT_EQ(offer->title->text, "The Dragon");
    EXPECT_THAT(record().oneTimeOfferCharactersShown, Contains("Dragon"));
    EXPECT_EQ(record().oneTimeOffersShown, 1);
    EXPECT_THAT(customEvents(), Contains("offerShown:Dragon"));
    EXPECT_TRUE(sent("Ad:impression:Skin_Dragon"));
    EXPECT_EQ(offer->skinProgressBar->percentageText->text, "50%");
    EXPECT_FALSE(offer->noThanksTextButton->gameObject().activeSelf());

    runFor(2.0f);
    EXPECT_EQ(offer->skinProgressBar->progress(), 1.0f);
    runFor(1.2f);
    EXPECT_TRUE(offer->shimmer->activeSelf());
    EXPECT_FALSE(offer->noThanksTextButton->gameObject().activeSelf());
    runFor(2.8f);
    EXPECT_TRUE(offer->noThanksTextButton->gameObject().activeSelf());

    // Declining closes the canvas after a short delay and leaves the skin locked. Because the skin
    // was already recorded as shown, the roster moves on to the next one.
    click("NoThanksButton");
    runFor(0.6f);
    EXPECT_FALSE(offer->canvasGroup->gameObject().activeSelf());
    EXPECT_THAT(record().unlockedCharacters, Not(Contains("Dragon")));
    EXPECT_EQ(roster->getOneTimeOfferToShow()->key(), "Robot")
        << "the declined skin is not offered first again";
}

// The click starts a video, and the skin is handed over only when that video has been rewarded.
// The direct call afterwards must do nothing: no second callback and no second event.
TEST_F(SkinOfferTest, ClaimingByVideoUnlocksAndChoosesTheSkinOnce) {
    std::vector<std::string> worn;
    offer->onSkinClaimed = [&](const CharacterStub& stub) { worn.push_back(stub.key()); };
    present(dragon());
    runFor(0.1f);
    click("ClaimOfferButton");
    // The condition also moves the ad manager on by one frame each time it is asked, so the video
    // advances while the test waits.
    runUntil([&] {
        NorvikAdManager::Instance().update(FRAME);
        return !worn.empty();
    });
    EXPECT_THAT(record().unlockedCharacters, Contains("Dragon"));
    EXPECT_EQ(record().currentCharacter, "Dragon");
    EXPECT_THAT(customEvents(), Contains("offerClaimed:Dragon"));
    offer->claimOneTimeOffer();
    EXPECT_EQ(worn, std::vector<std::string>{"Dragon"});
    const std::vector<std::string> events = customEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "offerClaimed:Dragon"), 1);
}

// The conditions for the skin progress on the game over screen, with the expected outcome.
struct ProgressShownCase {
    bool eliminated;
    bool lastRound;
    float progress;
    bool shown;
};

class GameOverProgressTest : public SkinOfferTest, public ::testing::WithParamInterface<ProgressShownCase> {};

// The bar stays hidden at first even when it is going to appear, so the test looks immediately and
// again after 1.6 s. The percentage is read later still, when the fill from 0 has reached its
// target.
TEST_P(GameOverProgressTest, TheSkinProgressShowsOnlyAfterAPassedRoundBeforeTheLastAboveOneTenth) {
    const ProgressShownCase& c = GetParam();
    engine::RectTransform& results = UiRootPrefab::stretched("Results", ui().transform());
    GameOverCanvas& canvas = ResultsPrefab::gameOverCanvas(results, GameUiPrefab::defaultLooks());
    // The database and the callbacks must be set before showCanvas(), which starts the sequence
    // that uses them.
    canvas.characterDatabase = roster;
    canvas.isLastRound = [&c] { return c.lastRound; };
    canvas.skinProgressBar->previousProgress = [] { return 0.0f; };
    canvas.skinProgressBar->currentProgress = [&c] { return c.progress; };
    canvas.showCanvas(c.eliminated);
    EXPECT_FALSE(canvas.skinProgressBar->gameObject().activeSelf());
    runFor(1.6f);
    EXPECT_EQ(canvas.skinProgressBar->gameObject().activeSelf(), c.shown);
    runFor(1.6f);
    if (c.shown) {
        EXPECT_EQ(canvas.skinProgressBar->percentageText->text,
                  fmt::format("{0}%", std::lround(c.progress * 100)));
    }
}

// The first case is the one that passes; each of the others changes a single condition. The last
// shows that the limit is exclusive: a progress of exactly 0.1 stays hidden.
INSTANTIATE_TEST_SUITE_P(Moments, GameOverProgressTest,
                         ::testing::Values(ProgressShownCase{false, false, 0.5f, true},
                                           ProgressShownCase{true, false, 0.5f, false},
                                           ProgressShownCase{false, true, 0.5f, false},
                                           ProgressShownCase{false, false, 0.1f, false}));

// Follows the badge through a wrap of its colour list. colorIndex names the colour being blended
// towards, so at 2.5 s index 0 means that the badge is on its way from the last colour to the
// first.
TEST_F(ResultScreensTest, TheReviveOfferCyclesFromTheFifthColourToTheFirstAndShrinksAway) {
    const std::vector<engine::Color> colors{
        {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    ReviveButton& revive = *ui().eliminatedContainer->transform()
                                .find("ReviveButton")
                                ->gameObject()
                                .getComponent<ReviveButton>();
    // Set while the button is still inactive, so the cycle starts with the test's colours.
    revive.colors = colors;
    ui().eliminatedContainer->setActive(true);
    // Drops the events recorded during setup, so the impression below must come from showing the
    // button.
    recorder->clear();
    revive.gameObject().setActive(true);
    EXPECT_TRUE(sent("Ad:impression:Revive"));
    EXPECT_LT(revive.containerTransform->localScale().x, 0.1f);
    runFor(2.5f);
    EXPECT_EQ(revive.colorIndex, 0);
    const engine::Color midway = revive.badgeMaterial()->color();
    // Red is found only in the first colour and blue only in the fifth, so having some of both
    // proves a blend and not a jump.
    EXPECT_GT(midway.r, 0.05f) << "blending from the fifth colour (0, 1, 1) to the first (1, 0, 0)";
    EXPECT_GT(midway.b, 0.05f);
    runFor(1.0f);
    EXPECT_EQ(revive.colorIndex, 1);

    // The button stays active while it shrinks, here at 0.5 s, and is switched off by 1.1 s.
    revive.fadeOut();
    runFor(0.5f);
    EXPECT_TRUE(revive.gameObject().activeSelf());
    runFor(0.6f);
    EXPECT_FALSE(revive.gameObject().activeSelf());
}

// Screens with keys: the results' claim, and an offer above it.
class ShortcutTest : public ResultScreensTest {
protected:
    // Counts presses in the caller's variable, which is held by reference and so must outlive the
    // button's use.
    engine::Button& button(const std::string& name, int& presses) {
        engine::Button& made = UiRootPrefab::button(name, parts->canvas.transform(), {0.5f, 0.5f}, {100, 100},
                                                    name, engine::Color::white());
        made.onClick.addListener([&presses] { ++presses; });
        return made;
    }
    // Makes a holder that carries only the key bindings. The buttons are children of the canvas,
    // not of this holder, so switching the holder off leaves them in place.
    ScreenShortcuts& screen(int priority, engine::Button& primary, engine::Button& cancel) {
        auto& holder = engine::GameObject::create("Screen", &parts->canvas.transform());
        auto& keys = holder.addComponent<ScreenShortcuts>();
        keys.primaryButtons = {engine::Ref<engine::Button>(&primary)};
        keys.cancelButtons = {engine::Ref<engine::Button>(&cancel)};
        keys.priority = priority;
        return keys;
    }
    // A queued press is handled by a later frame, so a few frames are run before the test looks at
    // the counters.
    static void key(engine::KeyCode code) {
        engine::Input::queueKeyPress(code);
        frames(3, FRAME);
    }
};

// Return, Space and the keypad's Enter each press the primary button, hence three claims.
TEST_F(ShortcutTest, EnterAndSpacePressThePrimaryButtonEscapeTheCancelOne) {
    int claims = 0;
    int declines = 0;
    screen(20, button("Claim", claims), button("Decline", declines));
    key(engine::KeyCode::Return);
    key(engine::KeyCode::Space);
    key(engine::KeyCode::KeypadEnter);
    EXPECT_EQ(claims, 3);
    key(engine::KeyCode::Escape);
    EXPECT_EQ(declines, 1);
}

// The higher priority, 40 over 20, gets the keys first. They pass to the screen below in two
// situations: when neither of the upper screen's buttons is interactable, and when that screen is
// inactive.
TEST_F(ShortcutTest, TheScreenOnTopTakesTheKeysUntilItsButtonsAreOutOfUse) {
    int claims = 0;
    int offerClaims = 0;
    int unused = 0;
    screen(20, button("Claim", claims), button("Decline", unused));
    engine::Button& offerClaim = button("OfferClaim", offerClaims);
    engine::Button& offerDecline = button("OfferDecline", unused);
    ScreenShortcuts& offerScreen = screen(40, offerClaim, offerDecline);
    key(engine::KeyCode::Return);
    EXPECT_EQ(offerClaims, 1);
    EXPECT_EQ(claims, 0);
    offerClaim.interactable = false;
    offerDecline.interactable = false;
    key(engine::KeyCode::Return);
    EXPECT_EQ(claims, 1);
    offerScreen.gameObject().setActive(false);
    key(engine::KeyCode::Return);
    EXPECT_EQ(claims, 2);
}

} // namespace
} // namespace lanes::testing

namespace lanes::testing {
namespace {

// The house advert panel over a house network whose adverts load in a second.
class HouseAdPanelTest : public UiFixture {
protected:
    // The house network replaces the fixture's own before anything is loaded. The single update of
    // one second completes both loads, so a test can show an advert straight away.
    void SetUp() override {
        UiFixture::SetUp();
        NorvikAdManager::Instance().setNetwork(house);
        house->loadVideo("GliderRV");
        house->loadInterstitial("GliderIV");
        house->update(1.0f);
        adPanel = &ResultsPrefab::houseAdPanel();
    }
    // Moves the ad manager and the scene on together, one frame at a time. Running frames alone
    // would leave the advert's own clock standing.
    void advance(float seconds) {
        for (float t = 0; t < seconds; t += FRAME) {
            NorvikAdManager::Instance().update(FRAME);
            frame(FRAME);
        }
    }
    // The callback adds to a member, so statuses that arrive during a later advance() still have
    // somewhere to go.
    void showVideo() {
        NorvikAdManager::Instance().ShowVideo(
            NorvikVideoPlace{"DiamondDouble", "DiamondDouble", "DiamondDouble"},
            [this](NorvikVideoStatus status) { statuses.push_back(status); });
    }
    // Asks for activeInHierarchy, so the button also counts as hidden when the whole panel is.
    bool closeShown() const { return adPanel->closeButton->gameObject().activeInHierarchy(); }

    std::shared_ptr<HouseAdNetwork> house = std::make_shared<HouseAdNetwork>();
    HouseAdPanel* adPanel = nullptr;
    std::vector<NorvikVideoStatus> statuses;
};

// Walks through a 15 second video. The close button is hidden at 4.8 s and shown at 5.2 s, the
// reward is reported by 15.2 s, and the panel stays up a little longer to show the reward text
// before it goes.
TEST_F(HouseAdPanelTest, AVideoCountsDownOffersToCloseLateAndShowsTheRewardAtItsEnd) {
    EXPECT_FALSE(adPanel->isShowing());
    showVideo();
    frame(FRAME);
    ASSERT_TRUE(adPanel->isShowing());
    EXPECT_EQ(adPanel->kindText->text, "Rewarded video");
    EXPECT_EQ(adPanel->countdownText->text, "15");
    EXPECT_FALSE(closeShown());
    advance(4.8f);
    EXPECT_FALSE(closeShown());
    advance(0.4f);
    EXPECT_TRUE(closeShown());
    advance(10.0f);
    EXPECT_EQ(statuses.back(), NorvikVideoStatus::SUCCESS);
    EXPECT_TRUE(adPanel->rewardText->gameObject().activeSelf());
    EXPECT_EQ(adPanel->rewardText->text, "Reward earned");
    advance(1.6f);
    EXPECT_FALSE(adPanel->isShowing());
}

// Escape obeys the same delay as the close button: pressed after 1 s it is ignored, pressed after
// about 5.6 s it closes the video. Closing before the end reports CANCEL, not SUCCESS.
TEST_F(HouseAdPanelTest, ClosingAVideoEarlyForfeitsTheRewardAndEscapeClosesOnceAllowed) {
    showVideo();
    advance(1.0f);
    engine::Input::queueKeyPress(engine::KeyCode::Escape);
    advance(0.1f);
    EXPECT_TRUE(adPanel->isShowing()) << "not yet allowed";
    advance(4.5f);
    engine::Input::queueKeyPress(engine::KeyCode::Escape);
    advance(0.1f);
    EXPECT_FALSE(adPanel->isShowing());
    EXPECT_EQ(statuses.back(), NorvikVideoStatus::CANCEL);
}

TEST_F(HouseAdPanelTest, AnInterstitialCountsDownWhileTheGameIsFrozen) {
    std::vector<NorvikIntersitialStatus> results;
    // With a time scale of 0 scaled time stands still, so the countdown must run on unscaled time
    // or the player could never leave the advert.
    engine::Time::setTimeScale(0);
    NorvikAdManager::Instance().ShowInterstitial(
        [&](NorvikIntersitialStatus status) { results.push_back(status); }, "GliderIV");
    advance(0.1f);
    ASSERT_TRUE(adPanel->isShowing());
    EXPECT_EQ(adPanel->kindText->text, "Advert");
    advance(3.0f);
    EXPECT_TRUE(closeShown());
    click("HouseAdCloseButton");
    EXPECT_FALSE(adPanel->isShowing());
    EXPECT_EQ(results, std::vector<NorvikIntersitialStatus>{NorvikIntersitialStatus::CLOSE});
    // The scale is static and would otherwise stay at 0 for the tests that follow.
    engine::Time::setTimeScale(1);
}

} // namespace
} // namespace lanes::testing

namespace lanes::testing {
namespace {

// Adds nothing to UiFixture but gives these tests a suite name of their own.
class RatingPanelTest : public UiFixture {};

// Show() keeps the callback until the prompt closes. The second cancelPressed() comes when nothing
// is showing and must not call it again, so the count stays at 1.
TEST_F(RatingPanelTest, ThePromptIsDrawnAndEachButtonClosesItOnce) {
    RatingPanel& rating = ResultsPrefab::ratingPanel();
    int closed = 0;
    ReviewView::Show([&] { ++closed; });
    frame(FRAME);
    ASSERT_TRUE(rating.isShowing());
    click("ReviewCancelButton");
    EXPECT_FALSE(rating.isShowing());
    EXPECT_FALSE(ReviewView::isShowing());
    rating.cancelPressed();
    EXPECT_EQ(closed, 1);
}

// Whoever asked for the prompt waits for its callback, so without a panel Show() has to call it
// before returning. The frame after Destroy lets the panel really go first.
TEST_F(RatingPanelTest, APromptWithNoPanelLeftClosesAtOnceInsteadOfWaitingUnseen) {
    RatingPanel& rating = ResultsPrefab::ratingPanel();
    engine::Destroy(&rating.gameObject());
    frame(FRAME);
    int closed = 0;
    ReviewView::Show([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ReviewView::isShowing());
}

} // namespace
} // namespace lanes::testing

namespace lanes::testing {
namespace {

// A window size in pixels.
struct WindowShape {
    int width;
    int height;
};

class ResultCardFitTest : public ResultScreensTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    // The box of the text's drawn glyphs, in its own space.
    static engine::Rect inkOf(const engine::Text& text) {
        // Starts with an inside-out box so that the first visible glyph sets both corners.
        // lowest() is needed for the upper one, because min() is the smallest positive float and
        // would hide negative coordinates.
        engine::Vec2 low(std::numeric_limits<float>::max());
        engine::Vec2 high(std::numeric_limits<float>::lowest());
        for (const engine::CharacterQuad& quad : text.characterQuads()) {
            // Invisible quads, such as those of spaces, would stretch the box beyond what is
            // drawn.
            if (quad.visible) {
                low = glm::min(low, quad.bottomLeft);
                high = glm::max(high, quad.topRight);
            }
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // Corners 0 and 2 are opposite each other, so their x distance is the full width. The cast to
    // a reference throws if the part has no RectTransform.
    static float widthOf(const engine::Component& part) {
        const auto corners = dynamic_cast<const engine::RectTransform&>(part.transform()).getWorldCorners();
        return std::fabs(corners[2].x - corners[0].x);
    }
};

// The cards of the results, at every window shape: the place, the longest name and a large amount each
// stay inside their own box, and the boxes inside the card.
TEST_P(ResultCardFitTest, ThePlaceTheNameAndTheAmountStayInsideTheirBoxes) {
    const WindowShape shape = GetParam();
    engine::Screen::setSize(shape.width, shape.height);
    // The canvas takes up the new window size during a frame, so the card is made after the layout
    // has settled.
    frames(2, FRAME);
    PlayerPositionCard& made = ResultsPrefab::resultCardTemplate(GameUiPrefab::defaultLooks())
                                   .instantiate(&ui().playerPositionCanvasGroup->transform());
    // The widest name a player can give: as many of the widest capital as the name field takes.
    made.initializeCard(5, std::string(StartScreenPrefab::NAME_CHARACTER_LIMIT, 'W'), 0, false);
    // Written after initializeCard, which would otherwise leave its own amount there.
    made.diamondsReceivedText->text = "+88888";
    frames(3, FRAME);
    const float cardWidth = widthOf(made);
    for (const engine::Text* text :
         {made.positionText.get(), made.nameText.get(), made.diamondsReceivedText.get()}) {
        // An empty text has no glyphs, and its inside-out box would make the comparisons below
        // meaningless.
        ASSERT_FALSE(text->text.empty());
        const engine::Rect box = text->rectTransform().rect();
        const engine::Rect ink = inkOf(*text);
        const std::string at =
            text->text + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height);
        // The glyphs and the box are both in the text's own space, so they compare directly, with
        // one unit of slack on each side.
        EXPECT_GE(ink.x, box.x - 1) << at;
        EXPECT_LE(ink.x + ink.width, box.x + box.width + 1) << at;
        EXPECT_GE(ink.y, box.y - 1) << at;
        EXPECT_LE(ink.y + ink.height, box.y + box.height + 1) << at;
        EXPECT_LE(widthOf(*text), cardWidth) << text->gameObject().name();
    }
    engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}

// The cards of the results keep the portrait layout's width in a window of any shape, centred, so
// that the place, the name and the amount read as one row in a wide window too.
TEST_P(ResultCardFitTest, TheCardsKeepOneWidthCentredInTheWindow) {
    const WindowShape shape = GetParam();
    engine::Screen::setSize(shape.width, shape.height);
    frames(2, FRAME);
    PlayerPositionCard& made = ResultsPrefab::resultCardTemplate(GameUiPrefab::defaultLooks())
                                   .instantiate(&ui().playerPositionCanvasGroup->transform());
    made.initializeCard(1, "Ann", 12, true);
    frames(3, FRAME);
    const engine::Canvas& canvas = made.gameObject().getComponentInParent<engine::Canvas>()->rootCanvas();
    const auto corners = dynamic_cast<const engine::RectTransform&>(made.transform()).getWorldCorners();
    const engine::Vec2 low = canvas.worldToScreenPoint(corners[0]);
    const engine::Vec2 high = canvas.worldToScreenPoint(corners[2]);
    // Turns screen pixels into canvas units, since the card width constant is in units. For
    // example, a canvas 1920 units high in a window 960 pixels high would give 2 units per pixel.
    const float unitsPerPixel = dynamic_cast<const engine::RectTransform&>(canvas.transform()).rect().height /
                                static_cast<float>(shape.height);
    // Only an upper limit, so a card may be narrower. The centring and the edges are checked in
    // pixels, against the window itself.
    EXPECT_LE((high.x - low.x) * unitsPerPixel, GameUiPrefab::RESULT_CARDS_WIDTH + 1);
    EXPECT_NEAR((low.x + high.x) / 2, static_cast<float>(shape.width) / 2, 1);
    EXPECT_GE(low.x, 0);
    EXPECT_LE(high.x, static_cast<float>(shape.width));
    engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}

// The Claim and the video's x3 buttons stand side by side under the cards, within their width and
// centred with them, in a window of any shape.
TEST_P(ResultCardFitTest, TheClaimButtonsStandWithinTheCardsWidth) {
    const WindowShape shape = GetParam();
    engine::Screen::setSize(shape.width, shape.height);
    frames(2, FRAME);
    const auto& cards =
        dynamic_cast<const engine::RectTransform&>(ui().playerPositionCanvasGroup->transform());
    const engine::Canvas& canvas = cards.gameObject().getComponentInParent<engine::Canvas>()->rootCanvas();
    // Returns a part's lower left and upper right corners in screen pixels, so parts with
    // different parents can be compared.
    const auto onScreen = [&canvas](const engine::Transform& part) {
        const auto corners = dynamic_cast<const engine::RectTransform&>(part).getWorldCorners();
        return std::pair(canvas.worldToScreenPoint(corners[0]), canvas.worldToScreenPoint(corners[2]));
    };
    const auto [cardsLow, cardsHigh] = onScreen(cards);
    const engine::Transform& buttons = ui().continueCanvasGroup->transform();
    const engine::Transform* claim = buttons.find("ClaimButton");
    const engine::Transform* tripled = buttons.find("DoubleRewardButton");
    ASSERT_NE(claim, nullptr);
    ASSERT_NE(tripled, nullptr);
    const auto [claimLow, claimHigh] = onScreen(*claim);
    const auto [tripledLow, tripledHigh] = onScreen(*tripled);
    const std::string at = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    // Together these put the buttons in order from left to right without overlap: cards' left
    // edge, Claim, video button, cards' right edge. The pair is centred as a whole, not each
    // button by itself.
    EXPECT_GE(claimLow.x, cardsLow.x - 1) << at;
    EXPECT_LE(claimHigh.x, tripledLow.x) << at;
    EXPECT_LE(tripledHigh.x, cardsHigh.x + 1) << at;
    EXPECT_NEAR((claimLow.x + tripledHigh.x) / 2, static_cast<float>(shape.width) / 2, 1) << at;
    EXPECT_FLOAT_EQ(claimLow.y, tripledLow.y) << at;
    // Screen y grows upwards, so the button's top must not be above the cards' lower edge.
    EXPECT_LE(claimHigh.y, cardsLow.y) << "under the cards at " << at;
    engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}

// Four portrait shapes and three landscape ones, since a layout that fits a narrow window can
// still spread or drift in a wide one.
INSTANTIATE_TEST_SUITE_P(WindowShapes, ResultCardFitTest,
                         ::testing::Values(WindowShape{360, 640}, WindowShape{540, 960},
                                           WindowShape{768, 1024}, WindowShape{1080, 1920},
                                           WindowShape{1280, 720}, WindowShape{1920, 1080},
                                           WindowShape{2560, 1440}),
                         [](const ::testing::TestParamInfo<WindowShape>& param) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique. Joining the sizes with "x" keeps to that: 360x640.
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

} // namespace
} // namespace lanes::testing
