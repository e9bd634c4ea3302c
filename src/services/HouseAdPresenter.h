#pragma once

#include "src/services/AdvertKind.h"

namespace lanes {

// Draws the desktop's house advert. The window's panel shows a countdown from the network's
// remaining time and calls HouseAdNetwork::closeEarly from its close button; without a presenter
// (headless) every advert plays to its end.
class HouseAdPresenter {
public:
    virtual ~HouseAdPresenter() = default;

    // An advert of `kind` starts and lasts `lengthSeconds` unless closed early.
    virtual void advertStarted(AdvertKind kind, float lengthSeconds) = 0;
    // The advert has ended: watched to its end, or closed early.
    virtual void advertEnded(bool watchedToEnd) = 0;
};

} // namespace lanes
