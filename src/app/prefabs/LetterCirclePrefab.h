#pragma once

#include "engine/core/Template.h"

namespace engine {
class Image;
} // namespace engine

namespace lanes {

class CircleLetter;
class InputLetterCircle;

// The letter circle on a canvas of its own, over the in-race display: a round backdrop holding the
// discs and lines, and the shuffle button under it. The circle starts disabled; the input controller
// enables it at walls in letter-circle mode.
class LetterCirclePrefab {
public:
    static constexpr int LETTER_CIRCLE_SORTING_ORDER = 25;
    // Wider than the circle's 600-unit span, so the discs get a positive size (at most 300).
    static constexpr float CONTAINER_SIZE = 900;
    // The circle is drawn at this scale, its centre at this share of the height: so it stands, its
    // Mix button included, between the window's bottom and the reason line under the wall's answer
    // field, at every window shape.
    static constexpr float CIRCLE_SCALE = 0.85f;
    static constexpr float CIRCLE_CENTRE_HEIGHT = 0.235f;

    static InputLetterCircle& build();
    // One disc: a fill that takes the touches, a ring over it and the letter.
    static engine::Template<CircleLetter> circleLetterTemplate();
    // One line segment, drawn behind the discs and taking no touches.
    static engine::Template<engine::Image> lineTemplate();
};

} // namespace lanes
