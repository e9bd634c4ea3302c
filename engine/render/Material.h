#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// How the renderer shades a material.
enum class ShaderKind {
    Standard,    // lit by the scene's lights, with shadows
    Unlit,       // colour and texture as they are
    Transparent, // unlit, blended by alpha
    Additive,    // unlit, added to what is behind (glows, particles)
    Sprite,      // a flat picture facing its own forward, blended by alpha
    Skybox,      // drawn behind everything: "_SkyTint" above, "_GroundColor" below, "_Exposure"
    SplitColor,  // its picture in colour below the height "_SplitColorY" (0..1), grey above
    Text,        // glyphs of a 3D text
};

// The look of a surface: a shader kind, a main colour ("_Color"), a main texture with its scale
// and offset, and further named colours and numbers for the shader. A value type, shared through
// shared_ptr: everything that holds the same pointer sees every change, so a part that must look
// different takes a `copy` first.
class Material {
public:
    static constexpr std::string_view COLOR = "_Color";

    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Standard,
                      Color color = Color::white());

    // A new shared material.
    static std::shared_ptr<Material> create(std::string name, ShaderKind shader = ShaderKind::Standard,
                                            Color color = Color::white());
    // An independent copy with every value of this one.
    std::shared_ptr<Material> copy() const;

    const std::string& name() const { return materialName; }
    void setName(std::string name) { materialName = std::move(name); }

    ShaderKind shader = ShaderKind::Standard;
    // Name of the main texture; empty for none.
    std::string mainTexture;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};

    // The main colour, "_Color" (white for a new material), the same value `getColor(COLOR)` gives.
    Color color() const { return mainColor; }
    void setColor(const Color& color) { setColor(COLOR, color); }

    // A named colour; opaque black when it was never set.
    Color getColor(std::string_view name) const;
    void setColor(std::string_view name, const Color& color);
    bool hasColor(std::string_view name) const;
    // A named number; 0 when it was never set.
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    bool hasFloat(std::string_view name) const;

    const std::map<std::string, Color, std::less<>>& colors() const { return colorValues; }
    const std::map<std::string, float, std::less<>>& floats() const { return floatValues; }

private:
    std::string materialName;
    // "_Color" kept beside its entry in colorValues, read for every drawn copy without a lookup.
    Color mainColor = Color::white();
    std::map<std::string, Color, std::less<>> colorValues;
    std::map<std::string, float, std::less<>> floatValues;
};

} // namespace engine
