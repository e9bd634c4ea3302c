/*
 * Builds a way of up to four corners between two points, going over a box when the straight line
 * would cut through it. around asks crosses whether a detour is needed, then stores the corners
 * with their running distances; at turns a share of the total length into a point on the leg that
 * holds it. A path must come from around, because at reads the last stored distance.
 */
#include "src/race/CameraPath.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>

namespace lanes {

bool CameraPath::crosses(engine::Vec3 a, engine::Vec3 b, const engine::Bounds& box) {
    // The slab test: the part of the segment inside each pair of faces, intersected.
    float enter = 0;
    float leave = 1;
    const engine::Vec3 step = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(step[axis]) < 1e-6f) {
            // Without movement on this axis there is nothing to divide by, so the point itself
            // must lie strictly between the faces; a segment sliding along a face does not cross.
            if (a[axis] <= box.min[axis] || a[axis] >= box.max[axis]) {
                return false;
            }
            continue;
        }
        float near = (box.min[axis] - a[axis]) / step[axis];
        float far = (box.max[axis] - a[axis]) / step[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter >= leave) {
            return false;
        }
    }
    return true;
}

CameraPath CameraPath::around(engine::Vec3 from, engine::Vec3 to, const engine::Bounds& keepOut) {
    CameraPath path;
    path.corners.push_back(from);
    if (crosses(from, to, keepOut)) {
        // Over the top: a little above the box, so the camera never grazes a hat.
        const float over = keepOut.max.y + 0.01f;
        if (from.y < over) {
            path.corners.push_back({from.x, over, from.z});
        }
        if (to.y < over) {
            path.corners.push_back({to.x, over, to.z});
        }
    }
    path.corners.push_back(to);
    float travelled = 0;
    path.distances.push_back(0);
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        travelled += glm::distance(path.corners[i - 1], path.corners[i]);
        path.distances.push_back(travelled);
    }
    const bool risesFirst = path.corners.size() > 2 && path.corners[1].y > from.y;
    // A first leg of 2 on a way of 10 gives 0.2.
    if (risesFirst && travelled > 0) {
        path.lift = path.distances[1] / travelled;
    }
    return path;
}

engine::Vec3 CameraPath::at(float fraction) const {
    const float length = distances.back();
    if (length <= 0) {
        return corners.back();
    }
    const float wanted = std::clamp(fraction, 0.0f, 1.0f) * length;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        if (wanted <= distances[i] || i + 1 == corners.size()) {
            const float span = distances[i] - distances[i - 1];
            // A leg without length counts as finished, which avoids a division by zero.
            const float t = span > 0 ? (wanted - distances[i - 1]) / span : 1;
            return glm::mix(corners[i - 1], corners[i], std::clamp(t, 0.0f, 1.0f));
        }
    }
    return corners.back();
}

} // namespace lanes
