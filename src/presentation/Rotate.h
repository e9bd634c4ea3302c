#pragma once

#include "engine/core/Component.h"

namespace lanes {

// Spins its object about its own backward axis by `speed` degrees every frame, whatever the frame's
// length.
class Rotate : public engine::Component {
public:
    float speed = 2;

    void update() override;
};

} // namespace lanes
