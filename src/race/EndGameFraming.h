#pragma once

#include "engine/math/Vec.h"

#include <span>

namespace lanes {

// Where the camera stands in the bonus stage: behind and above the runner, pitched down as the
// riding view is, pulled back far enough that the runner and every point of the course (the
// cylinders) fit in the picture, and never dipping after a runner that falls into the void. The
// view follows the runner's position, not its turns, so steering never swings the picture away.
class EndGameFraming {
public:
    // The pose behind the runner before any pull-back, in track axes.
    static constexpr engine::Vec3 BASE_OFFSET{0, 9, -11};
    static constexpr engine::Vec3 VIEW_ANGLES{25, 0, 0};
    // Kept free round the framed points, as a fraction of the half picture.
    static constexpr float EDGE_MARGIN = 0.9f;
    static constexpr float MAX_PULL_BACK = 3;
    // The camera keeps at least this far from the runner's body centre.
    static constexpr float BODY_CLEARANCE = 2;
    static constexpr float BODY_CENTRE_HEIGHT = 1;

    struct View {
        // How far the base offset is stretched along itself (1 = not at all).
        float pullBack = 1;
        // The camera's x beside the runner's, towards the middle of the framed points.
        float sideShift = 0;
    };

    // The view that frames `runner` and `framed` (world points) with a camera of `verticalFov`
    // degrees and `aspect` (width over height).
    static View frame(engine::Vec3 runner, std::span<const engine::Vec3> framed, float verticalFov,
                      float aspect);
    // The camera's position for `view` behind `runner`, clear of the runner's body.
    static engine::Vec3 position(const View& view, engine::Vec3 runner);
    static engine::Quat rotation();
    // True when `point` lies inside the picture of a camera at `cameraPosition` looking with
    // rotation(), within the margin.
    static bool inPicture(engine::Vec3 cameraPosition, engine::Vec3 point, float verticalFov, float aspect);
};

} // namespace lanes
