/*
 * Drives the race camera through its views and checks the pose, lens and shadow distance it ends
 * in, and often the path between. The fixture builds a player racer that carries the camera, so
 * poses beside a racer are compared in local coordinates and the bonus stage view in world
 * coordinates. A typical test starts a move on the controller, runs frames for slightly longer
 * than the move lasts, then compares. Tests that care about the way itself step one frame at a
 * time and collect faults, so a failure reports the frames concerned.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "src/presentation/NameLabelFade.h"
#include "tests/race/CharacterFixture.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace lanes::testing {
namespace {

class CameraTest : public CharacterFixture {
protected:
    // The base set-up has to come first: it creates the camera, its controller and the progress
    // track that building a racer uses.
    void SetUp() override {
        CharacterFixture::SetUp();
        player = &racer(nullptr, true);
    }

    engine::Transform& cameraTransform() const { return camera->transform(); }

    // Rotations are compared by the angle between them, not by their Euler angles, because
    // different angle triples can describe the same rotation.
    void expectPose(engine::Vec3 position, engine::Vec3 angles, float fov, float shadowDistance) const {
        EXPECT_NEAR(glm::distance(cameraTransform().localPosition(), position), 0, 1e-4f);
        EXPECT_NEAR(
            engine::Rotation::angle(cameraTransform().localRotation(), engine::Rotation::fromEuler(angles)),
            0, 0.01f);
        EXPECT_NEAR(camera->fieldOfView, fov, 1e-4f);
        EXPECT_NEAR(engine::RenderSettings::shadowDistance(), shadowDistance, 1e-4f);
    }

    void expectRiding() const {
        expectPose(CameraController::RIDING_POSITION, CameraController::RIDING_ANGLES, 60,
                   engine::RenderSettings::DEFAULT_SHADOW_DISTANCE);
    }

    // A plain pointer to the racer built in the set-up. Tests move and turn it to see what the
    // camera does.
    Character* player = nullptr;
};

// No frame runs before the checks, so the pose must be set directly and not reached by a glide.
TEST_F(CameraTest, ThePlayersRacerCarriesTheCameraInTheRidingPoseAtOnce) {
    EXPECT_EQ(cameraTransform().parent(), &player->transform());
    expectRiding();
    EXPECT_EQ(cameraController->mainCamera.get(), camera);
    EXPECT_TRUE(camera->renderDepthTexture);
}

TEST_F(CameraTest, AtAWallTheCameraGlidesToTheScreenInOneSecondAndBackWhenItOpens) {
    cameraController->targetWall();
    // Half a second is 30 frames, in the middle of the glide, so the lens must lie strictly
    // between the two views. The 33 frames further on bring the total to 1.05 seconds, just past
    // the end.
    runFor(0.5f);
    EXPECT_GT(camera->fieldOfView, 60);
    EXPECT_LT(camera->fieldOfView, CameraController::WALL_FOV);
    runFor(0.55f);
    expectPose(CameraController::WALL_POSITION, CameraController::WALL_ANGLES, CameraController::WALL_FOV, 5);

    cameraController->returnToDefault();
    runFor(1.05f);
    expectRiding();
}

// The racer runs on as soon as the wall opens, carrying the camera towards the gate: the camera
// lifts over the head at once, faster the nearer the racer stopped, and glides on to the riding
// view in one move that never stops on the way nor jumps.
struct LiftCase {
    // How far ahead of the racer the wall's screen stands.
    float screenAhead;
    // The most the camera's step may change from one frame to the next: eased at the usual stop, a
    // snap up after a near one, where there is little room.
    float mostChangeOfStep;
};

// The test library finds this overload through the namespace of the type and uses it to describe a
// case in failure messages. It must stay in the same namespace as the struct.
void PrintTo(const LiftCase& lift, std::ostream* out) {
    *out << "screen " << lift.screenAhead << " ahead";
}

// The camera fixture already derives from the library's test class, so only the parameter
// interface is added. A second test base would make the class ambiguous.
class CameraLiftTest : public CameraTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(CameraLiftTest, TheWayBackFromTheWallLiftsOverTheHeadAtOnceAndGlidesOnWithoutAStop) {
    const auto [screenAhead, mostChangeOfStep] = GetParam();
    engine::GameObject& screen = engine::GameObject::create("Screen");
    screen.transform().setPosition(player->transform().position() + engine::Vec3(0, 1.1f, screenAhead));
    cameraController->targetWall(&screen.transform());
    runFor(1.05f);
    // Where the racer's run brings the camera's near plane to the screen, at the fastest a racer
    // leaves a wall (its pace and a fresh word's boost).
    const float roomAhead = screenAhead - cameraTransform().localPosition().z - camera->nearClipPlane;
    // Nothing here starts the racer, so this time is computed, not run: the room ahead divided by
    // the top speed on leaving.
    const float secondsToTheScreen = roomAhead / (player->movementSpeed + 1);
    cameraController->returnToDefault();
    engine::Vec3 previous = cameraTransform().localPosition();
    float previousStep = 0;
    // Negative means the camera has not been over the head yet. It lets the loop record the first
    // such frame only, and makes a camera that never rises fail the check after the loop.
    float overTheHeadAfter = -1;
    std::vector<std::string> faults;
    // Stops two frames short of the end, because a camera that has arrived stands still and a step
    // near zero counts as a fault here. The 6 frames run after the loop cover the remainder.
    for (int i = 1; i <= static_cast<int>(CameraController::WALL_SECONDS / FRAME) - 2; ++i) {
        frame(FRAME);
        const engine::Vec3 at = cameraTransform().localPosition();
        const float step = glm::distance(at, previous);
        if (overTheHeadAfter < 0 && at.y >= CameraController::BODY_CLEARANCE_MAX.y) {
            overTheHeadAfter = static_cast<float>(i) * FRAME;
        }
        // Two faults are caught: a step of almost no length, which is a stop, and a step that
        // differs too much from the one before, which is a jump. The first step is compared with
        // 0, so the start is held to the same limit. Five entries are enough for the message.
        if ((step < 1e-4f || std::abs(step - previousStep) > mostChangeOfStep) && faults.size() < 5) {
            faults.push_back(fmt::format("frame {}: {:.3f} after {:.3f}", i, step, previousStep));
        }
        previous = at;
        previousStep = step;
    }
    EXPECT_GT(overTheHeadAfter, 0);
    EXPECT_LT(overTheHeadAfter, secondsToTheScreen) << "over the head before the racer reaches the screen";
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    runFor(0.1f);
    expectRiding();
}

INSTANTIATE_TEST_SUITE_P(StoppingPlaces, CameraLiftTest,
                         ::testing::Values(LiftCase{CameraController::WALL_POSITION.z +
                                                        CameraController::WALL_SCREEN_DISTANCE,
                                                    0.25f},
                                           LiftCase{1.5f, 1}));

// Where the racer stopped before the screen: as usual, and nearer after a long frame carried it on.
class CameraWallDistanceTest : public CameraTest, public ::testing::WithParamInterface<float> {};

// A racer nearer the screen leaves less room in front of the body, so the camera comes closer to
// the screen and the lens must widen to show as much of it.
TEST_P(CameraWallDistanceTest, TheWallViewFramesTheScreenTheSameWithoutEnteringTheBody) {
    const float screenAhead = GetParam();
    engine::GameObject& screen = engine::GameObject::create("Screen");
    screen.transform().setPosition(player->transform().position() + engine::Vec3(0, 1.1f, screenAhead));
    cameraController->targetWall(&screen.transform());
    runFor(1.05f);
    const engine::Vec3 at = cameraTransform().localPosition();
    EXPECT_GT(at.z, CameraController::BODY_CLEARANCE_MAX.z) << "in front of the body";
    EXPECT_NEAR(at.y, CameraController::WALL_POSITION.y, 1e-4f);
    // The screen's share of the picture: the lens's half height at the screen's distance.
    const float shown = std::tan(glm::radians(camera->fieldOfView / 2)) * (screenAhead - at.z);
    // Half the visible height is the tangent of half the lens angle times the distance. For
    // example, 60 degrees at distance 1 shows 0.577, and at distance 0.5 it takes about 98 degrees
    // to show the same.
    const float usual =
        std::tan(glm::radians(CameraController::WALL_FOV / 2)) * CameraController::WALL_SCREEN_DISTANCE;
    EXPECT_NEAR(shown, usual, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(StoppingPlaces, CameraWallDistanceTest,
                         ::testing::Values(CameraController::WALL_POSITION.z +
                                               CameraController::WALL_SCREEN_DISTANCE,
                                           1.5f, 1.2f));

// Ties the two ways of calling together: given a screen at the usual distance, the computed view
// must equal the fixed pose reached when no screen is passed.
TEST_F(CameraTest, AtTheUsualStopTheWallViewIsTheWallPose) {
    engine::GameObject& screen = engine::GameObject::create("Screen");
    screen.transform().setPosition(
        player->transform().position() +
        engine::Vec3(0, 1.1f, CameraController::WALL_POSITION.z + CameraController::WALL_SCREEN_DISTANCE));
    cameraController->targetWall(&screen.transform());
    runFor(1.05f);
    expectPose(CameraController::WALL_POSITION, CameraController::WALL_ANGLES, CameraController::WALL_FOV, 5);
}

// The move to the wall has run for a single frame when the return begins. The riding pose must
// still win at the end, whatever is left of the first move.
TEST_F(CameraTest, SkippingAWallAtOnceRunsBothMovesSideBySideAndEndsRiding) {
    cameraController->targetWall();
    frame();
    cameraController->returnToDefault();
    runFor(1.1f);
    expectRiding();
}

TEST_F(CameraTest, TheFinishViewTurnsToTheFrontOverFiveSecondsAndRisesInTheLastRound) {
    cameraController->lookAtCharacterFront();
    runFor(0.5f);
    // The lens ends at 80, so a value under 79 after a tenth of the five seconds shows that it did
    // not snap there.
    EXPECT_LT(camera->fieldOfView, 79);
    runFor(4.55f);
    expectPose({2.09f, 2.86f, 5.54f}, CameraController::FRONT_ANGLES, 80,
               engine::RenderSettings::DEFAULT_SHADOW_DISTANCE);

    tournament.currentRoundNumber = 2; // the last
    // Parenting again puts the camera back in the riding pose, so the second view starts from the
    // same place as the first and differs only by the round.
    cameraController->parentToCharacter(player->transform());
    cameraController->lookAtCharacterFront();
    runFor(5.05f);
    // The last round adds 0.74 to the usual height of 2.86, which gives 3.60.
    EXPECT_NEAR(cameraTransform().localPosition().y, 2.86f + 0.74f, 1e-4f);
}

TEST_F(CameraTest, TheBonusStageViewRisesBehindThePlayerInOneAndAHalfSeconds) {
    player->transform().setPosition({2, 0, 30});
    // The course lies straight ahead of the player and is narrow, so the view needs no pulling
    // back and its goal is the plain base offset.
    cameraController->lookAtPlayerInEndGameMode(player->transform(), {{2, 0, 40}, {2, 0, 50}});
    runFor(0.75f);
    EXPECT_GT(glm::distance(cameraTransform().position(),
                            player->transform().position() + EndGameFraming::BASE_OFFSET),
              0.5f)
        << "still on its way";
    runFor(0.8f);
    EXPECT_NEAR(glm::distance(cameraTransform().position(),
                              player->transform().position() + EndGameFraming::BASE_OFFSET),
                0, 1e-3f);
    EXPECT_NEAR(
        engine::Rotation::angle(cameraTransform().rotation(), engine::Rotation::fromEuler({25, 0, 0})), 0,
        0.01f);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-4f);
    EXPECT_NEAR(engine::RenderSettings::shadowDistance(), engine::RenderSettings::DEFAULT_SHADOW_DISTANCE,
                1e-4f);
}

// After the view has settled, the runner is turned by 70 degrees and moved. The camera must keep
// its offset in world axes from the new place, which would fail if it inherited the runner's
// rotation.
TEST_F(CameraTest, TheBonusStageViewFollowsTheRunnerButNotItsTurns) {
    player->transform().setPosition({2, 0, 30});
    cameraController->lookAtPlayerInEndGameMode(player->transform(), {{2, 0, 40}});
    runFor(1.6f);
    player->transform().setLocalRotation(engine::Rotation::fromEuler({0, 70, 0}));
    player->transform().setPosition({5, 0, 36});
    runFor(0.1f);
    EXPECT_NEAR(
        glm::distance(cameraTransform().position(), engine::Vec3(5, 0, 36) + EndGameFraming::BASE_OFFSET), 0,
        1e-3f);
    EXPECT_NEAR(engine::Rotation::angle(cameraTransform().rotation(), EndGameFraming::rotation()), 0, 0.01f);
}

TEST_F(CameraTest, TheBonusStageViewPullsBackForAWideCourseAndFramesIt) {
    player->transform().setPosition({4, 0, 20});
    std::vector<engine::Vec3> course;
    for (int i = 0; i < 6; ++i) {
        // The points alternate between x = -3 and x = 11, 14 apart and centred on the player's x
        // of 4, and run from z = 27 to z = 77.
        course.push_back({i % 2 == 0 ? -3.0f : 11.0f, 0, 27.0f + 10.0f * static_cast<float>(i)});
    }
    cameraController->lookAtPlayerInEndGameMode(player->transform(), course);
    runFor(1.6f);
    for (const engine::Vec3& point : course) {
        const engine::Vec3 seen = camera->worldToViewportPoint(point);
        // Depth is checked as well, because a point behind the camera can also project to
        // coordinates between 0 and 1.
        EXPECT_GT(seen.z, 0);
        EXPECT_GE(seen.x, 0);
        EXPECT_LE(seen.x, 1);
        EXPECT_GE(seen.y, 0);
        EXPECT_LE(seen.y, 1);
    }
}

TEST_F(CameraTest, AfterTheBonusStageTheCameraSwingsToTheRunnersFrontFromWhereItIs) {
    player->transform().setPosition({2, 0, 30});
    cameraController->lookAtPlayerInEndGameMode(player->transform(), {{2, 0, 40}});
    runFor(1.6f);
    cameraController->lookAtCharacterFront();
    // The parent changes at once while the world position stays, so the new move starts from where
    // the bonus view left the camera.
    EXPECT_EQ(cameraTransform().parent(), &player->transform());
    EXPECT_NEAR(
        glm::distance(cameraTransform().position(), engine::Vec3(2, 0, 30) + EndGameFraming::BASE_OFFSET), 0,
        1e-3f)
        << "no jump";
    float closest = 100;
    // 310 frames are about 5.17 seconds, enough for the five-second move to finish. The distance
    // is taken to a point 1 above the runner's root, not to its feet.
    for (int i = 0; i < 310; ++i) {
        frame(FRAME);
        closest = std::min(closest, glm::distance(cameraTransform().position(),
                                                  player->transform().position() + engine::Vec3(0, 1, 0)));
    }
    expectPose({2.09f, 2.86f, 5.54f}, CameraController::FRONT_ANGLES, 80,
               engine::RenderSettings::DEFAULT_SHADOW_DISTANCE);
    EXPECT_GT(closest, 1.5f) << "it never passes through the runner";
}

// The camera's moves between the riding view, the wall view and the finish view, sampled frame by
// frame: the racer's name above its head is never drawn with the camera close to it.
enum class CameraMove { ToTheWall, BackFromTheWall, ToTheFront };

// One camera move and what the name above the racer is expected to do during it and at its end.
struct NamePassCase {
    const char* name;
    CameraMove move;
    // How long the move is sampled, a little longer than it lasts so that the goal is included.
    float seconds;
    // Whether the move passes close to the name at all.
    bool passesClose;
    // Whether the camera's goal is far enough from the name to show it whole (the wall view is
    // not, with the name above the picture).
    bool wholeAtTheGoal;
};

class CameraNameTest : public CameraTest, public ::testing::WithParamInterface<NamePassCase> {};

TEST_P(CameraNameTest, TheRacersNameIsHiddenWhileTheCameraPassesCloseToIt) {
    const engine::TextMesh& name = *player->nameText;
    const NamePassCase& c = GetParam();
    switch (c.move) {
    case CameraMove::ToTheWall:
        cameraController->targetWall();
        break;
    case CameraMove::BackFromTheWall:
        cameraController->targetWall();
        // The way to the wall runs to its end unsampled, so the loop below measures only the way
        // back.
        runFor(1.1f);
        cameraController->returnToDefault();
        break;
    case CameraMove::ToTheFront:
        cameraController->lookAtCharacterFront();
        break;
    }
    float closest = 100;
    std::vector<std::string> shownUpClose;
    for (int i = 0; i < static_cast<int>(c.seconds / FRAME); ++i) {
        frame(FRAME);
        const float distance = NameLabelFade::distanceFrom(
            cameraTransform().position(), cameraTransform().right(), cameraTransform().up(), name);
        closest = std::min(closest, distance);
        const float alpha = engine::CanvasGroup::alphaFor(name.gameObject());
        // Closeness alone is no fault: the name may be near as long as it is fully transparent.
        if (distance < NameLabelFade::HIDDEN_WITHIN && alpha > 0) {
            shownUpClose.push_back(fmt::format("frame {}: {:.2f} away at alpha {:.2f}", i, distance, alpha));
        }
    }
    // Keeps the next check meaningful. If a move expected to pass close no longer did, the list of
    // faults would be empty for the wrong reason.
    EXPECT_EQ(closest < NameLabelFade::HIDDEN_WITHIN, c.passesClose) << closest;
    EXPECT_TRUE(shownUpClose.empty()) << ::testing::PrintToString(shownUpClose);
    EXPECT_EQ(engine::CanvasGroup::alphaFor(name.gameObject()) == 1, c.wholeAtTheGoal);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CameraNameTest,
    ::testing::Values(NamePassCase{"ToTheWall", CameraMove::ToTheWall, 1.1f, true, false},
                      NamePassCase{"BackFromTheWall", CameraMove::BackFromTheWall, 1.1f, true, true},
                      NamePassCase{"ToTheFront", CameraMove::ToTheFront, 5.1f, false, true}),
    [](const ::testing::TestParamInfo<NamePassCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CameraTest, ParentingToARacerStopsEveryRunningTransition) {
    cameraController->targetWall();
    runFor(0.3f);
    Character& other = racer(nullptr, false);
    cameraController->parentToCharacter(other.transform());
    // The abandoned wall move had about 0.7 seconds left. Running for a full second gives it time
    // to pull the camera off the riding pose, should it still be active.
    runFor(1);
    EXPECT_EQ(cameraTransform().parent(), &other.transform());
    expectRiding();
}

TEST_F(CameraTest, DisablingTheControllerRestoresTheShadowDistanceItFoundWhenItWoke) {
    cameraController->targetWall();
    runFor(1.05f);
    // Confirms that the wall value is in force first; otherwise finding the default afterwards
    // would prove nothing. No frame runs after disabling, so the restore must be immediate.
    ASSERT_NEAR(engine::RenderSettings::shadowDistance(), 5, 1e-4f);
    cameraController->setEnabled(false);
    EXPECT_FLOAT_EQ(engine::RenderSettings::shadowDistance(),
                    engine::RenderSettings::DEFAULT_SHADOW_DISTANCE);
}

} // namespace
} // namespace lanes::testing
