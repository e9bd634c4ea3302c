#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace lanes {

// Carried by the letters that fly from a found word to the letter counter: moves its object towards
// `targetPosition` (world space) and, on arrival, counts one letter and removes the object.
class AnimateToPosition : public engine::Component {
public:
    static constexpr float SPEED = 1000;
    static constexpr float ARRIVAL_DISTANCE = 0.01f;

    engine::Vec3 targetPosition{0, 0, 0};

    void update() override;

private:
    bool arrived = false;
};

} // namespace lanes
