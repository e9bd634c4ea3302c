/*
 * Draws the house network's adverts and decides when they may be closed. The network reports start
 * and end through a presenter that holds a reference to the panel, and update counts the time in
 * between. Two optionals carry the state: playingKind is set while an advert runs, rewardShownFor
 * during the reward message after it. advertStarted clears the second and advertEnded the first,
 * so they are not set together.
 */
#include "src/presentation/HouseAdPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/services/HouseAdNetwork.h"
#include "src/services/HouseAdPresenter.h"
#include "src/services/NorvikAdManager.h"

#include <cmath>
#include <fmt/format.h>

namespace lanes {

namespace {

// The network keeps its presenter for the life of the process; the panel lives for one scene, so
// the network talks to it through this, which goes quiet once the panel is gone.
class PanelPresenter : public HouseAdPresenter {
public:
    explicit PanelPresenter(engine::Ref<HouseAdPanel> shown) : panel(std::move(shown)) {}
    void advertStarted(AdvertKind kind, float lengthSeconds) override {
        if (panel) {
            panel->advertStarted(kind, lengthSeconds);
        }
    }
    void advertEnded(bool watchedToEnd) override {
        if (panel) {
            panel->advertEnded(watchedToEnd);
        }
    }

private:
    engine::Ref<HouseAdPanel> panel;
};

} // namespace

HouseAdNetwork* HouseAdPanel::houseNetwork() {
    // The cast gives null when the manager runs some other kind of network, and callers treat that
    // as having no house adverts.
    return dynamic_cast<HouseAdNetwork*>(&NorvikAdManager::Instance().network());
}

bool HouseAdPanel::attachToAdvertManager() {
    HouseAdNetwork* house = houseNetwork();
    if (!house) {
        return false;
    }
    house->setPresenter(std::make_shared<PanelPresenter>(engine::Ref<HouseAdPanel>(this)));
    // An advert that began before this scene was built (a reload while it plays) shows at once.
    if (const std::optional<AdvertKind> kind = house->showingKind()) {
        advertStarted(*kind, house->remainingSeconds());
    }
    return true;
}

void HouseAdPanel::advertStarted(AdvertKind kind, float) {
    playingKind = kind;
    // Counts from the moment the panel learns of the advert, so one picked up mid-way by
    // attachToAdvertManager waits the full delay before it can be closed.
    playedSeconds = 0;
    rewardShownFor.reset();
    if (kindText) {
        kindText->text = kind == AdvertKind::Interstitial ? "Advert" : "Rewarded video";
    }
    if (rewardText) {
        rewardText->gameObject().setActive(false);
    }
    showPanel(true);
    refresh();
}

void HouseAdPanel::advertEnded(bool watchedToEnd) {
    // Worked out before playingKind is reset, because the kind is needed to tell a finished video
    // from a finished interstitial.
    const bool rewarded = watchedToEnd && playingKind == AdvertKind::RewardedVideo;
    playingKind.reset();
    if (!rewarded) {
        showPanel(false);
        return;
    }
    rewardShownFor = REWARD_SHOWN_SECONDS;
    if (rewardText) {
        rewardText->text = REWARD_EARNED;
        rewardText->gameObject().setActive(true);
    }
    refresh();
}

bool HouseAdPanel::closeAllowed() const {
    // Checked first because playingKind is already empty during the reward message, and the next
    // test would refuse the close.
    if (rewardShownFor) {
        return true;
    }
    if (!playingKind) {
        return false;
    }
    // After 4 seconds an interstitial can be closed (3 needed) but a rewarded video cannot (5
    // needed).
    const float allowedAfter = *playingKind == AdvertKind::Interstitial ? INTERSTITIAL_CLOSABLE_AFTER_SECONDS
                                                                        : VIDEO_CLOSABLE_AFTER_SECONDS;
    return playedSeconds >= allowedAfter;
}

void HouseAdPanel::closePressed() {
    if (!closeAllowed()) {
        return;
    }
    if (rewardShownFor) {
        rewardShownFor.reset();
        showPanel(false);
        return;
    }
    // The panel is not hidden on this path; that is left to advertEnded.
    if (HouseAdNetwork* house = houseNetwork()) {
        house->closeEarly();
    }
}

void HouseAdPanel::update() {
    const float seconds = engine::Time::unscaledDeltaTime();
    if (playingKind) {
        playedSeconds += seconds;
    }
    if (rewardShownFor) {
        *rewardShownFor -= seconds;
        if (*rewardShownFor <= 0) {
            rewardShownFor.reset();
            showPanel(false);
            // The panel has just been taken down, so there is nothing left to refresh.
            return;
        }
    }
    if (isShowing()) {
        refresh();
    }
}

void HouseAdPanel::refresh() {
    if (countdownText) {
        HouseAdNetwork* house = playingKind ? houseNetwork() : nullptr;
        const float left = house ? house->remainingSeconds() : 0.0f;
        // Rounded up so that 2.1 seconds left reads 3 and 0 appears only when no time remains.
        // During the reward message the countdown is blank.
        countdownText->text = playingKind ? std::to_string(static_cast<int>(std::ceil(left))) : std::string();
    }
    if (closeButton) {
        closeButton->gameObject().setActive(closeAllowed());
    }
}

} // namespace lanes
