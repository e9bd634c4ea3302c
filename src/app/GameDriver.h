#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiAutomation.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Platform;
class RectTransform;
} // namespace engine

namespace lanes {

// Runs the game frame by frame and acts on it only through the paths a person uses: typed text
// and key presses into the engine's input queues, taps and drags at screen points, and clicks on
// buttons found by name or path (a tap at the centre of the button's rectangle, routed by the
// event system). The autoplay bot and the whole-game tests share it, so both play the game
// exactly as a person would. Waits are in unscaled seconds, as a person's patience is, and
// every wait also stops at a frame limit so that a game that stalls ends the wait.
class GameDriver {
public:
    // A frame limit that no wait reaches (runs bounded only by their own timeouts).
    static constexpr std::int64_t NO_FRAME_LIMIT = std::numeric_limits<std::int64_t>::max();

    // Drives the engine loop on `platform`, whose hooks the caller has attached
    // (engine::MainLoop::attach), for at most `maxFrames` frames in all.
    explicit GameDriver(engine::Platform& gamePlatform, std::int64_t frameLimit = NO_FRAME_LIMIT);

    // Runs one frame; false (and no frame) once the game has asked to quit, the platform has
    // closed or the frame limit is reached.
    bool frame();
    // Runs frames for `seconds` of unscaled time; false when it had to stop early.
    bool runFor(float seconds);
    // Runs frames until `predicate` holds (checked before every frame), for at most
    // `timeoutSeconds` of unscaled time; true when the predicate came true.
    bool runUntil(const std::function<bool()>& predicate, float timeoutSeconds);
    // Runs frames until every queued input step has been applied and the frame after it ran.
    bool runUntilInputApplied(float timeoutSeconds = 5);

    // Typed text arriving in one frame (UTF-8), as a keyboard's text entry delivers it.
    void typeText(std::string utf8);
    // A key going down in one frame and up in the next.
    void pressKey(engine::KeyCode key);
    // A key going down and staying down until released (steering in the bonus stage).
    void holdKey(engine::KeyCode key);
    void releaseKey(engine::KeyCode key);
    // A tap at a screen point (pixels, origin bottom-left).
    void press(engine::Vec2 screenPoint);
    // A finger going down at the first point, through the others a frame each, lifting at the last.
    void drag(const std::vector<engine::Vec2>& screenPoints);
    // Queues a tap at the centre of the button named by `nameOrPath` when a tap there would
    // reach it; the click lands two frames later. The outcome says why nothing was queued.
    engine::ClickOutcome clickButton(std::string_view nameOrPath);
    // The same for a button already in hand (one a controller of the scene points at).
    engine::ClickOutcome clickButton(const engine::Button& button);
    // True when a tap on the button would reach it now (active, interactable, uncovered).
    static bool isClickable(std::string_view nameOrPath);
    static bool isClickable(const engine::Button& button);
    // The centre of a rectangle on the screen, in pixels.
    static engine::Vec2 screenCenter(const engine::RectTransform& rectTransform);

    // Called after every frame that this driver runs (the autoplay reporter watches the game here).
    void addFrameObserver(std::function<void()> observer);

    // Frames run by this driver so far.
    std::int64_t framesRun() const { return frames; }
    // Unscaled seconds covered by those frames.
    double secondsRun() const { return seconds; }
    // True once a wait ended because the game quit or the frame limit was reached.
    bool stopped() const { return hasStopped; }

private:
    engine::Platform& platform;
    std::int64_t maxFrames;
    std::int64_t frames = 0;
    double seconds = 0;
    bool hasStopped = false;
    std::vector<std::function<void()>> observers;
};

} // namespace lanes
