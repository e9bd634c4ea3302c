#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/input/CircleLetter.h"
#include "src/input/InputController.h"
#include "src/input/InputLetterCircle.h"
#include "src/presentation/SkipGateButton.h"
#include "src/presentation/UiController.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformWall.h"
#include "tests/game/GameSceneFixture.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <limits>
#include <string>
#include <vector>

namespace lanes {
namespace {

struct WindowShape {
    int width;
    int height;
};

// A rectangle in window pixels.
struct PixelRect {
    float left = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::lowest();

    void add(engine::Vec2 point) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        bottom = std::min(bottom, point.y);
        top = std::max(top, point.y);
    }
    void add(const PixelRect& other) {
        add(engine::Vec2(other.left, other.bottom));
        add(engine::Vec2(other.right, other.top));
    }
    bool overlaps(const PixelRect& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    std::string describe() const {
        return fmt::format("[{:.0f}, {:.0f}] x [{:.0f}, {:.0f}]", left, right, bottom, top);
    }
};

// The Skip offer at the wall the player stands at, with the wall view framing the wall's screen:
// at every window shape the offer stays inside the window and clear of the wall's screen (the
// category, the answer field and the rejection line under it), of the neighbours' screens, of the
// keyboard's place and of the display's other parts, and near the screen it belongs to.
class WallViewLayoutTest : public testing::GameSceneFixture,
                           public ::testing::WithParamInterface<WindowShape> {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        remoteConfig(R"({"RaceNewDuration": "0"})");
        engine::Screen::setSize(GetParam().width, GetParam().height);
    }

    void TearDown() override {
        engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        GameSceneFixture::TearDown();
    }

    // Runs until the player stands at a wall and the camera has settled in the wall view.
    void reachWallView() {
        bootGameScene();
        game().startButtonPressed();
        ASSERT_TRUE(runUntil([] { return game().gameState == GameState::GameStarted; }, 20));
        ASSERT_TRUE(runUntil([] { return game().playerCharacter->currentWall.get() != nullptr; }, 60));
        frames(static_cast<int>((CameraController::WALL_SECONDS + 0.25f) / FRAME), FRAME);
        ASSERT_TRUE(game().playerCharacter->currentWall) << "the player still waits at the wall";
    }

    // A part of the race display in window pixels.
    static PixelRect onDisplay(const engine::RectTransform& part) {
        const engine::Canvas* canvas = part.gameObject().getComponentInParent<engine::Canvas>();
        PixelRect rect;
        for (const engine::Vec3& corner : part.getWorldCorners()) {
            rect.add(canvas->worldToScreenPoint(corner));
        }
        return rect;
    }

    // A part of a wall's screen as the main camera shows it, in window pixels.
    static PixelRect inView(const engine::RectTransform& part) {
        const engine::Camera& camera = *engine::Camera::main();
        PixelRect rect;
        for (const engine::Vec3& corner : part.getWorldCorners()) {
            rect.add(engine::Vec2(camera.worldToScreenPoint(corner)));
        }
        return rect;
    }

    static const engine::RectTransform& part(const engine::Transform& under, const std::string& path) {
        const engine::Transform* found = under.find(path);
        EXPECT_NE(found, nullptr) << path;
        return dynamic_cast<const engine::RectTransform&>(*found);
    }

    // The offer's buttons and the count badge that stands over their corner.
    static PixelRect skipOffer() {
        const engine::Transform& offer = UiController::instance->skipGateButton->transform();
        PixelRect rect = onDisplay(dynamic_cast<const engine::RectTransform&>(offer));
        rect.add(onDisplay(part(offer, "AmountBadge")));
        return rect;
    }

    // The player's wall's screen with everything on it: the category, the field and the reason
    // line under it.
    static PixelRect wallScreen(const PlatformWall& wall) {
        const engine::Transform& screen = wall.canvas->transform();
        PixelRect rect = inView(part(screen, "Background"));
        rect.add(inView(part(screen, "InputContainer")));
        rect.add(inView(part(screen, "RejectionText")));
        return rect;
    }

    void expectInsideWindow(const PixelRect& rect, const std::string& what) const {
        EXPECT_GE(rect.left, 0) << what << " " << rect.describe();
        EXPECT_GE(rect.bottom, 0) << what << " " << rect.describe();
        EXPECT_LE(rect.right, static_cast<float>(GetParam().width)) << what << " " << rect.describe();
        EXPECT_LE(rect.top, static_cast<float>(GetParam().height)) << what << " " << rect.describe();
    }

    // The offer inside the window and over none of the walls' screens in the player's row.
    void expectSkipClearOfTheWalls(const PixelRect& skip, const PlatformWall& wall) const {
        expectInsideWindow(skip, "the Skip offer");
        const PixelRect screen = wallScreen(wall);
        EXPECT_FALSE(skip.overlaps(screen))
            << "the Skip offer " << skip.describe() << " over the wall's screen " << screen.describe();
        // The neighbours' walls in the same row stand beside the player's in a wide window.
        const float row = wall.transform().position().z;
        for (const auto& other : LevelBuilder::instance->platformWalls) {
            if (other && other.get() != &wall && other->canvas &&
                std::fabs(other->transform().position().z - row) < 0.5f) {
                const PixelRect neighbour = wallScreen(*other);
                EXPECT_FALSE(skip.overlaps(neighbour))
                    << "the Skip offer " << skip.describe() << " over a neighbour's screen "
                    << neighbour.describe();
            }
        }
    }

    static void expectClearOfDisplayParts(const PixelRect& skip, std::initializer_list<const char*> paths) {
        const engine::Transform& display = UiController::instance->transform();
        for (const char* path : paths) {
            const PixelRect other = onDisplay(part(display, path));
            EXPECT_FALSE(skip.overlaps(other))
                << "the Skip offer " << skip.describe() << " over " << path << " " << other.describe();
        }
    }
};

TEST_P(WallViewLayoutTest, TheSkipOfferStaysClearOfTheWallsScreenAndTheDisplaysOtherParts) {
    reachWallView();
    const PlatformWall& wall = *game().playerCharacter->currentWall;
    UiController& ui = *UiController::instance;
    ASSERT_TRUE(ui.skipGateButton->gameObject().activeInHierarchy());
    const auto height = static_cast<float>(GetParam().height);

    const PixelRect skip = skipOffer();
    expectSkipClearOfTheWalls(skip, wall);
    const PixelRect screen = wallScreen(wall);
    // Beside the screen it skips: under it, within its width.
    EXPECT_LE(skip.top, screen.bottom);
    EXPECT_GE(skip.left, screen.left);
    EXPECT_LE(skip.right, screen.right);
    EXPECT_LT(screen.bottom - skip.top, height * 0.1f) << "close under the screen";

    expectClearOfDisplayParts(skip, {"KeyboardCanvas", "GamePanel/ExitButton", "GamePanel/ProgressBar",
                                     "DiamondBar", "GamePanel/BonusText", "GamePanel/WordFoundText",
                                     "GamePanel/FeedbackText", "GamePanel/LetterList"});
}

// Answering by the letter circle: the offer, the circle's discs and its Mix button, and the reason
// line under the answer field stay apart, whatever the word's length.
TEST_P(WallViewLayoutTest, TheSkipOfferTheLetterCircleAndTheReasonLineStayApart) {
    engine::PlayerPrefs::setInt(InputController::INPUT_TYPE_KEY, static_cast<int>(InputType::LetterCircle));
    reachWallView();
    const PlatformWall& wall = *game().playerCharacter->currentWall;
    UiController& ui = *UiController::instance;
    ASSERT_TRUE(ui.skipGateButton->gameObject().activeInHierarchy());
    InputLetterCircle& circle = *InputLetterCircle::instance;
    ASSERT_TRUE(circle.circleContainer->gameObject().activeInHierarchy());

    const PixelRect skip = skipOffer();
    expectSkipClearOfTheWalls(skip, wall);
    expectClearOfDisplayParts(skip, {"GamePanel/ExitButton", "GamePanel/ProgressBar", "DiamondBar",
                                     "GamePanel/BonusText", "GamePanel/WordFoundText",
                                     "GamePanel/FeedbackText", "GamePanel/LetterList"});

    const PixelRect circlePanel = onDisplay(*circle.circleContainer);
    const PixelRect reason = inView(part(wall.canvas->transform(), "RejectionText"));
    EXPECT_FALSE(circlePanel.overlaps(reason))
        << "the circle " << circlePanel.describe() << " over the reason line " << reason.describe();
    const PixelRect mix = onDisplay(part(*circle.circleContainer, "ShuffleButton"));
    expectInsideWindow(mix, "the Mix button");
    EXPECT_FALSE(skip.overlaps(mix)) << "the Skip offer " << skip.describe() << " over Mix "
                                     << mix.describe();

    for (std::size_t length = 1; length <= 16; ++length) {
        circle.initialize(std::string("abcdefghijklmnop").substr(0, length));
        frames(1, FRAME);
        ASSERT_EQ(circle.circleLetters.size(), length);
        for (const auto& disc : circle.circleLetters) {
            const PixelRect letter = onDisplay(disc->circleImage->rectTransform());
            expectInsideWindow(letter, fmt::format("a disc of {} letters", length));
            EXPECT_FALSE(skip.overlaps(letter)) << "the Skip offer " << skip.describe() << " over a disc of "
                                                << length << " letters " << letter.describe();
            EXPECT_FALSE(letter.overlaps(reason))
                << "a disc " << letter.describe() << " over the reason line " << reason.describe();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, WallViewLayoutTest,
                         ::testing::Values(WindowShape{360, 640}, WindowShape{540, 960},
                                           WindowShape{1080, 1920}, WindowShape{1280, 720},
                                           WindowShape{1920, 1080}, WindowShape{2560, 1440}),
                         [](const ::testing::TestParamInfo<WindowShape>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

} // namespace
} // namespace lanes
