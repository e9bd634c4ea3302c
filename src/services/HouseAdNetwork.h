#pragma once

#include "src/services/AdNetwork.h"
#include "src/services/HouseAdPresenter.h"

#include <memory>
#include <optional>

namespace lanes {

// The desktop's advert network: the game's own house adverts, which need no outside service. A
// load is ready after `loadSeconds`; a shown interstitial reports SHOW at once and CLOSE after its
// length; a shown video reports SHOW, then CLOSE and SUCCESS after its length, or CLOSE and CANCEL
// when closed early. Time is real (unscaled) time given to `update`.
class HouseAdNetwork : public AdNetwork {
public:
    struct Settings {
        float interstitialSeconds = 5.0f;
        float videoSeconds = 15.0f;
        float loadSeconds = 1.0f;
    };

    HouseAdNetwork();
    explicit HouseAdNetwork(Settings networkSettings);

    // Desktop house adverts are packaged with the game; a test may still simulate being offline.
    void setNetworkReachable(bool reachable) { networkReachable = reachable; }
    void setPresenter(std::shared_ptr<HouseAdPresenter> presenter) { view = std::move(presenter); }

    bool isNetworkReachable() const override { return networkReachable; }
    void loadInterstitial(std::string_view placement) override;
    bool isInterstitialReady(std::string_view placement) const override;
    void showInterstitial(std::string_view placement) override;
    void loadVideo(std::string_view placement) override;
    bool isVideoReady(std::string_view placement) const override;
    void showVideo(std::string_view placement) override;
    void update(float unscaledDeltaTime) override;

    // Whether an advert is playing, which kind, and how long it has left.
    bool isShowing() const { return playing.has_value(); }
    std::optional<AdvertKind> showingKind() const;
    float remainingSeconds() const;
    // Ends the playing advert now: an interstitial closes, a video closes without its reward.
    void closeEarly();

private:
    // An advert being loaded (`secondsLeft` > 0) or ready.
    struct Slot {
        bool requested = false;
        float secondsLeft = 0;
        bool ready() const { return requested && secondsLeft <= 0; }
    };
    struct Playing {
        AdvertKind kind;
        std::string placement;
        float secondsLeft;
    };
    void load(Slot& slot);
    void start(AdvertKind kind, std::string_view placement, float lengthSeconds);
    void finish(bool watchedToEnd);
    std::string impressionJson(std::string_view placement) const;

    Settings settings;
    bool networkReachable = true;
    Slot interstitial;
    Slot video;
    std::optional<Playing> playing;
    std::shared_ptr<HouseAdPresenter> view;
};

} // namespace lanes
