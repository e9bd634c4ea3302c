/*
 * Drives one bonus stage from start to result. Starting it resets the state, builds the course,
 * turns the typed letters into a stack and places the end trigger; the stage then waits for
 * outside calls that report the pick-up and the trigger. From there each frame steers the
 * character and each physics step checks the ground, spending a block or, with none left, starting
 * the last jump. Touching a cylinder or finishing the fall leads to one shared ending, which
 * places the character and reports the outcome. Two flags guard this: one spans the whole stage,
 * the other just the steered part.
 */
#include "src/endgame/EndGameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/text/Utf8.h"
#include "src/endgame/BonusTextContainer.h"
#include "src/endgame/EndGameBuilder.h"
#include "src/endgame/EndGameCylinder.h"
#include "src/endgame/EndGameFeedback.h"
#include "src/endgame/EndGameLetterBlock.h"
#include "src/endgame/EndGameOnBoarding.h"
#include "src/endgame/EndTrigger.h"
#include "src/endgame/LetterBlockStack.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/UiController.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/services/EventLogger.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

namespace lanes {

namespace {

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Removes references whose block has been destroyed and keeps the order of the rest, so index 0 is
// still the lowest remaining block.
void dropGone(std::vector<engine::Ref<EndGameLetterBlock>>& blocks) {
    std::erase_if(blocks, [](const engine::Ref<EndGameLetterBlock>& block) { return !block; });
}

} // namespace

engine::Ref<EndGameController> EndGameController::instance;

std::optional<int> EndGameOutcome::multiplier() const {
    if (!cylinder) {
        return std::nullopt;
    }
    return cylinder->multiplier();
}

void EndGameController::awake() {
    instance = engine::Ref<EndGameController>(this);
}

// ---------------------------------------------------------------------------------------------
// The start of a stage.

void EndGameController::startEndGame(Character& character, const std::vector<std::string>& wordsTyped) {
    if (stageInProgress) {
        engine::Log::warning("A bonus stage was started while one is running; the new one replaces it");
        // Stops the old stage's filling and last jump, which would otherwise go on working on the
        // new stage's state. The replaced stage raises no end signal.
        stopAllCoroutines();
    }
    player = engine::Ref<Character>(character);
    reachedCylinder.reset();
    lastGround.reset();
    running = false;
    stageInProgress = true;
    jumpRoutine = {};

    // Must run before the displays start: they recognise the first stage by this counter being
    // exactly 1.
    recordStageStart();
    if (onEndFlowStep) {
        onEndFlowStep(BONUS_START_STEP);
    }
    character.startMoving();
    if (EndGameBuilder::instance) {
        // The course has to exist before the displays start, because the camera's points are read
        // from its cylinders.
        EndGameBuilder::instance->buildEndSegment();
    }

    steering = 0.5f;
    pressing = false;
    keySteering = false;
    jumping = false;
    // The order matters from here on: the stack is built from these letters, the filling works on
    // the stack's blocks, and the camera needs the stack's position.
    collectLetters(wordsTyped);
    placeLetterBlockStack(character);
    placeEndTrigger(character);
    startCoroutine(fillStack());
    stageStarted.emit(startBlockCount);
    startDisplays(character);
}

void EndGameController::startDisplays(Character& character) {
    if (CameraController::instance) {
        CameraController::instance->lookAtPlayerInEndGameMode(character.transform(), framedPoints());
    }
    PersistableStateController* records = PersistableStateController::Instance();
    // The hint teaches steering once: on the player's very first bonus stage.
    const bool firstStage = records == nullptr || records->PersistableState().endGamesStarted == 1;
    if (endGameOnBoarding && firstStage) {
        endGameOnBoarding->show();
    }
    if (bonusTextContainer) {
        bonusTextContainer->AnimateBonusText();
    }
}

// Returns world positions: the stack's start plus four points for each existing cylinder, so six
// cylinders give 25 points.
std::vector<engine::Vec3> EndGameController::framedPoints() const {
    // Where the cylinders will stand once risen (they start far below): both edges of each top, and
    // of its label above it.
    std::vector<engine::Vec3> points{stackStartPosition};
    if (!EndGameBuilder::instance) {
        return points;
    }
    for (const auto& cylinder : EndGameBuilder::instance->endGameCylinders()) {
        if (!cylinder) {
            continue;
        }
        const engine::Transform* parent = cylinder->transform().parent();
        engine::Vec3 top = cylinder->transform().localPosition();
        top.y = 0;
        const engine::Vec3 centre = parent ? parent->transformPoint(top) : top;
        const auto* body = cylinder->getComponent<engine::CylinderCollider>();
        // The world scale brings in the widening of the last cylinder, so its edges are framed 1.5
        // times as far out as those of an ordinary one. A cylinder without a collider counts as
        // radius 1.
        const float radius = (body ? body->radius : 1.0f) * cylinder->transform().lossyScale().x;
        for (const float side : {-radius, radius}) {
            points.push_back(centre + engine::Vec3(side, 0, 0));
            points.push_back(centre + engine::Vec3(side, LABEL_FRAMING_HEIGHT, 0));
        }
    }
    return points;
}

void EndGameController::recordStageStart() {
    if (PersistableStateController* records = PersistableStateController::Instance()) {
        // Counts and saves at the start, so a stage that is broken off still counts as played.
        records->PersistableState().endGamesStarted += 1;
        records->Save();
    }
}

void EndGameController::collectLetters(const std::vector<std::string>& wordsTyped) {
    stageLetters.clear();
    for (const std::string& word : wordsTyped) {
        // Decoding first gives one block per code point instead of one per byte: an accented
        // letter stored in two bytes as a single code point makes one block.
        stageLetters += engine::Utf8::decode(word);
    }
    startBlockCount = static_cast<int>(stageLetters.size());
}

void EndGameController::placeLetterBlockStack(Character& character) {
    stackBlocks.clear();
    bridgeBlocks.clear();
    stack.reset();
    if (!letterBlockStackTemplate) {
        engine::Log::error("The bonus stage has no letter-block stack template");
        return;
    }
    const LevelBuilder* level = LevelBuilder::instance.get();
    const float length = level ? level->levelLength : 0;
    const float step = level ? level->step() : 0;
    const int after = level ? level->platformsAfterFinish : 2;
    engine::Transform* lane = character.transform().parent();
    LetterBlockStack& made = engine::Instantiate(letterBlockStackTemplate, lane);
    // With a length of 100, a step of 5 and 4 platforms after the finish, the stack stands at 110,
    // the end trigger at 115, and the cylinder course begins at 120. Each figure is local to the
    // object's own parent. The stack takes the character's x so that it lies straight ahead.
    made.transform().setLocalPosition(
        {character.transform().localPosition().x, 0, length + step * static_cast<float>(after - 2)});
    stack = engine::Ref<LetterBlockStack>(made);
    if (endGameLetterBlockTemplate) {
        for (std::size_t i = 0; i < stageLetters.size(); ++i) {
            EndGameLetterBlock& block = engine::Instantiate(endGameLetterBlockTemplate, &made.transform());
            block.transform().setLocalPosition({0, BLOCK_SPACING * static_cast<float>(i), 0});
            block.initialize(stageLetters[i]);
            stackBlocks.emplace_back(block);
        }
    }
    // Kept in world space, because it later serves as a camera point and as the landing place when
    // no cylinder was reached.
    stackStartPosition = made.transform().position();
}

void EndGameController::placeEndTrigger(Character& character) {
    endTrigger.reset();
    if (!endGameTriggerTemplate) {
        engine::Log::error("The bonus stage has no end trigger template");
        return;
    }
    const LevelBuilder* level = LevelBuilder::instance.get();
    const float length = level ? level->levelLength : 0;
    const float step = level ? level->step() : 0;
    const int after = level ? level->platformsAfterFinish : 2;
    EndTrigger& trigger = engine::Instantiate(endGameTriggerTemplate, character.transform().parent());
    trigger.transform().setLocalPosition({0, 0, length + step * static_cast<float>(after - 1)});
    endTrigger = engine::Ref<EndTrigger>(trigger);
}

// Hides the blocks, then reveals them from the bottom up while the letter counter runs down to
// zero.
engine::Routine EndGameController::fillStack() {
    for (const auto& block : stackBlocks) {
        if (block) {
            block->gameObject().setActive(false);
        }
    }
    const int count = static_cast<int>(stackBlocks.size());
    // The tween's first step is already a frame in, so the counter shows every letter for one frame
    // before it starts to count down.
    if (UiController::instance) {
        UiController::instance->updateLetterList(count);
    }
    co_await engine::nextFrame();
    // Each block's spawn sound plays once, as the block appears.
    int shown = 0;
    engine::Routine fill = AnimationHelper::Animate(
        FILL_SECONDS,
        [this, count, &shown](float t) {
            // Rounding down leaves the top block for the loop after the tween: with 5 blocks, t =
            // 0.5 gives 2 and t = 1 gives 4. An empty stack gives at most 0, so nothing is shown.
            const int below = static_cast<int>(std::floor(static_cast<float>(count - 1) * t));
            // Goes on from where the previous frame stopped, so a slow frame reveals several
            // blocks at once. The size is read again each time because blocks can be laid while
            // the stack is still filling.
            for (; shown < below && shown < static_cast<int>(stackBlocks.size()); ++shown) {
                if (stackBlocks[static_cast<std::size_t>(shown)]) {
                    stackBlocks[static_cast<std::size_t>(shown)]->gameObject().setActive(true);
                }
                EndGameFeedback::play(&SoundDatabase::spawnLetterBlock);
            }
            if (UiController::instance) {
                UiController::instance->updateLetterList(
                    static_cast<int>(std::floor(static_cast<float>(count) * (1 - t))));
            }
        },
        engine::AnimationCurve::easeInOut());
    co_await fill;
    for (const auto& block : stackBlocks) {
        if (block) {
            block->gameObject().setActive(true);
        }
    }
    if (UiController::instance) {
        UiController::instance->showCanvas(UiController::instance->letterListCanvasGroup, false, true);
    }
}

// ---------------------------------------------------------------------------------------------
// Carrying, steering and laying.

void EndGameController::pickUpLetterStack() {
    // The character reference outlives the stage, so the stage flag is needed to ignore a late
    // pick-up.
    if (player && stageInProgress) {
        player->setMovementSpeed(static_cast<float>(endGameMovementSpeed));
    }
}

void EndGameController::startRunning() {
    if (stageInProgress) {
        running = true;
    }
}

bool EndGameController::isStageCharacter(const engine::Collider& collider) const {
    // Compares the owning objects, so a collider on a child object of the character does not
    // match.
    return stageInProgress && player && &collider.gameObject() == &player->gameObject();
}

void EndGameController::update() {
    if (running) {
        steer(engine::Time::deltaTime());
    }
}

float EndGameController::swipeTarget(float startInputT, float startX, float currentX, float sensitivity) {
    // Starting at 0.5, a swipe from 0.3 to 0.5 with sensitivity 1 gives 0.7; a swipe to 0.9 would
    // give 1.1 and is held at 1.
    return clamp01(startInputT + (currentX - startX) * sensitivity);
}

engine::Quat EndGameController::steeringRotation(float inputT, float angleBound) {
    const engine::Vec3 up{0, 1, 0};
    return engine::Rotation::lerp(engine::Rotation::angleAxis(-angleBound, up),
                                  engine::Rotation::angleAxis(angleBound, up), inputT);
}

void EndGameController::followPointer() {
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    // Measuring in viewport widths makes a swipe steer equally on any resolution. The fallback
    // without a camera divides by at least 1, so a zero screen width does no harm.
    auto viewportX = [](engine::Vec2 screen) {
        const engine::Camera* camera = engine::Camera::main();
        if (camera != nullptr) {
            return camera->screenToViewportPoint({screen.x, screen.y, POINTER_DEPTH}).x;
        }
        return screen.x / static_cast<float>(std::max(1, engine::Screen::width()));
    };
    if (!pressing) {
        // A press counts only as the one finger on the screen, and only when it lands on the screen.
        if (touches.size() != 1 || touches[0].phase != engine::TouchPhase::Began) {
            return;
        }
        const engine::Vec2 at = touches[0].position;
        const bool onScreen = at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(engine::Screen::width()) &&
                              at.y < static_cast<float>(engine::Screen::height());
        if (!onScreen) {
            return;
        }
        pressing = true;
        pressFinger = touches[0].fingerId;
        pointerX = viewportX(at);
        startMousePos = {pointerX, at.y, POINTER_DEPTH};
        // The swipe starts from the current turn, so putting a finger down does not jerk the
        // character round.
        tmpInputT = steering;
        keySteering = false;
        return;
    }
    const auto finger = std::find_if(touches.begin(), touches.end(), [this](const engine::Touch& touch) {
        return touch.fingerId == pressFinger;
    });
    // A finger missing from the list counts as lifted; otherwise the press would stay on and block
    // the next one. Extra fingers do not matter, since the press is followed by its id.
    if (finger == touches.end() || finger->phase == engine::TouchPhase::Ended ||
        finger->phase == engine::TouchPhase::Canceled) {
        pressing = false;
        return;
    }
    pointerX = viewportX(finger->position);
}

float EndGameController::heldKeyDirection() const {
    using engine::Input;
    using engine::KeyCode;
    const bool left = Input::getKey(KeyCode::LeftArrow) || Input::getKey(KeyCode::A);
    const bool right = Input::getKey(KeyCode::RightArrow) || Input::getKey(KeyCode::D);
    // Gives -1 for left, 1 for right and 0 for both or neither, so opposite keys together act like
    // a release.
    return static_cast<float>(static_cast<int>(right) - static_cast<int>(left));
}

void EndGameController::steer(float deltaTime) {
    followPointer();
    const float keys = heldKeyDirection() * keySteeringRate * deltaTime;
    float target = steering;
    if (pressing) {
        // Keys held during a swipe shift where the swipe began, so both together stay within a turn.
        tmpInputT = clamp01(tmpInputT + keys);
        target = swipeTarget(tmpInputT, startMousePos.x, pointerX, swipeSensitivity);
    } else if (keys != 0) {
        if (!keySteering) {
            // The key target is kept apart from the eased steering value. Adding each frame's
            // small step to the lagging value instead would let the easing swallow most of it, and
            // the turn would be far slower than the key rate.
            keySteering = true;
            keyTarget = steering;
        }
        keyTarget = clamp01(keyTarget + keys);
        target = keyTarget;
    } else {
        // Released: the turn stays where it is.
        keySteering = false;
        return;
    }
    // Closes a share of the gap each frame: at 0.02 s the share is 0.16, so going from 0.5 towards
    // 0.7 gives 0.532. The cap at 1 keeps a frame longer than 0.125 s from overshooting.
    steering += (target - steering) * std::min(1.0f, STEERING_EASE_RATE * deltaTime);
    if (player) {
        player->transform().setLocalRotation(steeringRotation(steering, angleMovementBound));
    }
}

void EndGameController::fixedUpdate() {
    if (running) {
        layBlockWhereGroundIsMissing();
    }
}

void EndGameController::layBlockWhereGroundIsMissing() {
    Character* character = player.get();
    // Once the last jump has begun the stack is empty: nothing is laid or started any more.
    if (character == nullptr || jumping) {
        return;
    }
    const engine::Transform& body = character->transform();
    // The ray starts one unit above the feet, so it does not begin inside or below the surface the
    // character stands on.
    if (standsOnGround(body.position() + body.up(), -body.up())) {
        return;
    }
    // Laying a block uses the stack's references unchecked, so destroyed ones must go first. This
    // also lets a stack of nothing but destroyed blocks count as empty.
    dropGone(stackBlocks);
    if (!stackBlocks.empty()) {
        layBottomBlock(*character);
    } else {
        // Set before the routine starts, so that the next physics step cannot begin a second jump.
        jumping = true;
        jumpRoutine = startCoroutine(lastJump());
    }
}

bool EndGameController::standsOnGround(engine::Vec3 origin, engine::Vec3 down) {
    // The ground of the last step (a tile, the block just laid, a cylinder's top) is nearly always the
    // ground of this one: one shape answers before the whole world is asked.
    if (lastGround && lastGround->participates() && !lastGround->isTrigger &&
        lastGround->raycast(origin, down, std::numeric_limits<float>::infinity())) {
        return true;
    }
    const std::optional<engine::RaycastHit> hit = engine::Physics::raycast(origin, down);
    // A miss clears the remembered collider, so the next test goes straight to the full query.
    lastGround = hit ? engine::Ref<engine::Collider>(hit->collider) : engine::Ref<engine::Collider>();
    return hit.has_value();
}

void EndGameController::layBottomBlock(Character& character) {
    // A copy is needed, because erasing the front element would invalidate a reference to it.
    engine::Ref<EndGameLetterBlock> block = stackBlocks.front();
    stackBlocks.erase(stackBlocks.begin());
    // Moves the rest down one spacing, so block i again sits at i times 0.1 and the new bottom
    // block is at 0.
    for (const auto& rest : stackBlocks) {
        rest->transform().setLocalPosition(rest->transform().localPosition() -
                                           engine::Vec3(0, BLOCK_SPACING, 0));
    }
    engine::Transform& body = character.transform();
    engine::Transform& laid = block->transform();
    // Sharing the character's parent lets its local position and rotation be used for the block as
    // they are.
    laid.setParent(body.parent(), false);
    laid.setLocalPosition(body.localPosition() - body.up() * BLOCK_SINK);
    laid.setLocalRotation(body.localRotation());
    // The block may still be hidden if it is laid before the filling has reached it.
    block->gameObject().setActive(true);
    block->placeBlock();
    bridgeBlocks.push_back(block);
    if (block->blockCollider) {
        // The new block is the likeliest ground for the next step, so it is tested first.
        lastGround = engine::Ref<engine::Collider>(block->blockCollider.get());
    }
}

// ---------------------------------------------------------------------------------------------
// The last jump and the end.

EndGameCylinder* EndGameController::nearestCylinderAhead(const Character& character) const {
    if (!EndGameBuilder::instance) {
        return nullptr;
    }
    const engine::Vec3 at = character.transform().position();
    EndGameCylinder* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& cylinder : EndGameBuilder::instance->endGameCylinders()) {
        // Skipping the cylinder already reached aims the jump at a further one, even when the
        // character is still short of the reached one's centre.
        if (!cylinder || cylinder.get() == reachedCylinder.get()) {
            continue;
        }
        const engine::Vec3 place = cylinder->transform().position();
        if (place.z < at.z) {
            continue;
        }
        const float distance = glm::distance(place, at);
        if (distance < best) {
            best = distance;
            nearest = cylinder.get();
        }
    }
    return nearest;
}

engine::Routine EndGameController::lastJump() {
    Character& character = *player;
    character.jump();
    if (character.characterRigidbody) {
        character.characterRigidbody->setFreezeRotation(true);
    }
    const EndGameCylinder* target = nearestCylinderAhead(character);
    const float distance =
        target ? glm::distance(target->transform().position(), character.transform().position())
               : std::numeric_limits<float>::max();
    // The speed grows with the distance: 2 up to 2.5 units away, 5 at 4 units and 8 from 5.5 units
    // on. With no cylinder ahead the distance is the largest float, which also gives 8.
    character.setMovementSpeed(JUMP_MIN_SPEED +
                               JUMP_SPEED_RANGE *
                                   clamp01(std::max(distance - JUMP_NEAR_DISTANCE, 0.0f) / JUMP_FAR_RANGE));

    // Positive values move down, so the take-off is negative. At 14 up against a gravity of 45,
    // the rise lasts about 0.31 s and peaks roughly 2.2 units above the start.
    float verticalSpeed = JUMP_TAKE_OFF;
    // Falling to the limit ends this loop normally. Touching a cylinder on the way ends the stage,
    // which stops the whole routine from outside.
    while (player && player->transform().position().y > FALL_LIMIT) {
        engine::Transform& body = player->transform();
        const float dt = engine::Time::deltaTime();
        body.setLocalPosition(body.localPosition() - body.up() * (verticalSpeed * dt));
        verticalSpeed = std::min(verticalSpeed + JUMP_GRAVITY * dt, JUMP_MAX_FALL);
        co_await engine::nextFrame();
    }
    if (!player) {
        co_return;
    }
    player->setMovementSpeed(0);
    if (player->characterRigidbody) {
        // Physics must let go of the body before the arc sets its position directly.
        player->characterRigidbody->isKinematic = true;
    }
    co_await engine::waitForSeconds(PULL_BACK_WAIT);
    const engine::Vec3 from = player->transform().position();
    const engine::Vec3 to = landingPoint();
    const engine::Ref<engine::Transform> body(&player->transform());
    const engine::AnimationCurve arc = endJumpVerticalPullBackCurve;
    engine::Routine pullBack = AnimationHelper::Animate(
        PULL_BACK_SECONDS,
        [body, from, to, arc](float t) {
            if (body) {
                // The arc's height is added to the straight line. From y = -7 to 0, the middle
                // lies at -3.5 + 4 = 0.5; as the default profile is 0 at t = 1, the path ends
                // exactly on the landing point.
                body->setPosition(glm::mix(from, to, t) +
                                  engine::Vec3(0, 1, 0) * (PULL_BACK_HEIGHT * arc.evaluate(t)));
            }
        },
        engine::AnimationCurve::easeInOut());
    co_await pullBack;
    // The landing ends the jump here: the stage's end must not stop the routine it is called from.
    jumpRoutine = {};
    // The ending skips this call once the handle is empty, so it is made here.
    if (player) {
        player->stopJump();
    }
    stopEndGame();
}

engine::Vec3 EndGameController::landingPoint() const {
    return reachedCylinder ? reachedCylinder->transform().position() : stackStartPosition;
}

void EndGameController::SetFarthestReachedCylinder(EndGameCylinder& cylinder) {
    // The latest touch wins, whatever its multiplier. It is stored before the stage may end,
    // because the landing point and the result are read from it.
    reachedCylinder = engine::Ref<EndGameCylinder>(cylinder);
    dropGone(stackBlocks);
    const EndGameCylinder* last =
        EndGameBuilder::instance ? EndGameBuilder::instance->getLastCylinder() : nullptr;
    // With blocks left, an ordinary cylinder is just a stop on the way and the run goes on.
    if (stackBlocks.empty() || &cylinder == last) {
        stopEndGame();
    }
}

std::string EndGameController::platformReachedEvent(const EndGameCylinder* cylinder) {
    if (cylinder == nullptr) {
        return "platformReached:NONE";
    }
    return fmt::format("platformReached:x{0:02}", cylinder->multiplier());
}

void EndGameController::stopEndGame() {
    if (!running) {
        return;
    }
    // Cleared first, so that whatever the game-over step sets off cannot end the stage again.
    running = false;
    // A valid handle means a cylinder was touched in mid-jump. Left running, the routine would go
    // on moving the character down after it has been placed.
    if (jumpRoutine.valid()) {
        if (player) {
            player->stopJump();
        }
        stopCoroutine(jumpRoutine);
        jumpRoutine = {};
    }
    if (player) {
        if (player->characterRigidbody) {
            player->characterRigidbody->isKinematic = true;
        }
        player->transform().setPosition(landingPoint());
    }
    EventLogger::logCustomEvent(platformReachedEvent(reachedCylinder.get()));
    if (player) {
        player->finishedEndGame();
    }
    // Cleared before the signal, so a listener may start the next stage without it being taken for
    // a replacement of this one.
    stageInProgress = false;
    EndGameOutcome outcome;
    outcome.letterBlocks = startBlockCount;
    outcome.cylinder = reachedCylinder;
    // The outcome is a local object passed by reference, so a listener that needs it later must
    // keep a copy.
    stageEnded.emit(outcome);
}

} // namespace lanes
