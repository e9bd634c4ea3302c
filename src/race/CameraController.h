#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec.h"
#include "src/race/EndGameFraming.h"

#include <vector>

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace lanes {

class CameraPath;

// Frames the race from the main camera, on which it sits: it rides with the player's character over
// its shoulder, glides close to the wall's screen while the player answers and back when the wall
// opens (lifting over the racer's head at once, as the racer runs on through the gate), swings round to the
// character's front at the race's end and rises behind the player in the bonus stage. Moves are smooth
// transitions of local position, rotation, field of view and the engine's shadow distance; a new move takes
// over from wherever the running one has got to. The camera travels on a CameraPath that keeps clear of the
// character's body (BODY_CLEARANCE), so the picture never fills with its back; the name floating above a
// racer fades out while the camera passes close to it (NameLabelFade).
class CameraController : public engine::Component {
public:
    // Riding pose, local to the player's character.
    static constexpr engine::Vec3 RIDING_POSITION{1.84f, 7.51f, -9.29f};
    static constexpr engine::Vec3 RIDING_ANGLES{21.808f, -9.3f, 0};
    // Just in front of the racer's face, looking straight at the wall's screen (about one unit
    // ahead): the body wholly behind the camera and its near clip plane, with a lens wide enough to
    // frame the screen as a view from the racer's eyes would.
    static constexpr engine::Vec3 WALL_POSITION{0, 0.75f, 0.85f};
    static constexpr engine::Vec3 WALL_ANGLES{0, 0, 0};
    static constexpr float WALL_FOV = 110;
    // How far ahead of the camera the wall's screen stands in that view (where a racer stops after a
    // frame of ordinary length). A racer that stopped nearer (a long frame carried it past the
    // wall's trigger) keeps the camera clear of its body and gets a wider lens, so the screen is
    // framed the same.
    static constexpr float WALL_SCREEN_DISTANCE = 0.98f;
    static constexpr float WALL_SHADOW_DISTANCE = 5;
    static constexpr float WALL_SECONDS = 1;
    // The way back from the wall view starts in front of the racer's face, and the racer runs on at
    // once towards the opening gate: the camera lifts over the head in this long, clear of the
    // gate's lintel before the racer carries it there, and glides on behind the racer without a stop.
    // A racer that stopped nearer the screen leaves less room, and the lift is quicker in step.
    static constexpr float LIFT_SECONDS = 0.12f;
    // The quickest lift, as a share of LIFT_SECONDS: within a frame.
    static constexpr float MIN_LIFT_SHARE = 0.1f;
    // Degrees the camera tilts down towards the racer, at most, while it passes over the head.
    static constexpr float LIFT_TILT = 30;
    // In front of the character at the race's end; higher in the last round.
    static constexpr engine::Vec3 FRONT_POSITION{2.09f, 2.86f, 5.54f};
    static constexpr engine::Vec3 FRONT_POSITION_LAST_ROUND{2.09f, 3.6f, 5.54f};
    static constexpr engine::Vec3 FRONT_ANGLES{15.792f, -157.919f, 0};
    static constexpr float FRONT_FOV = 80;
    static constexpr float FRONT_SECONDS = 5;
    // The rise to the bonus stage's view (EndGameFraming: behind and above the player).
    static constexpr float END_GAME_SECONDS = 1.5f;

    // Where the camera never goes, in the racer's space: the skins' widest parts (half a unit each
    // side) and the tallest hat, grown by the camera's near clip distance and a little more.
    static constexpr engine::Vec3 BODY_CLEARANCE_MIN{-0.82f, -1.0f, -0.82f};
    static constexpr engine::Vec3 BODY_CLEARANCE_MAX{0.82f, 3.15f, 0.82f};

    static engine::Ref<CameraController> instance;

    // The riding pose, stored when a wall view starts.
    engine::Vec3 defaultLocalPosition{RIDING_POSITION};
    engine::Quat defaultLocalRotation{1, 0, 0, 0};
    float defaultFoV = 60;
    // The engine's shadow distance when the controller woke.
    float defaultShadowDistance = 0;
    // How long the way back from the present wall view takes to lift over the racer's head.
    float wallLiftSeconds = LIFT_SECONDS;
    // Goal of the running transitions.
    engine::Vec3 targetLocalPosition{0, 0, 0};
    engine::Quat targetLocalRotation{1, 0, 0, 0};
    float targetFoV = 60;
    float targetShadowDistance = 0;
    // The scene's main camera (read-only to others).
    engine::Ref<engine::Camera> mainCamera;

    // Makes the main camera a child of `characterTransform` in the riding pose at once, stopping any
    // transition.
    void parentToCharacter(engine::Transform& characterTransform);
    // Stores the present pose as the default and glides to the wall's screen over 1 second: to
    // WALL_POSITION, or, given the `screen` (the wall's canvas), to where it frames that screen as
    // WALL_POSITION frames one at WALL_SCREEN_DISTANCE.
    void targetWall(const engine::Transform* screen = nullptr);
    // Glides back to the stored default pose over 1 second; a way that starts below the racer's head
    // lifts over it within LIFT_SECONDS (less after a nearer stop at the wall).
    void returnToDefault();
    // Swings round to the front of the character over 5 seconds (higher in the last round).
    void lookAtCharacterFront();
    // Rises behind and above `runner` for the bonus stage over 1.5 seconds, to a view that frames the
    // runner and every point of `framed` (the stage's cylinders), and follows the runner's position from
    // then on (not its turns, nor a fall into the void), never passing through its body.
    void lookAtPlayerInEndGameMode(engine::Transform& runner, std::vector<engine::Vec3> framed);
    // Whether the camera follows a bonus-stage runner.
    bool isFollowingEndGame() const { return following; }

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void setTarget(engine::Vec3 position, engine::Vec3 angles, float fov, float shadowDistance);
    // Stops the running move and starts one to the target over `duration`; a positive `liftSeconds`
    // makes a way that starts with a rise over the body rise within that long.
    void startMove(float duration, float liftSeconds = 0);
    // Eases every value from where it is now to the target, the position along a path round the body.
    engine::Routine transition(float duration, float liftSeconds);
    // How far along `path` a move of `duration` is at each moment (0..1 over 0..1): up the path's
    // rise within `liftSeconds` and on to the goal without a stop.
    static engine::AnimationCurve liftAndGlide(const CameraPath& path, float duration, float liftSeconds);
    // Hands the camera back to the runner (keeping where it is) when the bonus-stage view ends.
    void stopFollowing();

    engine::RoutineHandle runningMove;
    // The bonus-stage view.
    bool following = false;
    engine::Ref<engine::Transform> runner;
    EndGameFraming::View endGameView;
    float followProgress = 0;
    engine::Vec3 followFromPosition{0, 0, 0};
    engine::Quat followFromRotation{1, 0, 0, 0};
    float followFromFoV = 60;
    float followFromShadowDistance = 0;
};

} // namespace lanes
