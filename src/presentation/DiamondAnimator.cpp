/*
 * Launches staggered flights that share one counter. Each flight is a routine of its own that
 * waits, creates an icon, moves and grows it together, removes it and counts itself off; the one
 * that brings the counter to zero calls the callback. This component must stay active until the
 * last landing, or the callback is not called.
 */
#include "src/presentation/DiamondAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/SoundController.h"
#include "src/presentation/VibrationController.h"

#include <glm/geometric.hpp>

namespace lanes {

namespace {

// Takes a pointer to a database member instead of a clip, so the database is read only once the
// controller is known to exist.
void playSound(SoundDatabase::Clip SoundDatabase::*clip) {
    if (SoundController::instance) {
        SoundController::instance->PlaySound(SoundController::instance->soundDatabase.*clip);
    }
}

// A unit vector perpendicular to the flight in the screen plane (none for a flight of no length).
engine::Vec3 sideways(engine::Vec3 move) {
    // A quarter turn of (x, y) is (-y, x): a move of (3, 4) gives (-4, 3), then (-0.8, 0.6) after
    // division by 5. A move along z alone has no side either.
    const engine::Vec3 side{-move.y, move.x, 0};
    const float length = glm::length(side);
    return length > 1e-6f ? side / length : engine::Vec3(0);
}

} // namespace

void DiamondAnimator::AnimateDiamonds(engine::Vec3 startPos, engine::Vec3 endPos,
                                      std::function<void()> callback, int diamondsGroups) {
    const int flights = std::max(diamondsGroups, 0) * DIAMONDS_PER_GROUP;
    if (flights == 0 || !isActiveAndEnabled() || !diamondTemplate) {
        // Nothing can fly: the caller still goes on.
        if (callback) {
            callback();
        }
        return;
    }
    // Shared by the flights, because the count and callback must outlive this call, which returns
    // before they land.
    auto swarm = std::make_shared<Swarm>(Swarm{flights, std::move(callback)});
    for (int group = 0; group < diamondsGroups; ++group) {
        for (int member = 0; member < DIAMONDS_PER_GROUP; ++member) {
            // Groups overlap: the third member of group 0 and the first of group 2 both leave at
            // 0.2 seconds. With 6 groups the last leaves at 0.7.
            const float delay =
                DELAY_STEP * static_cast<float>(group) + DELAY_STEP * static_cast<float>(member);
            startCoroutine(flyDiamond(delay, startPos, endPos, swarm));
        }
    }
}

void DiamondAnimator::AnimateDiamond(engine::Vec3 startPos, engine::Vec3 endPos,
                                     std::function<void()> callback) {
    if (!isActiveAndEnabled() || !diamondTemplate) {
        if (callback) {
            callback();
        }
        return;
    }
    startCoroutine(flyDiamond(0, startPos, endPos, std::make_shared<Swarm>(Swarm{1, std::move(callback)})));
}

engine::Routine DiamondAnimator::flyDiamond(float delay, engine::Vec3 startPos, engine::Vec3 endPos,
                                            std::shared_ptr<Swarm> swarm) {
    if (delay > 0) {
        co_await engine::waitForSeconds(delay);
    }
    engine::Transform& diamond = diamondTemplate.instantiate(transform().parent());
    diamond.setLocalPosition(startPos);
    diamond.setLocalScale(engine::Vec3(START_SCALE));
    const engine::Ref<engine::Transform> flying(&diamond);

    const engine::Vec3 move = endPos - startPos;
    // One random draw per flight sets both the direction and the size of its bend, at most 100
    // units where the bend curve is 1.
    const engine::Vec3 side = sideways(move) * engine::Random::range(-1.0f, 1.0f) * SIDE_OFFSET;
    playSound(&SoundDatabase::diamondsStartFlying);

    const engine::AnimationCurve bend = moveUpCurve;
    // Awaited by name: gcc 12 destroys temporaries of a co_await expression twice.
    engine::Routine flight = AnimationHelper::AnimateParallel(
        engine::Ref<engine::Component>(this),
        AnimationHelper::Animate(
            FLIGHT_SECONDS,
            [flying, startPos, move, side, bend](float t) {
                if (flying) {
                    // With t = 0.5 and a bend of 1 the icon is half way along and pushed out by
                    // all of side; a bend of 0 at the end lands it on endPos.
                    flying->setLocalPosition(startPos + t * move + bend.evaluate(t) * side);
                }
            },
            moveCurve),
        AnimationHelper::AnimateLocalScale(FLIGHT_SECONDS, flying, engine::Vec3(START_SCALE),
                                           engine::Vec3(END_SCALE), scaleCurve));
    co_await flight;

    // An icon destroyed during its flight still counts as landed below, so the callback is not
    // held up.
    if (flying) {
        engine::Destroy(&flying->gameObject());
    }
    if (VibrationController::instance) {
        VibrationController::instance->playVibration(HapticKind::LightImpact);
    }
    playSound(&SoundDatabase::collectDiamonds);
    if (--swarm->flightsLeft == 0 && swarm->callback) {
        swarm->callback();
    }
}

} // namespace lanes
