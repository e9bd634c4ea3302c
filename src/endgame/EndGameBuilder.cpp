/*
 * Places the cylinders from the track builder's current measures, gives each its multiplier and
 * colour, and then starts their rises. The track must therefore be measured before a course is
 * built, and the list filled here is what the last-cylinder lookup and the bonus stage read
 * afterwards.
 */
#include "src/endgame/EndGameBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/endgame/EndGameCylinder.h"
#include "src/race/LevelBuilder.h"

namespace lanes {

engine::Ref<EndGameBuilder> EndGameBuilder::instance;

void EndGameBuilder::awake() {
    instance = engine::Ref<EndGameBuilder>(this);
}

float EndGameBuilder::cylinderOffset(int index) const {
    // Half a gap comes first, so with a gap of 10 the centres lie at 5, 15, 25 and so on.
    return 0.5f * static_cast<float>(cylinderGap) + static_cast<float>(index * cylinderGap);
}

void EndGameBuilder::buildEndSegment() {
    // Cleared before the checks, so a failed build leaves an empty course instead of the previous
    // one. The objects themselves belong to the level container.
    cylinders.clear();
    LevelBuilder* level = LevelBuilder::instance.get();
    if (level == nullptr || !endGameCylinderTemplate) {
        engine::Log::error("The bonus course needs the track builder and a cylinder template");
        return;
    }
    const float lo = level->levelMinX() - SIDE_MARGIN;
    const float hi = level->levelMaxX() + SIDE_MARGIN;
    const float mid = (lo + hi) / 2;
    const float courseStart =
        level->levelLength + level->step() * static_cast<float>(level->platformsAfterFinish);
    engine::Transform* container = level->levelContainer.get();
    for (int i = 0; i < numberOfCylinders; ++i) {
        const bool left = engine::Random::range(0, 2) == 1;
        const float x = left ? engine::Random::range(lo, mid) : engine::Random::range(mid, hi);
        EndGameCylinder& cylinder = engine::Instantiate(endGameCylinderTemplate, container);
        cylinder.transform().setLocalPosition({x, 0, courseStart + cylinderOffset(i)});
        if (i == numberOfCylinders - 1) {
            const engine::Vec3 scale = cylinder.transform().localScale();
            // The height scale is kept; just the footprint grows.
            cylinder.transform().setLocalScale(
                {scale.x * LAST_CYLINDER_WIDENING, scale.y, scale.z * LAST_CYLINDER_WIDENING});
            cylinder.initialize(LAST_MULTIPLIER, engine::Color::black());
        } else if (cylinderColors.empty()) {
            cylinder.initialize(i + 2, engine::Color::white());
        } else {
            // The index wraps: with three colours, cylinders 0 to 4 take colours 0, 1, 2, 0, 1.
            // Six cylinders give x2 to x6 and then x10.
            cylinder.initialize(i + 2, cylinderColors[static_cast<std::size_t>(i) % cylinderColors.size()]);
        }
        cylinders.emplace_back(cylinder);
    }
    for (std::size_t i = 0; i < cylinders.size(); ++i) {
        cylinders[i]->startCoroutine(cylinders[i]->appear(RISE_INTERVAL * static_cast<float>(i)));
    }
}

EndGameCylinder* EndGameBuilder::getLastCylinder() const {
    return cylinders.empty() ? nullptr : cylinders.back().get();
}

} // namespace lanes
