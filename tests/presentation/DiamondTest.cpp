/*
 * Checks the flights of diamonds across the in-race canvas and the wobble of the bar that shows
 * the balance. Flights are started through the swarm and followed by counting played sounds,
 * completion callbacks and the flying objects in the hierarchy after chosen stretches of time. The
 * bar is driven through Wobble and judged by its label and the scale of its pivot.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/presentation/DiamondAnimator.h"
#include "src/presentation/DiamondBar.h"
#include "tests/presentation/UiFixture.h"

namespace lanes::testing {
namespace {

// The diamond bar and swarm of the in-race canvas.
class DiamondTest : public UiFixture {
protected:
    DiamondBar& bar() const { return parts->diamondBar; }
    DiamondAnimator& swarm() const { return parts->diamondAnimator; }
    float pivotScale() const { return bar().pivot->localScale().x; }
    // Flying diamonds are placed beside the swarm object, under the same parent, so they are
    // picked out by name from among its siblings.
    int flyingDiamonds() const {
        int count = 0;
        for (engine::Transform* child : swarm().transform().parent()->children()) {
            count += child->gameObject().name() == "FlyingDiamond";
        }
        return count;
    }
};

TEST_F(DiamondTest, ASwarmOfSixGroupsFliesEighteenDiamondsAndCallsBackOnceAfterTheLast) {
    engine::Random::initState(3);
    int callbacks = 0;
    double calledAt = -1;
    swarm().AnimateDiamonds({0, -400, 0}, {300, 800, 0}, [&] {
        ++callbacks;
        calledAt = engine::Time::time();
    });
    const double start = engine::Time::time();
    runFor(0.75f);
    EXPECT_EQ(mixer->playCount("diamondsStartFlying"), 18) << "the last ones set off 0.7 seconds in";
    EXPECT_GT(flyingDiamonds(), 0);
    runFor(1.2f);
    EXPECT_EQ(mixer->playCount("collectDiamonds"), 18);
    EXPECT_EQ(callbacks, 1);
    // The last diamonds leave at 0.7 seconds and fly for one second, hence 1.7. The 1.95 seconds
    // run so far leave room for a second, unwanted callback to show up.
    EXPECT_NEAR(calledAt - start, 1.7, 0.06);
    frame(FRAME);
    EXPECT_EQ(flyingDiamonds(), 0);
}

TEST_F(DiamondTest, ASingleDiamondSetsOffAtOnceAndLandsAfterASecond) {
    int callbacks = 0;
    swarm().AnimateDiamond({0, 0, 0}, {0, 500, 0}, [&] { ++callbacks; });
    // No frame has run since the call, so the single diamond must have started inside it.
    EXPECT_EQ(mixer->playCount("diamondsStartFlying"), 1);
    runFor(0.9f);
    EXPECT_EQ(callbacks, 0);
    runFor(0.15f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(mixer->playCount("collectDiamonds"), 1);
}

TEST_F(DiamondTest, AFlightBendsToOneSideByAtMostAHundredUnits) {
    engine::Random::initState(11);
    // The straight path runs along y, so x measures the sideways bend alone. The largest value
    // over the flight is kept, because the offset changes along the way.
    swarm().AnimateDiamond({0, 0, 0}, {0, 1000, 0});
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        frame(FRAME);
        for (engine::Transform* child : swarm().transform().parent()->children()) {
            if (child->gameObject().name() == "FlyingDiamond") {
                widest = std::max(widest, std::abs(child->localPosition().x));
            }
        }
    }
    EXPECT_GT(widest, 0.0f);
    EXPECT_LE(widest, 100.0f);
}

TEST_F(DiamondTest, TheBarShowsTheNewBalanceAsItsWobbleStarts) {
    record().diamonds = 250;
    bar().Wobble();
    // The label must change within Wobble itself, before a frame passes.
    EXPECT_EQ(bar().diamondLabel->text, "250");
    runFor(0.2f);
    EXPECT_GT(pivotScale(), 1.05f);
    runFor(0.45f);
    EXPECT_FLOAT_EQ(pivotScale(), 1) << "the curve brings the bar back to its size";
}

TEST_F(DiamondTest, ASecondWobbleRestartsFromTheStartScale) {
    bar().Wobble();
    runFor(0.3f);
    // Without a bar that is clearly enlarged here, finding it below 1.1 after the second call
    // would prove nothing about a restart.
    ASSERT_GT(pivotScale(), 1.1f);
    bar().Wobble();
    frame(FRAME);
    EXPECT_LT(pivotScale(), 1.1f) << "the second wobble starts again from the bar's own size";
    runFor(0.65f);
    EXPECT_FLOAT_EQ(pivotScale(), 1);
}

} // namespace
} // namespace lanes::testing
