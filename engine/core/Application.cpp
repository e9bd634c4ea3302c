/*
 * Holds the frame rate and quit flag in one shared state; quit only sets the flag, which stays set
 * until resetQuitRequest.
 */
#include "engine/core/Application.h"

namespace engine {
namespace {

struct Settings {
    int targetFrameRate = -1; // the platform's own pace
    bool quitRequested = false;
};

Settings& settings() {
    // Built on first use, so it is ready even when called during static initialisation.
    static Settings state;
    return state;
}

} // namespace

int Application::targetFrameRate() {
    return settings().targetFrameRate;
}
void Application::setTargetFrameRate(int framesPerSecond) {
    settings().targetFrameRate = framesPerSecond;
}
void Application::quit() {
    settings().quitRequested = true;
}
bool Application::isQuitRequested() {
    return settings().quitRequested;
}
void Application::resetQuitRequest() {
    settings().quitRequested = false;
}

} // namespace engine
