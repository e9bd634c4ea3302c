#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class BaseEventData;
class Image;
class Text;
} // namespace engine

namespace lanes {

class InputLetterCircle;

// One lettered disc of the letter circle. A press on it, or the finger entering it while a
// selection is under way, selects it (or takes the last letter back when it was selected before).
class CircleLetter : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerEnterHandler {
public:
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float PULSE_DURATION = 0.3f;

    // Set on the template: the disc's fill, its outer ring and its letter.
    engine::Ref<engine::Image> circleImage;
    engine::Ref<engine::Image> circleEdge;
    engine::Ref<engine::Text> letterText;
    // The circle the disc reports to (the circle's instance when not set).
    engine::Ref<InputLetterCircle> letterCircle;
    // The disc's character (read-only to others).
    char32_t letter = U' ';
    // What a space's disc shows: the open box that marks a typed space.
    static constexpr char32_t SPACE_MARK = U'\u2423';
    bool isSelected = false;
    // Fill and ring colour while not selected.
    engine::Color transparentColor{1, 1, 1, 0};

    // Shows `letter`, sizes the fill to diameter × diameter and makes fill and ring transparent.
    void initialize(char32_t letter, float diameter);
    // A press on the disc selects it.
    void OnPointerDown(engine::BaseEventData& eventData);
    // The finger entering the disc selects it only while a selection is under way.
    void OnPointerEnter(engine::BaseEventData& eventData);
    // Clears the selection mark and makes fill and ring transparent again.
    void deselectLetter();
    // Moves the disc's world position to `targetPosition` over `animationTime` seconds, eased in
    // and out.
    void moveToPosition(engine::Vec3 targetPosition, float animationTime);

    void onPointerDown(engine::PointerEventData& eventData) override;
    void onPointerEnter(engine::PointerEventData& eventData) override;

private:
    InputLetterCircle* circle() const;
    void select();
    engine::Routine pulseRing();
};

} // namespace lanes
