#include "engine/core/EngineLoop.h"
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
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformElement.h"
#include "src/race/PlatformWall.h"
#include "tests/e2e/HeadlessGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <glm/trigonometric.hpp>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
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

    // Runs to each of the player's walls, lets the camera settle in the wall view, answers right
    // and watches the way on for a while; `answered` holds the wall from the answer until then,
    // after `settled` has seen it. Returns how many walls were answered.
    int answerEveryWall(engine::Ref<PlatformWall>& answered,
                        const std::function<void(PlatformWall&)>& settled = {}) {
        int walls = 0;
        while (runToNextWall()) {
            driver().runFor(1.2f);
            answered = engine::Ref<PlatformWall>(playerWall());
            if (settled) {
                settled(*playerWall());
            }
            answer(rightAnswerFor(*playerWall()));
            driver().runFor(1.2f);
            answered.reset();
            ++walls;
        }
        return walls;
    }

    // Keeps the first few faults seen after a wall's answer, with the wall and the frame.
    void noteFault(std::vector<std::string>& faults, const PlatformWall& wall, const std::string& fault) {
        if (!fault.empty() && faults.size() < 5) {
            faults.push_back(
                fmt::format("wall {} frame {}: {}", wall.wallNumber, driver().framesRun(), fault));
        }
    }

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
        noteFault(faults, *answered, fault);
    });
    const int walls = answerEveryWall(answered);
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
        noteFault(faults, *answered, fault);
    });
    const int walls = answerEveryWall(answered, [&](PlatformWall& wall) {
        corners = screenCorners(wall);
        left = false;
    });
    EXPECT_GE(walls, 2);
    EXPECT_GT(framedWhileOpen, walls) << "the camera frames the screen for more than the frame of the answer";
    EXPECT_GT(leftBehind, 0);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// The parts of a wall the camera must keep out of, as they stand in this frame: the frame with
// the gateway between its posts and under its lintel, and each gate leaf, however far it has swung.
std::vector<std::pair<std::string, engine::Bounds>> wallVolumes(const PlatformWall& wall) {
    std::vector<std::pair<std::string, engine::Bounds>> volumes;
    engine::Bounds frame = shapeBounds(*wall.platformElements.front()->meshRenderer);
    for (const auto& part : wall.platformElements) {
        frame.encapsulate(shapeBounds(*part->meshRenderer));
    }
    volumes.emplace_back("the gateway", frame);
    for (const auto& [name, leaf] :
         {std::pair{"the left leaf", wall.gateLeft}, std::pair{"the right leaf", wall.gateRight}}) {
        for (const engine::MeshRenderer* part :
             leaf->gameObject().getComponentsInChildren<engine::MeshRenderer>()) {
            volumes.emplace_back(name, shapeBounds(*part));
        }
    }
    return volumes;
}

// True when some of the box lies in the camera's picture, in front of its near plane.
bool framesSomeOf(const engine::Camera& camera, const engine::Bounds& box) {
    constexpr int STEPS = 6;
    for (int i = 0; i <= STEPS; ++i) {
        for (int j = 0; j <= STEPS; ++j) {
            for (int k = 0; k <= STEPS; ++k) {
                const engine::Vec3 point =
                    box.min +
                    (box.max - box.min) *
                        engine::Vec3(static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)) /
                        static_cast<float>(STEPS);
                const engine::Vec3 seen = camera.worldToViewportPoint(point);
                if (seen.z > camera.nearClipPlane && seen.x >= 0 && seen.x <= 1 && seen.y >= 0 &&
                    seen.y <= 1) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The wall in the player's lane that the character runs towards next, or nullptr.
PlatformWall* nextWallOf(const Character& racer) {
    PlatformWall* next = nullptr;
    const engine::Vec3 at = racer.transform().position();
    for (const auto& wall : LevelBuilder::instance->platformWalls) {
        const engine::Vec3 place = wall ? wall->transform().position() : engine::Vec3(0);
        if (wall && !wall->isOpen() && std::abs(place.x - at.x) < 0.5f && place.z > at.z &&
            (next == nullptr || place.z < next->transform().position().z)) {
            next = wall.get();
        }
    }
    return next;
}

struct WallVisit {
    const char* name;
    // How long the player waits at the wall before the right answer: the camera settled in the wall
    // view, still gliding down to it, or only just leaving the riding view.
    float secondsAtTheWall;
    // A frame this long carries the character into the wall's trigger, so that it stops nearer
    // the screen than usual (0: frames of the usual length).
    float longFrameSeconds;
};

void PrintTo(const WallVisit& visit, std::ostream* out) {
    *out << visit.name;
}

class CameraReturnTest : public CameraClearanceTest, public ::testing::WithParamInterface<WallVisit> {
protected:
    // Runs to the next wall, the last step into it one long frame when the visit asks for it.
    bool reachNextWall() {
        const float longFrame = GetParam().longFrameSeconds;
        if (longFrame > 0) {
            driver().runUntil(
                [&] {
                    const PlatformWall* wall = nextWallOf(player());
                    return wall == nullptr || playerWall() != nullptr ||
                           wall->transform().position().z - player().transform().position().z <
                               STEP_INTO_THE_TRIGGER;
                },
                RACE_TIMEOUT);
            if (playerWall() == nullptr && nextWallOf(player()) != nullptr) {
                engine::EngineLoop::tick(longFrame);
            }
        }
        return runToNextWall();
    }

    // How far before the wall the character's long step begins: a frame of the usual length later it
    // would stand in the trigger.
    static constexpr float STEP_INTO_THE_TRIGGER = 2.2f;
};

// When an answer opens the wall, the racer runs on at once while the camera glides back to the
// riding view: in no frame is the camera in the wall's frame, its gateway or a leaf (nor within its
// near clip distance of them, where the picture would show their inside or a cut through them), and
// the player's character is in the picture from the first few frames of the way back on.
TEST_P(CameraReturnTest, OnTheWayBackFromAWallTheCameraKeepsOutOfTheWallAndFramesThePlayer) {
    // Frames of the way back (at 60 a second) in which the camera may still leave the character
    // out: it starts in front of the racer's face, looking at the screen, and lifts over the head.
    constexpr int FRAMES_TO_FRAME_THE_PLAYER = 9;
    boot({.lettersAvailable = "S"});
    startRace();
    engine::Ref<PlatformWall> answered;
    int framesBack = 0;
    std::vector<std::string> faults;
    driver().addFrameObserver([&] {
        const engine::Camera* camera = engine::Camera::main();
        if (!answered || !answered->isOpen() || camera == nullptr || !game().playerCharacter) {
            return;
        }
        ++framesBack;
        const engine::Vec3 eye = camera->transform().position();
        std::string fault;
        for (auto [name, volume] : wallVolumes(*answered)) {
            volume.min -= engine::Vec3(camera->nearClipPlane);
            volume.max += engine::Vec3(camera->nearClipPlane);
            if (volume.contains(eye)) {
                const engine::Vec3 at = answered->transform().inverseTransformPoint(eye);
                fault = fmt::format("the camera is in {} at ({:.2f}, {:.2f}, {:.2f}) from the wall", name,
                                    at.x, at.y, at.z);
                break;
            }
        }
        if (fault.empty() && framesBack > FRAMES_TO_FRAME_THE_PLAYER &&
            !framesSomeOf(*camera, bodyBounds(*game().playerCharacter))) {
            fault = "the player's character is out of the picture";
        }
        if (!fault.empty() && faults.size() < 8) {
            faults.push_back(fmt::format("wall {}, frame {} of the way back: {}", answered->wallNumber,
                                         framesBack, fault));
        }
    });
    int walls = 0;
    int watched = 0;
    float closestStop = std::numeric_limits<float>::max();
    while (reachNextWall()) {
        closestStop =
            std::min(closestStop, playerWall()->transform().position().z - player().transform().position().z);
        driver().runFor(GetParam().secondsAtTheWall);
        answered = engine::Ref<PlatformWall>(playerWall());
        framesBack = 0;
        answer(rightAnswerFor(*playerWall()));
        driver().runFor(CameraController::WALL_SECONDS + 0.2f);
        watched += framesBack;
        answered.reset();
        ++walls;
    }
    EXPECT_GE(walls, 2);
    EXPECT_GT(watched, walls * 60) << "the whole way back from every wall was watched";
    if (GetParam().longFrameSeconds > 0) {
        EXPECT_LT(closestStop, 1.7f) << "a long frame carried the character nearer the wall";
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Visits, CameraReturnTest,
                         ::testing::Values(WallVisit{"Settled", 1.2f, 0}, WallVisit{"StillGliding", 0.5f, 0},
                                           WallVisit{"AtOnce", 0.1f, 0},
                                           WallVisit{"SettledAfterALongFrame", 1.2f, 0.15f},
                                           WallVisit{"AtOnceAfterALongFrame", 0.1f, 0.15f}),
                         [](const ::testing::TestParamInfo<WallVisit>& visit) {
                             return std::string(visit.param.name);
                         });

} // namespace
} // namespace lanes::testing
