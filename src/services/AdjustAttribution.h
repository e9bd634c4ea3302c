#pragma once

#include <optional>
#include <string>

namespace lanes {

// Where Adjust says an installation came from; each text is empty when Adjust does not know it.
struct AdjustAttribution {
    std::string trackerToken;
    std::string trackerName;
    std::string network;
    std::string campaign;
    std::string adgroup;
    std::string creative;
    std::string clickLabel;
    std::string adid;
    std::string costType;
    std::optional<double> costAmount;
    std::string costCurrency;
};

} // namespace lanes
