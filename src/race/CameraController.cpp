/*
 * Moves the race camera between its riding, wall, front and end-game views. The wall and front
 * views set target fields and start a coroutine that blends the pose, field of view and shadow
 * distance in the parent's local space. The end-game view instead detaches the camera and follows
 * the runner in world space from lateUpdate(). Only one of the two may drive the camera at a time,
 * so each entry point stops what would compete with it. targetWall() records the pose that
 * returnToDefault() goes back to, so the two are called as a pair.
 */
#include "src/race/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "src/presentation/AnimationHelper.h"
#include "src/race/CameraPath.h"
#include "src/race/RaceContext.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <utility>

namespace lanes {

engine::Ref<CameraController> CameraController::instance;

void CameraController::awake() {
    instance = engine::Ref<CameraController>(this);
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        camera = getComponent<engine::Camera>();
    }
    mainCamera = engine::Ref<engine::Camera>(camera);
    if (mainCamera) {
        mainCamera->renderDepthTexture = true;
    }
    // Taken before any view changes it; the setting is global to the renderer, so onDisable() has
    // to put it back.
    defaultShadowDistance = engine::RenderSettings::shadowDistance();
}

void CameraController::onDisable() {
    engine::RenderSettings::setShadowDistance(defaultShadowDistance);
}

void CameraController::parentToCharacter(engine::Transform& characterTransform) {
    // Both drivers are stopped first, or a running move or the end-game follow would overwrite the
    // riding pose on a later frame. The handle is cleared so that startMove() does not try to stop
    // a routine that is already gone.
    stopAllCoroutines();
    runningMove = {};
    following = false;
    if (!mainCamera) {
        return;
    }
    engine::Transform& cameraTransform = mainCamera->transform();
    cameraTransform.setParent(&characterTransform, false);
    cameraTransform.setLocalPosition(RIDING_POSITION);
    cameraTransform.setLocalRotation(engine::Rotation::fromEuler(RIDING_ANGLES));
    mainCamera->fieldOfView = defaultFoV;
    engine::RenderSettings::setShadowDistance(defaultShadowDistance);
}

void CameraController::targetWall(const engine::Transform* screen) {
    // Call this from the riding view: whatever pose and field of view the camera has now, even
    // halfway through a move, becomes the one returnToDefault() restores.
    defaultLocalPosition = transform().localPosition();
    defaultLocalRotation = transform().localRotation();
    if (mainCamera) {
        defaultFoV = mainCamera->fieldOfView;
    }
    engine::Vec3 position = WALL_POSITION;
    float fov = WALL_FOV;
    // Reset for each wall, because the value is kept until returnToDefault() uses it.
    wallLiftSeconds = LIFT_SECONDS;
    const engine::Transform* racer = transform().parent();
    if (screen != nullptr && racer != nullptr) {
        // In the racer's own space z points ahead, so this is how far the screen lies in front of
        // the racer whichever way the track turns.
        const float screenAhead = racer->inverseTransformPoint(screen->position()).z;
        // Never into the body, however near the screen the racer stopped.
        position.z = std::max(screenAhead - WALL_SCREEN_DISTANCE, BODY_CLEARANCE_MAX.z + 0.03f);
        // Equals WALL_SCREEN_DISTANCE unless the body clearance pushed the camera forward. The
        // floor keeps the division below away from zero and negative distances when the racer
        // stands at or past the screen.
        const float distance = std::max(screenAhead - position.z, 0.05f);
        // Keeps the visible height at the screen constant, which is the tangent of the half angle
        // times the distance. At half the distance the tangent doubles, so a 53 degree view would
        // widen to 90.
        const float halfAngle =
            std::atan(std::tan(glm::radians(WALL_FOV / 2)) * WALL_SCREEN_DISTANCE / distance);
        fov = std::clamp(glm::degrees(2 * halfAngle), 20.0f, 160.0f);
        // The room the racer's run leaves before the camera's near plane reaches the screen, and
        // the gate just behind it, shrinks with the distance: the lift must be over within it.
        const float nearClip = mainCamera ? mainCamera->nearClipPlane : 0;
        // This is 1 at the full distance and falls to 0 as the screen nears the near plane;
        // MIN_LIFT_SHARE keeps the lift time from shrinking to nothing.
        const float room = (distance - nearClip) / (WALL_SCREEN_DISTANCE - nearClip);
        wallLiftSeconds = LIFT_SECONDS * std::clamp(room, MIN_LIFT_SHARE, 1.0f);
    }
    setTarget(position, WALL_ANGLES, fov, WALL_SHADOW_DISTANCE);
    startMove(WALL_SECONDS);
}

void CameraController::returnToDefault() {
    targetLocalPosition = defaultLocalPosition;
    targetLocalRotation = defaultLocalRotation;
    targetFoV = defaultFoV;
    targetShadowDistance = defaultShadowDistance;
    // Only the way back passes a lift time, the one targetWall() worked out for this wall.
    startMove(WALL_SECONDS, wallLiftSeconds);
}

void CameraController::lookAtCharacterFront() {
    // Comes first because it puts the camera back under the runner, and the front position is
    // local to that parent.
    stopFollowing();
    const bool lastRound = RaceContext::lastRound();
    setTarget(lastRound ? FRONT_POSITION_LAST_ROUND : FRONT_POSITION, FRONT_ANGLES, FRONT_FOV,
              defaultShadowDistance);
    startMove(FRONT_SECONDS);
}

void CameraController::lookAtPlayerInEndGameMode(engine::Transform& runnerTransform,
                                                 std::vector<engine::Vec3> framed) {
    // The riding and wall moves would fight the follow: the stage's view takes over the camera.
    stopAllCoroutines();
    runningMove = {};
    engine::Transform& own = transform();
    runner = engine::Ref<engine::Transform>(runnerTransform);
    const float aspect = mainCamera ? mainCamera->aspect() : 1;
    // The framing is worked out once, from where the runner is now; later frames only feed it new
    // runner positions.
    endGameView = EndGameFraming::frame(runnerTransform.position(), framed, defaultFoV, aspect);
    // Off the runner, so that its turns do not swing the picture; it follows in lateUpdate instead.
    own.setParent(nullptr, true);
    // World values, read after the detach, that stay fixed as the start of the blend in
    // lateUpdate().
    followFromPosition = own.position();
    followFromRotation = own.rotation();
    followFromFoV = mainCamera ? mainCamera->fieldOfView : defaultFoV;
    followFromShadowDistance = engine::RenderSettings::shadowDistance();
    followProgress = 0;
    following = true;
}

void CameraController::lateUpdate() {
    if (!following) {
        return;
    }
    if (!runner) {
        following = false;
        return;
    }
    // Counts up to 1 and stays there, so the blend-in ends after END_GAME_SECONDS while the follow
    // goes on.
    followProgress = std::min(1.0f, followProgress + engine::Time::deltaTime() / END_GAME_SECONDS);
    const float t = engine::AnimationCurve::easeInOut().evaluate(followProgress);
    // Worked out anew each frame, so the blend heads for where the runner is now and not where it
    // was at the start.
    const engine::Vec3 goal = EndGameFraming::position(endGameView, runner->position());
    engine::Transform& own = transform();
    own.setPosition(glm::mix(followFromPosition, goal, t));
    own.setRotation(engine::Rotation::lerp(followFromRotation, EndGameFraming::rotation(), t));
    if (mainCamera) {
        mainCamera->fieldOfView = glm::mix(followFromFoV, defaultFoV, t);
    }
    engine::RenderSettings::setShadowDistance(glm::mix(followFromShadowDistance, defaultShadowDistance, t));
}

void CameraController::stopFollowing() {
    // Without a follow the camera has not been detached, so its parent is left alone.
    if (!following) {
        return;
    }
    following = false;
    if (runner) {
        transform().setParent(runner.get(), true);
    }
}

void CameraController::setTarget(engine::Vec3 position, engine::Vec3 angles, float fov,
                                 float shadowDistance) {
    targetLocalPosition = position;
    targetLocalRotation = engine::Rotation::fromEuler(angles);
    targetFoV = fov;
    targetShadowDistance = shadowDistance;
}

void CameraController::startMove(float duration, float liftSeconds) {
    // Two moves at once would both write the pose each frame. The new one starts from wherever the
    // stopped one left the camera, so there is no jump.
    if (runningMove.valid()) {
        stopCoroutine(runningMove);
    }
    runningMove = startCoroutine(transition(duration, liftSeconds));
}

engine::AnimationCurve CameraController::liftAndGlide(const CameraPath& path, float duration,
                                                      float liftSeconds) {
    // The curve passes through the path's lift fraction at the lift's share of the time. Needs
    // liftSeconds strictly between 0 and duration, or a division below is by zero; transition()
    // checks this. With a lift fraction of 0.4 and a lift time of 0.25, the candidates are 1.5 *
    // 0.4 / 0.25 = 2.4 and 2.5 * 0.6 / 0.75 = 2.0, so topSpeed is 2.0, still above the rise's mean
    // of 1.6.
    const float lift = path.liftFraction();
    const float liftTime = liftSeconds / duration;
    // Out of rest up the rise, leaving its top faster than the rise's mean speed; then slowing to
    // rest at the goal. Both slopes stay within what keeps a Hermite segment from overshooting.
    const float topSpeed = std::min(1.5f * lift / liftTime, 2.5f * (1 - lift) / (1 - liftTime));
    return engine::AnimationCurve({{0, 0, 0, 0}, {liftTime, lift, topSpeed, topSpeed}, {1, 1, 0, 0}});
}

engine::Routine CameraController::transition(float duration, float liftSeconds) {
    engine::Transform& own = transform();
    // Routed around the racer's body box, since a straight line between two views could pass
    // through it.
    const CameraPath path = CameraPath::around(own.localPosition(), targetLocalPosition,
                                               {BODY_CLEARANCE_MIN, BODY_CLEARANCE_MAX});
    const engine::Quat fromRotation = own.localRotation();
    const float fromFoV = mainCamera ? mainCamera->fieldOfView : targetFoV;
    const float fromShadowDistance = engine::RenderSettings::shadowDistance();
    // The targets are copied so that a later setTarget() cannot bend a move already under way.
    const engine::Quat toRotation = targetLocalRotation;
    const float toFoV = targetFoV;
    const float toShadowDistance = targetShadowDistance;
    // If the lift time does not fit within the move or the path has no rise, the plain ease is
    // used without a tilt.
    const bool lifting = liftSeconds > 0 && liftSeconds < duration && path.liftFraction() > 0;
    // Lifting over the racer's head, the camera tilts down to it on the way, so that the racer
    // comes into the picture as soon as the camera is over it.
    const float tilt = lifting ? LIFT_TILT : 0;
    engine::Routine move = AnimationHelper::Animate(
        duration,
        [this, path, fromRotation, toRotation, fromFoV, toFoV, fromShadowDistance, toShadowDistance,
         tilt](float t) {
            engine::Transform& moved = transform();
            moved.setLocalPosition(path.at(t));
            // Half a sine wave: 0 at both ends and the full tilt at t = 0.5, so the move still
            // starts and ends exactly on its two rotations. The clamp keeps the tilt from changing
            // sign if t strays outside 0 to 1.
            const float tiltNow = tilt * std::sin(glm::pi<float>() * std::clamp(t, 0.0f, 1.0f));
            moved.setLocalRotation(engine::Rotation::slerp(fromRotation, toRotation, t) *
                                   engine::Rotation::fromEuler({tiltNow, 0, 0}));
            if (mainCamera) {
                mainCamera->fieldOfView = glm::mix(fromFoV, toFoV, t);
            }
            engine::RenderSettings::setShadowDistance(glm::mix(fromShadowDistance, toShadowDistance, t));
        },
        lifting ? AnimationHelper::Curve(liftAndGlide(path, duration, liftSeconds))
                : engine::AnimationCurve::easeInOut());
    co_await move;
}

} // namespace lanes
