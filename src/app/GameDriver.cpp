/*
 * Advances the game one frame at a time and turns requested actions into queued input, which takes
 * effect only as later frames run. The waits are all loops over frame(), which alone moves the
 * frame count and the unscaled clock they measure against. A caller therefore queues an action
 * first and then runs frames until its effect shows. Clicks on buttons are hit-tested at the
 * moment of the request, before anything is queued.
 */
#include "src/app/GameDriver.h"

#include "engine/core/Application.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace lanes {
namespace {

// Frame lengths add up in floating point; a wait of exactly n frames must not run one more.
constexpr double SECONDS_EPSILON = 1e-6;

} // namespace

GameDriver::GameDriver(engine::Platform& gamePlatform, std::int64_t frameLimit)
    : platform(gamePlatform), maxFrames(frameLimit) {}

bool GameDriver::frame() {
    // The order matters: after a quit request or at the frame limit, the platform's events are no
    // longer pumped. The check is made afresh on each call, as hasStopped only records the
    // outcome.
    if (engine::Application::isQuitRequested() || frames >= maxFrames || !platform.pumpEvents()) {
        hasStopped = true;
        return false;
    }
    const float elapsed = platform.nextFrameSeconds();
    engine::EngineLoop::tick(elapsed);
    ++frames;
    seconds += elapsed;
    // Observers run after the counters have moved, so framesRun() and secondsRun() already include
    // this frame. An observer must not add another one from here, as growing the vector would
    // invalidate this loop.
    for (const auto& observer : observers) {
        observer();
    }
    return true;
}

bool GameDriver::runFor(float duration) {
    // With 0.1 s frames, runFor(0.5f) ends near 0.499999, so a sum that rounds to just under 0.5
    // after five frames does not cause a sixth. A zero duration runs no frame and returns true.
    const double end = seconds + duration - SECONDS_EPSILON;
    while (seconds < end) {
        if (!frame()) {
            return false;
        }
    }
    return true;
}

bool GameDriver::runUntil(const std::function<bool()>& predicate, float timeoutSeconds) {
    const double end = seconds + timeoutSeconds - SECONDS_EPSILON;
    while (!predicate()) {
        // The predicate gets one more look after the last frame. With a 1 s timeout and 0.4 s
        // frames, three frames run (1.2 s), the predicate is checked again, and only then does the
        // wait fail.
        if (seconds >= end || !frame()) {
            return false;
        }
    }
    return true;
}

bool GameDriver::runUntilInputApplied(float timeoutSeconds) {
    // The last step is applied at the start of a frame; the game reacts to it in that same frame.
    if (!runUntil([] { return engine::Input::pendingSteps() == 0; }, timeoutSeconds)) {
        return false;
    }
    // The result is false if the driver stops here, even though the queue was already emptied.
    return frame();
}

void GameDriver::typeText(std::string utf8) {
    engine::Input::queueText(std::move(utf8));
}

void GameDriver::pressKey(engine::KeyCode key) {
    engine::Input::queueKeyPress(key);
}

void GameDriver::holdKey(engine::KeyCode key) {
    engine::Input::queueStep({engine::InputEvent::keyDown(key)});
}

void GameDriver::releaseKey(engine::KeyCode key) {
    engine::Input::queueStep({engine::InputEvent::keyUp(key)});
}

void GameDriver::press(engine::Vec2 screenPoint) {
    engine::Input::queuePress(screenPoint);
}

void GameDriver::drag(const std::vector<engine::Vec2>& screenPoints) {
    engine::Input::queueDrag(screenPoints);
}

engine::ClickOutcome GameDriver::clickButton(std::string_view nameOrPath) {
    const engine::ClickOutcome outcome = engine::UiAutomation::clickButton(nameOrPath);
    if (outcome != engine::ClickOutcome::Queued) {
        engine::Log::warning(
            fmt::format("Cannot click \"{0}\": {1}", nameOrPath, engine::UiAutomation::describe(outcome)));
    }
    return outcome;
}

engine::ClickOutcome GameDriver::clickButton(const engine::Button& button) {
    if (!isClickable(button)) {
        engine::Log::warning(fmt::format("Cannot click \"{0}\": it is hidden, inactive or covered",
                                         engine::UiAutomation::pathOf(button.gameObject())));
        // Covered is also the answer for an inactive or disabled button whose isInteractable()
        // still holds; the log line names all the cases together.
        return button.isInteractable() ? engine::ClickOutcome::Covered
                                       : engine::ClickOutcome::NotInteractable;
    }
    press(screenCenter(static_cast<const engine::RectTransform&>(button.transform())));
    return engine::ClickOutcome::Queued;
}

bool GameDriver::isClickable(std::string_view nameOrPath) {
    const engine::Button* button = engine::UiAutomation::findButton(nameOrPath);
    return button != nullptr && isClickable(*button);
}

bool GameDriver::isClickable(const engine::Button& button) {
    if (!button.gameObject().activeInHierarchy() || !button.enabled() || !button.isInteractable()) {
        return false;
    }
    const engine::RectTransform* rectTransform = button.transform().asRectTransform();
    if (rectTransform == nullptr) {
        return false;
    }
    // Layout may be a frame behind a panel that was just shown.
    engine::Canvas::forceUpdateCanvases();
    engine::GameObject* hit = engine::UiAutomation::topmostAt(screenCenter(*rectTransform));
    // The topmost object is resolved to whatever handles clicks for it. A tap that would go to
    // another handler, or to none, makes the button unclickable.
    return engine::ExecuteEvents::getEventHandler<engine::IPointerClickHandler>(hit) == &button.gameObject();
}

engine::Vec2 GameDriver::screenCenter(const engine::RectTransform& rectTransform) {
    const engine::Canvas* canvas = rectTransform.gameObject().getComponentInParent<engine::Canvas>();
    const engine::Camera* camera = engine::Camera::main();
    // A canvas on the screen, a missing canvas or a missing main camera falls through to the plain
    // UI calculation below.
    if (canvas != nullptr && canvas->isWorldSpace() && camera != nullptr) {
        // A panel standing in the scene (a wall's screen) is seen through the main camera.
        const engine::Vec2 localCenter = rectTransform.rect().center();
        const engine::Vec3 world = rectTransform.transformPoint({localCenter.x, localCenter.y, 0});
        return engine::Vec2(camera->worldToScreenPoint(world));
    }
    return engine::UiAutomation::screenCenter(rectTransform);
}

void GameDriver::addFrameObserver(std::function<void()> observer) {
    observers.push_back(std::move(observer));
}

} // namespace lanes
