/*
 * Computes the bonus stage camera without keeping any state. frame picks a side shift once, then
 * stretches the base offset step by step, testing each candidate through position and inPicture.
 * The rotation is fixed, so distance and side shift are all that can bring points into view.
 */
#include "src/race/EndGameFraming.h"

#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace lanes {

namespace {

constexpr float PULL_BACK_STEP = 1.05f;

} // namespace

engine::Quat EndGameFraming::rotation() {
    return engine::Rotation::fromEuler(VIEW_ANGLES);
}

bool EndGameFraming::inPicture(engine::Vec3 cameraPosition, engine::Vec3 point, float verticalFov,
                               float aspect) {
    const engine::Vec3 eye = engine::Rotation::rotate(glm::inverse(rotation()), point - cameraPosition);
    // Points behind the eye would divide into a mirrored picture position, and depths near zero
    // would blow up, so both count as outside.
    if (eye.z <= 0.1f) {
        return false;
    }
    // At 60 degrees this is 0.577 * 0.9 = 0.52, so a point 10 deep may lie 5.2 above or below the
    // axis.
    const float halfHeight = std::tan(verticalFov * 0.5f * engine::Mathf::Deg2Rad) * EDGE_MARGIN;
    const float halfWidth = halfHeight * aspect;
    return std::fabs(eye.x / eye.z) <= halfWidth && std::fabs(eye.y / eye.z) <= halfHeight;
}

EndGameFraming::View EndGameFraming::frame(engine::Vec3 runner, std::span<const engine::Vec3> framed,
                                           float verticalFov, float aspect) {
    View view;
    float lowest = runner.x;
    float highest = runner.x;
    for (const engine::Vec3& point : framed) {
        lowest = std::min(lowest, point.x);
        highest = std::max(highest, point.x);
    }
    // Half way towards the middle of the course: the runner stays near the centre of the picture.
    view.sideShift = ((lowest + highest) * 0.5f - runner.x) * 0.5f;
    auto allInPicture = [&] {
        const engine::Vec3 camera = position(view, runner);
        if (!inPicture(camera, runner, verticalFov, aspect)) {
            return false;
        }
        return std::all_of(framed.begin(), framed.end(), [&](const engine::Vec3& point) {
            return inPicture(camera, point, verticalFov, aspect);
        });
    };
    // The limit is tested before the multiplication, so 23 steps can end at about 3.07. At that
    // point the view is returned even if some points still do not fit.
    while (!allInPicture() && view.pullBack < MAX_PULL_BACK) {
        view.pullBack *= PULL_BACK_STEP;
    }
    return view;
}

engine::Vec3 EndGameFraming::position(const View& view, engine::Vec3 runner) {
    // A runner that falls is not followed down: the course stays in the picture.
    const engine::Vec3 anchor{runner.x + view.sideShift, std::max(runner.y, 0.0f), runner.z};
    engine::Vec3 camera = anchor + BASE_OFFSET * view.pullBack;
    const engine::Vec3 body = runner + engine::Vec3(0, BODY_CENTRE_HEIGHT, 0);
    const engine::Vec3 away = camera - body;
    const float distance = glm::length(away);
    if (distance < BODY_CLEARANCE) {
        // With zero distance there is no direction to normalise, so the base offset supplies one
        // instead of a division by zero.
        camera = body + (distance > 0 ? away / distance : glm::normalize(BASE_OFFSET)) * BODY_CLEARANCE;
    }
    return camera;
}

} // namespace lanes
