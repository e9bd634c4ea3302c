#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<float> hexChannel(std::string_view pair) {
    const int high = hexDigit(pair[0]);
    const int low = hexDigit(pair[1]);
    if (high < 0 || low < 0) {
        return std::nullopt;
    }
    return static_cast<float>(high * 16 + low) / 255.0f;
}

int toByte(float channel) {
    return static_cast<int>(std::lround(Mathf::clamp01(channel) * 255.0f));
}

} // namespace

Color Color::lerp(const Color& a, const Color& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Color Color::lerpUnclamped(const Color& a, const Color& b, float t) {
    // Weighted form, so t = 1 gives exactly b (a + (b - a) * t can miss it by one float step).
    const float s = 1.0f - t;
    return {a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t};
}

HSV Color::RGBToHSV(const Color& color) {
    const float maxChannel = std::max({color.r, color.g, color.b});
    const float minChannel = std::min({color.r, color.g, color.b});
    const float range = maxChannel - minChannel;
    HSV result{0, 0, maxChannel};
    if (maxChannel > 0.0f) {
        result.s = range / maxChannel;
    }
    if (range <= 0.0f) {
        return result;
    }
    float hueSixths = 0.0f;
    if (maxChannel == color.r) {
        hueSixths = (color.g - color.b) / range;
    } else if (maxChannel == color.g) {
        hueSixths = 2.0f + (color.b - color.r) / range;
    } else {
        hueSixths = 4.0f + (color.r - color.g) / range;
    }
    result.h = Mathf::repeat(hueSixths / 6.0f, 1.0f);
    return result;
}

Color Color::HSVToRGB(float h, float s, float v) {
    s = Mathf::clamp01(s);
    const float sector = Mathf::repeat(h, 1.0f) * 6.0f;
    const int whole = std::min(static_cast<int>(sector), 5);
    const float fraction = sector - static_cast<float>(whole);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * fraction);
    const float t = v * (1.0f - s * (1.0f - fraction));
    switch (whole) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

std::optional<Color> Color::fromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const auto channel = hexChannel(text.substr(1 + i * 2, 2));
        if (!channel) {
            return std::nullopt;
        }
        channels[i] = *channel;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::toHex() const {
    char hex[10];
    if (a < 1.0f) {
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", toByte(r), toByte(g), toByte(b), toByte(a));
    } else {
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", toByte(r), toByte(g), toByte(b));
    }
    return hex;
}

} // namespace engine
