/*
 * Drives one racer: update moves it forward while the moving flag is set, and the race's events
 * switch that flag and the animator's parameters. wallReached stops the racer and hands over to
 * the player's input or the opponent behaviour, wallCompleted sets it running again, and
 * crossedFinishLine stores the place that finishedEndGame later reads for the closing pose. The
 * player's own racer also brings in the camera, the UI, sounds and the saved record. Controllers
 * reached through a global instance are checked first, and their steps are left out when there is
 * none.
 */
#include "src/race/Character.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/PositionIndicator.h"
#include "src/presentation/ProgressBar.h"
#include "src/presentation/SkipGateButton.h"
#include "src/presentation/SoundController.h"
#include "src/presentation/UiController.h"
#include "src/presentation/VibrationController.h"
#include "src/progression/CharacterModelTemplate.h"
#include "src/progression/PersistableStateController.h"
#include "src/progression/RecordValues.h"
#include "src/race/AI.h"
#include "src/race/CameraController.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformWall.h"
#include "src/race/RaceContext.h"

#include <fmt/format.h>
#include <limits>

namespace lanes {

namespace {

void playSound(SoundDatabase::Clip SoundDatabase::*clip) {
    if (SoundController::instance) {
        SoundController::instance->PlaySound(SoundController::instance->soundDatabase.*clip);
    }
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

// The widest a name stands over its racer, in the racer's units: narrower than the two units
// between neighbouring lanes, so that neighbours' names never run into each other.
constexpr float NAME_BOX_WIDTH = 1.8f;
// Names take their racer's colour lifted this far towards white, so that the darker racer
// colours still stand out from the names' dark rim.
constexpr float NAME_LIGHTEN = 0.25f;

// Shrinks the name (through its object's scale, the text's size left as built) to fit its box.
void fitName(engine::TextMesh& name) {
    // The text is measured as one unwrapped line and turned into the racer's units: a width of 2.4
    // gives a scale of 1.8 / 2.4 = 0.75, while a name of 1.8 or less keeps 1. The text must be set
    // before this is called.
    engine::TextSettings settings;
    settings.fontSize = static_cast<float>(name.fontSize);
    settings.wrap = false;
    settings.richText = name.richText;
    const float width =
        engine::TextLayout::build(*engine::Font::defaultFont(), name.text, settings).size().x *
        name.characterSize / engine::TextMesh::PIXELS_PER_UNIT;
    name.transform().setLocalScale(engine::Vec3(width > NAME_BOX_WIDTH ? NAME_BOX_WIDTH / width : 1.0f));
}

} // namespace

void Character::initialize(const CharacterModelTemplate& characterModelTemplate, int style,
                           engine::Color playerColor, bool userRacer, std::string playerName,
                           bool addIndicator) {
    // Stored before the skin is made, because setCharacterModel passes it to the new animator.
    runningStyle = style;
    setCharacterModel(characterModelTemplate);
    if (addIndicator && UiController::instance && UiController::instance->progressBar) {
        positionIndicator = UiController::instance->progressBar->addPositionIndicator(playerColor, userRacer);
    }
    isUser = userRacer;
    setActive(userIndicator, userRacer);
    if (userRacer && CameraController::instance) {
        CameraController::instance->parentToCharacter(transform());
    }
    if (nameText) {
        nameText->text = std::move(playerName);
        nameText->color = engine::Color::lerp(playerColor, engine::Color::white(), NAME_LIGHTEN);
        fitName(*nameText);
    }
}

void Character::setCharacterModel(const CharacterModelTemplate& characterModelTemplate) {
    if (characterModel) {
        // Hidden at once: the destruction only lands at the end of the frame.
        characterModel->setActive(false);
        engine::Destroy(characterModel.get());
    }
    // Cleared before the early return, so neither reference still points at the discarded model.
    // With an empty template the racer stays without a skin and the animator helpers do nothing.
    characterModel.reset();
    characterAnimator.reset();
    if (!characterModelTemplate) {
        return;
    }
    engine::GameObject& model = characterModelTemplate.instantiate(&transform());
    characterModel = engine::Ref<engine::GameObject>(model);
    characterAnimator = engine::Ref<engine::Animator>(model.getComponentInChildren<engine::Animator>(true));
    setAnimatorInteger("RunningStyle", runningStyle);
    setAnimatorInteger("IdleStyle", 0);
}

AI& Character::setAI(const engine::Template<AI>& aiTemplate) {
    AI& copy = engine::Instantiate(aiTemplate, &transform());
    copy.setCharacter(*this);
    ai = engine::Ref<AI>(copy);
    return copy;
}

void Character::setIsMoving(bool value) {
    moving = value;
    setAnimatorBool("IsMoving", value);
}

float Character::currentProgress() const {
    return positionIndicator ? positionIndicator->currentProgress : 0;
}

void Character::getReadyToRun() {
    setAnimatorInteger("IdleStyle", 1);
}

void Character::startMoving() {
    setIsMoving(true);
    setAnimatorInteger("IdleStyle", 0);
}

void Character::setMovementSpeed(float speed) {
    movementSpeed = speed;
}

void Character::addSpeedBoost(int bonus) {
    if (bonus <= 1) {
        return;
    }
    // The newest word's boost replaces one still fading, so the particles run on without a gap and
    // a weaker, older boost never writes over it.
    stopCoroutine(runningBoost);
    runningBoost = startCoroutine(speedBoostRoutine(static_cast<float>(bonus)));
}

// Stopping the routine cuts it off at its wait, so its own closing step is not reached and the
// particles are stopped here instead. Every timed routine of this component ends with it,
// including one added later for another purpose.
void Character::clearSpeedBoost() {
    speedBoost = 0;
    if (speedParticles) {
        speedParticles->stop();
    }
    stopAllCoroutines();
}

engine::Routine Character::speedBoostRoutine(float duration) {
    if (speedParticles) {
        speedParticles->play();
    }
    engine::Routine boost = AnimationHelper::Animate(
        duration, [this](float value) { speedBoost = value; }, std::nullopt, 1, -1);
    // Only a boost that fades to its end gets past this wait. One replaced by addSpeedBoost is
    // stopped before that, which leaves the particles on for its successor.
    co_await boost;
    if (speedParticles) {
        speedParticles->stop();
    }
}

void Character::update() {
    if (!moving) {
        return;
    }
    engine::Transform& own = transform();
    // Scaled by the frame's time, so speed does not depend on frame rate: a base of 4 with 0.5 of
    // boost left moves the racer 4.5 * 0.02 = 0.09 units in a frame of 0.02 seconds.
    own.translate(own.forward() * (engine::Time::deltaTime() * (movementSpeed + speedBoost)));
    if (positionIndicator && LevelBuilder::instance && LevelBuilder::instance->levelLength > 0) {
        // World z serves as the distance run, so the track is taken to start at z 0: z 30 on a
        // length of 120 gives 0.25. The check above keeps a length of 0 out of the division.
        positionIndicator->setPosition(own.position().z / LevelBuilder::instance->levelLength);
    }
}

// The racer stops and the wall starts its question before listeners, camera, input or opponent
// behaviour are called. A racer that is neither the player's nor has an ai just stands until
// wallCompleted is called.
void Character::wallReached(PlatformWall& platformWall) {
    setIsMoving(false);
    setAnimatorTrigger("Think");
    platformWall.startGuessing(*this);
    setActive(userIndicator, false);
    if (RaceContext::instance) {
        RaceContext::instance->wallReached.emit(*this, platformWall);
    }
    if (isUser) {
        playerReachedWall(platformWall);
    } else if (ai) {
        ai->wallReached();
    }
}

void Character::playerReachedWall(PlatformWall& platformWall) {
    if (CameraController::instance) {
        // targetWall stores the present pose, to which returnToDefault glides back once the wall
        // is completed. A wall without a canvas passes null and gets the fixed wall view.
        CameraController::instance->targetWall(platformWall.canvas ? &platformWall.canvas->transform()
                                                                   : nullptr);
    }
    platformWall.showInput();
    if (UiController::instance) {
        UiController::instance->playerReachedWall();
    }
}

// currentWall is needed for the event's wall number and for destroyWall, so it is released last.
// Without a wall the event carries 0 and the racer still runs on.
void Character::wallCompleted() {
    if (RaceContext::instance) {
        RaceContext::instance->wallOpened.emit(*this, currentWall ? currentWall->wallNumber : 0);
    }
    if (isUser) {
        reportPlayerWallCompleted();
    }
    startMoving();
    setAnimatorTrigger("Cheer");
    if (currentWall) {
        currentWall->destroyWall();
    }
    currentWall.reset();
}

void Character::reportPlayerWallCompleted() {
    PersistableStateController* records = PersistableStateController::Instance();
    if (CameraController::instance) {
        CameraController::instance->returnToDefault();
    }
    if (UiController::instance) {
        UiController::instance->playerLeftWall();
    }
    // A remote race leaves the saved count alone, but the player still gets the camera move, UI
    // change, vibration and sound.
    if (records && !remote) {
        RecordValues::increment(records->PersistableState().wallsCompleted);
        records->Save();
    }
    if (VibrationController::instance) {
        VibrationController::instance->playVibration(HapticKind::LightImpact);
    }
    playSound(&SoundDatabase::correctAnswer);
}

void Character::crossedFinishLine(int position) {
    finalPosition = position;
    if (RaceContext::instance) {
        RaceContext::instance->racerFinished.emit(*this, position);
    }
    // With 3 advancing places, place 3 goes through and 4 does not. It is worked out once, so the
    // event and the pose below agree even if a playerFinished listener changes the round.
    const bool advances = position <= playersAdvancing();
    if (!isUser || remote) {
        setAnimatorTrigger(advances ? "Celebrate" : "Loser");
        setAnimatorInteger("IdleStyle", advances ? 2 : 3);
        setIsMoving(false);
        clearSpeedBoost();
        return;
    }
    // The game flow records the place and ends the race or starts the bonus stage before the pose.
    if (RaceContext::instance) {
        RaceContext::instance->playerFinished.emit(position, advances);
    }
    if (!advances) {
        setAnimatorTrigger("Loser");
        setAnimatorInteger("IdleStyle", 3);
        setIsMoving(false);
        playSound(&SoundDatabase::crossFinishLose);
    } else {
        // The character runs on into the bonus stage.
        playSound(&SoundDatabase::crossFinishWin);
    }
    // Both outcomes need this: a winner enters the bonus stage without extra speed or particles.
    clearSpeedBoost();
}

// crossedFinishLine must have run first, since a finalPosition still at 0 passes as an advancing
// place. A winning player, left running there, is stopped here.
void Character::finishedEndGame() {
    setAnimatorBool("IsCarrying", false);
    if (finalPosition > playersAdvancing()) {
        setAnimatorTrigger("Loser");
        setAnimatorInteger("IdleStyle", 3);
    } else if (!RaceContext::lastRound()) {
        setAnimatorTrigger("Celebrate");
        setAnimatorInteger("IdleStyle", 2);
    } else {
        // The tournament is won: a pose of its own, without a trigger.
        setAnimatorInteger("IdleStyle", 4);
    }
    setIsMoving(false);
    if (nameText) {
        nameText->gameObject().setActive(false);
    }
}

void Character::jump() {
    setAnimatorTrigger("Jump");
    setAnimatorBool("IsCarrying", false);
    playSound(&SoundDatabase::jump);
}

void Character::stopJump() {
    setAnimatorTrigger("StopFalling");
}

void Character::holdObject(engine::Transform& objectToHold, engine::Vec3 offset) {
    engine::Transform* hand =
        characterModel ? characterModel->transform().find(RIGHT_HAND_BONE_PATH) : nullptr;
    if (hand == nullptr) {
        engine::Log::warning(fmt::format(
            "The skin model of '{0}' has no right-hand bone; it holds at its centre", gameObject().name()));
        hand = &transform();
    }
    // The object is first parented to the hand and set at its origin; only then is the offset
    // added, turned from the object's own axes into world axes, so it starts from the hand's
    // present pose.
    objectToHold.setParent(hand, false);
    objectToHold.setLocalPosition({0, 0, 0});
    objectToHold.setPosition(objectToHold.position() + objectToHold.transformDirection(offset));
    setAnimatorBool("IsCarrying", true);
    // Sent to the animator only: the runningStyle field keeps its value, which setCharacterModel
    // applies again to the next skin.
    setAnimatorInteger("RunningStyle", 1);
}

int Character::playersAdvancing() {
    // Outside a round (the start screen, a test without a tournament) nobody is eliminated.
    return RaceContext::advancingPlaces();
}

// Without an animator the call is dropped, not kept for later. setCharacterModel sends a new
// animator only RunningStyle and IdleStyle, so other parameters have to be set again after a
// change of skin.
void Character::setAnimatorInteger(const char* name, int value) {
    if (characterAnimator) {
        characterAnimator->setInteger(name, value);
    }
}

void Character::setAnimatorBool(const char* name, bool value) {
    if (characterAnimator) {
        characterAnimator->setBool(name, value);
    }
}

void Character::setAnimatorTrigger(const char* name) {
    if (characterAnimator) {
        characterAnimator->setTrigger(name);
    }
}

} // namespace lanes
