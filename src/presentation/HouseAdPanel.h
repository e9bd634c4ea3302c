#pragma once

#include "engine/core/Ref.h"
#include "src/presentation/OverlayPanel.h"
#include "src/services/AdvertKind.h"

#include <memory>
#include <optional>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace lanes {

class HouseAdNetwork;

// The desktop's house advert on screen: a panel over everything with the kind of advert and a
// countdown of its seconds left; its close button appears once closing is allowed (an early close
// of a rewarded video forfeits the reward), and a rewarded video watched to its end shows
// "Reward earned" for a moment. Runs on real time, so it counts down while the game is frozen.
class HouseAdPanel : public OverlayPanel {
public:
    static constexpr float INTERSTITIAL_CLOSABLE_AFTER_SECONDS = 3.0f;
    static constexpr float VIDEO_CLOSABLE_AFTER_SECONDS = 5.0f;
    static constexpr float REWARD_SHOWN_SECONDS = 1.5f;
    static constexpr const char* REWARD_EARNED = "Reward earned";

    engine::Ref<engine::Text> kindText;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Button> closeButton;

    // Draws the adverts of the advert manager's network from now on (and the one it plays now, if
    // any), when that network is the house network; false otherwise.
    bool attachToAdvertManager();

    // The network's reports.
    void advertStarted(AdvertKind kind, float lengthSeconds);
    void advertEnded(bool watchedToEnd);
    // The close button: ends a playing advert early when allowed, or takes the panel down after it.
    void closePressed();

    bool closeAllowed() const;

    void update() override;

private:
    void refresh();

    // The advert manager's network when it is the house network (looked up each time: tests and
    // the app may replace it).
    static HouseAdNetwork* houseNetwork();

    std::optional<AdvertKind> playingKind;
    float playedSeconds = 0;
    // Seconds left of the "Reward earned" moment.
    std::optional<float> rewardShownFor;
};

} // namespace lanes
