/*
 * Turns queued input events into per-frame state that the getters read. Platform events from post
 * and scripted ones from the queue calls share one queue of steps; beginFrame clears the last
 * frame's presses, releases and text, then applies at most one step. Events therefore stay
 * invisible until their step's turn, and a backlog plays out one frame at a time. Pointer 0
 * doubles as mouse button 0 and moves the mouse position.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <set>

namespace engine {
namespace {

// Events that one beginFrame applies together. fromPlatform marks a step that post may still add
// to; a scripted step stays as it was queued.
struct Step {
    std::vector<InputEvent> events;
    bool fromPlatform = false;
};

struct State {
    std::deque<Step> queue;
    std::vector<Touch> touches;
    std::set<KeyCode> held;
    std::set<KeyCode> pressed;
    std::set<KeyCode> released;
    std::string typed;
    Vec2 mouse{0, 0};
    bool mouseSeen = false;
};

State& state() {
    static State current;
    return current;
}

bool isPointerEvent(InputEvent::Type type) {
    using T = InputEvent::Type;
    return type == T::PointerDown || type == T::PointerUp || type == T::PointerCancel;
}

bool isKeyEvent(InputEvent::Type type) {
    return type == InputEvent::Type::KeyDown || type == InputEvent::Type::KeyUp;
}

// A step must not hold two state changes of the same finger or key, or the first would never be
// seen by the game (a click would vanish inside one frame).
bool conflicts(const Step& step, const InputEvent& event) {
    return std::any_of(step.events.begin(), step.events.end(), [&](const InputEvent& queued) {
        // Moves never conflict, so a press and the moves after it can share a step, as can presses
        // of two different fingers.
        if (isPointerEvent(event.type) && isPointerEvent(queued.type)) {
            return queued.pointerId == event.pointerId;
        }
        if (isKeyEvent(event.type) && isKeyEvent(queued.type)) {
            return queued.key == event.key;
        }
        return false;
    });
}

Touch* findTouch(int fingerId) {
    auto& touches = state().touches;
    auto found =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return found == touches.end() ? nullptr : &*found;
}

bool isLive(const Touch& touch) {
    return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

void movePointer(Touch& touch, Vec2 position) {
    // Summed, because several moves may fall in one step: 3 and then 4 pixels the same way report
    // 7.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    // A touch that began this frame stays Began even if it moves, so the press is still reported.
    if (touch.phase == TouchPhase::Stationary) {
        touch.phase = TouchPhase::Moved;
    }
}

void applyPointerDown(const InputEvent& event) {
    // A second down for a finger that is already live moves it rather than adding a duplicate
    // touch.
    if (Touch* existing = findTouch(event.pointerId); existing && isLive(*existing)) {
        movePointer(*existing, event.position);
        return;
    }
    state().touches.push_back(Touch{event.pointerId, event.position, {0, 0}, TouchPhase::Began});
}

void applyPointerEnd(const InputEvent& event, TouchPhase phase) {
    Touch* touch = findTouch(event.pointerId);
    if (!touch || !isLive(*touch)) {
        return;
    }
    // A canceled touch keeps its last known position; only a lift brings a new one.
    if (phase == TouchPhase::Ended) {
        movePointer(*touch, event.position);
    }
    touch->phase = phase;
}

void apply(const InputEvent& event) {
    State& s = state();
    using T = InputEvent::Type;
    switch (event.type) {
    case T::PointerDown:
        applyPointerDown(event);
        break;
    case T::PointerMove:
        if (Touch* touch = findTouch(event.pointerId); touch && isLive(*touch)) {
            movePointer(*touch, event.position);
        }
        break;
    case T::PointerUp:
        applyPointerEnd(event, TouchPhase::Ended);
        break;
    case T::PointerCancel:
        applyPointerEnd(event, TouchPhase::Canceled);
        break;
    case T::MouseMove:
        s.mouseSeen = true;
        s.mouse = event.position;
        break;
    case T::KeyDown:
        // Repeated downs of a held key add no new press; likewise an up for a key not held reports
        // no release.
        if (s.held.insert(event.key).second) {
            s.pressed.insert(event.key);
        }
        break;
    case T::KeyUp:
        if (s.held.erase(event.key) > 0) {
            s.released.insert(event.key);
        }
        break;
    case T::Text:
        s.typed += event.text;
        break;
    }
    // Pointer 0 sets the mouse position too, but mouseSeen waits for a MouseMove. A cancel is left
    // out, as its position is not used for the touch either.
    bool primaryPointerMoved =
        event.pointerId == 0 &&
        (event.type == T::PointerDown || event.type == T::PointerMove || event.type == T::PointerUp);
    if (primaryPointerMoved) {
        s.mouse = event.position;
    }
}

} // namespace

void Input::beginFrame() {
    State& s = state();
    s.pressed.clear();
    s.released.clear();
    s.typed.clear();
    // Touches that ended in the last frame stayed listed so that the game could see the end; they
    // go now, before new events.
    std::erase_if(s.touches, [](const Touch& t) { return !isLive(t); });
    for (Touch& touch : s.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0, 0};
    }
    // Without a step, held keys stay held and live touches stay Stationary.
    if (s.queue.empty()) {
        return;
    }
    Step step = std::move(s.queue.front());
    s.queue.pop_front();
    for (const InputEvent& event : step.events) {
        apply(event);
    }
}

void Input::reset() {
    state() = State{};
}

int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}

const Touch& Input::getTouch(int index) {
    assert(index >= 0 && index < touchCount() && "touch index out of range");
    return state().touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return state().touches;
}

Vec2 Input::mousePosition() {
    return state().mouse;
}

bool Input::mousePresent() {
    return state().mouseSeen;
}

bool Input::getMouseButton(int button) {
    // Only button 0 has a touch behind it; other buttons never read as pressed.
    const Touch* touch = button == 0 ? findTouch(0) : nullptr;
    return touch && isLive(*touch);
}

bool Input::getMouseButtonDown(int button) {
    const Touch* touch = button == 0 ? findTouch(0) : nullptr;
    return touch && touch->phase == TouchPhase::Began;
}

bool Input::getMouseButtonUp(int button) {
    const Touch* touch = button == 0 ? findTouch(0) : nullptr;
    return touch && !isLive(*touch);
}

bool Input::getKey(KeyCode key) {
    return state().held.contains(key);
}
bool Input::getKeyDown(KeyCode key) {
    return state().pressed.contains(key);
}
bool Input::getKeyUp(KeyCode key) {
    return state().released.contains(key);
}
bool Input::anyKeyDown() {
    return !state().pressed.empty();
}
const std::string& Input::inputString() {
    return state().typed;
}

void Input::post(const InputEvent& event) {
    auto& queue = state().queue;
    // Down, move and up posted to an empty queue become two steps, down with move and then up, so
    // the press and the release show in successive frames.
    if (queue.empty() || !queue.back().fromPlatform || conflicts(queue.back(), event)) {
        queue.push_back(Step{{}, true});
    }
    queue.back().events.push_back(event);
}

void Input::queueStep(std::vector<InputEvent> events) {
    state().queue.push_back(Step{std::move(events), false});
}

void Input::queuePress(Vec2 point) {
    queueStep({InputEvent::pointerDown(0, point)});
    queueStep({InputEvent::pointerUp(0, point)});
}

void Input::queueDrag(const std::vector<Vec2>& path) {
    if (path.empty()) {
        return;
    }
    queueStep({InputEvent::pointerDown(0, path.front())});
    // Three points queue four steps: a down at the first, two moves, and an up at the last. A
    // single point queues just a down and an up.
    for (std::size_t i = 1; i < path.size(); ++i) {
        queueStep({InputEvent::pointerMove(0, path[i])});
    }
    queueStep({InputEvent::pointerUp(0, path.back())});
}

void Input::queueText(std::string utf8) {
    queueStep({InputEvent::typed(std::move(utf8))});
}

void Input::queueKeyPress(KeyCode key) {
    queueStep({InputEvent::keyDown(key)});
    queueStep({InputEvent::keyUp(key)});
}

void Input::queueIdleFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // An empty step uses up a frame, delaying whatever is queued after it.
        queueStep({});
    }
}

std::size_t Input::pendingSteps() {
    return state().queue.size();
}

} // namespace engine
