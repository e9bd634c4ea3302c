/*
 * Steers the runner through a bonus stage with two keys, one decision a frame. `play` waits for
 * the run to begin, then repeats a steering step and a frame until the stage ends. A step picks a
 * cylinder when none is being aimed for ahead, works out the wanted steering position from the
 * geometry and compares it with the controller's current one to choose a key. The target, its aim
 * errors and the held key last from frame to frame, so keys are changed only through `hold`, and
 * each way out of the steering loop lets go of them.
 */
#include "src/app/BonusStageBot.h"

#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "src/app/GameDriver.h"
#include "src/endgame/EndGameBuilder.h"
#include "src/endgame/EndGameController.h"
#include "src/endgame/EndGameCylinder.h"
#include "src/endgame/EndGameLetterBlock.h"
#include "src/race/Character.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lanes {

namespace {

// Seconds the bot waits for the runner to reach the end of the track.
constexpr float STAGE_TIMEOUT_SECONDS = 60;
// The last jump carries the runner about this far.
constexpr float JUMP_REACH = 4;
// Close enough to the wanted steering: no key.
constexpr float STEERING_DEAD_ZONE = 0.03f;
// A miss aims this far beside the cylinder's edge.
constexpr float MISS_SIDE_DISTANCE = 1.5f;

} // namespace

BonusStageProfile BonusStageProfile::forSkill(BotSkill skill) {
    BonusStageProfile profile;
    // Average keeps the defaults of the struct, so changing those changes the average bot.
    switch (skill) {
    case BotSkill::Novice:
        profile.aimHighestChance = 0.3f;
        profile.aimError = 0.12f;
        profile.missChance = 0.3f;
        break;
    case BotSkill::Average:
        break;
    case BotSkill::Expert:
        profile.aimHighestChance = 0.85f;
        profile.aimError = 0.02f;
        profile.missChance = 0.05f;
        break;
    }
    return profile;
}

BonusStageBot::BonusStageBot(GameDriver& gameDriver, BonusStageProfile botProfile, std::uint64_t seed)
    : driver(gameDriver), profile(botProfile), random(seed) {}

float BonusStageBot::steeringTowards(float fromX, float fromZ, float toX, float toZ, float angleBound) {
    // A bound of zero or less leaves no room to turn and could divide by zero; 0.5 is straight
    // ahead.
    if (angleBound <= 0) {
        return 0.5f;
    }
    // The angle is measured from straight ahead along z, positive towards larger x. From 0, 0 to
    // 5, 5 it is 45 degrees, which gives 0.75 with a bound of 90 and 1 with a bound of 45. Forward
    // distance is held at 0.01 or more, so a target level with the runner or behind it gives less
    // than 90 degrees, never a turn back.
    const float degrees = std::atan2(toX - fromX, std::max(toZ - fromZ, 0.01f)) * engine::Mathf::Rad2Deg;
    return std::clamp(0.5f + 0.5f * degrees / angleBound, 0.0f, 1.0f);
}

float BonusStageBot::reach(const EndGameController& controller) {
    // The first block with a collider stands for all of them, and without one the length stays 1.
    // So 14 blocks of length 1 reach 14 * 1 * 0.5 + 4 = 11, and an empty stack still reaches 4.
    float blockLength = 1;
    for (const auto& block : controller.letterBlocks()) {
        if (block && block->blockCollider) {
            blockLength = block->blockCollider->size.z;
            break;
        }
    }
    // Each block is laid where the last one ends under the runner's feet: half a block of new road.
    return static_cast<float>(controller.letterBlocks().size()) * blockLength * 0.5f + JUMP_REACH;
}

void BonusStageBot::pickTarget(const EndGameController& controller) {
    target.reset();
    const Character* character = controller.stageCharacter();
    if (character == nullptr || !EndGameBuilder::instance) {
        return;
    }
    const engine::Vec3 at = character->transform().position();
    const float range = reach(controller);
    std::vector<engine::Ref<EndGameCylinder>> ahead;
    std::vector<engine::Ref<EndGameCylinder>> reachable;
    for (const auto& cylinder : EndGameBuilder::instance->endGameCylinders()) {
        // The farthest cylinder already reached is no goal any more, even while its centre is
        // still ahead.
        if (!cylinder || cylinder.get() == controller.farthestReachedCylinder()) {
            continue;
        }
        const engine::Vec3 place = cylinder->transform().position();
        if (place.z < at.z) {
            continue;
        }
        ahead.push_back(cylinder);
        if (std::hypot(place.x - at.x, place.z - at.z) <= range) {
            reachable.push_back(cylinder);
        }
    }
    if (ahead.empty()) {
        return;
    }
    // Front and back are taken as nearest and farthest, so the builder's list has to run in track
    // order; both lists here keep that order.
    if (reachable.empty()) {
        // Nothing within reach: the nearest one is worth a try.
        target = ahead.front();
    } else if (random.chance(profile.aimHighestChance)) {
        target = reachable.back();
    } else {
        target = reachable[random.index(reachable.size())];
    }
    aimOffsetX = 0;
    if (random.chance(profile.missChance)) {
        // Measured from the centre: a cylinder of scale 2 gives 2 * 1.5 + 1.5 = 4.5, to a side
        // chosen by an even draw.
        const float side = target->transform().lossyScale().x * 1.5f + MISS_SIDE_DISTANCE;
        aimOffsetX = random.chance(0.5f) ? side : -side;
    }
    // Drawn once for each target, not each frame, so the bot keeps to a steady wrong course
    // instead of trembling around the right one.
    aimError = random.between(-profile.aimError, profile.aimError);
}

void BonusStageBot::hold(int direction) {
    // Nothing is sent while the direction stays the same. On a change the old key goes up before
    // the new one goes down, so this bot does not hold both at once.
    if (direction == held) {
        return;
    }
    if (held != 0) {
        driver.releaseKey(held < 0 ? engine::KeyCode::A : engine::KeyCode::D);
    }
    if (direction != 0) {
        driver.holdKey(direction < 0 ? engine::KeyCode::A : engine::KeyCode::D);
    }
    held = direction;
}

void BonusStageBot::steer(const EndGameController& controller) {
    const Character* character = controller.stageCharacter();
    if (character == nullptr) {
        hold(0);
        return;
    }
    const engine::Vec3 at = character->transform().position();
    // A target that has fallen behind is replaced in the same frame, before a course is worked out
    // from it.
    if (!target || target->transform().position().z < at.z) {
        pickTarget(controller);
    }
    if (!target) {
        hold(0);
        return;
    }
    const engine::Vec3 place = target->transform().position();
    // The error is added after the first clamp and can push the value out of 0 to 1 again, hence
    // the second one.
    const float wanted = std::clamp(
        steeringTowards(at.x, at.z, place.x + aimOffsetX, place.z, controller.angleMovementBound) + aimError,
        0.0f, 1.0f);
    // Wanted 0.60 against a current 0.50 differs by 0.10, so D is held; at 0.58 the difference is
    // 0.02, inside the dead zone, and no key is. Without the zone the keys would keep switching
    // sides around the goal.
    const float difference = wanted - controller.inputT();
    hold(difference > STEERING_DEAD_ZONE ? 1 : difference < -STEERING_DEAD_ZONE ? -1 : 0);
}

bool BonusStageBot::play() {
    // Looked up afresh at each use, because running a frame can end or replace the stage.
    auto stage = [] { return EndGameController::instance.get(); };
    if (stage() == nullptr || !stage()->isStageInProgress()) {
        return false;
    }
    // A stage that ends or vanishes during the wait also ends the wait; the steering loop is then
    // skipped and the result is true.
    if (!driver.runUntil([&] { return !stage() || !stage()->isStageInProgress() || stage()->isRunning(); },
                         STAGE_TIMEOUT_SECONDS)) {
        return false;
    }
    // A target left over from an earlier stage must not be steered for in this one.
    target.reset();
    while (stage() && stage()->isStageInProgress()) {
        steer(*stage());
        if (!driver.frame()) {
            hold(0);
            return false;
        }
    }
    hold(0);
    // Runs one frame with the keys up. Its result is ignored, since the stage is already over.
    driver.frame();
    return true;
}

} // namespace lanes
