#include "engine/math/Color.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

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
    EXPECT_EQ(Color(1, 0.5f, 0).toHex(), "#FF8000");
    EXPECT_EQ(Color(0, 0, 0, 0.5f).toHex(), "#00000080");
    EXPECT_EQ(Color::fromHex("#12AB9F")->toHex(), "#12AB9F");
    for (const char* bad : {"", "FF8000", "#FF80", "#FF800G", "#FF8000FF00"}) {
        EXPECT_FALSE(Color::fromHex(bad).has_value()) << bad;
    }
}

TEST(Color, LerpClampsItsBlendButLerpUnclampedDoesNot) {
    expectColorNear(Color::lerp(Color::black(), Color::white(), 2.0f), Color::white());
    expectColorNear(Color::lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1});
    expectColorNear(Color::lerpUnclamped(Color::black(), Color(0.5f, 0.5f, 0.5f), 2.0f), Color::white());
    // Tweens end on their end colour exactly, so the blend at 1 must be the end colour bit for bit.
    const Color from(0.3f, 0.7f, 0.1f, 0.9f);
    const Color to(0.7f, 0.2f, 0.95f, 0.35f);
    EXPECT_EQ(Color::lerpUnclamped(from, to, 1.0f), to);
    EXPECT_EQ(Color::lerpUnclamped(from, to, 0.0f), from);
}

} // namespace
