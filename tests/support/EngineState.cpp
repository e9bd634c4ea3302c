/*
 * Calls the reset functions of seven engine classes, so that a test starts without anything from
 * the one before. The loop hooks go first, so none is still registered while the scenes are reset.
 */
#include "tests/support/EngineState.h"

#include "engine/core/Application.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"

namespace lanes::testing {

void EngineState::reset() {
    engine::EngineLoop::clearHooks();
    engine::SceneManager::reset();
    engine::Physics::reset();
    engine::RenderSettings::reset();
    engine::Input::reset();
    engine::Time::reset();
    engine::Application::resetQuitRequest();
}

} // namespace lanes::testing
