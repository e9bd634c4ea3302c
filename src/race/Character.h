#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <string>

namespace engine {
class Animator;
class CapsuleCollider;
class GameObject;
class ParticleSystem;
class Rigidbody;
class TextMesh;
class Transform;
} // namespace engine

namespace lanes {

class AI;
class CharacterModelTemplate;
class PlatformWall;
class PositionIndicator;

// One racer, the player's or a computer opponent's. It wears a skin model with an animator, carries
// its name above it and a marker on the progress bar, runs straight ahead along its lane, stands at
// each wall until the wall opens, takes fading speed boosts for the player's accepted words and
// reports its crossing of the finish line. Start-screen characters use it standing still; the
// player's character in the bonus stage uses the jump and carry poses.
class Character : public engine::Component {
public:
    // Bone of every skin model that holds carried objects in the bonus stage.
    static constexpr const char* RIGHT_HAND_BONE_PATH =
        "metarig/pelvis/spine.001/spine.002/spine.003/shoulder.R/upper_arm.R/forearm.R/hand.R";

    // Set on the template.
    engine::Ref<engine::TextMesh> nameText;
    // Shown over the player's character until its first wall.
    engine::Ref<engine::GameObject> userIndicator;
    // The body, tagged "Character" so that triggers know it.
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<engine::Rigidbody> characterRigidbody;
    // Plays while a speed boost runs.
    engine::Ref<engine::ParticleSystem> speedParticles;

    // The animator of the skin model now shown, if it has one.
    engine::Ref<engine::Animator> characterAnimator;
    // Base speed in units per second.
    float movementSpeed = 4;
    // Extra speed of the boost now running.
    float speedBoost = 0;
    // Finishing position in this race; 0 until the finish line.
    int finalPosition = 0;
    // The player's character (read-only to others).
    bool isUser = false;
    // The opponent behaviour, for computer characters.
    engine::Ref<AI> ai;
    // The wall the character stands at, or none.
    engine::Ref<PlatformWall> currentWall;
    engine::Ref<PositionIndicator> positionIndicator;
    // The skin model now shown.
    engine::Ref<engine::GameObject> characterModel;
    // Style of the run animation, 0 to 4.
    int runningStyle = 0;
    // A racer of a race that a rooms server runs: its walls and its finish are the server's to
    // decide, so nothing of it reaches the player's record or the tournament.
    bool remote = false;

    // Sets the racer up: its skin, its marker on the progress bar (with `addIndicator`), the user
    // flag (the camera rides with the player) and its name in `playerColor`.
    void initialize(const CharacterModelTemplate& characterModelTemplate, int style,
                    engine::Color playerColor, bool userRacer, std::string playerName,
                    bool addIndicator = true);
    // Replaces the skin model with a new copy of `characterModelTemplate`.
    void setCharacterModel(const CharacterModelTemplate& characterModelTemplate);
    // Attaches a copy of the behaviour template as a child that drives this character; returns it.
    AI& setAI(const engine::Template<AI>& aiTemplate);

    // Whether the character runs.
    bool isMoving() const { return moving; }
    // Runs or stops, and tells the animator ("IsMoving").
    void setIsMoving(bool value);
    // The racer's progress along the track, from its marker (0 without one).
    float currentProgress() const;

    // The countdown's first phase: the ready pose.
    void getReadyToRun();
    // Runs on ("IdleStyle" 0).
    void startMoving();
    void setMovementSpeed(float speed);
    // A boost for an accepted word of `bonus` + 1 letters: nothing when `bonus` is 1 or less,
    // otherwise +1 unit per second fading linearly to 0 over `bonus` seconds. A new boost replaces
    // one that is still running.
    void addSpeedBoost(int bonus);
    // Ends every running boost: no extra speed, no particles, no timed routines of the character.
    void clearSpeedBoost();

    // The character has run into `platformWall`: it stops and the wall's question begins.
    void wallReached(PlatformWall& platformWall);
    // The wall is answered, waited out or skipped: the character runs on through its opening gates.
    void wallCompleted();
    // The character crossed the finish line in `position`: it celebrates or loses, and for the player
    // the game flow hears the result.
    void crossedFinishLine(int position);

    // The bonus stage ended: the final pose for the race's result.
    void finishedEndGame();
    void jump();
    void stopJump();
    // Puts `objectToHold` in the model's right hand, moved by `offset` in its own axes, and carries it.
    void holdObject(engine::Transform& objectToHold, engine::Vec3 offset);

    void update() override;

private:
    // Advancing places of the round being played.
    static int playersAdvancing();
    void setAnimatorInteger(const char* name, int value);
    void setAnimatorBool(const char* name, bool value);
    void setAnimatorTrigger(const char* name);
    void reportPlayerWallCompleted();
    void playerReachedWall(PlatformWall& platformWall);
    engine::Routine speedBoostRoutine(float duration);

    bool moving = false;
    engine::RoutineHandle runningBoost;
};

} // namespace lanes
