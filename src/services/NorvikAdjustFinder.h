#pragma once

#include "src/services/AdjustAttribution.h"

#include <nlohmann/json.hpp>
#include <string>

namespace lanes {

// The attribution as the publisher's profile call receives it, with the application's version.
struct NorvikAdjustFinder {
    std::string adjust_trackerToken;
    std::string adjust_adgroup;
    std::string adjust_creative;
    std::string adjust_adid;
    std::string adjust_clickLabel;
    std::string adjust_network;
    std::string adjust_trackerName;
    std::string adjust_campaign;
    std::string adjust_costType;
    float adjust_costAmount = 0; // 0 when the attribution carries no cost amount
    std::string adjust_costCurrency;
    std::string version;

    static NorvikAdjustFinder from(const AdjustAttribution& attribution, std::string version);
    // The JSON object, members in declaration order.
    nlohmann::ordered_json toJson() const;
};

} // namespace lanes
