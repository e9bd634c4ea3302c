#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/core/Template.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
} // namespace engine

namespace lanes {

class BonusTextContainer;
class Character;
class EndGameCylinder;
class EndGameLetterBlock;
class EndGameOnBoarding;
class EndTrigger;
class LetterBlockStack;

// What a finished bonus stage leaves for the results.
struct EndGameOutcome {
    // Blocks the stage started with: one per typed letter.
    int letterBlocks = 0;
    // The cylinder touched last; it turns null once the level is cleared (no multiplier then).
    engine::Ref<EndGameCylinder> cylinder;
    // The cylinder's multiplier while it exists.
    std::optional<int> multiplier() const;
};

// Runs the bonus stage after an advancing finish. Every letter the player typed in the race becomes
// a block of a stack waiting past the finish line; the player's character picks it up, and once
// past the end trigger the player steers it left and right (swipes, or the arrow keys and A/D on a
// desktop) while a block is laid under its feet wherever the ground is missing. When the blocks run
// out it makes a last jump; the last multiplier cylinder it touched is the stage's result. A fall
// past every cylinder brings it back in an arc. The stage hands over through `stageEnded`.
class EndGameController : public engine::Component {
public:
    // Stack blocks are this far apart vertically, and a laid block sits this far below the feet.
    static constexpr float BLOCK_SPACING = 0.1f;
    static constexpr float BLOCK_SINK = 0.05f;
    static constexpr float FILL_SECONDS = 1;
    static constexpr float POINTER_DEPTH = -10;
    static constexpr float STEERING_EASE_RATE = 8;
    // The last jump: speeds, take-off speed, gravity, fall limit and the fall-back arc.
    static constexpr float JUMP_MIN_SPEED = 2;
    static constexpr float JUMP_SPEED_RANGE = 6;
    static constexpr float JUMP_NEAR_DISTANCE = 2.5f;
    static constexpr float JUMP_FAR_RANGE = 3;
    static constexpr float JUMP_TAKE_OFF = -14;
    static constexpr float JUMP_GRAVITY = 45;
    static constexpr float JUMP_MAX_FALL = 50;
    static constexpr float FALL_LIMIT = -7;
    static constexpr float PULL_BACK_WAIT = 0.1f;
    static constexpr float PULL_BACK_SECONDS = 0.8f;
    static constexpr float PULL_BACK_HEIGHT = 4;
    static constexpr const char* BONUS_START_STEP = "1_BonusStart";
    // How high above a cylinder's top its label is framed.
    static constexpr float LABEL_FRAMING_HEIGHT = 2.5f;

    static engine::Ref<EndGameController> instance;

    engine::Template<EndGameLetterBlock> endGameLetterBlockTemplate;
    engine::Template<EndTrigger> endGameTriggerTemplate;
    engine::Template<LetterBlockStack> letterBlockStackTemplate;
    // Height profile of the arc that brings a fallen character back: 0 at both ends.
    engine::AnimationCurve endJumpVerticalPullBackCurve =
        engine::AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
    // Steering change per viewport width swiped.
    float swipeSensitivity = 1;
    // Steering change per second while a steering key is held (a brisk swipe's pace).
    float keySteeringRate = 1.5f;
    // Running speed while the stack is carried.
    int endGameMovementSpeed = 6;
    // Largest turn to either side, degrees.
    float angleMovementBound = 70;
    engine::Ref<EndGameOnBoarding> endGameOnBoarding;
    engine::Ref<BonusTextContainer> bonusTextContainer;

    // Told with the step name when the stage starts ("1_BonusStart"); the game flow numbers it.
    std::function<void(std::string_view step)> onEndFlowStep;
    // Raised once when a stage ends, after the character has landed; the game flow's game-over step
    // listens first.
    engine::Signal<const EndGameOutcome&> stageEnded;
    // Raised when a stage starts, with its number of letter blocks.
    engine::Signal<int> stageStarted;

    // Begins a stage for the player's `character` with the words it typed, in typing order.
    void startEndGame(Character& character, const std::vector<std::string>& wordsTyped);
    // The character took the stack: it runs at the carrying speed.
    void pickUpLetterStack();
    // Steering and block laying begin (the end trigger).
    void startRunning();
    // Records `cylinder` as the reached one; ends the stage when no block is left or it is the last.
    void SetFarthestReachedCylinder(EndGameCylinder& cylinder);
    // Ends a running stage: the character lands, the result is reported and the game-over step
    // follows. Does nothing when no stage is running, so a second call changes nothing.
    void stopEndGame();

    // True when `collider` belongs to the character of the stage in progress.
    bool isStageCharacter(const engine::Collider& collider) const;
    bool isRunning() const { return running; }
    // The character of the stage in progress or last played, or nullptr.
    Character* stageCharacter() const { return player.get(); }
    bool isJumping() const { return jumping; }
    // A stage has started and not yet ended.
    bool isStageInProgress() const { return stageInProgress; }
    EndGameCylinder* farthestReachedCylinder() const { return reachedCylinder.get(); }
    // The letters of the stage's blocks, in typing order.
    const std::u32string& letters() const { return stageLetters; }
    // Blocks still in the stack; index 0 is the bottom one.
    const std::vector<engine::Ref<EndGameLetterBlock>>& letterBlocks() const { return stackBlocks; }
    // Blocks laid as the bridge so far, in laying order.
    const std::vector<engine::Ref<EndGameLetterBlock>>& laidBlocks() const { return bridgeBlocks; }
    LetterBlockStack* letterBlockStack() const { return stack.get(); }
    engine::Vec3 letterBlockStackStartPosition() const { return stackStartPosition; }
    // Steering position: 0 full left, 0.5 straight on, 1 full right.
    float inputT() const { return steering; }
    bool hasPressedMouseDown() const { return pressing; }
    // Where the character ends the stage: the reached cylinder, or the stack's start position.
    engine::Vec3 landingPoint() const;
    // The analytics text of the stage's result: "platformReached:x02" ... or "platformReached:NONE".
    static std::string platformReachedEvent(const EndGameCylinder* cylinder);
    // The steering target of a swipe from `startX` to `currentX` (viewport) begun at `startInputT`.
    static float swipeTarget(float startInputT, float startX, float currentX, float sensitivity);
    // The character's turn for a steering position: a blend from -bound to +bound about the up axis.
    static engine::Quat steeringRotation(float inputT, float angleBound);

    void awake() override;
    void update() override;
    void fixedUpdate() override;

private:
    void recordStageStart();
    // What the camera keeps in the picture: the stack and the cylinders with their labels.
    std::vector<engine::Vec3> framedPoints() const;
    void collectLetters(const std::vector<std::string>& wordsTyped);
    void placeLetterBlockStack(Character& character);
    void placeEndTrigger(Character& character);
    // The camera's view of the stage, the steering hint (first stage only) and the banner.
    void startDisplays(Character& character);
    void steer(float deltaTime);
    void followPointer();
    float heldKeyDirection() const;
    void layBlockWhereGroundIsMissing();
    // Whether a ray from `origin` along `down` meets any solid collider.
    bool standsOnGround(engine::Vec3 origin, engine::Vec3 down);
    void layBottomBlock(Character& character);
    EndGameCylinder* nearestCylinderAhead(const Character& character) const;
    engine::Routine fillStack();
    engine::Routine lastJump();

    engine::Ref<Character> player;
    engine::Ref<LetterBlockStack> stack;
    engine::Ref<EndTrigger> endTrigger;
    engine::Ref<EndGameCylinder> reachedCylinder;
    std::u32string stageLetters;
    std::vector<engine::Ref<EndGameLetterBlock>> stackBlocks;
    std::vector<engine::Ref<EndGameLetterBlock>> bridgeBlocks;
    engine::Vec3 stackStartPosition{0, 0, 0};
    int startBlockCount = 0;
    bool running = false;
    bool jumping = false;
    bool stageInProgress = false;
    engine::RoutineHandle jumpRoutine;
    // The solid collider that the last ground test found.
    engine::Ref<engine::Collider> lastGround;

    // Steering.
    float steering = 0.5f;
    float tmpInputT = 0;
    engine::Vec3 startMousePos{0, 0, 0};
    bool pressing = false;
    int pressFinger = -1;
    float pointerX = 0;
    bool keySteering = false;
    float keyTarget = 0.5f;
};

} // namespace lanes
