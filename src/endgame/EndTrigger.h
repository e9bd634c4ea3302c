#pragma once

#include "engine/core/Component.h"

namespace lanes {

// The volume on the lane's last tile: when the stage's runner enters it, steering and block laying
// begin.
class EndTrigger : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace lanes
