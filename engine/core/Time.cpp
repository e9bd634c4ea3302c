/*
 * Keeps one process-wide clock that beginFrame advances and the getters read. Elapsed time is
 * capped before it is scaled, and both running totals sum those capped values, so they fall behind
 * real time after a long stall.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

Clock& clock() {
    static Clock state;
    return state;
}

} // namespace

float Time::deltaTime() {
    // Fixed steps change this getter alone; the unscaled delta and the totals ignore the flag.
    return clock().inFixedStep ? FIXED_DELTA_TIME : clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
double Time::time() {
    return clock().time;
}
double Time::unscaledTime() {
    return clock().unscaledTime;
}
float Time::timeScale() {
    return clock().timeScale;
}
void Time::setTimeScale(float scale) {
    clock().timeScale = std::max(scale, 0.0f);
}
std::int64_t Time::frameCount() {
    return clock().frameCount;
}

void Time::beginFrame(float elapsedSeconds) {
    Clock& c = clock();
    // At scale 0.5, one elapsed second gives an unscaled delta of 1/3 and a scaled one of 1/6.
    c.unscaledDeltaTime = std::clamp(elapsedSeconds, 0.0f, MAXIMUM_DELTA_TIME);
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    ++c.frameCount;
}

void Time::setInFixedStep(bool inFixedStep) {
    clock().inFixedStep = inFixedStep;
}

void Time::reset() {
    clock() = Clock{};
}

} // namespace engine
