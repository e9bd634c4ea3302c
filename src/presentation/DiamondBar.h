#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace lanes {

// The diamond counter on screen. It shows the player's balance and wobbles when diamonds arrive or
// are spent.
class DiamondBar : public engine::Component {
public:
    static constexpr float WOBBLE_SECONDS = 0.6f;
    static constexpr float WOBBLE_SCALE = 1.2f;

    // The part that is scaled when the bar wobbles.
    engine::Ref<engine::Transform> pivot;
    engine::Ref<engine::Text> diamondLabel;
    // Shape of the wobble; expected to return to 0 so the bar ends at its start size.
    engine::AnimationCurve wobbleCurve;
    // The pivot's local scale when the bar was last enabled.
    engine::Vec3 startScale{1, 1, 1};

    // Shows the player record's diamonds.
    void UpdateDiamondLabel();
    // Stops a running wobble and starts a new one, showing the new balance as it starts.
    void Wobble();

    void onEnable() override;

private:
    engine::Routine wobble();

    engine::RoutineHandle wobbling;
};

} // namespace lanes
