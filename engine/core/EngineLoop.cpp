#include "engine/core/EngineLoop.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <deque>

namespace engine {
namespace {

struct LoopState {
    // Deques: a hook may add hooks while it runs, and growing a deque at its end leaves the
    // running function where it is.
    std::deque<EngineLoop::Hook> inputHooks;
    std::deque<EngineLoop::Hook> fixedStepHooks;
    std::deque<EngineLoop::Hook> renderHooks;
    double fixedStepTime = 0; // scaled time not yet covered by fixed steps
    bool ticking = false;
    bool clearRequested = false;
};

LoopState& loop() {
    static LoopState state;
    return state;
}

// Hooks added while these run wait for the next frame.
void runHooks(std::deque<EngineLoop::Hook>& hooks) {
    for (std::size_t i = 0, count = hooks.size(); i < count && i < hooks.size(); ++i) {
        hooks[i]();
    }
}

template <class Phase> void forLoadedScenes(Phase phase) {
    phase(SceneManager::activeScene());
    phase(SceneManager::dontDestroyOnLoadScene());
}

// Slack for the float frame times summed in the accumulator, so that six frames of 1/60 s still
// make five whole fixed steps.
constexpr double FIXED_STEP_SLACK = 1e-7;

void runFixedSteps(LoopState& state) {
    if (Time::frameCount() == 1) {
        state.fixedStepTime = 0; // the clock was reset
    }
    state.fixedStepTime += Time::deltaTime();
    while (state.fixedStepTime + FIXED_STEP_SLACK >= Time::FIXED_DELTA_TIME) {
        state.fixedStepTime -= Time::FIXED_DELTA_TIME;
        Time::setInFixedStep(true);
        forLoadedScenes([](Scene& scene) { scene.runFixedUpdate(); });
        runHooks(state.fixedStepHooks);
        Time::setInFixedStep(false);
    }
}

void clearAllHooks(LoopState& state) {
    state.inputHooks.clear();
    state.fixedStepHooks.clear();
    state.renderHooks.clear();
    state.clearRequested = false;
}

} // namespace

void EngineLoop::tick(float elapsedSeconds) {
    LoopState& state = loop();
    RoutineScheduler& routines = RoutineScheduler::instance();
    state.ticking = true;

    Time::beginFrame(elapsedSeconds);
    runHooks(state.inputHooks);
    runFixedSteps(state);
    forLoadedScenes([](Scene& scene) { scene.runStart(); });
    forLoadedScenes([](Scene& scene) { scene.runUpdate(); });
    routines.resumeFrameWaits();
    forLoadedScenes([](Scene& scene) { scene.runLateUpdate(); });
    runHooks(state.renderHooks);
    routines.resumeEndOfFrameWaits();
    forLoadedScenes([](Scene& scene) { scene.processDestroyed(); });
    state.ticking = false; // the frame's work is done: a pending load may replace the scene now
    SceneManager::processPendingLoad();

    if (state.clearRequested) {
        clearAllHooks(state);
    }
}

void EngineLoop::addInputHook(Hook hook) {
    loop().inputHooks.push_back(std::move(hook));
}

void EngineLoop::addFixedStepHook(Hook hook) {
    loop().fixedStepHooks.push_back(std::move(hook));
}

void EngineLoop::addRenderHook(Hook hook) {
    loop().renderHooks.push_back(std::move(hook));
}

bool EngineLoop::isInFrame() {
    return loop().ticking;
}

void EngineLoop::clearHooks() {
    LoopState& state = loop();
    if (state.ticking) {
        state.clearRequested = true; // a hook is running: clear once the frame is over
        return;
    }
    clearAllHooks(state);
}

} // namespace engine
