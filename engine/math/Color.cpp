/*
 * Blends colours and converts them between float channels, HSV and hex text. The plain blend works
 * channel by channel, while the vivid one takes both ends through linear light into lightness,
 * chroma and hue, mixes those and converts back, clamping to the screen's range on the way out.
 */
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

// Needs at least two characters, which fromHex ensures by checking the text length first. "80"
// gives 8 * 16 + 0 = 128, so about 0.502.
std::optional<float> hexChannel(std::string_view pair) {
    const int high = hexDigit(pair[0]);
    const int low = hexDigit(pair[1]);
    if (high < 0 || low < 0) {
        return std::nullopt;
    }
    return static_cast<float>(high * 16 + low) / 255.0f;
}

// Clamping first keeps the result within 0..255, so it prints as exactly two hex digits. 0.5 gives
// 127.5, which rounds to 128.
int toByte(float channel) {
    return static_cast<int>(std::lround(Mathf::clamp01(channel) * 255.0f));
}

} // namespace

Color Color::lerp(const Color& a, const Color& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

namespace {

// Lightness, chroma and hue (radians) in Oklab, for colours of the sRGB screen.
struct Lch {
    float lightness;
    float chroma;
    float hue;
};

// The sRGB decoding curve. Negative channels take the straight part, so pow never gets a negative
// base.
float toLinear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// Mixing in Oklab can give colours the screen cannot show, hence the clamp before encoding.
float toScreen(float linear) {
    const float clamped = std::clamp(linear, 0.0f, 1.0f);
    return clamped <= 0.0031308f ? clamped * 12.92f : 1.055f * std::pow(clamped, 1 / 2.4f) - 0.055f;
}

// Cube roots of three weighted sums give l, m and s. Two differences of these span the colour
// plane, whose polar form is chroma (distance from grey) and hue (angle).
Lch toLch(const Color& color) {
    const float r = toLinear(color.r);
    const float g = toLinear(color.g);
    const float b = toLinear(color.b);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    const float lightness = 0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s;
    const float greenRed = 1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s;
    const float blueYellow = 0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s;
    return {lightness, std::hypot(greenRed, blueYellow), std::atan2(blueYellow, greenRed)};
}

// Undoes toLch in reverse order, with cubes in place of cube roots. The hue is used only through
// its cosine and sine, so a value outside -PI..PI does no harm.
Color fromLch(const Lch& lch, float alpha) {
    const float greenRed = lch.chroma * std::cos(lch.hue);
    const float blueYellow = lch.chroma * std::sin(lch.hue);
    const float l = lch.lightness + 0.3963377774f * greenRed + 0.2158037573f * blueYellow;
    const float m = lch.lightness - 0.1055613458f * greenRed - 0.0638541728f * blueYellow;
    const float s = lch.lightness - 0.0894841775f * greenRed - 1.2914855480f * blueYellow;
    const float l3 = l * l * l;
    const float m3 = m * m * m;
    const float s3 = s * s * s;
    return {toScreen(4.0767416621f * l3 - 3.3077115913f * m3 + 0.2309699292f * s3),
            toScreen(-1.2684380046f * l3 + 2.6097574011f * m3 - 0.3413193965f * s3),
            toScreen(-0.0041960863f * l3 - 0.7034186147f * m3 + 1.7076147010f * s3), alpha};
}

} // namespace

Color Color::lerpVivid(const Color& a, const Color& b, float t) {
    t = Mathf::clamp01(t);
    // The ends are returned as they are, since the trip through Oklab would add rounding.
    if (t <= 0) {
        return a;
    }
    if (t >= 1) {
        return b;
    }
    Lch from = toLch(a);
    Lch to = toLch(b);
    // A grey has no hue of its own: it takes the other end's, so only the chroma changes.
    constexpr float GREY = 1e-4f;
    if (from.chroma < GREY) {
        from.hue = to.hue;
    } else if (to.chroma < GREY) {
        to.hue = from.hue;
    }
    constexpr float PI = 3.14159265358979f;
    // Both hues come from atan2, so one full turn is enough to bring the difference within
    // -PI..PI. From 3.0 to -3.0 the raw turn is -6.0, which becomes about 0.28.
    float turn = to.hue - from.hue;
    if (turn > PI) {
        turn -= 2 * PI;
    } else if (turn < -PI) {
        turn += 2 * PI;
    }
    const float s = 1 - t;
    return fromLch(
        {from.lightness * s + to.lightness * t, from.chroma * s + to.chroma * t, from.hue + turn * t},
        a.a * s + b.a * t);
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
    // Greys, black included, leave here with hue 0, which also avoids dividing by a zero range
    // below.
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
    // Reds that lean towards blue have a negative hue until it is wrapped: (1, 0, 0.5) gives -0.5
    // sixths, which ends as about 0.917.
    result.h = Mathf::repeat(hueSixths / 6.0f, 1.0f);
    return result;
}

// Hue wraps and saturation is clamped, but v is used as given. For (0.5, 1, 1) the sector is 3
// with fraction 0, so p = 0, q = 1 and the result is cyan (0, 1, 1).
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
    // Runs three times for 7 characters and four times for 9; without the last pair, alpha keeps
    // its preset 1.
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
