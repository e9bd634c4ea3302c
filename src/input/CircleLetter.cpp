/*
 * Handles one selectable letter of the input circle: its look, its reaction to the pointer and its
 * movement. A press or a drag onto the letter ends in select, which marks it, colours it and
 * reports it to the owning circle. The circle's selectedLetters decides whether a drag counts, and
 * the circle also decides what happens when a selected letter is touched again. deselectLetter
 * resets only this letter's flag and colours and does not notify the circle.
 */
#include "src/input/CircleLetter.h"

#include "engine/math/AnimationCurve.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/input/InputLetterCircle.h"
#include "src/presentation/AnimationHelper.h"

namespace lanes {

// A circle assigned to this letter wins over the shared instance. The result can be null, so
// callers check it.
InputLetterCircle* CircleLetter::circle() const {
    return letterCircle ? letterCircle.get() : InputLetterCircle::instance.get();
}

void CircleLetter::initialize(char32_t newLetter, float diameter) {
    // The real character is stored even when the text shows a mark in its place, so a space stays
    // a space.
    letter = newLetter;
    if (letterText) {
        // A plain blank would look like a disc left empty by mistake: the space shows the open box
        // that marks a typed space, and still adds a space when chosen.
        letterText->text = engine::Utf8::encode(newLetter == U' ' ? SPACE_MARK : newLetter);
    }
    if (circleImage) {
        circleImage->rectTransform().setSizeDelta({diameter, diameter});
        circleImage->color = transparentColor;
    }
    if (circleEdge) {
        circleEdge->color = transparentColor;
    }
}

void CircleLetter::onPointerDown(engine::PointerEventData& eventData) {
    OnPointerDown(eventData);
}

void CircleLetter::onPointerEnter(engine::PointerEventData& eventData) {
    OnPointerEnter(eventData);
}

void CircleLetter::OnPointerDown(engine::BaseEventData&) {
    select();
}

void CircleLetter::OnPointerEnter(engine::BaseEventData&) {
    InputLetterCircle* owningCircle = circle();
    // Entering a letter selects it only once a selection has begun, so merely moving over the
    // letters does nothing until one is pressed.
    if (owningCircle != nullptr && !owningCircle->selectedLetters.empty()) {
        select();
    }
}

void CircleLetter::select() {
    InputLetterCircle* owningCircle = circle();
    if (owningCircle == nullptr) {
        return;
    }
    // Touching a selected letter again does not add it twice; the circle is asked whether this
    // means a step back.
    if (isSelected) {
        owningCircle->checkForDeselect(*this);
        return;
    }
    // Set before the circle is told, so code run by letterSelected already sees this letter as
    // selected.
    isSelected = true;
    if (circleImage) {
        circleImage->color = owningCircle->selectedColor;
    }
    if (circleEdge) {
        circleEdge->color = owningCircle->selectedColor;
    }
    owningCircle->letterSelected(*this);
    if (circleEdge && isActiveAndEnabled()) {
        startCoroutine(pulseRing());
    }
}

// Scales the ring, then hides it; the disc keeps the selected colour until deselectLetter.
engine::Routine CircleLetter::pulseRing() {
    engine::Ref<engine::Image> ring = circleEdge;
    engine::Routine pulse = AnimationHelper::AnimateLocalScale(
        PULSE_DURATION, engine::Ref<engine::Transform>(&ring->transform()), engine::Vec3(1),
        engine::Vec3(PULSE_SCALE), engine::AnimationCurve::easeInOut());
    co_await pulse;
    // The ring may have been destroyed during the pulse, so the reference is tested again before
    // use.
    if (ring) {
        ring->color = transparentColor;
    }
}

void CircleLetter::deselectLetter() {
    isSelected = false;
    if (circleImage) {
        circleImage->color = transparentColor;
    }
    if (circleEdge) {
        circleEdge->color = transparentColor;
    }
}

void CircleLetter::moveToPosition(engine::Vec3 targetPosition, float animationTime) {
    // An inactive letter jumps straight to its target, so it is in the right place without an
    // animation.
    if (!isActiveAndEnabled()) {
        transform().setPosition(targetPosition);
        return;
    }
    // The start point is read at the time of the call, so the letter glides from wherever it
    // stands now.
    startCoroutine(AnimationHelper::AnimateGlobalPosition(
        animationTime, engine::Ref<engine::Transform>(&transform()), transform().position(), targetPosition,
        engine::AnimationCurve::easeInOut()));
}

} // namespace lanes
