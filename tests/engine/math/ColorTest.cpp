/*
 * Checks colour conversions to and from HSV and hex codes, and three ways of blending two colours.
 * Conversions are tested against known values and by going there and back. The plain blends are
 * tested for clamping and exact ends, the vivid one for staying saturated and bright between its
 * ends, with HSV as the measure.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The tolerance is far below one 8-bit step (1/255, about 0.0039), so a hex channel that is off by
// one still fails.
void expectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

TEST(Color, HsvConversionsAgreeWithKnownColours) {
    struct Case {
        Color rgb;
        HSV hsv;
    };
    // Hue is a fraction of the full circle, so green is 1/3 and not 120. For (0.5, 0.25, 0.25) the
    // value is the largest channel, 0.5, and the saturation is (0.5 - 0.25) / 0.5 = 0.5. Greys
    // have no hue of their own and are expected to report 0.
    const Case cases[] = {
        {Color::red(), {0, 1, 1}},
        {Color::green(), {1.0f / 3, 1, 1}},
        {Color::blue(), {2.0f / 3, 1, 1}},
        {{1, 0, 1}, {5.0f / 6, 1, 1}},
        {{0.5f, 0.25f, 0.25f}, {0, 0.5f, 0.5f}},
        {Color::gray(), {0, 0, 0.5f}},
        {Color::black(), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const HSV hsv = Color::RGBToHSV(c.rgb);
        EXPECT_NEAR(hsv.h, c.hsv.h, 1e-5f);
        EXPECT_NEAR(hsv.s, c.hsv.s, 1e-5f);
        EXPECT_NEAR(hsv.v, c.hsv.v, 1e-5f);
        expectColorNear(Color::HSVToRGB(c.hsv.h, c.hsv.s, c.hsv.v), c.rgb);
    }
}

TEST(Color, SurvivesAnHsvRoundTripAcrossTheWholeHueCircle) {
    // Hues go up in steps of 10 degrees, with both 0 and 1 included. Those two name the same red,
    // so the colours are compared and not the hues.
    for (int i = 0; i <= 36; ++i) {
        const float hue = static_cast<float>(i) / 36.0f;
        const Color original = Color::HSVToRGB(hue, 0.7f, 0.9f);
        const HSV hsv = Color::RGBToHSV(original);
        expectColorNear(Color::HSVToRGB(hsv.h, hsv.s, hsv.v), original);
    }
}

TEST(Color, ParsesAndWritesHexCodes) {
    expectColorNear(*Color::fromHex("#FF8000"), {1, 128.0f / 255, 0, 1});
    expectColorNear(*Color::fromHex("#ff800080"), {1, 128.0f / 255, 0, 128.0f / 255});
    // 0.5 * 255 is 127.5, which must round up to 128, hex 80; cutting it off would write 7F. Alpha
    // is written only when the colour is not opaque.
    EXPECT_EQ(Color(1, 0.5f, 0).toHex(), "#FF8000");
    EXPECT_EQ(Color(0, 0, 0, 0.5f).toHex(), "#00000080");
    EXPECT_EQ(Color::fromHex("#12AB9F")->toHex(), "#12AB9F");
    // These include a code without its hash sign, wrong digit counts and a digit that is not
    // hexadecimal.
    for (const char* bad : {"", "FF8000", "#FF80", "#FF800G", "#FF8000FF00"}) {
        EXPECT_FALSE(Color::fromHex(bad).has_value()) << bad;
    }
}

TEST(Color, LerpClampsItsBlendButLerpUnclampedDoesNot) {
    expectColorNear(Color::lerp(Color::black(), Color::white(), 2.0f), Color::white());
    expectColorNear(Color::lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1});
    // A blend of 2 goes twice the way: 0 + (0.5 - 0) * 2 = 1 in each colour channel.
    expectColorNear(Color::lerpUnclamped(Color::black(), Color(0.5f, 0.5f, 0.5f), 2.0f), Color::white());
    // Tweens end on their end colour exactly, so the blend at 1 must be the end colour bit for bit.
    const Color from(0.3f, 0.7f, 0.1f, 0.9f);
    const Color to(0.7f, 0.2f, 0.95f, 0.35f);
    // In floating point a + (b - a) * 1 need not give b back, because b - a is rounded first; a *
    // (1 - t) + b * t does.
    EXPECT_EQ(Color::lerpUnclamped(from, to, 1.0f), to);
    EXPECT_EQ(Color::lerpUnclamped(from, to, 0.0f), from);
}

} // namespace

// The banner's band turns from its yellow to the round's blue: every step of the vivid blend stays
// a bright, saturated colour, where the plain blend passes through a dull grey-olive.
TEST(Color, AVividBlendStaysBrightAndColourfulAllTheWay) {
    struct Case {
        const char* from;
        const char* to;
    };
    for (const Case& pair : {Case{"#F2B705", "#1E50C8"}, Case{"#E53935", "#1E88E5"},
                             Case{"#FFEB3B", "#8E24AA"}, Case{"#43A047", "#E91E63"}}) {
        const Color a = *Color::fromHex(pair.from);
        const Color b = *Color::fromHex(pair.to);
        // The weaker end sets the floor. For the first pair the saturations are about 0.98 and
        // 0.85 and the values about 0.95 and 0.78, so each step must stay above 0.51 in saturation
        // and 0.63 in value.
        const float leastSaturation = std::min(Color::RGBToHSV(a).s, Color::RGBToHSV(b).s);
        const float leastValue = std::min(Color::RGBToHSV(a).v, Color::RGBToHSV(b).v);
        for (int step = 1; step < 20; ++step) {
            const HSV seen = Color::RGBToHSV(Color::lerpVivid(a, b, static_cast<float>(step) / 20));
            EXPECT_GT(seen.s, leastSaturation * 0.6f) << pair.from << " to " << pair.to << " at " << step;
            EXPECT_GT(seen.v, leastValue * 0.8f) << pair.from << " to " << pair.to << " at " << step;
        }
    }
    // The channels average to about (136, 132, 103) of 255, a saturation near 0.25.
    const HSV plainMiddle =
        Color::RGBToHSV(Color::lerp(*Color::fromHex("#F2B705"), *Color::fromHex("#1E50C8"), 0.5f));
    EXPECT_LT(plainMiddle.s, 0.3f) << "the dull middle that the vivid blend avoids";
}

TEST(Color, AVividBlendKeepsItsEndsGreysAndAlpha) {
    const Color yellow = *Color::fromHex("#F2B705");
    const Color blue = Color::fromHex("#1E50C8").value().withAlpha(0.5f);
    EXPECT_EQ(Color::lerpVivid(yellow, blue, 0), yellow);
    EXPECT_EQ(Color::lerpVivid(yellow, blue, 1), blue);
    EXPECT_EQ(Color::lerpVivid(yellow, blue, 7), blue) << "t is clamped";
    // Alpha blends in a straight line, halfway from 1 to 0.5.
    EXPECT_FLOAT_EQ(Color::lerpVivid(yellow, blue, 0.5f).a, 0.75f);
    // Close to the ends, close to their colours: the conversion goes there and back exactly.
    const Color nearYellow = Color::lerpVivid(yellow, blue, 1e-6f);
    EXPECT_NEAR(nearYellow.r, yellow.r, 1e-3f);
    EXPECT_NEAR(nearYellow.g, yellow.g, 1e-3f);
    EXPECT_NEAR(nearYellow.b, yellow.b, 1e-3f);
    // Black to white is a grey all the way, growing lighter.
    float previous = -1;
    // A grey has no hue, so the blend must not bring in a tint: the three channels have to stay
    // together. Starting from -1 lets the first step pass the growth check.
    for (int step = 1; step < 10; ++step) {
        const Color grey = Color::lerpVivid(Color::black(), Color::white(), static_cast<float>(step) / 10);
        EXPECT_NEAR(grey.r, grey.g, 2e-3f);
        EXPECT_NEAR(grey.g, grey.b, 2e-3f);
        EXPECT_GT(grey.r, previous);
        previous = grey.r;
    }
}
