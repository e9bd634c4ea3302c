#pragma once

#include "engine/math/Vec.h"

namespace engine {

// Quaternion helpers with the engine's conventions: left-handed world with y up and z forward,
// Euler angles in degrees applied in the order z, then x, then y (roll, pitch, yaw).
class Rotation {
public:
    static Quat identity();
    // The rotation of Euler angles (degrees).
    static Quat fromEuler(const Vec3& degrees);
    // Euler angles (degrees) of a rotation, each in [0, 360).
    static Vec3 toEuler(const Quat& rotation);
    // A rotation of `degrees` about `axis`.
    static Quat angleAxis(float degrees, const Vec3& axis);
    // The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
    // Normalised linear blend of two rotations at t clamped to 0..1 (takes the shorter way).
    static Quat lerp(const Quat& a, const Quat& b, float t);
    // Spherical blend of two rotations at t clamped to 0..1.
    static Quat slerp(const Quat& a, const Quat& b, float t);
    // Angle in degrees between two rotations.
    static float angle(const Quat& a, const Quat& b);
    // Rotates `v` by `rotation`.
    static Vec3 rotate(const Quat& rotation, const Vec3& v);
};

} // namespace engine
