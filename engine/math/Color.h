#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Hue, saturation and value, each 0..1.
struct HSV {
    float h = 0;
    float s = 0;
    float v = 0;
};

// Four floats: red, green, blue, alpha, each 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Componentwise blend with t clamped to 0..1.
    static Color lerp(const Color& a, const Color& b, float t);
    // Componentwise blend without clamping t.
    static Color lerpUnclamped(const Color& a, const Color& b, float t);
    // A blend that stays as bright and colourful as its ends: lightness, chroma and hue of the
    // perceptual Oklab space blended apart, the hue the short way round (yellow to blue passes
    // through green instead of a muddy grey). t clamped to 0..1; alpha blends as in lerp.
    static Color lerpVivid(const Color& a, const Color& b, float t);
    static HSV RGBToHSV(const Color& color);
    // A colour of the given hue, saturation and value (alpha 1).
    static Color HSVToRGB(float h, float s, float v);
    // Parses "#RRGGBB" or "#RRGGBBAA" (case-insensitive); nothing for anything else.
    static std::optional<Color> fromHex(std::string_view text);
    // "#RRGGBB" (and AA when alpha is below 1), upper case.
    std::string toHex() const;
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    bool operator==(const Color&) const = default;
};

} // namespace engine
