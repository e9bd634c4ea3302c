#pragma once

#include "engine/core/Component.h"

#include <string>

namespace lanes {

// Reports an impression each time its object becomes enabled: the design event (sort,
// "impression", position).
class Impression : public engine::Component {
public:
    Impression() = default;
    // The texts are given at construction so that the first enable, which comes at once for an
    // object that is already active, reports them.
    Impression(std::string adSort, std::string placement)
        : sort(std::move(adSort)), position(std::move(placement)) {}

    // Scene settings.
    std::string sort;
    std::string position;

    void onEnable() override;
};

} // namespace lanes
