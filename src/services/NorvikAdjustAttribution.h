#pragma once

#include "src/services/AdjustAttribution.h"

#include <nlohmann/json.hpp>
#include <string>

namespace lanes {

// The attribution as the publisher SDK receives it (`ReceiveAdJustData`).
struct NorvikAdjustAttribution {
    std::string trackerToken;
    std::string adgroup;
    std::string creative;
    std::string adid;
    std::string clickLabel;
    std::string network;
    std::string trackerName;

    static NorvikAdjustAttribution from(const AdjustAttribution& attribution);
    // The JSON object, members in declaration order.
    nlohmann::ordered_json toJson() const;
};

} // namespace lanes
