#include "tests/support/ProcessState.h"

#include "engine/core/Application.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/AdEventJson.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/NVRewardAd.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/NorvikManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ReviewView.h"
#include "src/services/ServicesConfig.h"

namespace lanes::testing {

void ProcessState::reset() {
    engine::EngineLoop::clearHooks();
    engine::SceneManager::reset();
    engine::Physics::reset();
    engine::RenderSettings::reset();
    engine::Input::reset();
    engine::Time::reset();
    engine::Application::resetQuitRequest();
    AnalyticsBackends::clear();
    NorvikManager::resetForTests();
    NorvikAnalyticsManager::resetForTests();
    NorvikAdManager::resetForTests();
    NVRewardAd::resetForTests();
    AdEventJson::resetForTests();
    ReviewView::resetForTests();
    NorvikUtils::roundSuccess = false;
    PersistableStateController::resetForTests();
    ServicesConfig::reset();
}

} // namespace lanes::testing
