#pragma once

#include "engine/math/Vec.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Button;
class GameObject;
class RectTransform;

// What became of a request to click a button.
enum class ClickOutcome {
    Queued,          // a tap at the button's centre waits in Input's queue
    NotFound,        // no active button by that name or path
    NotInteractable, // the button, or a canvas group above it, is not interactable
    Covered,         // something else would take a tap at the button's centre
};

// Finds buttons by object name or path and clicks them through the same input path a person
// uses, for tests and the autoplay bot. A path is the object names from a root joined by "/";
// its last names alone also match ("Results/Continue" finds "Canvas/Results/Continue").
class UiAutomation {
public:
    // Active buttons matching `nameOrPath`, in hierarchy order.
    static std::vector<Button*> findButtons(std::string_view nameOrPath);
    // The matching button a tap would reach, else the first match, else nullptr.
    static Button* findButton(std::string_view nameOrPath);
    // Queues a tap (down, then up the next frame) at the centre of the button; the click lands
    // two frames later through the event system. Nothing is queued unless the outcome is Queued.
    static ClickOutcome clickButton(std::string_view nameOrPath);
    static const char* describe(ClickOutcome outcome);

    // The centre of a rectangle on the screen, in pixels.
    static Vec2 screenCenter(const RectTransform& rectTransform);
    // The object a tap at `screenPoint` would hit first, or nullptr.
    static GameObject* topmostAt(Vec2 screenPoint);
    // The names from the root to `object`, joined by "/".
    static std::string pathOf(const GameObject& object);

private:
    static ClickOutcome check(const Button& button);
};

} // namespace engine
