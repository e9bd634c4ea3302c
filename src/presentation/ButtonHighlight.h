#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec.h"

namespace engine {
class Image;
} // namespace engine

namespace lanes {

// Sweeps a shine image across a button every few seconds, from its start position to the mirrored
// one, from enable to disable.
class ButtonHighlight : public engine::Component {
public:
    static constexpr float PAUSE_SECONDS = 3;
    static constexpr float SWEEP_SECONDS = 1.8f;

    engine::Ref<engine::Image> highlight;

    void awake() override;
    void onEnable() override;

private:
    engine::Routine sweep();

    engine::Vec3 startPosition{0, 0, 0};
};

} // namespace lanes
