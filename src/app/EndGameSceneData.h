#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <vector>

namespace lanes {

class ConfigFile;

// The bonus stage's scene data (endgame.json): speeds and steering, the course's cylinders, the
// blocks' size and colours, and the curves of the fall-back arc, the cylinders' rise, the shine,
// the labels' bob and the banner. A number out of its field's range (or too large for its type)
// keeps the field's default, with a warning naming the file and the key; the reader throws
// ConfigError naming the file and the field when something is missing or of the wrong kind.
struct EndGameSceneData {
    int endGameMovementSpeed = 6;
    float swipeSensitivity = 1;
    float keySteeringRate = 1.5f;
    float angleMovementBound = 70;
    int cylinderGap = 10;
    int numberOfCylinders = 6;
    engine::Vec3 blockSize{1.2f, 0.1f, 1.6f};
    float cylinderRadius = 1.5f;
    std::vector<engine::Color> cylinderColors{engine::Color::white()};
    engine::Color blockColor = engine::Color::white();
    engine::Color letterColor = engine::Color::black();
    engine::AnimationCurve endJumpVerticalPullBackCurve =
        engine::AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
    engine::AnimationCurve cylinderAppearCurve = engine::AnimationCurve::easeInOut();
    engine::AnimationCurve shineScaleCurve = engine::AnimationCurve::easeInOut();
    engine::AnimationCurve shineColorCurve = engine::AnimationCurve::easeInOut();
    engine::AnimationCurve labelBobCurve = engine::AnimationCurve::easeInOut(0, 0, 1, 0.25f);
    engine::AnimationCurve bonusTextAppearCurve = engine::AnimationCurve::easeInOut();

    static EndGameSceneData read(const ConfigFile& file);
};

} // namespace lanes
