#pragma once

#include "engine/core/Template.h"

namespace lanes {

class BonusTextContainer;
class CylinderShineEffect;
class EndGameBuilder;
class EndGameController;
class EndGameCylinder;
class EndGameLetterBlock;
class EndGameOnBoarding;
class EndTrigger;
class LetterBlockStack;
struct EndGameSceneData;

// The pieces of the bonus stage: flat letter blocks (a cream plank with its letter on top), the
// stack the character carries, the end trigger on the lane's last tile, the multiplier cylinders
// (a tall column whose top is level with the track, its label floating above it and facing the
// camera) with their shine, and the stage's screen parts: the steering hint and the bonus banner.
class EndGamePrefabs {
public:
    // The UI parts of the stage, on a canvas of their own above the in-race display.
    struct Screens {
        EndGameOnBoarding& onBoarding;
        BonusTextContainer& bonusBanner;
    };

    static constexpr int END_GAME_UI_SORTING_ORDER = 25;
    static constexpr const char* BONUS_BANNER_TEXT = "BONUS!";

    static engine::Template<EndGameLetterBlock> letterBlock(const EndGameSceneData& data);
    static engine::Template<LetterBlockStack> letterBlockStack(const EndGameSceneData& data);
    static engine::Template<EndTrigger> endTrigger();
    static engine::Template<EndGameCylinder> cylinder(const EndGameSceneData& data);
    static engine::Template<CylinderShineEffect> cylinderShine(const EndGameSceneData& data);
    // Builds the hint and the banner (both hidden until the stage shows them).
    static Screens buildScreens(const EndGameSceneData& data);
    // Gives the controller and the course builder their templates, numbers and curves.
    static void setUp(EndGameController& controller, EndGameBuilder& builder, const EndGameSceneData& data);
};

} // namespace lanes
