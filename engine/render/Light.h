#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light of the scene. A directional light shines along its object's forward axis from
// infinitely far; point and spot lights reach `range` units from the object.
class Light : public Component {
public:
    Light() { DrawList<Light>::add(this); }
    ~Light() override { DrawList<Light>::remove(this); }
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    bool isPassive() const override { return true; }

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    // Full cone angle of a spot light, degrees.
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
};

} // namespace engine
