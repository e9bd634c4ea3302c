#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec.h"

#include <functional>
#include <memory>

namespace engine {
class Transform;
} // namespace engine

namespace lanes {

// Flies a swarm of diamond icons from a reward into the diamond counter, each one bending to a
// random side, growing on the way and chiming when it lands.
class DiamondAnimator : public engine::Component {
public:
    static constexpr int DIAMONDS_PER_GROUP = 3;
    static constexpr int DEFAULT_GROUPS = 6;
    static constexpr float DELAY_STEP = 0.1f;
    static constexpr float FLIGHT_SECONDS = 1.0f;
    static constexpr float START_SCALE = 1.5f;
    static constexpr float END_SCALE = 2.25f;
    // Largest sideways bend of a flight, in canvas units.
    static constexpr float SIDE_OFFSET = 100;

    engine::Template<engine::Transform> diamondTemplate;
    // Progress along the straight line from start to end.
    engine::AnimationCurve moveCurve = engine::AnimationCurve::linear();
    // Sideways offset along the flight; expected 0 at both ends.
    engine::AnimationCurve moveUpCurve;
    // Shape of the growth during the flight.
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::linear();

    // Flies `diamondsGroups` groups of 3 diamonds from startPos to endPos (local positions in this
    // object's parent), then calls `callback` once after the last one has landed.
    void AnimateDiamonds(engine::Vec3 startPos, engine::Vec3 endPos, std::function<void()> callback = {},
                         int diamondsGroups = DEFAULT_GROUPS);
    // Flies a single diamond at once, then calls `callback`.
    void AnimateDiamond(engine::Vec3 startPos, engine::Vec3 endPos, std::function<void()> callback = {});

private:
    struct Swarm {
        int flightsLeft = 0;
        std::function<void()> callback;
    };

    engine::Routine flyDiamond(float delay, engine::Vec3 startPos, engine::Vec3 endPos,
                               std::shared_ptr<Swarm> swarm);
};

} // namespace lanes
