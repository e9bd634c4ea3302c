#pragma once

#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "src/app/prefabs/GameUiPrefab.h"

#include <vector>

namespace engine {
class Button;
class Transform;
} // namespace engine

namespace lanes {

class CharacterPreviewCameraSetup;
class GameOverCanvas;
class HouseAdPanel;
class OneTimeOfferCanvas;
class PlayerPositionCard;
class RatingPanel;
class ReviveButton;
class SkinProgressBar;
class WatchVideoButton;

// The screens after a race: the result card template, the results panel's buttons (claim,
// double reward, continue, revive), the skin progress bar with its live skin preview, the
// one-time-offer screen and the house advert panel. The builder connects their actions to the game
// flow.
class ResultsPrefab {
public:
    // Objects of this layer are seen only by the skin previews' cameras.
    static constexpr int PREVIEW_LAYER = 8;
    static constexpr int OFFER_SORTING_ORDER = 40;
    static constexpr int RATING_SORTING_ORDER = 50;
    static constexpr int HOUSE_AD_SORTING_ORDER = 100;

    // The buttons of the results panel.
    struct ResultButtons {
        // Claims the plain reward (and continues).
        engine::Button& claimButton;
        // The double-reward video, labelled with the multiplied reward.
        WatchVideoButton& doubleRewardButton;
        // Continues after an elimination.
        engine::Button& continueButton;
        ReviveButton& reviveButton;
    };

    // One racer's result card: position, name, diamond icon and amount.
    static engine::Template<PlayerPositionCard> resultCardTemplate(const GameUiPrefab::Looks& looks);
    // A turning skin on a display body far from the level, with its own camera and preview layer.
    static engine::Template<CharacterPreviewCameraSetup> previewTemplate();
    // The skin picture that fills with colour, with its percentage, in a panel of its own.
    static SkinProgressBar& skinProgressBar(const std::string& name, engine::Transform& parent,
                                            engine::Vec2 anchor, engine::Vec2 size,
                                            const GameUiPrefab::Looks& looks);
    // Fills the results panel: the claim button at the plain reward's label, the double-reward
    // video at the multiplied one (both carry the diamond points the swarm starts from), the
    // continue button and the revive offer of the eliminated screen.
    static ResultButtons resultButtons(UiController& ui, engine::Transform& continuePanel,
                                       engine::Transform& eliminatedContainer,
                                       const GameUiPrefab::Looks& looks,
                                       std::vector<engine::Color> reviveColors);
    // The results panel itself, around `resultsRoot`, with its skin progress bar.
    static GameOverCanvas& gameOverCanvas(engine::Transform& resultsRoot, const GameUiPrefab::Looks& looks);
    // The one-time-offer screen on a canvas of its own above the game's.
    static OneTimeOfferCanvas& oneTimeOfferCanvas(const GameUiPrefab::Looks& looks);
    // The house advert panel on a canvas above everything, attached to the house network.
    static HouseAdPanel& houseAdPanel();
    // The rating prompt's panel on a canvas above the game's, drawing ReviewView's prompts.
    static RatingPanel& ratingPanel();
};

} // namespace lanes
