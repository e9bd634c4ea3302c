#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/BonusStageBot.h"
#include "src/app/Bot.h"
#include "src/game/GameController.h"
#include "src/presentation/NameLabelFade.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "tests/e2e/HeadlessGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <glm/trigonometric.hpp>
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

// A racer's name floats above its head, where the camera passes between the running view and the
// wall view: whenever the camera comes near a name, the name is not drawn.
TEST_F(CameraClearanceTest, NoNameIsShownWithTheCameraCloseToIt) {
    boot({.lettersAvailable = "S"});
    startRace();
    std::vector<std::string> shownUpClose;
    float closest = std::numeric_limits<float>::max();
    driver().addFrameObserver([&] {
        const engine::Camera* camera = engine::Camera::main();
        if (camera == nullptr) {
            return;
        }
        const engine::Transform& view = camera->transform();
        for (const engine::TextMesh* name : engine::DrawList<engine::TextMesh>::members()) {
            if (name->gameObject().name() != "NameText" || !name->gameObject().activeInHierarchy()) {
                continue;
            }
            const float distance =
                NameLabelFade::distanceFrom(view.position(), view.right(), view.up(), *name);
            closest = std::min(closest, distance);
            const float alpha = engine::CanvasGroup::alphaFor(name->gameObject());
            if (distance < NameLabelFade::HIDDEN_WITHIN && alpha > 0 && shownUpClose.size() < 5) {
                shownUpClose.push_back(fmt::format("frame {}: \"{}\" {:.2f} away at alpha {:.2f}",
                                                   driver().framesRun(), name->text, distance, alpha));
            }
        }
    });
    // Long enough at each wall for the camera to reach the wall view, so that it glides all the way
    // over the head and back.
    while (runToNextWall()) {
        driver().runFor(1.2f);
        answer(rightAnswerFor(*playerWall()));
    }
    if (game().gameState == GameState::EndGame) {
        BonusStageBot bot(driver(), BonusStageProfile::forSkill(BotSkill::Average), 5);
        ASSERT_TRUE(bot.play());
    }
    driver().runFor(8);
    EXPECT_LT(closest, NameLabelFade::HIDDEN_WITHIN) << "the camera passed close to a name";
    EXPECT_TRUE(shownUpClose.empty()) << ::testing::PrintToString(shownUpClose);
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

// The four corners of a wall's screen in the world.
std::array<engine::Vec3, 4> screenCorners(const PlatformWall& wall) {
    const auto& screen = static_cast<const engine::RectTransform&>(wall.canvas->transform());
    const engine::Rect area = screen.rect();
    return {screen.transformPoint({area.x, area.y, 0}),
            screen.transformPoint({area.x + area.width, area.y, 0}),
            screen.transformPoint({area.x, area.y + area.height, 0}),
            screen.transformPoint({area.x + area.width, area.y + area.height, 0})};
}

// True when some point of the rectangle lies in the camera's picture, in front of its near plane.
bool framesSomeOf(const engine::Camera& camera, const std::array<engine::Vec3, 4>& corners) {
    constexpr int STEPS = 8;
    for (int i = 0; i <= STEPS; ++i) {
        for (int j = 0; j <= STEPS; ++j) {
            const float across = static_cast<float>(i) / STEPS;
            const float up = static_cast<float>(j) / STEPS;
            const engine::Vec3 point =
                corners[0] + (corners[1] - corners[0]) * across + (corners[2] - corners[0]) * up;
            const engine::Vec3 seen = camera.worldToViewportPoint(point);
            if (seen.z > camera.nearClipPlane && seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1) {
                return true;
            }
        }
    }
    return false;
}

// True when one side of the camera's view (left, right, bottom, top or the near plane) leaves out
// the whole rectangle.
bool framesNoneOf(const engine::Camera& camera, const std::array<engine::Vec3, 4>& corners) {
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView / 2));
    const float halfWidth = halfHeight * camera.aspect();
    std::array<engine::Vec3, 4> eye;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        eye[i] = camera.transform().inverseTransformPoint(corners[i]);
    }
    const std::array<std::function<bool(const engine::Vec3&)>, 5> outside{
        [&](const engine::Vec3& p) { return p.z < camera.nearClipPlane; },
        [&](const engine::Vec3& p) { return p.x > p.z * halfWidth; },
        [&](const engine::Vec3& p) { return p.x < -p.z * halfWidth; },
        [&](const engine::Vec3& p) { return p.y > p.z * halfHeight; },
        [&](const engine::Vec3& p) { return p.y < -p.z * halfHeight; }};
    return std::any_of(outside.begin(), outside.end(),
                       [&](const auto& side) { return std::all_of(eye.begin(), eye.end(), side); });
}

// When an answer opens the wall the camera rises and pulls back from the screen the player was
// reading: the screen is there in every frame in which the camera still frames some of it (never a
// bare gate in the picture) and gone as soon as the camera has left it behind.
TEST_F(CameraClearanceTest, AnOpenedWallsScreenStaysWhileTheCameraFramesItAndGoesOnceItHasLeft) {
    boot({.lettersAvailable = "S"});
    startRace();
    engine::Ref<PlatformWall> answered;
    std::array<engine::Vec3, 4> corners{};
    std::vector<std::string> faults;
    int framedWhileOpen = 0;
    int leftBehind = 0;
    bool left = false;
    driver().addFrameObserver([&] {
        const engine::Camera* camera = engine::Camera::main();
        if (!answered || !answered->isOpen() || camera == nullptr) {
            return;
        }
        const bool shown = answered->canvas && !answered->canvas->isDestroyPending() &&
                           engine::CanvasGroup::alphaFor(answered->canvas->gameObject()) > 0;
        const bool present = answered->canvas && !answered->canvas->isDestroyPending();
        // Once behind the camera, the screen's place comes back into the picture only from afar,
        // when the racer has long run through it.
        left = left || framesNoneOf(*camera, corners);
        std::string fault;
        if (left) {
            ++leftBehind;
            fault = present ? "the camera has left the screen behind, but the screen is still there" : "";
        } else if (framesSomeOf(*camera, corners)) {
            ++framedWhileOpen;
            fault = shown ? "" : "the camera frames the screen's place, but the screen is gone";
        }
        if (!fault.empty() && faults.size() < 5) {
            faults.push_back(
                fmt::format("wall {} frame {}: {}", answered->wallNumber, driver().framesRun(), fault));
        }
    });
    int walls = 0;
    while (runToNextWall()) {
        // The camera settles in the wall view first.
        driver().runFor(1.2f);
        answered = engine::Ref<PlatformWall>(playerWall());
        corners = screenCorners(*answered);
        left = false;
        answer(rightAnswerFor(*playerWall()));
        driver().runFor(1.2f);
        answered.reset();
        ++walls;
    }
    EXPECT_GE(walls, 2);
    EXPECT_GT(framedWhileOpen, walls) << "the camera frames the screen for more than the frame of the answer";
    EXPECT_GT(leftBehind, 0);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

} // namespace
} // namespace lanes::testing
