/*
 * Each enable sends the current `sort` and `position` to the analytics manager.
 */
#include "src/services/Impression.h"

#include "src/services/NorvikAnalyticsManager.h"

namespace lanes {

void Impression::onEnable() {
    NorvikAnalyticsManager::Instance().DesignEvent(sort, "impression", position);
}

} // namespace lanes
