/*
 * Turns a word into a ring of shuffled discs and a swipe over them into an answer. Discs report in
 * through letterSelected and checkForDeselect, which keep selectedLetters, lines and currentWord
 * in step, while update polls the single touch to stretch the newest line or to end the swipe.
 * With a line template set, there are as many lines as selected discs until the last disc is
 * taken, the newest one following the finger; with all discs taken there is one fewer and
 * selectedLine is empty.
 */
#include "src/input/InputLetterCircle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/input/CircleLetter.h"
#include "src/input/InputController.h"
#include "src/presentation/UiController.h"
#include "src/words/ListHelper.h"

#include <algorithm>
#include <cmath>

namespace lanes {

engine::Ref<InputLetterCircle> InputLetterCircle::instance;

namespace {

// Deactivating first takes the object off the screen at once, whenever the destruction itself
// takes effect.
void destroyObject(engine::Component* component) {
    if (component != nullptr) {
        component->gameObject().setActive(false);
        engine::Destroy(&component->gameObject());
    }
}

} // namespace

// The first limit keeps discs centred on the circle inside the container, the second leaves a gap
// between neighbours. With a width of 800 and 5 letters they are 200 and about 314, so 200 is
// used; with 10 letters the second falls to about 171 and wins.
float InputLetterCircle::discDiameter(float containerWidth, int letterCount) {
    const float circumference = 2 * engine::Mathf::PI * CIRCLE_RADIUS;
    return std::min(containerWidth - 2 * CIRCLE_RADIUS, circumference / static_cast<float>(letterCount + 1));
}

void InputLetterCircle::awake() {
    instance = this;
}

void InputLetterCircle::start() {
    // A circle laid out before its first frame (enabled and initialised in the same frame) stays.
    if (circleContainer && circleLetters.empty()) {
        circleContainer->gameObject().setActive(false);
    }
}

void InputLetterCircle::initialize(std::string word) {
    if (!circleContainer || !circleLetterTemplate) {
        return;
    }
    // Drops the former discs and hides the container, so it must come before the container is made
    // active below.
    hideAndClear();
    std::u32string letters = engine::Utf8::decode(word);
    ListHelper::Shuffle(letters);
    const int count = static_cast<int>(letters.size());
    const float diameter = discDiameter(circleContainer->rect().width, count);
    // The container must be active for the discs to wake and take events.
    circleContainer->gameObject().setActive(true);
    for (int i = 0; i < count; ++i) {
        CircleLetter& disc = circleLetterTemplate.instantiate(circleContainer.get());
        // Counter-clockwise from straight above the centre.
        const float angle =
            360.0f / static_cast<float>(count) * static_cast<float>(i) * engine::Mathf::Deg2Rad;
        // With 4 letters, disc 1 has an angle of 90 degrees and lands at (-300, 0), left of the
        // centre.
        disc.transform().setLocalPosition(engine::Vec3(-std::sin(angle), std::cos(angle), 0) * CIRCLE_RADIUS);
        disc.letterCircle = this;
        disc.initialize(letters[static_cast<std::size_t>(i)], diameter);
        circleLetters.emplace_back(disc);
    }
    if (playerColor) {
        // Keeps the former colour when the race has none for the player.
        selectedColor = playerColor().value_or(selectedColor);
    }
}

void InputLetterCircle::hideAndClear() {
    for (const engine::Ref<CircleLetter>& disc : circleLetters) {
        destroyObject(disc.get());
    }
    for (const engine::Ref<engine::Image>& line : lines) {
        destroyObject(line.get());
    }
    circleLetters.clear();
    selectedLetters.clear();
    lines.clear();
    selectedLine.reset();
    currentWord.clear();
    if (circleContainer) {
        circleContainer->gameObject().setActive(false);
    }
}

void InputLetterCircle::letterSelected(CircleLetter& circleLetter) {
    // The pin must come before the new disc is appended, since drawLineTo starts from the last
    // entry of selectedLetters, here still the previous disc.
    if (selectedLine) {
        drawLineTo(circleLetter.transform().position());
    }
    selectedLetters.emplace_back(circleLetter);
    updateWord();
    // No disc is left to reach, so no further line is made.
    if (selectedLetters.size() >= circleLetters.size()) {
        selectedLine.reset();
        return;
    }
    createFollowingLine(circleLetter);
}

void InputLetterCircle::createFollowingLine(const CircleLetter& from) {
    if (!lineTemplate || !circleContainer) {
        return;
    }
    engine::Image& line = lineTemplate.instantiate(circleContainer.get());
    line.color = selectedColor;
    line.raycastTarget = false;
    line.transform().setPosition(from.transform().position());
    // Behind the discs, just above the container's own background.
    line.transform().setSiblingIndex(1);
    lines.emplace_back(line);
    selectedLine = line;
}

void InputLetterCircle::checkForDeselect(CircleLetter& circleLetter) {
    // The size test comes first because size() - 2 would wrap around for fewer than two letters.
    if (selectedLetters.size() < 2 || selectedLetters[selectedLetters.size() - 2].get() != &circleLetter) {
        return;
    }
    if (CircleLetter* last = selectedLetters.back().get()) {
        last->deselectLetter();
    }
    selectedLetters.pop_back();
    // With 3 of 5 discs selected, the third line follows the finger and is destroyed, and the
    // second, which starts at disc 2, follows instead. With all 3 of 3 selected no line was
    // following, so both lines stay and the second is released from its pin.
    if (selectedLine && !lines.empty()) {
        destroyObject(lines.back().get());
        lines.pop_back();
    }
    selectedLine = lines.empty() ? engine::Ref<engine::Image>() : lines.back();
    updateWord();
}

void InputLetterCircle::updateWord() {
    std::u32string letters;
    for (const engine::Ref<CircleLetter>& disc : selectedLetters) {
        if (disc) {
            letters.push_back(disc->letter);
        }
    }
    currentWord = engine::Utf8::encode(letters);
    if (onWordChanged) {
        onWordChanged(currentWord);
    }
    if (UiController::instance) {
        // Counts characters, not UTF-8 bytes: one letter gives 0, four give 3.
        UiController::instance->showBonusText(static_cast<int>(letters.size()) - 1);
    }
}

void InputLetterCircle::drawLine(engine::Vec2 screenPoint) {
    if (!selectedLine || !parentCanvas) {
        return;
    }
    // Goes from screen to root canvas to world, the space drawLineTo expects.
    const engine::Canvas& root = parentCanvas->rootCanvas();
    const engine::Vec2 canvasPoint = root.screenToCanvasPoint(screenPoint);
    drawLineTo(root.transform().transformPoint({canvasPoint.x, canvasPoint.y, 0}));
}

void InputLetterCircle::drawLineTo(engine::Vec3 worldPoint) {
    if (!selectedLine || selectedLetters.empty() || !selectedLetters.back() || !circleContainer) {
        return;
    }
    // Worked out in the container's plane, so the length is in canvas units whatever the canvas's
    // render mode or scale.
    const engine::RectTransform& container = *circleContainer;
    const engine::Vec3 from = container.inverseTransformPoint(selectedLetters.back()->transform().position());
    const engine::Vec3 to = container.inverseTransformPoint(worldPoint);
    const engine::Vec2 along{to.x - from.x, to.y - from.y};
    engine::Transform& line = selectedLine->transform();
    // From (0, 300) to (-300, 0) the line is centred on (-150, 150), about 424 long and turned by
    // 135 degrees.
    line.setLocalPosition({(from.x + to.x) / 2, (from.y + to.y) / 2, 0});
    selectedLine->rectTransform().setSizeDelta({LINE_WIDTH, glm::length(along)});
    // The line's up direction points from the last disc towards the point.
    const float degrees = std::atan2(-along.x, along.y) * engine::Mathf::Rad2Deg;
    line.setLocalRotation(engine::Rotation::fromEuler({0, 0, degrees}));
}

void InputLetterCircle::update() {
    if (InputController::instance && InputController::instance->inputType != InputType::LetterCircle) {
        return;
    }
    // A second finger makes the gesture ambiguous: wait until only one is left.
    if (engine::Input::touchCount() != 1) {
        return;
    }
    const engine::Touch& touch = engine::Input::getTouch(0);
    engine::EventSystem* events = engine::EventSystem::current.get();
    if (events != nullptr && events->currentSelectedGameObject() != nullptr &&
        events->isPointerOverGameObject(touch.fingerId)) {
        return;
    }
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        release();
    } else {
        drawLine(touch.position);
    }
}

void InputLetterCircle::release() {
    if (!isAtWall || !isAtWall()) {
        return;
    }
    if (!selectedLetters.empty() && onWordSubmitted) {
        // An accepted answer clears the whole circle from inside the wall's check.
        onWordSubmitted(currentWord);
    }
    // Finds empty lists and changes nothing when the submission has already cleared the circle.
    clearSelection();
}

// Leaves the discs in place for another try, unlike hideAndClear.
void InputLetterCircle::clearSelection() {
    for (const engine::Ref<CircleLetter>& disc : selectedLetters) {
        if (disc) {
            disc->deselectLetter();
        }
    }
    selectedLetters.clear();
    selectedLine.reset();
    for (const engine::Ref<engine::Image>& line : lines) {
        destroyObject(line.get());
    }
    lines.clear();
}

void InputLetterCircle::randomizeLetters() {
    if (!randomizeAllowed && engine::Time::time() >= shuffleUnlockTime) {
        randomizeAllowed = true;
    }
    if (!randomizeAllowed) {
        return;
    }
    // All places are noted before a disc starts to move. Each disc draws one and removes it from
    // the list, so two discs never share a target, though a disc may draw its own place.
    std::vector<engine::Vec3> places;
    for (const engine::Ref<CircleLetter>& disc : circleLetters) {
        if (disc) {
            places.push_back(disc->transform().position());
        }
    }
    for (const engine::Ref<CircleLetter>& disc : circleLetters) {
        if (!disc || places.empty()) {
            continue;
        }
        const int pick = engine::Random::range(0, static_cast<int>(places.size()));
        disc->moveToPosition(places[static_cast<std::size_t>(pick)], SHUFFLE_DURATION);
        places.erase(places.begin() + pick);
    }
    randomizeAllowed = false;
    shuffleUnlockTime = engine::Time::time() + SHUFFLE_DURATION;
    // The coroutine needs an active object; otherwise the time check at the top lifts the lock.
    if (gameObject().activeInHierarchy()) {
        startCoroutine(unlockShuffleAfter(SHUFFLE_DURATION));
    }
}

engine::Routine InputLetterCircle::unlockShuffleAfter(float seconds) {
    co_await engine::waitForSeconds(seconds);
    randomizeAllowed = true;
}

} // namespace lanes
