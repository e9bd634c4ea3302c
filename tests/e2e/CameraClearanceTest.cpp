#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/app/BonusStageBot.h"
#include "src/app/Bot.h"
#include "src/game/GameController.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "tests/e2e/HeadlessGame.h"

#include <array>
#include <fmt/format.h>
#include <limits>
#include <string>
#include <vector>

namespace lanes::testing {
namespace {

// The world box of one built-in shape as drawn (cylinders and capsules are two units tall).
engine::Bounds shapeBounds(const engine::MeshRenderer& renderer) {
    const float halfHeight =
        renderer.mesh == engine::PrimitiveMesh::Cylinder || renderer.mesh == engine::PrimitiveMesh::Capsule
            ? 1.0f
            : 0.5f;
    const engine::Mat4 toWorld = renderer.transform().localToWorldMatrix();
    engine::Bounds box{engine::Vec3(std::numeric_limits<float>::max()),
                       engine::Vec3(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? halfHeight : -halfHeight,
                                 corner & 4 ? 0.5f : -0.5f};
        const engine::Vec3 world{toWorld * engine::Vec4(local, 1)};
        box.encapsulate({world, world});
    }
    return box;
}

// The box round every shape of the character's skin model, as it stands in this frame.
engine::Bounds bodyBounds(const Character& character) {
    engine::Bounds body = character.capsuleCollider->worldBounds();
    if (character.characterModel) {
        for (const engine::MeshRenderer* part :
             character.characterModel->getComponentsInChildren<engine::MeshRenderer>()) {
            if (part->mesh != engine::PrimitiveMesh::None) {
                body.encapsulate(shapeBounds(*part));
            }
        }
    }
    return body;
}

// Watches every frame for a camera inside the player's body, or so near it that the near clip
// plane cuts into it (the picture then fills with the inside of the character).
class CameraClearanceTest : public HeadlessGame {
protected:
    void watchTheCamera() {
        driver().addFrameObserver([this] {
            const engine::Camera* camera = engine::Camera::main();
            if (camera == nullptr || !game().playerCharacter) {
                return;
            }
            ++framesWatched;
            engine::Bounds body = bodyBounds(*game().playerCharacter);
            body.min -= engine::Vec3(camera->nearClipPlane);
            body.max += engine::Vec3(camera->nearClipPlane);
            const engine::Vec3 eye = camera->transform().position();
            if (body.contains(eye) && inside.size() < 5) {
                inside.push_back(fmt::format("frame {} ({}): camera at ({:.2f}, {:.2f}, {:.2f}) in ({:.2f}, "
                                             "{:.2f}, {:.2f})-({:.2f}, {:.2f}, {:.2f})",
                                             driver().framesRun(), toString(game().gameState), eye.x, eye.y,
                                             eye.z, body.min.x, body.min.y, body.min.z, body.max.x,
                                             body.max.y, body.max.z));
            }
        });
    }

    static std::string toString(GameState state) { return std::to_string(static_cast<int>(state)); }

    std::vector<std::string> inside;
    int framesWatched = 0;
};

TEST_F(CameraClearanceTest, TheCameraStaysClearOfThePlayerAtEveryWallTheFinishAndTheBonusStage) {
    boot({.lettersAvailable = "S"});
    watchTheCamera();
    startRace();
    // A wrong answer first at every wall, so the camera also waits at the screen a while.
    while (runToNextWall()) {
        answer("Zzz");
        driver().runFor(1.5f);
        answer(rightAnswerFor(*playerWall()));
    }
    ASSERT_GT(player().finalPosition, 0);
    if (game().gameState == GameState::EndGame) {
        BonusStageBot bot(driver(), BonusStageProfile::forSkill(BotSkill::Average), 5);
        ASSERT_TRUE(bot.play());
    }
    // The swing to the character's front after the finish takes five seconds.
    driver().runFor(8);
    EXPECT_GT(framesWatched, 600);
    EXPECT_TRUE(inside.empty()) << ::testing::PrintToString(inside);
}

TEST_F(CameraClearanceTest, TheCameraStaysClearOfThePlayerWhenAWallIsSkippedAtOnce) {
    boot({.lettersAvailable = "S"});
    watchTheCamera();
    startRace();
    ASSERT_TRUE(runToNextWall());
    // A wall that opens a few frames after it was reached: the glide back starts mid-way.
    driver().runFor(0.1f);
    answer(rightAnswerFor(*playerWall()));
    driver().runFor(3);
    EXPECT_TRUE(inside.empty()) << ::testing::PrintToString(inside);
}

// What a frame shows of a wall's screen: nothing, or the screen with its category and the answer.
std::string screenFault(const PlatformWall& wall) {
    if (!wall.canvas || wall.canvas->isDestroyPending() || !wall.canvas->gameObject().activeInHierarchy() ||
        engine::CanvasGroup::alphaFor(wall.canvas->gameObject()) <= 0) {
        return {};
    }
    const bool category = wall.categoryText && wall.categoryText->gameObject().activeInHierarchy() &&
                          !wall.categoryText->text.empty();
    const bool fieldShown = wall.inputField && wall.inputField->gameObject().activeInHierarchy() &&
                            wall.inputField->textComponent && !wall.inputField->textComponent->text.empty();
    const bool builtShown = wall.displayedInputText &&
                            wall.displayedInputText->gameObject().activeInHierarchy() &&
                            !wall.displayedInputText->text.empty();
    if (!category) {
        return "the screen without its category";
    }
    if (!fieldShown && !builtShown) {
        return "the screen without the answer";
    }
    return {};
}

// Once an answer opens the wall, the camera pulls back from its screen: until the screen is gone,
// every frame shows it whole (the category and the accepted answer), never an empty screen.
TEST_F(CameraClearanceTest, WhileTheCameraPullsBackTheWallsScreenIsWholeOrGone) {
    boot({.lettersAvailable = "S"});
    startRace();
    std::vector<std::string> faults;
    engine::Ref<PlatformWall> answered;
    int framesWithScreen = 0;
    driver().addFrameObserver([&] {
        if (!answered) {
            return;
        }
        const std::string fault = screenFault(*answered);
        framesWithScreen += answered->canvas && !answered->canvas->isDestroyPending() ? 1 : 0;
        if (!fault.empty() && faults.size() < 5) {
            faults.push_back(
                fmt::format("wall {} frame {}: {}", answered->wallNumber, driver().framesRun(), fault));
        }
    });
    int walls = 0;
    while (runToNextWall()) {
        driver().runFor(1.2f);
        answered = engine::Ref<PlatformWall>(playerWall());
        answer(rightAnswerFor(*playerWall()));
        driver().runFor(1.2f);
        answered.reset();
        ++walls;
    }
    EXPECT_GE(walls, 2);
    EXPECT_GT(framesWithScreen, 0) << "the screen was watched after the answer";
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

} // namespace
} // namespace lanes::testing
