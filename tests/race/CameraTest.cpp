#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/RenderSettings.h"
#include "tests/race/CharacterFixture.h"

#include <gtest/gtest.h>

namespace lanes::testing {
namespace {

class CameraTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        player = &racer(nullptr, true);
    }

    engine::Transform& cameraTransform() const { return camera->transform(); }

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

    Character* player = nullptr;
};

TEST_F(CameraTest, ThePlayersRacerCarriesTheCameraInTheRidingPoseAtOnce) {
    EXPECT_EQ(cameraTransform().parent(), &player->transform());
    expectRiding();
    EXPECT_EQ(cameraController->mainCamera.get(), camera);
    EXPECT_TRUE(camera->renderDepthTexture);
}

TEST_F(CameraTest, AtAWallTheCameraGlidesToTheScreenInOneSecondAndBackWhenItOpens) {
    cameraController->targetWall();
    runFor(0.5f);
    EXPECT_GT(camera->fieldOfView, 60);
    EXPECT_LT(camera->fieldOfView, 88);
    runFor(0.55f);
    expectPose(CameraController::WALL_POSITION, CameraController::WALL_ANGLES, 88, 5);

    cameraController->returnToDefault();
    runFor(1.05f);
    expectRiding();
}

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
    EXPECT_LT(camera->fieldOfView, 79);
    runFor(4.55f);
    expectPose({2.09f, 2.86f, 5.54f}, CameraController::FRONT_ANGLES, 80,
               engine::RenderSettings::DEFAULT_SHADOW_DISTANCE);

    tournament.currentRoundNumber = 2; // the last
    cameraController->parentToCharacter(player->transform());
    cameraController->lookAtCharacterFront();
    runFor(5.05f);
    EXPECT_NEAR(cameraTransform().localPosition().y, 2.86f + 0.74f, 1e-4f);
}

TEST_F(CameraTest, TheBonusStageViewRisesBehindThePlayerInOneAndAHalfSeconds) {
    cameraController->lookAtPlayerInEndGameMode();
    runFor(1.55f);
    expectPose(CameraController::END_GAME_POSITION, CameraController::END_GAME_ANGLES, 60,
               engine::RenderSettings::DEFAULT_SHADOW_DISTANCE);
}

TEST_F(CameraTest, ParentingToARacerStopsEveryRunningTransition) {
    cameraController->targetWall();
    runFor(0.3f);
    Character& other = racer(nullptr, false);
    cameraController->parentToCharacter(other.transform());
    runFor(1);
    EXPECT_EQ(cameraTransform().parent(), &other.transform());
    expectRiding();
}

TEST_F(CameraTest, DisablingTheControllerRestoresTheShadowDistanceItFoundWhenItWoke) {
    cameraController->targetWall();
    runFor(1.05f);
    ASSERT_NEAR(engine::RenderSettings::shadowDistance(), 5, 1e-4f);
    cameraController->setEnabled(false);
    EXPECT_FLOAT_EQ(engine::RenderSettings::shadowDistance(),
                    engine::RenderSettings::DEFAULT_SHADOW_DISTANCE);
}

} // namespace
} // namespace lanes::testing
