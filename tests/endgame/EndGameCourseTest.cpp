/*
 * Checks the row of cylinders that the course builder sets up beyond the lanes: where they stand,
 * what they are worth, how they are coloured, how they rise and what a touch plays. Tests that
 * look at the finished course go through build(), which waits for the rise to end; the rise test
 * calls buildEndSegment() itself and steps through the time in between. The colour list is read
 * while building, so a test that wants its own colours changes it before build().
 */
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "tests/endgame/EndGameFixture.h"

#include <fmt/format.h>

namespace lanes::testing {
namespace {

class EndGameCourseTest : public EndGameFixture {
protected:
    // With six cylinders this runs 0.1 * 6 + 0.7 = 1.3 s. The last one sets off at 0.5 s and is up
    // at 1.1 s, so 0.2 s are to spare before positions are compared.
    void build() {
        courseBuilder->buildEndSegment();
        // Risen: 0.1 s apart, 0.6 s each.
        runFor(0.1f * static_cast<float>(courseBuilder->numberOfCylinders) + 0.7f);
    }
    EndGameCylinder& cylinder(std::size_t i) const { return *courseBuilder->endGameCylinders()[i]; }
    // The body's renderer has a list of materials, and materialIndex says which of them carries
    // the cylinder's colour. The top is a separate renderer and is compared on its own.
    static engine::Color bodyColor(const EndGameCylinder& c) {
        return c.cylinderRenderer->sharedMaterials()[static_cast<std::size_t>(c.materialIndex)]->color();
    }
};

TEST_F(EndGameCourseTest, CylindersStandAGapApartFromHalfAGapBeyondTheLanes) {
    build();
    ASSERT_EQ(courseBuilder->endGameCylinders().size(), 6u);
    const float start = courseStart();
    // Centres measured from courseStart(): half the gap of 10, then one gap more each time, so the
    // third stands at 5 + 2 * 10 = 25.
    const float expected[] = {5, 15, 25, 35, 45, 55};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(cylinder(i).transform().localPosition().z - start, expected[i], 1e-4f);
        EXPECT_NEAR(cylinder(i).transform().localPosition().y, 0, 1e-4f);
        EXPECT_EQ(cylinder(i).transform().parent(), builder->levelContainer.get());
        // Sideways the place is bounded but not fixed: up to 2 units beyond either edge of the
        // level is accepted.
        EXPECT_GE(cylinder(i).transform().localPosition().x, builder->levelMinX() - 2);
        EXPECT_LE(cylinder(i).transform().localPosition().x, builder->levelMaxX() + 2);
    }
}

TEST_F(EndGameCourseTest, MultipliersRunFromTwoWithTheirLabelsAndAWideBlackTenLast) {
    courseBuilder->cylinderColors = {engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 1)};
    build();
    // The last value breaks the "index + 2" pattern: index 5 would give 7, but the final cylinder
    // is worth 10.
    const int multipliers[] = {2, 3, 4, 5, 6, 10};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(cylinder(i).multiplier(), multipliers[i]);
        EXPECT_EQ(cylinder(i).multiplierLabel->text, fmt::format("x{0}", multipliers[i]));
        EXPECT_EQ(cylinder(i).effectParticleSystem->startColor, cylinder(i).color);
        EXPECT_EQ(cylinder(i).topRenderer->sharedMaterial()->color(), cylinder(i).color);
    }
    EXPECT_EQ(bodyColor(cylinder(0)), engine::Color(1, 0, 0, 1)) << "two colours alternate";
    EXPECT_EQ(bodyColor(cylinder(1)), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(bodyColor(cylinder(2)), engine::Color(1, 0, 0, 1));
    EndGameCylinder& last = *courseBuilder->getLastCylinder();
    EXPECT_EQ(last.color, engine::Color::black());
    EXPECT_EQ(bodyColor(last), engine::Color::black());
    // Only the footprint grows by half; the height scale stays, so its top is level with the
    // others.
    EXPECT_FLOAT_EQ(last.transform().localScale().x, 1.5f * cylinder(0).transform().localScale().x);
    EXPECT_FLOAT_EQ(last.transform().localScale().z, 1.5f * cylinder(0).transform().localScale().z);
    EXPECT_FLOAT_EQ(last.transform().localScale().y, cylinder(0).transform().localScale().y);
}

TEST_F(EndGameCourseTest, WithSevenColoursTheFifthOrdinaryCylinderTakesTheFifth) {
    for (int i = 0; i < 7; ++i) {
        courseBuilder->cylinderColors.push_back(engine::Color(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1));
    }
    // Drops whatever the set-up had put in the list and keeps the seven colours just added, so
    // that index 4 below is surely the fifth of these.
    courseBuilder->cylinderColors.erase(courseBuilder->cylinderColors.begin(),
                                        courseBuilder->cylinderColors.end() - 7);
    build();
    // Index 4 is the last cylinder that takes its colour from the list; index 5 is the black one.
    EXPECT_EQ(bodyColor(cylinder(4)), courseBuilder->cylinderColors[4]);
}

TEST_F(EndGameCourseTest, CylindersRiseOneAfterAnotherATenthOfASecondApart) {
    courseBuilder->buildEndSegment();
    EXPECT_FALSE(cylinder(0).visualPivot->activeSelf()) << "hidden until its rise";
    EXPECT_NEAR(cylinder(1).transform().localPosition().y, -30, 1e-4f);
    runFor(0.05f);
    EXPECT_TRUE(cylinder(0).visualPivot->activeSelf());
    EXPECT_FALSE(cylinder(1).visualPivot->activeSelf());
    runFor(0.1f);
    EXPECT_TRUE(cylinder(1).visualPivot->activeSelf());
    EXPECT_LT(cylinder(0).transform().localPosition().y, -1) << "still rising";
    // Now 0.65 s in: the first finished at 0.6 s, while the sixth set off at 0.5 s and has risen
    // for 0.15 s.
    runFor(0.5f);
    EXPECT_NEAR(cylinder(0).transform().localPosition().y, 0, 1e-4f) << "0.6 seconds to rise";
    EXPECT_LT(cylinder(5).transform().localPosition().y, -1)
        << "the last one set off half a second after the first";
}

TEST_F(EndGameCourseTest, WithoutLanesCylindersStayWithinTwoUnitsOfTheMiddle) {
    builder->clearLevel();
    frame(FRAME);
    build();
    for (const auto& c : courseBuilder->endGameCylinders()) {
        EXPECT_GE(c->transform().localPosition().x, -2);
        EXPECT_LE(c->transform().localPosition().x, 2);
    }
}

TEST_F(EndGameCourseTest, TouchingTheSameCylinderTwicePlaysItsEffectsTwice) {
    build();
    EndGameCylinder& first = cylinder(0);
    // Counts direct children by name, so it depends on the shines being parented to the cylinder
    // itself.
    auto shines = [&] {
        int count = 0;
        for (engine::Transform* child : first.transform().children()) {
            count += child->gameObject().name() == "Cylinder Shine" ? 1 : 0;
        }
        return count;
    };
    first.playTouchEffects();
    runFor(0.1f);
    EXPECT_EQ(shines(), 2) << "a shine at once and one after 0.07 seconds";
    EXPECT_GT(first.effectParticleSystem->particleCount(), 0);
    first.playTouchEffects();
    runFor(0.1f);
    // The first two shines are still alive 0.2 s after the first touch, so the second touch brings
    // the count to four instead of replacing them.
    EXPECT_EQ(shines(), 4);
    runFor(1.2f);
    EXPECT_EQ(shines(), 0) << "each shine removes itself";
}

} // namespace
} // namespace lanes::testing
