/*
 * Looks each identifier up in the current services configuration on every call and caches nothing
 * here. The keys must stay spelled as in IDENTIFIER_NAMES, so a renamed key has to change in both
 * places.
 */
#include "src/services/AdsPlacements.h"

#include "src/services/ServicesConfig.h"

namespace lanes {

std::string AdsPlacements::INTERSTITIAL() {
    return ServicesConfig::current().placement("INTERSTITIAL");
}
std::string AdsPlacements::DOUBLE_REWARD() {
    return ServicesConfig::current().placement("DOUBLE_REWARD");
}
std::string AdsPlacements::NEXT_STAGE() {
    return ServicesConfig::current().placement("NEXT_STAGE");
}
std::string AdsPlacements::ONE_TIME_OFFER() {
    return ServicesConfig::current().placement("ONE_TIME_OFFER");
}
std::string AdsPlacements::SKIP_THE_GATE() {
    return ServicesConfig::current().placement("SKIP_THE_GATE");
}

} // namespace lanes
