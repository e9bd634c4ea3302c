#include "src/app/prefabs/RoundBannerPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/game/RoundController.h"
#include "src/presentation/CameraCanvasView.h"

namespace lanes {

namespace {

constexpr int BANNER_SORTING_ORDER = 40;
constexpr int COUNTER_SORTING_ORDER = 5;
// The counter's canvas stands this far in front of the camera, in front of the start-screen tile.
constexpr float COUNTER_PLANE_DISTANCE = 4;
const engine::Vec2 BAND_SIZE{UiRootPrefab::REFERENCE_WIDTH, 560};
const engine::Color COUNTER_COLOR{1, 1, 1, 1};

void buildBanner(RoundController& rounds, engine::Color bandColor) {
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("RoundBannerCanvas", BANNER_SORTING_ORDER);
    engine::RectTransform& banner = UiRootPrefab::stretched("RoundBanner", canvas.transform());
    auto& group = banner.gameObject().addComponent<engine::CanvasGroup>();
    // The banner only announces; it never takes a touch from the screens under it.
    group.interactable = false;
    group.blocksRaycasts = false;
    group.alpha = 0;

    engine::Image& band = UiRootPrefab::image("Band", banner, {0.5f, 0.5f}, BAND_SIZE, bandColor);
    band.raycastTarget = false;
    band.transform().setLocalScale(engine::Vec3(1, 0, 1));
    // Tall enough for the descender of "ready?" below the two lines.
    engine::Text& ready = UiRootPrefab::text("ReadyText", band.transform(), {0.5f, 0.62f}, {1000, 360},
                                             "Are you\nready?", 150, UiRootPrefab::PAPER);
    // White on the yellow band (and the blue it turns to) reads with its rim.
    UiRootPrefab::outlined(ready);
    engine::Text& remaining = UiRootPrefab::text("RemainingPlayersText", band.transform(), {0.5f, 0.2f},
                                                 {1000, 110}, "", 64, UiRootPrefab::PAPER);

    UiRootPrefab::outlined(remaining);
    rounds.canvasGroup = &group;
    rounds.readyBackgroundImage = &band;
    rounds.readyText = &ready;
    rounds.remainingPlayersText = &remaining;
}

void buildCounter(RoundController& rounds, engine::Camera& mainCamera) {
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("PlayerCounterCanvas", COUNTER_SORTING_ORDER);
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.planeDistance = COUNTER_PLANE_DISTANCE;
    canvas.worldCamera = [camera = engine::Ref<engine::Camera>(&mainCamera)] {
        return cameraCanvasView(camera);
    };

    engine::RectTransform& container =
        UiRootPrefab::pinned("PlayerCounter", canvas.transform(), {0.5f, 0.8f}, {900, 420});
    engine::RectTransform& count = UiRootPrefab::pinned("Count", container, {0.5f, 0.62f}, {900, 280});
    auto& number = count.gameObject().addComponent<engine::TextMesh>();
    number.text.assign(1, '0');
    // A 260-unit glyph height on the 1920-unit canvas.
    number.fontSize = 64;
    number.characterSize = 260.0f * engine::TextMesh::PIXELS_PER_UNIT / 64.0f;
    number.color = COUNTER_COLOR;
    // The rim is in glyph pixels: as wide on the canvas as the other texts' rims, a little wider
    // for the big number.
    number.outlineColor = UiRootPrefab::TEXT_OUTLINE;
    number.outlineWidth =
        1.5f * UiRootPrefab::TEXT_OUTLINE_WIDTH / number.characterSize * engine::TextMesh::PIXELS_PER_UNIT;
    engine::Text& label = UiRootPrefab::text("PlayersRemainingText", container, {0.5f, 0.12f}, {900, 100}, "",
                                             60, COUNTER_COLOR);

    UiRootPrefab::outlined(label);
    rounds.playerCounterContainer = &container.gameObject();
    rounds.playerCounterText = &number;
    rounds.playersRemainingText = &label;
}

} // namespace

RoundController& RoundBannerPrefab::build(engine::Camera& mainCamera, engine::Color bandColor) {
    // Wired before it wakes: the controller takes the band's size when it wakes.
    auto& holder = engine::GameObject::create("RoundController");
    holder.setActive(false);
    auto& rounds = holder.addComponent<RoundController>();
    buildBanner(rounds, bandColor);
    buildCounter(rounds, mainCamera);
    holder.setActive(true);
    return rounds;
}

} // namespace lanes
