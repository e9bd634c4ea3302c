/*
 * Clamps, blends, steps and wraps numbers, with results that depend on the arguments alone. The
 * clamped blends build on clamp01, and deltaAngle builds on repeat.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Mathf::clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}

float Mathf::clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

int Mathf::clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}

float Mathf::lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float Mathf::lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

Vec3 Mathf::lerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

Vec2 Mathf::lerpUnclamped(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}

// Also works when a is above b: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
float Mathf::inverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return clamp01((value - a) / (b - a));
}

float Mathf::moveTowards(float current, float target, float maxDelta) {
    // Returning the target itself once it is within reach prevents overshoot and makes the arrival
    // exact.
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}

Vec3 Mathf::moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 difference = target - current;
    const float distance = glm::length(difference);
    // The zero test keeps the division below defined even when maxDelta is negative.
    if (distance <= maxDelta || distance == 0.0f) {
        return target;
    }
    return current + difference / distance * maxDelta;
}

bool Mathf::approximately(float a, float b) {
    // Relative for large values, with an absolute floor so that values near zero compare sensibly.
    const float tolerance = std::max(1e-5f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    return std::fabs(b - a) < tolerance;
}

float Mathf::repeat(float t, float length) {
    if (length <= 0.0f) {
        return 0.0f;
    }
    // floor rounds downwards, so negative input wraps upwards: -30 with length 360 gives 330.
    float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` for values just below a multiple of it.
    if (wrapped >= length || wrapped < 0.0f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

float Mathf::deltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

} // namespace engine
