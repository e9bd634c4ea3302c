#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace lanes {

class WatchVideoButton;
struct CharacterStub;

// The start screen's panel over a locked skin: it offers the skin for diamonds (with the price, and
// a dimmed buy button when the player cannot afford it) or for a rewarded video. Buying or watching
// unlocks the skin and selects it through the game flow's changeCharacter(0), reached through
// onSkinUnlocked.
class CharacterLockPivot : public engine::Component {
public:
    engine::Ref<engine::Text> priceLabel;
    engine::Ref<engine::Button> buyButton;
    // Dims the buy button while the player cannot afford the skin.
    engine::Ref<engine::Image> buyButtonOverlay;
    engine::Ref<WatchVideoButton> watchVideoButton;
    // The player has diamonds enough for the skin shown.
    bool canBuy = false;
    // The locked skin shown, or none.
    const CharacterStub* characterStub = nullptr;
    // Connected by the scene builder. The shown skin was unlocked: the game flow selects it
    // (changeCharacter(0)).
    std::function<void()> onSkinUnlocked;
    // Diamonds were spent on the skin: the diamond bar wobbles.
    std::function<void()> onDiamondsSpent;

    // Shows the panel for `newCharacterStub`: the buy button with its price for a diamond skin, the
    // video button for a video skin (reporting its impression), neither for other kinds.
    void showLockPivot(const CharacterStub& newCharacterStub);
    // Hides the panel.
    void hideLockPivot();
    // The rewarded video of the video button was watched to the end: the skin is unlocked and chosen.
    void claimVideoSkin();
    // The buy button's press: with diamonds enough, the skin is bought, chosen and the bar wobbles.
    void buySkin();

    void awake() override;

private:
    void listenToBuyButton();

    bool listeningToBuyButton = false;
};

} // namespace lanes
