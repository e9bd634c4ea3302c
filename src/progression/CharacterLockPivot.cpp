/*
 * Switches the panel's parts on and off for a given skin and turns a purchase or a watched video
 * into an unlock in the player record. showLockPivot comes first: it stores the skin that buySkin
 * and claimVideoSkin act on and works out canBuy, which gates buying. Both unlock paths save the
 * record before they run the callbacks, so listeners find the skin already unlocked. The stub is
 * held by pointer and must outlive its use here.
 */
#include "src/progression/CharacterLockPivot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/progression/CharacterStub.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/EventLogger.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/WatchVideoButton.h"

#include <algorithm>
#include <string>

namespace lanes {

namespace {

constexpr const char* SKIN_UNLOCK_AD_EVENT = "SkinUnlock";

void setActive(engine::Component* component, bool active) {
    if (component != nullptr) {
        component->gameObject().setActive(active);
    }
}

void unlock(PersistableState& state, const std::string& key) {
    // Adding only an absent key keeps the list free of duplicates when a skin is claimed twice.
    if (std::find(state.unlockedCharacters.begin(), state.unlockedCharacters.end(), key) ==
        state.unlockedCharacters.end()) {
        state.unlockedCharacters.push_back(key);
    }
}

} // namespace

void CharacterLockPivot::awake() {
    listenToBuyButton();
}

void CharacterLockPivot::listenToBuyButton() {
    // A pivot made active before its fields were set wakes without a button; it listens once it has one.
    if (buyButton && !listeningToBuyButton) {
        buyButton->onClick.addListener([this] { buySkin(); });
        listeningToBuyButton = true;
    }
}

void CharacterLockPivot::showLockPivot(const CharacterStub& newCharacterStub) {
    gameObject().setActive(true);
    listenToBuyButton();
    characterStub = &newCharacterStub;
    // Both offers start hidden and canBuy starts false, so nothing carries over from the skin
    // shown before.
    setActive(buyButton.get(), false);
    setActive(watchVideoButton.get(), false);
    canBuy = false;

    switch (newCharacterStub.unlockType) {
    case CharacterUnlockType::UseCoins: {
        setActive(buyButton.get(), true);
        if (priceLabel) {
            priceLabel->text = std::to_string(newCharacterStub.price);
        }
        PersistableStateController* records = PersistableStateController::Instance();
        // An exact match is enough: 100 diamonds buy a skin priced 100. Without a controller
        // canBuy is false and the overlay stays on.
        canBuy = records != nullptr && records->PersistableState().diamonds >= newCharacterStub.price;
        setActive(buyButtonOverlay.get(), !canBuy);
        break;
    }
    case CharacterUnlockType::WatchVideo:
        setActive(watchVideoButton.get(), true);
        // The video button is shown either way, but the impression counts only when its ad event
        // is the skin unlock.
        if (watchVideoButton && watchVideoButton->AdEvent() == SKIN_UNLOCK_AD_EVENT) {
            NorvikAnalyticsManager::Instance().DesignEvent("Ad", "impression", SKIN_UNLOCK_AD_EVENT);
        }
        break;
    case CharacterUnlockType::UnlockedFromStart:
    case CharacterUnlockType::OneTimeOffer:
        break;
    }
}

void CharacterLockPivot::hideLockPivot() {
    gameObject().setActive(false);
}

void CharacterLockPivot::buySkin() {
    PersistableStateController* records = PersistableStateController::Instance();
    if (!canBuy || characterStub == nullptr || records == nullptr) {
        return;
    }
    // Read before changeCharacter, which hides this panel and may point it elsewhere.
    const std::string key = characterStub->key();
    const int price = characterStub->price;
    EventLogger::logCustomEvent("skinBought:" + key);
    NorvikAnalyticsManager::Instance().DesignEvent("Main", "click", "DiamondSkin_" + key);

    PersistableState& state = records->PersistableState();
    unlock(state, key);
    state.diamonds -= price;
    // One save covers both the unlock and the charge, so neither is stored without the other.
    records->Save();
    // Cleared before the callbacks, so a further press charges nothing until showLockPivot works
    // it out again.
    canBuy = false;

    // Calling an empty std::function throws, so an unconnected callback is skipped.
    if (onSkinUnlocked) {
        onSkinUnlocked();
    }
    if (onDiamondsSpent) {
        onDiamondsSpent();
    }
    NorvikAnalyticsManager::Instance().AppOperation("SDiamondSkin", "MainPage", "Purchased", "", "");
}

// Needs neither canBuy nor a charge, since the video is the payment; otherwise it follows the same
// unlock, save and notify order as buySkin.
void CharacterLockPivot::claimVideoSkin() {
    PersistableStateController* records = PersistableStateController::Instance();
    if (characterStub == nullptr || records == nullptr) {
        return;
    }
    const std::string key = characterStub->key();
    EventLogger::logCustomEvent("skinWatchedVideo:" + key);
    unlock(records->PersistableState(), key);
    // Saved here too: the unlock was paid for with a video and must survive even if nothing selects it.
    records->Save();
    if (onSkinUnlocked) {
        onSkinUnlocked();
    }
}

} // namespace lanes
