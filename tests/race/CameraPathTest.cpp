#include "src/race/CameraPath.h"

#include "src/race/CameraController.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace lanes::testing {
namespace {

const engine::Bounds BODY{CameraController::BODY_CLEARANCE_MIN, CameraController::BODY_CLEARANCE_MAX};
// The height of a way over the body: a little above it.
constexpr float OVER_THE_BODY = CameraController::BODY_CLEARANCE_MAX.y + 0.01f;

struct Move {
    const char* name;
    engine::Vec3 from;
    engine::Vec3 to;
    // Whether the straight way would pass through the body.
    bool straightCrosses;
    // How far the way first rises straight up out of the body's height (0: it does not).
    float rise;
};

class CameraPathTest : public ::testing::TestWithParam<Move> {};

TEST_P(CameraPathTest, EveryPointOfTheWayIsOutsideTheBodyAndTheWayEndsWhereItShould) {
    const Move& move = GetParam();
    EXPECT_EQ(CameraPath::crosses(move.from, move.to, BODY), move.straightCrosses);
    const CameraPath path = CameraPath::around(move.from, move.to, BODY);
    EXPECT_EQ(path.points().size() > 2, move.straightCrosses) << "a detour only where one is needed";
    EXPECT_NEAR(glm::distance(path.at(0), move.from), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(path.at(1), move.to), 0, 1e-5f);
    float length = 0;
    for (std::size_t i = 1; i < path.points().size(); ++i) {
        length += glm::distance(path.points()[i - 1], path.points()[i]);
    }
    EXPECT_NEAR(path.liftFraction() * length, move.rise, 1e-4f);
    engine::Vec3 previous = path.at(0);
    for (int step = 1; step <= 1000; ++step) {
        const engine::Vec3 point = path.at(static_cast<float>(step) / 1000);
        ASSERT_FALSE(BODY.contains(point)) << "at " << step << "/1000";
        // Even steps of the fraction are even steps of the way: no jumps at the corners.
        ASSERT_LT(glm::distance(point, previous), 0.05f) << "at " << step << "/1000";
        previous = point;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RaceCameraMoves, CameraPathTest,
    ::testing::Values(
        Move{"RidingToWall", CameraController::RIDING_POSITION, CameraController::WALL_POSITION, true, 0},
        Move{"WallToRiding", CameraController::WALL_POSITION, CameraController::RIDING_POSITION, true,
             OVER_THE_BODY - CameraController::WALL_POSITION.y},
        Move{"RidingToFront", CameraController::RIDING_POSITION, CameraController::FRONT_POSITION, false, 0},
        Move{"WallToFront", CameraController::WALL_POSITION, CameraController::FRONT_POSITION, false, 0},
        Move{"StraightBehindToInFront", {0, 1, -4}, {0, 1, 4}, true, OVER_THE_BODY - 1},
        Move{"LowAcrossTheSide", {-3, 0.5f, 0}, {3, 0.5f, 0.2f}, true, OVER_THE_BODY - 0.5f},
        Move{"OverTheHead", {0, 5, -4}, {0, 5, 4}, false, 0}),
    [](const ::testing::TestParamInfo<Move>& param) { return param.param.name; });

TEST(CameraPath, AWayOfNoLengthStaysPut) {
    const CameraPath path = CameraPath::around({2, 2, 2}, {2, 2, 2}, BODY);
    EXPECT_EQ(path.at(0.5f), engine::Vec3(2, 2, 2));
}

} // namespace
} // namespace lanes::testing
