/*
 * Solves for the ray parameter at which a ray passes from outside to inside a box, sphere,
 * cylinder or capsule. Flat faces become slab intervals and curved ones the roots of a quadratic;
 * box and cylinder intersect such intervals, while the capsule keeps the nearest of several
 * candidates. Entries behind the origin and starts inside the shape count as misses. Directions
 * are not normalised, and the parameters still compare directly because they all measure along the
 * same vector.
 */
#include "engine/physics/RayIntersection.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

constexpr float PARALLEL_EPSILON = 1e-12f;
constexpr float INF = std::numeric_limits<float>::infinity();

// The interval of ray parameters inside a slab |p| <= half along one coordinate; `enterSign` is
// the sign of the face normal where the ray comes in.
struct SlabSpan {
    float enter = -INF;
    float exit = INF;
    float enterSign = 0;
    bool empty = false;
};

SlabSpan slab(float origin, float direction, float half) {
    SlabSpan span;
    // A ray running along the slab never crosses its faces: it is outside for good or inside
    // throughout, and then the infinite defaults leave the decision to the other tests. This also
    // keeps near-zero directions out of the divisions below.
    if (std::fabs(direction) < PARALLEL_EPSILON) {
        span.empty = origin < -half || origin > half;
        return span;
    }
    float nearT = (-half - origin) / direction;
    float farT = (half - origin) / direction;
    span.enterSign = -1;
    // Travelling towards negative, the upper face comes first: origin 5, direction -1 and half 1
    // give 6 and 4, swapped to 4 and 6 with a positive normal.
    if (nearT > farT) {
        std::swap(nearT, farT);
        span.enterSign = 1;
    }
    span.enter = nearT;
    span.exit = farT;
    return span;
}

// The two roots of a t^2 + b t + c = 0 with a > 0, smaller first; nothing without real roots.
std::optional<std::pair<float, float>> roots(float a, float b, float c) {
    const float discriminant = b * b - 4 * a * c;
    if (discriminant < 0) {
        return std::nullopt;
    }
    const float root = std::sqrt(discriminant);
    return std::pair{(-b - root) / (2 * a), (-b + root) / (2 * a)};
}

float distanceToSegmentSquared(const Vec3& point, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A segment of zero length gets t = 0 and measures to `a`; the clamp below picks the nearer
    // end point when the projection falls outside the segment.
    float t = lengthSquared > 0 ? glm::dot(point - a, ab) / lengthSquared : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const Vec3 offset = point - (a + ab * t);
    return glm::dot(offset, offset);
}

} // namespace

std::optional<RayEntry> RayIntersection::box(const Vec3& origin, const Vec3& direction,
                                             const Vec3& halfExtents) {
    float enter = -INF;
    float exit = INF;
    Vec3 normal{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        const SlabSpan span = slab(origin[axis], direction[axis], halfExtents[axis]);
        if (span.empty) {
            return std::nullopt;
        }
        // The ray is in the box only once it is in all three slabs, so the latest entry counts and
        // supplies the normal. On a tie, as at an edge, the earlier axis keeps it.
        if (span.enter > enter) {
            enter = span.enter;
            normal = Vec3(0, 0, 0);
            normal[axis] = span.enterSign;
        }
        exit = std::fmin(exit, span.exit);
    }
    // Leaving one slab before entering another is a miss. A negative entry means that the box lies
    // behind or that the origin is already inside.
    if (enter > exit || enter < 0) {
        return std::nullopt;
    }
    return RayEntry{enter, normal};
}

std::optional<RayEntry> RayIntersection::sphere(const Vec3& origin, const Vec3& direction, const Vec3& center,
                                                float radius) {
    const Vec3 offset = origin - center;
    const float c = glm::dot(offset, offset) - radius * radius;
    const float a = glm::dot(direction, direction);
    // `c` is negative when the origin is inside. On the surface it is 0, and a ray heading inwards
    // still enters at distance 0.
    if (c < 0 || a < PARALLEL_EPSILON) {
        return std::nullopt;
    }
    const auto t = roots(a, 2 * glm::dot(direction, offset), c);
    if (!t || t->first < 0) {
        return std::nullopt;
    }
    const Vec3 point = origin + direction * t->first;
    return RayEntry{t->first, (point - center) / radius};
}

std::optional<RayEntry> RayIntersection::cylinder(const Vec3& origin, const Vec3& direction, int axis,
                                                  float radius, float halfHeight) {
    const SlabSpan along = slab(origin[axis], direction[axis], halfHeight);
    if (along.empty) {
        return std::nullopt;
    }
    // The two coordinates across the axis, wrapping round: axis 1 gives u = 2 and v = 0.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    float enter = along.enter;
    float exit = along.exit;
    bool enteredThroughSide = false;
    const float a = direction[u] * direction[u] + direction[v] * direction[v];
    const float c = origin[u] * origin[u] + origin[v] * origin[v] - radius * radius;
    // A ray along the axis keeps its distance from it, so it misses the side altogether or can
    // enter only through a cap.
    if (a < PARALLEL_EPSILON) {
        if (c > 0) {
            return std::nullopt;
        }
    } else {
        const auto t = roots(a, 2 * (origin[u] * direction[u] + origin[v] * direction[v]), c);
        if (!t) {
            return std::nullopt;
        }
        // The later of the two entries is the real one: caps passed at 2 and the endless tube at 3
        // give a side hit at 3.
        if (t->first > enter) {
            enter = t->first;
            enteredThroughSide = true;
        }
        exit = std::fmin(exit, t->second);
    }
    if (enter > exit || enter < 0) {
        return std::nullopt;
    }
    Vec3 normal{0, 0, 0};
    if (enteredThroughSide) {
        const Vec3 point = origin + direction * enter;
        normal[u] = point[u];
        normal[v] = point[v];
        normal = glm::normalize(normal);
    } else {
        normal[axis] = along.enterSign;
    }
    return RayEntry{enter, normal};
}

std::optional<RayEntry> RayIntersection::capsule(const Vec3& origin, const Vec3& direction, const Vec3& a,
                                                 const Vec3& b, float radius) {
    // The sphere tests reject only starts inside the ends. Without this check, a ray starting in
    // the tube part could report an end sphere met from within.
    if (distanceToSegmentSquared(origin, a, b) < radius * radius) {
        return std::nullopt;
    }
    // The capsule is the union of its two end spheres and the tube between them; from outside, the
    // ray enters it where it first enters one of the three.
    std::optional<RayEntry> best = sphere(origin, direction, a, radius);
    const auto keepNearer = [&best](const std::optional<RayEntry>& candidate) {
        if (candidate && (!best || candidate->distance < best->distance)) {
            best = candidate;
        }
    };
    keepNearer(sphere(origin, direction, b, radius));
    const Vec3 axis = b - a;
    const float length = glm::length(axis);
    if (length > 0) {
        const Vec3 unitAxis = axis / length;
        const Vec3 offset = origin - a;
        // Removing the part along the axis reduces the tube to a circle in the plane across it.
        const Vec3 offsetAcross = offset - unitAxis * glm::dot(offset, unitAxis);
        const Vec3 directionAcross = direction - unitAxis * glm::dot(direction, unitAxis);
        const float qa = glm::dot(directionAcross, directionAcross);
        if (qa >= PARALLEL_EPSILON) {
            const auto t = roots(qa, 2 * glm::dot(offsetAcross, directionAcross),
                                 glm::dot(offsetAcross, offsetAcross) - radius * radius);
            if (t && t->first >= 0) {
                const Vec3 point = origin + direction * t->first;
                const float along = glm::dot(point - a, unitAxis);
                // The quadratic describes an endless tube, so entries beyond the segment are left
                // to the end spheres: with length 2, an `along` of 2.5 is dropped.
                if (along >= 0 && along <= length) {
                    const Vec3 radial = (point - a) - unitAxis * along;
                    keepNearer(RayEntry{t->first, radial / radius});
                }
            }
        }
    }
    return best;
}

} // namespace engine
