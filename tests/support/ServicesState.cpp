/*
 * Resets the engine first and then the services one by one, so that a test does not depend on
 * which ran before it.
 */
#include "tests/support/ServicesState.h"

#include "src/services/AdEventJson.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/NVRewardAd.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/NorvikManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ReviewView.h"
#include "src/services/ServicesConfig.h"
#include "tests/support/EngineState.h"

namespace lanes::testing {

void ServicesState::reset() {
    EngineState::reset();
    AnalyticsBackends::clear();
    NorvikManager::resetForTests();
    NorvikAnalyticsManager::resetForTests();
    NorvikAdManager::resetForTests();
    NVRewardAd::resetForTests();
    AdEventJson::resetForTests();
    ReviewView::resetForTests();
    NorvikUtils::roundSuccess = false;
    // Comes last here, and drops any configuration set by hand; a fixture that wants its own calls
    // setCurrent() afterwards.
    ServicesConfig::reset();
}

} // namespace lanes::testing
