#pragma once

#include "engine/core/Ref.h"
#include "src/app/BotRandom.h"
#include "src/app/LaunchOptions.h"

#include <cstdint>

namespace lanes {

class EndGameController;
class EndGameCylinder;
class GameDriver;

// How a bot of one skill plays the bonus stage: how often it goes for the farthest cylinder its
// blocks can reach, how far off its aim is, and how often it misses altogether.
struct BonusStageProfile {
    float aimHighestChance = 0.55f;
    // The steering it settles for is off by up to this much (a fraction of a full turn).
    float aimError = 0.06f;
    // It aims beside its cylinder and runs past it.
    float missChance = 0.15f;

    static BonusStageProfile forSkill(BotSkill skill);
};

// Plays the bonus stage the way a person at a desktop does: it looks at the cylinders and at the
// stack it carries, picks a cylinder it can reach, and holds the left or right key until the
// runner heads for it, picking again once a cylinder is behind it.
class BonusStageBot {
public:
    BonusStageBot(GameDriver& gameDriver, BonusStageProfile botProfile, std::uint64_t seed);

    // Plays a stage that has started, until it ends; false when the game stopped first or no stage
    // is in progress.
    bool play();

    // The steering position (0 full left, 1 full right) that heads from `fromX, fromZ` towards
    // `toX, toZ` with turns of at most `angleBound` degrees.
    static float steeringTowards(float fromX, float fromZ, float toX, float toZ, float angleBound);

private:
    // Chooses the cylinder to run for and where exactly to aim beside its centre.
    void pickTarget(const EndGameController& controller);
    // How far ahead the blocks still carried take the runner, the last jump included.
    static float reach(const EndGameController& controller);
    void steer(const EndGameController& controller);
    void hold(int direction);

    GameDriver& driver;
    BonusStageProfile profile;
    BotRandom random;
    engine::Ref<EndGameCylinder> target;
    float aimOffsetX = 0;
    float aimError = 0;
    // -1 left key held, +1 right key held, 0 none.
    int held = 0;
};

} // namespace lanes
