/*
 * Flattens an Adjust attribution and the application version into one record whose JSON keys equal
 * its member names. The version is supplied by the caller, since the attribution does not carry
 * it.
 */
#include "src/services/NorvikAdjustFinder.h"

namespace lanes {

NorvikAdjustFinder NorvikAdjustFinder::from(const AdjustAttribution& attribution, std::string version) {
    NorvikAdjustFinder finder;
    finder.adjust_trackerToken = attribution.trackerToken;
    finder.adjust_adgroup = attribution.adgroup;
    finder.adjust_creative = attribution.creative;
    finder.adjust_adid = attribution.adid;
    finder.adjust_clickLabel = attribution.clickLabel;
    finder.adjust_network = attribution.network;
    finder.adjust_trackerName = attribution.trackerName;
    finder.adjust_campaign = attribution.campaign;
    finder.adjust_costType = attribution.costType;
    // The optional double is narrowed to float, and toJson widens it again, so a cost of 0.1 is
    // written as about 0.100000001.
    finder.adjust_costAmount = static_cast<float>(attribution.costAmount.value_or(0.0));
    finder.adjust_costCurrency = attribution.costCurrency;
    finder.version = std::move(version);
    return finder;
}

nlohmann::ordered_json NorvikAdjustFinder::toJson() const {
    // An ordered_json keeps insertion order, so the sequence of these assignments is the order of
    // the keys in the output.
    nlohmann::ordered_json json;
    json["adjust_trackerToken"] = adjust_trackerToken;
    json["adjust_adgroup"] = adjust_adgroup;
    json["adjust_creative"] = adjust_creative;
    json["adjust_adid"] = adjust_adid;
    json["adjust_clickLabel"] = adjust_clickLabel;
    json["adjust_network"] = adjust_network;
    json["adjust_trackerName"] = adjust_trackerName;
    json["adjust_campaign"] = adjust_campaign;
    json["adjust_costType"] = adjust_costType;
    json["adjust_costAmount"] = adjust_costAmount;
    json["adjust_costCurrency"] = adjust_costCurrency;
    json["version"] = version;
    return json;
}

} // namespace lanes
