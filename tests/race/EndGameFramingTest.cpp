/*
 * Checks the camera of the bonus stage: frame() works out a view from the runner and the course,
 * and position() turns that view and the runner's current place into a camera point. The first two
 * tests cover the distance, the last two the camera's height and clearance with a default view.
 */
#include "src/race/EndGameFraming.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace lanes::testing {
namespace {

constexpr float FOV = 60;
// Width over height, 0.5625, so the picture shows less to the sides than upwards.
constexpr float PORTRAIT = 540.0f / 960.0f;

TEST(EndGameFramingTest, ANarrowCourseAheadKeepsTheViewBehindTheRunner) {
    const engine::Vec3 runner{0, 0, 20};
    const std::vector<engine::Vec3> course{{0, 0, 30}, {1, 0, 40}, {-1, 0, 50}};
    const EndGameFraming::View view = EndGameFraming::frame(runner, course, FOV, PORTRAIT);
    EXPECT_FLOAT_EQ(view.pullBack, 1);
    EXPECT_EQ(EndGameFraming::position(view, runner), runner + EndGameFraming::BASE_OFFSET);
}

TEST(EndGameFramingTest, AWideCoursePullsTheCameraBackUntilEveryCylinderIsInThePicture) {
    const engine::Vec3 runner{4, 0, 20};
    std::vector<engine::Vec3> course;
    for (int i = 0; i < 6; ++i) {
        // The points alternate 7 units to the left and right of the runner's x of 4, from z = 27
        // to z = 77.
        course.push_back({i % 2 == 0 ? -3.0f : 11.0f, 0, 27.0f + 10.0f * static_cast<float>(i)});
    }
    const EndGameFraming::View view = EndGameFraming::frame(runner, course, FOV, PORTRAIT);
    EXPECT_GT(view.pullBack, 1);
    const engine::Vec3 camera = EndGameFraming::position(view, runner);
    EXPECT_TRUE(EndGameFraming::inPicture(camera, runner, FOV, PORTRAIT));
    for (const engine::Vec3& point : course) {
        EXPECT_TRUE(EndGameFraming::inPicture(camera, point, FOV, PORTRAIT)) << point.x << " " << point.z;
    }
}

TEST(EndGameFramingTest, AFallingRunnerIsNotFollowedIntoTheVoid) {
    const EndGameFraming::View view;
    const engine::Vec3 standing = EndGameFraming::position(view, {2, 0, 30});
    // The runner drops by 7 and moves on by 1; only the forward step may reach the camera.
    const engine::Vec3 fallen = EndGameFraming::position(view, {2, -7, 31});
    EXPECT_FLOAT_EQ(fallen.y, standing.y);
    EXPECT_FLOAT_EQ(fallen.z, standing.z + 1);
}

TEST(EndGameFramingTest, TheCameraAlwaysKeepsClearOfTheRunnersBody) {
    const EndGameFraming::View view;
    // The heights go from a deep fall to well above the ground, so the runner also passes the
    // camera's level.
    for (float height : {-7.0f, 0.0f, 3.0f, 8.0f, 9.0f, 12.0f}) {
        const engine::Vec3 runner{0, height, 10};
        const engine::Vec3 camera = EndGameFraming::position(view, runner);
        EXPECT_GE(glm::distance(camera, runner + engine::Vec3(0, EndGameFraming::BODY_CENTRE_HEIGHT, 0)),
                  EndGameFraming::BODY_CLEARANCE - 1e-4f)
            << height;
    }
}

} // namespace
} // namespace lanes::testing
