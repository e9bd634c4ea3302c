/*
 * Copies seven text fields of an Adjust attribution into the publisher's own struct and turns that
 * struct into an ordered JSON object.
 */
#include "src/services/NorvikAdjustAttribution.h"

namespace lanes {

NorvikAdjustAttribution NorvikAdjustAttribution::from(const AdjustAttribution& attribution) {
    // Positional initialisation: this order must match the member declarations in the header.
    return {attribution.trackerToken, attribution.adgroup, attribution.creative,   attribution.adid,
            attribution.clickLabel,   attribution.network, attribution.trackerName};
}

nlohmann::ordered_json NorvikAdjustAttribution::toJson() const {
    return nlohmann::ordered_json{
        {"trackerToken", trackerToken}, {"adgroup", adgroup}, {"creative", creative},      {"adid", adid},
        {"clickLabel", clickLabel},     {"network", network}, {"trackerName", trackerName}};
}

} // namespace lanes
