#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// One cubic Hermite segment; the tangents are slopes, so they scale with the segment's length.
float hermite(const Keyframe& from, const Keyframe& to, float time) {
    const float span = to.time - from.time;
    if (span <= 0.0f) {
        return to.value;
    }
    if (!std::isfinite(from.outTangent) || !std::isfinite(to.inTangent)) {
        // An infinite tangent marks a stepped key: hold the value until the next key.
        return from.value;
    }
    const float s = (time - from.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * from.value + h10 * span * from.outTangent + h01 * to.value + h11 * span * to.inTangent;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyframes(std::move(keys)) {
    std::stable_sort(keyframes.begin(), keyframes.end(), earlier);
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    const float slope = span == 0.0f ? 0.0f : (valueEnd - valueStart) / span;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::constant(float value) {
    return AnimationCurve({{0, value, 0, 0}, {1, value, 0, 0}});
}

float AnimationCurve::evaluate(float time) const {
    if (keyframes.empty()) {
        return 0.0f;
    }
    if (time <= keyframes.front().time) {
        return keyframes.front().value;
    }
    if (time >= keyframes.back().time) {
        return keyframes.back().value;
    }
    auto next = std::upper_bound(keyframes.begin(), keyframes.end(), Keyframe{time, 0, 0, 0}, earlier);
    return hermite(*(next - 1), *next, time);
}

void AnimationCurve::addKey(const Keyframe& key) {
    // A curve has one value at a time, so a key at an existing time replaces that key.
    auto position = std::lower_bound(keyframes.begin(), keyframes.end(), key, earlier);
    if (position != keyframes.end() && position->time == key.time) {
        *position = key;
        return;
    }
    keyframes.insert(position, key);
}

} // namespace engine
