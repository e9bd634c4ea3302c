#pragma once

#include <vector>

namespace engine {

// One key of a curve: at `time` the curve has `value`; the tangents are slopes (value per time).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A keyframed curve evaluated as cubic Hermite segments between its keys and held at the first or
// last key's value outside them. An empty curve evaluates to 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd); (0,0)-(1,1) by default.
    static AnimationCurve linear(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                                 float valueEnd = 1);
    // An S-shaped ease with zero tangents at both ends; (0,0)-(1,1) by default.
    static AnimationCurve easeInOut(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                                    float valueEnd = 1);
    // A flat curve.
    static AnimationCurve constant(float value);

    float evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keyframes; }
    void addKey(const Keyframe& key);
    bool empty() const { return keyframes.empty(); }

private:
    std::vector<Keyframe> keyframes; // sorted by time
};

} // namespace engine
