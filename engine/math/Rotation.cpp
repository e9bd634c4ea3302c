#include "engine/math/Rotation.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const Vec3 X_AXIS{1, 0, 0};
const Vec3 Y_AXIS{0, 1, 0};
const Vec3 Z_AXIS{0, 0, 1};

// Degrees into [0, 360); values a rounding error short of a full turn read as 0.
float wrapDegrees(float degrees) {
    float wrapped = Mathf::repeat(degrees, 360.0f);
    if (wrapped > 360.0f - 1e-4f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

} // namespace

Quat Rotation::identity() {
    return Quat(1, 0, 0, 0);
}

Quat Rotation::fromEuler(const Vec3& degrees) {
    const Quat yaw = glm::angleAxis(degrees.y * Mathf::Deg2Rad, Y_AXIS);
    const Quat pitch = glm::angleAxis(degrees.x * Mathf::Deg2Rad, X_AXIS);
    const Quat roll = glm::angleAxis(degrees.z * Mathf::Deg2Rad, Z_AXIS);
    return yaw * pitch * roll;
}

Vec3 Rotation::toEuler(const Quat& rotation) {
    // For R = Ry * Rx * Rz the element (row 1, column 2) is -sin(x); glm matrices index [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so roll is taken as 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(x * Mathf::Rad2Deg), wrapDegrees(y * Mathf::Rad2Deg),
            wrapDegrees(z * Mathf::Rad2Deg)};
}

Quat Rotation::angleAxis(float degrees, const Vec3& axis) {
    const float length = glm::length(axis);
    if (length == 0.0f) {
        return identity();
    }
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / length);
}

Quat Rotation::lookRotation(const Vec3& forward, const Vec3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) {
        return identity();
    }
    const Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) {
        // Up is parallel to forward: any right-angled up will do, pick one that is not parallel.
        right = glm::cross(std::fabs(f.y) < 0.9f ? Y_AXIS : Z_AXIS, f);
    }
    right = glm::normalize(right);
    const Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quat Rotation::lerp(const Quat& a, const Quat& b, float t) {
    t = Mathf::clamp01(t);
    const Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + target * t);
}

Quat Rotation::slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Mathf::clamp01(t));
}

float Rotation::angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Vec3 Rotation::rotate(const Quat& rotation, const Vec3& v) {
    return rotation * v;
}

} // namespace engine
