/*
 * Builds the results screen and the one-time offer from the game's prefabs, draws them in a window
 * and compares colours at chosen points of the captured picture. SetUp wires the canvases into one
 * UiController, a test then fills a screen with data, ticks until it has settled, and captures.
 * The points are mostly taken from the screen centre of a live element plus a small offset, so
 * they follow the element when the layout moves. Ads come from a scripted network and sound goes
 * to a silent mixer.
 */
#include "engine/audio/SilentMixer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "src/app/GameDriver.h"
#include "src/app/prefabs/GameUiPrefab.h"
#include "src/app/prefabs/ResultsPrefab.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/presentation/GameOverCanvas.h"
#include "src/presentation/OneTimeOfferCanvas.h"
#include "src/presentation/PlayerPositionCard.h"
#include "src/presentation/ReviveButton.h"
#include "src/presentation/SkinProgressBar.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterStub.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/ScriptedAdNetwork.h"
#include "src/services/WatchVideoButton.h"
#include "tests/engine/sdl/WindowFixture.h"
#include "tests/engine/storage/TempDataDir.h"
#include "tests/support/ProcessState.h"

#include <set>

namespace lanes::testing {
namespace {

using engine::testing::near;
using engine::testing::Picture;

// The results screens from the game's prefabs, drawn in the real window.
class ResultScreenshotTest : public engine::testing::WindowFixture {
protected:
    // Works from the outside in: process state, window, scene, singletons, then the canvases. The
    // scene is loaded before the first object is created, and the ad network is ready before the
    // reward buttons are built.
    void SetUp() override {
        ProcessState::reset();
        WindowFixture::SetUp();
        // The callback adds nothing, so the scene holds just what the rest of SetUp creates.
        engine::SceneManager::registerScene(0, "Screens", [](engine::Scene&) {});
        engine::SceneManager::loadSceneImmediately(0);
        engine::SilentMixer::install();
        PersistableStateController::Create();
        NorvikAdManager::Instance().setNetwork(network);
        network->setVideoReady(true);
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        makeCamera({0, 0, -5}, {0.55f, 0.75f, 0.95f, 1});
        parts.emplace(GameUiPrefab::build(GameUiPrefab::defaultLooks()));
        UiController& ui = parts->uiController;
        gameOver = &ResultsPrefab::gameOverCanvas(*ui.playerPositionCanvasGroup->transform().parent(),
                                                  GameUiPrefab::defaultLooks());
        ui.gameOverCanvas = gameOver;
        ui.playerPositionCardTemplate = ResultsPrefab::resultCardTemplate(GameUiPrefab::defaultLooks());
        // The buttons go into containers that GameUiPrefab has already built, so this has to
        // follow the creation of parts.
        ResultsPrefab::ResultButtons buttons = ResultsPrefab::resultButtons(
            ui, ui.continueCanvasGroup->transform(), ui.eliminatedContainer->transform(),
            GameUiPrefab::defaultLooks(), {});
        ui.doubleRewardButton = &buttons.doubleRewardButton;
        ui.reviveButton = &buttons.reviveButton;
        offer = &ResultsPrefab::oneTimeOfferCanvas(GameUiPrefab::defaultLooks());
        // Fixes the bar's starting point at one half, so the offer test always has the other half
        // to wait for.
        offer->skinProgressBar->previousProgress = [] { return 0.5f; };
        ui.oneTimeOfferCanvas = offer;
        tick(2);
    }
    // Runs against the order of SetUp: the UI parts go while the window still exists, and the
    // process state is reset last.
    void TearDown() override {
        parts.reset();
        WindowFixture::TearDown();
        ProcessState::reset();
    }
    static engine::Vec2 centreOf(const engine::Button& button) {
        // The cast is unchecked. It relies on the button's object having a RectTransform, as UI
        // objects do.
        return GameDriver::screenCenter(static_cast<const engine::RectTransform&>(button.transform()));
    }
    // A missing button is recorded as a failure and the origin is returned, so the test goes on
    // without touching a null pointer. ASSERT_NE would not compile here, as it needs a function
    // that returns void.
    static engine::Vec2 centreOf(const std::string& path) {
        const engine::Button* button = engine::UiAutomation::findButton(path);
        EXPECT_NE(button, nullptr) << path;
        return button ? centreOf(*button) : engine::Vec2(0);
    }
    // Counts distinct colours after cutting each channel to 16 levels, so slight differences in
    // shade do not raise the number much. The levels are packed into one int: red 255, green 128
    // and blue 0 become 15, 8 and 0, which gives 0xF80. Alpha is left out.
    static std::size_t coloursIn(const Picture& picture) {
        std::set<int> colours;
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            colours.insert((picture.rgba[i] / 16) << 8 | (picture.rgba[i + 1] / 16) << 4 |
                           (picture.rgba[i + 2] / 16));
        }
        return colours.size();
    }

    std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
    // As a member it exists before SetUp and outlasts TearDown, so the temporary directory is
    // there for both.
    engine::testing::TempDataDir data;
    // An optional because the parts can only be built once SetUp has a window and a scene, and
    // must be dropped before the window goes.
    std::optional<GameUiPrefab::Parts> parts;
    GameOverCanvas* gameOver = nullptr;
    OneTimeOfferCanvas* offer = nullptr;
};

TEST_F(ResultScreenshotTest, TheResultsScreenShowsTheCardsTheHighlightedPlayerAndTheRewardButtons) {
    UiController& ui = parts->uiController;
    // The last value marks the player's own card. Only the second has it, so its 21 is the amount
    // the diamond texts below must show.
    ui.createEndCard({{}, 1, "Ada", 14, false});
    ui.createEndCard({{}, 2, "You", 21, true});
    ui.createEndCard({{}, 3, "Bo", 9, false});
    ui.roundCompleteContainer->setActive(true);
    ui.setRoundNumber(1);
    gameOver->showCanvas(false);
    tick(40);
    const Picture picture = capture();
    // An empty picture ends the test here, before pixels are read from it.
    ASSERT_FALSE(picture.rgba.empty());

    const PlayerPositionCard& mine = *ui.userPlayerPositionCard;
    const engine::Vec2 card =
        GameDriver::screenCenter(static_cast<const engine::RectTransform&>(mine.transform()));
    // Between the name and the diamonds, above the texts: the card's own colour.
    const engine::Vec2 cardEdge{card.x + 20, card.y + 25};
    EXPECT_TRUE(near(picture.at(cardEdge), PlayerPositionCard::USER_BACKGROUND, 0.08f));
    // As with the card, the sample lies off centre, 35 higher, to meet the button's own colour and
    // not its label.
    EXPECT_TRUE(near(picture.at(centreOf("ClaimButton") + engine::Vec2(0, 35)), UiRootPrefab::BUTTON, 0.1f));
    EXPECT_EQ(ui.diamondsReceivedUnmodifiedText->text, "21");
    // The reward of 21 times 3.
    EXPECT_EQ(ui.diamondsReceivedModifiedText->text, "63");
    EXPECT_GE(coloursIn(picture), 40u) << "cards, texts and buttons make many colours";
}

TEST_F(ResultScreenshotTest, TheOneTimeOfferShowsItsShadedPanelTheClaimAndTheSkinPicture) {
    UiController& ui = parts->uiController;
    CharacterStub skin;
    skin.title = "Dragon";
    skin.unlockType = CharacterUnlockType::OneTimeOffer;
    skin.character = CharacterModelTemplate(
        "Dragon", engine::Template<engine::GameObject>([](engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& body = engine::GameObject::create("Dragon", parent);
            body.transform().setLocalPosition({0, 1, 0});
            auto& mesh = body.addComponent<engine::MeshRenderer>();
            mesh.mesh = engine::PrimitiveMesh::Cube;
            // Unlit keeps lighting from changing the green, so the last colour check can compare
            // the picture with these same numbers.
            mesh.setSharedMaterial(
                engine::Material::create("Dragon", engine::ShaderKind::Unlit, {0.1f, 0.8f, 0.2f, 1}));
            return body;
        }));
    ui.showCanvas(offer->canvasGroup, true, false);
    offer->loadOneTimeOffer(skin);
    // The picture fills from 50 % to full and shines.
    tick(200);
    const Picture screenshot = capture();
    ASSERT_FALSE(screenshot.rgba.empty());
    // A point at the picture's edge, away from the panel. The camera colour from SetUp sums to
    // 2.25, so a sum below 1.2 cannot be the bare background.
    const engine::Color corner = screenshot.at(5, 5);
    EXPECT_LT(corner.r + corner.g + corner.b, 1.2f) << "the shade darkens the game behind";
    EXPECT_TRUE(near(screenshot.at(centreOf(*offer->claimButton->button) + engine::Vec2(-100, 25)),
                     {0.55f, 0.3f, 0.85f, 1}, 0.12f))
        << "the claim button is up and active";
    // The skin drawn by its preview camera into the picture, coloured now that the bar is full.
    const engine::Vec2 skinPicture =
        GameDriver::screenCenter(offer->skinProgressBar->progressInner->rectTransform());
    EXPECT_TRUE(near(screenshot.at(skinPicture), {0.1f, 0.8f, 0.2f, 1}, 0.15f));
    // Lower than for the results screen, which has three cards and more texts to add colours.
    EXPECT_GE(coloursIn(screenshot), 25u);
}

} // namespace
} // namespace lanes::testing
