#pragma once

#include "engine/math/Vec.h"

namespace engine {

// Small numeric helpers used all over the game.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static float clamp(float value, float min, float max);
    static float clamp01(float value);
    static int clamp(int value, int min, int max);
    // Unclamped linear blend: a + (b - a) * t.
    static float lerpUnclamped(float a, float b, float t);
    // Linear blend with t clamped to 0..1.
    static float lerp(float a, float b, float t);
    static Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t);
    static Vec2 lerpUnclamped(const Vec2& a, const Vec2& b, float t);
    // Where `value` lies between a and b, clamped to 0..1 (0 when a == b).
    static float inverseLerp(float a, float b, float value);
    // Moves `current` towards `target` by at most `maxDelta`.
    static float moveTowards(float current, float target, float maxDelta);
    static Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
    // Equality within a relative tolerance suited to game values.
    static bool approximately(float a, float b);
    // The value wrapped into [0, length).
    static float repeat(float t, float length);
    // The shortest signed difference between two angles in degrees, in (-180, 180].
    static float deltaAngle(float current, float target);
};

} // namespace engine
