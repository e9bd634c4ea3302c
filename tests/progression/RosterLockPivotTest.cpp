/*
 * Checks the panel that offers a locked skin: which button it shows for each unlock type, and what
 * buying or claiming does to the record. SetUp builds the panel's widgets by hand and links the
 * video button and the payment callback to it. A test then sets the balance, calls showLockPivot
 * with a skin, and acts through the buy button or claimVideoSkin. The results are read from the
 * player record, from a recording analytics backend, and from the balance noted by the callback.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/CharacterLockPivot.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/RecordingAnalyticsBackend.h"
#include "src/services/WatchVideoButton.h"
#include "tests/progression/SceneFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lanes::testing {
namespace {

// The price matters for skins bought with diamonds; the other unlock types leave it at 0.
CharacterStub skin(const std::string& key, CharacterUnlockType type, int price = 0) {
    CharacterStub stub;
    stub.character = CharacterModelTemplate(key, {});
    stub.unlockType = type;
    stub.price = price;
    return stub;
}

// The lock panel as the start screen has it: price, buy button with its dimming overlay, the video
// button bound to the panel's video claim, and a diamond bar told of each payment.
class RosterLockPivotTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The backend is shared: the fixture keeps its own pointer so that the tests can read what
        // was sent through the registered one.
        AnalyticsBackends::add(analytics);
        PersistableStateController::Create();

        engine::RectTransform& root = engine::RectTransform::create("Lock Pivot", nullptr);
        // The panel stays inactive until its widgets and callbacks are all set, so it is never
        // active with pointers still missing.
        root.gameObject().setActive(false);
        pivot = &root.gameObject().addComponent<CharacterLockPivot>();
        pivot->priceLabel = &child(root, "Price").addComponent<engine::Text>();
        pivot->buyButton = &child(root, "Buy").addComponent<engine::Button>();
        pivot->buyButtonOverlay = &child(root, "Overlay").addComponent<engine::Image>();
        auto& video = child(root, "Video").addComponent<WatchVideoButton>();
        video.button = &video.gameObject().addComponent<engine::Button>();
        // "SkinUnlock" is the placement that comes back in the impression event
        // "Ad:impression:SkinUnlock". The claim callback looks up pivot when it runs, not when it
        // is bound.
        video.Initialize(
            "GliderRV", [this] { pivot->claimVideoSkin(); }, [] {}, nullptr, "SkinUnlock");
        pivot->watchVideoButton = &video;

        // The diamond bar above this layer shows the balance it finds when told of the payment.
        pivot->onDiamondsSpent = [this] { balanceShownByBar = std::to_string(record().diamonds); };
        root.gameObject().setActive(true);
        // Each test starts from a hidden panel, so a visible one is the result of showLockPivot.
        pivot->hideLockPivot();
    }

    static engine::GameObject& child(engine::RectTransform& parent, const std::string& name) {
        return engine::RectTransform::create(name, &parent).gameObject();
    }

    PersistableState& record() { return PersistableStateController::Instance()->PersistableState(); }

    // Looks for an entry equal to the whole text, not one that merely contains it.
    bool sent(const std::string& text) const {
        const auto texts = analytics->textsOf(AnalyticsBackends::GAME_ANALYTICS);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    bool unlocked(const std::string& key) {
        const auto& keys = record().unlockedCharacters;
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    std::shared_ptr<RecordingAnalyticsBackend> analytics = std::make_shared<RecordingAnalyticsBackend>();
    CharacterLockPivot* pivot = nullptr;
    // Stays empty until the payment callback runs, and then keeps the balance found at that
    // moment.
    std::string balanceShownByBar;
};

TEST_F(RosterLockPivotTest, ADiamondSkinShowsItsPriceAndDimsTheBuyButtonWhenUnaffordable) {
    const CharacterStub fox = skin("Fox", CharacterUnlockType::UseCoins, 250);
    // One diamond short of the price, the closest balance that must still be refused.
    record().diamonds = 249;
    pivot->showLockPivot(fox);
    EXPECT_TRUE(pivot->gameObject().activeSelf());
    EXPECT_TRUE(pivot->buyButton->gameObject().activeSelf());
    EXPECT_FALSE(pivot->watchVideoButton->gameObject().activeSelf());
    EXPECT_EQ(pivot->priceLabel->text, "250");
    EXPECT_FALSE(pivot->canBuy);
    // The overlay only dims the button, which stays active and can still be pressed, so the
    // refusal has to come from the panel.
    EXPECT_TRUE(pivot->buyButtonOverlay->gameObject().activeSelf());

    // Too few diamonds: pressing does nothing at all.
    pivot->buyButton->press();
    EXPECT_EQ(record().diamonds, 249);
    EXPECT_FALSE(unlocked("Fox"));
    EXPECT_FALSE(sent("skinBought:Fox"));
}

TEST_F(RosterLockPivotTest, BuyingWithExactlyThePriceUnlocksTheSkinAndLeavesNoDiamonds) {
    const CharacterStub fox = skin("Fox", CharacterUnlockType::UseCoins, 250);
    record().diamonds = 250;
    pivot->showLockPivot(fox);
    EXPECT_TRUE(pivot->canBuy);
    EXPECT_FALSE(pivot->buyButtonOverlay->gameObject().activeSelf());

    pivot->buyButton->press();
    EXPECT_EQ(record().diamonds, 0);
    EXPECT_TRUE(unlocked("Fox"));
    EXPECT_TRUE(sent("skinBought:Fox"));
    EXPECT_TRUE(sent("Main:click:DiamondSkin_Fox"));
    // The publisher backend is recorded apart from the game analytics texts above, and here only
    // the name of the event is compared.
    const auto publisher = analytics->eventsOf(AnalyticsBackends::PUBLISHER);
    EXPECT_TRUE(std::any_of(publisher.begin(), publisher.end(),
                            [](const AnalyticsEvent& event) { return event.event == "App_Operation"; }));
    // The bar shows the new balance as soon as its wobble starts.
    EXPECT_EQ(balanceShownByBar, "0");

    // A second press of the same frame cannot buy it twice.
    record().diamonds = 500;
    pivot->buyButton->press();
    EXPECT_EQ(record().diamonds, 500);
    EXPECT_EQ(std::count(record().unlockedCharacters.begin(), record().unlockedCharacters.end(), "Fox"), 1);
}

TEST_F(RosterLockPivotTest, AVideoSkinOffersTheVideoButtonReportsItsImpressionAndUnlocksOnTheClaim) {
    const CharacterStub frog = skin("Frog", CharacterUnlockType::WatchVideo);
    pivot->showLockPivot(frog);
    EXPECT_FALSE(pivot->buyButton->gameObject().activeSelf());
    EXPECT_TRUE(pivot->watchVideoButton->gameObject().activeSelf());
    EXPECT_TRUE(sent("Ad:impression:SkinUnlock"));

    // The claim is called directly, as the video button's reward callback would do. It takes no
    // argument, so it unlocks the skin last given to showLockPivot.
    pivot->claimVideoSkin();
    EXPECT_TRUE(unlocked("Frog"));
    EXPECT_TRUE(sent("skinWatchedVideo:Frog"));
}

TEST_F(RosterLockPivotTest, AOneTimeOfferSkinShowsNeitherButton) {
    const CharacterStub alien = skin("Alien", CharacterUnlockType::OneTimeOffer);
    pivot->showLockPivot(alien);
    // The panel itself still appears, so the skin is seen to be locked even though it can be
    // neither bought nor claimed here.
    EXPECT_TRUE(pivot->gameObject().activeSelf());
    EXPECT_FALSE(pivot->buyButton->gameObject().activeSelf());
    EXPECT_FALSE(pivot->watchVideoButton->gameObject().activeSelf());
}

} // namespace
} // namespace lanes::testing
