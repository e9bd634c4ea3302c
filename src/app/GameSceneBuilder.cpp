/*
 * Builds the whole game scene in code, from the configuration files to the last debug tool, and
 * wires its parts together. Prefab helpers create the objects, and the connect functions fill in
 * their callbacks, so that screens, walls and the race reach the game flow without holding it.
 * Most callbacks look up the scene singletons when they fire, which lets them be installed before
 * GameController exists. The build order still counts: results need the in-race display, and the
 * debug tools collect canvases that must already stand.
 */
#include "src/app/GameSceneBuilder.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "src/app/ConfigFile.h"
#include "src/app/EndGameSceneData.h"
#include "src/app/FriendsPlay.h"
#include "src/app/SceneData.h"
#include "src/app/prefabs/CharacterPrefab.h"
#include "src/app/prefabs/CountdownPrefab.h"
#include "src/app/prefabs/EndGamePrefabs.h"
#include "src/app/prefabs/GameUiPrefab.h"
#include "src/app/prefabs/LetterCirclePrefab.h"
#include "src/app/prefabs/LobbyPrefab.h"
#include "src/app/prefabs/OpponentPrefabs.h"
#include "src/app/prefabs/ResultsPrefab.h"
#include "src/app/prefabs/RoundBannerPrefab.h"
#include "src/app/prefabs/SkinModels.h"
#include "src/app/prefabs/StartScreenPrefab.h"
#include "src/app/prefabs/TrackPrefabs.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/endgame/BonusTextContainer.h"
#include "src/endgame/EndGameBuilder.h"
#include "src/endgame/EndGameController.h"
#include "src/endgame/EndGameOnBoarding.h"
#include "src/game/CountdownController.h"
#include "src/game/DebugController.h"
#include "src/game/GameAnalytics.h"
#include "src/game/GameController.h"
#include "src/game/RaceAnalytics.h"
#include "src/game/RoundController.h"
#include "src/input/InputController.h"
#include "src/input/InputLetterCircle.h"
#include "src/presentation/DiamondBar.h"
#include "src/presentation/GameOverCanvas.h"
#include "src/presentation/LobbyPanel.h"
#include "src/presentation/OneTimeOfferCanvas.h"
#include "src/presentation/ResolutionController.h"
#include "src/presentation/ReviveButton.h"
#include "src/presentation/ScreenShortcuts.h"
#include "src/presentation/SkinProgressBar.h"
#include "src/presentation/SkipGateButton.h"
#include "src/presentation/SoundController.h"
#include "src/presentation/SoundDatabase.h"
#include "src/presentation/UiController.h"
#include "src/presentation/VibrationController.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/CharacterLockPivot.h"
#include "src/progression/OnBoardingController.h"
#include "src/progression/StartCanvas.h"
#include "src/race/AIDatabase.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformWall.h"
#include "src/race/RaceContext.h"
#include "src/race/ThemeController.h"
#include "src/services/WatchVideoButton.h"
#include "src/words/DatabaseController.h"

#include <limits>
#include <optional>

namespace lanes {

namespace {

// The camera looks at the start-screen character from behind its shoulder height, slightly down.
const engine::Vec3 CAMERA_START_POSITION{0, 1.4f, -6.2f};
const engine::Vec3 CAMERA_START_ANGLES{9, 0, 0};
const engine::Vec3 SUN_ANGLES{50, -30, 0};
const engine::Color UNLOCK_VIDEO_COLOR = UiRootPrefab::VIDEO_PURPLE;
constexpr const char* WORDS_DATABASE = "words.db";

// Every scene file the builder reads, loaded once per scene build.
struct Config {
    // Loading happens in the member initializers, in the order of declaration, as soon as a Config
    // is constructed. The object lives only as long as build() runs, so a callback must not
    // capture a reference to it.
    SceneData::Tournament tournament = SceneData::tournament(ConfigFile::load("rounds.json"));
    std::vector<LeagueInfo> leagues = SceneData::leagues(ConfigFile::load("leagues.json"));
    SceneData::OnBoarding onBoarding = SceneData::onBoarding(ConfigFile::load("onboarding.json"));
    SceneData::Game game = SceneData::game(ConfigFile::load("game.json"));
    // One database is shared: the results panel and the game controller are both given this same
    // pointer.
    std::shared_ptr<CharacterDatabase> skins = SkinModels::characterDatabase(ConfigFile::load("skins.json"));
    std::shared_ptr<AIDatabase> opponents = OpponentPrefabs::aiDatabase(ConfigFile::load("opponents.json"));
    GameUiPrefab::Looks looks = GameUiPrefab::looks(ConfigFile::load("ui.json"));
    EndGameSceneData endGame = EndGameSceneData::read(ConfigFile::load("endgame.json"));
};

// The returned camera is passed on to the round banner and to the recording picture, which both
// need this very camera.
engine::Camera& buildMainCamera() {
    auto& object = engine::GameObject::create("Main Camera");
    object.setTag(engine::Camera::MAIN_CAMERA_TAG);
    object.transform().setPosition(CAMERA_START_POSITION);
    object.transform().setRotation(engine::Rotation::fromEuler(CAMERA_START_ANGLES));
    auto& camera = object.addComponent<engine::Camera>();
    camera.fieldOfView = 60;
    // The skin previews' layer is theirs alone.
    camera.cullingMask = ~(1 << ResultsPrefab::PREVIEW_LAYER);
    object.addComponent<engine::AudioListener>();
    // The race camera sits on the main camera itself.
    object.addComponent<CameraController>();
    return camera;
}

void buildLight() {
    auto& sun = engine::GameObject::create("Directional Light");
    sun.transform().setRotation(engine::Rotation::fromEuler(SUN_ANGLES));
    auto& light = sun.addComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.intensity = 1.1f;
    light.shadows = engine::LightShadows::Soft;
}

// The lower layers report up through their callbacks and signals; here they reach the game flow and
// the round list, through the scene singletons as they stand when each one fires.
GameController* game() {
    return GameController::instance.get();
}

// Null means that there is no game flow, no player character or no wall in front of the player.
// Callers look it up afresh for each event and do nothing on null, because the current wall
// changes as the race goes on.
PlatformWall* playerWall() {
    if (game() == nullptr || !game()->playerCharacter) {
        return nullptr;
    }
    return game()->playerCharacter->currentWall.get();
}

// Gives the race its view of the rounds and the player, and sends its results back. Each query has
// a fallback for a missing controller, such as round 0, no character or an empty word list, so it
// can be asked while the scene is still being put together.
void connectRace(RaceContext& race) {
    race.currentRoundNumber = [] {
        // Zero stands for no round; the elimination query below treats numbers under 1 the same
        // way.
        return RoundController::instance ? RoundController::instance->currentRoundNumber : 0;
    };
    race.playersAdvancing = [] {
        // Outside a round (the start screen) nobody is eliminated.
        if (!RoundController::instance || RoundController::instance->currentRoundNumber < 1) {
            // No finishing position can exceed the largest int, so a comparison with this count
            // eliminates nobody.
            return std::numeric_limits<int>::max();
        }
        // Reached only with a round number of at least 1, so currentRound() is not asked for a
        // round before the first one.
        return RoundController::instance->currentRound().playersAdvancing();
    };
    race.isLastRound = [] { return RoundController::instance && RoundController::instance->isLastRound(); };
    race.playerCharacter = []() -> Character* { return game() ? game()->playerCharacter.get() : nullptr; };
    race.wordsTyped = [] { return game() ? game()->wordsTyped : std::vector<std::string>{}; };
    race.categoryCount = [] { return game() ? static_cast<int>(game()->categories.size()) : 0; };
    race.playerFinished.connect([](int position, bool advances) {
        if (game() == nullptr) {
            return;
        }
        // The position is stored before the flow moves on, whichever branch follows. A player who
        // finishes third without advancing gives setEndPosition(3) and then gameOver().
        game()->setEndPosition(position);
        if (advances) {
            game()->startEndGame();
        } else {
            game()->gameOver();
        }
    });
    race.wordAccepted.connect([](const std::string& word) {
        if (game()) {
            game()->addTypedWord(word);
        }
    });
}

// Links the circle to whichever wall the player stands at: a changing word is shown on the wall,
// and a submitted one is judged by it. A word that arrives when there is no wall is dropped.
void connectLetterCircle(InputLetterCircle& circle) {
    circle.isAtWall = [] { return playerWall() != nullptr; };
    circle.onWordChanged = [](const std::string& word) {
        if (PlatformWall* wall = playerWall()) {
            wall->displayInputText(word);
        }
    };
    circle.onWordSubmitted = [](const std::string& word) {
        if (PlatformWall* wall = playerWall()) {
            wall->validate(word);
        }
    };
    circle.playerColor = []() -> std::optional<engine::Color> {
        if (game() == nullptr) {
            return std::nullopt;
        }
        const int index = game()->userPlayerIndex;
        // The size is cast to int so that a negative index compares as negative. With four
        // colours, indexes 0 to 3 give a colour, while -1 and 4 give none.
        if (index < 0 || index >= static_cast<int>(game()->playerColors.size())) {
            return std::nullopt;
        }
        return game()->playerColors[static_cast<std::size_t>(index)];
    };
}

// Connects the in-race display and the skip offer to the game flow, or to the room when one of its
// races is running. The two cases are told apart at the time of each call, as the same display
// serves both.
void connectScreens(UiController& ui, SkipGateButton& skip) {
    ui.onGateSkipped = [] {
        // In a room's race the server opens walls: the skip is asked of it.
        if (FriendsPlay::instance && FriendsPlay::instance->racing()) {
            FriendsPlay::instance->skipWall();
        } else if (game()) {
            game()->successfullySkippedGate();
        }
    };
    // The counterpart of onVideoRequested below, which pauses the opponents when a video is asked
    // for.
    ui.onOpponentsResumed = [] {
        if (game()) {
            game()->resumeAiCharacters();
        }
    };
    ui.onAnswerFieldRefocused = [] {
        if (PlatformWall* wall = playerWall()) {
            wall->selectInputField();
        }
    };
    // The 3 is used only while there is no GameController; otherwise the configured value that
    // buildGameController stores is read.
    ui.rewardedAdMultiplier = [] { return game() ? game()->rewardedAdMultiplier : 3; };
    // The offer is captured as a Ref and tested before use, so the callback does nothing once the
    // offer is gone. Its place is chosen again at each showing, from the input type in force at
    // that moment.
    skip.onShown = [offer = engine::Ref<SkipGateButton>(&skip)] {
        if (offer) {
            GameUiPrefab::placeSkipOffer(*offer,
                                         InputController::instance &&
                                             InputController::instance->inputType == InputType::LetterCircle);
        }
    };
    skip.roomSkipsLeft = []() -> std::optional<int> {
        if (FriendsPlay::instance && FriendsPlay::instance->racing()) {
            return FriendsPlay::instance->raceDriver().skipsLeft();
        }
        // An empty optional means that no room race is running, which differs from a room race
        // with 0 skips left.
        return std::nullopt;
    };
    skip.onVideoRequested = [] {
        if (game()) {
            game()->pauseAiCharacters();
        }
    };
}

void connectStartScreen(StartCanvas& canvas, CharacterLockPivot& lock, UiController& ui, DiamondBar& bar) {
    // Unlike the other callbacks this one has no fallback. It returns a reference to the game
    // flow's own field, so that the canvas can change the league in place, and it may be called
    // only while GameController exists.
    canvas.selectedLeagueIndex = []() -> int& { return game()->currentLeagueIndex; };
    // The display and the diamond bar are held as Refs because these callbacks belong to other
    // objects and may outlive them.
    engine::Ref<UiController> screens(&ui);
    canvas.showCanvas = [screens](engine::Ref<engine::CanvasGroup> group, bool show, bool animated) {
        if (screens) {
            screens->showCanvas(std::move(group), show, animated);
        }
    };
    canvas.onLeagueThemeShown = [](LevelTheme theme) {
        if (ThemeController::instance) {
            ThemeController::instance->setTheme(theme);
        }
    };
    lock.onSkinUnlocked = [] {
        if (game()) {
            game()->changeCharacter(0);
        }
    };
    engine::Ref<DiamondBar> diamonds(&bar);
    lock.onDiamondsSpent = [diamonds] {
        if (diamonds) {
            diamonds->Wobble();
        }
    };
}

// Sets up the ground the race runs on: the level container and floor go to the level builder, and
// the race context is wired to the game flow before the analytics are attached to it.
void buildTrack() {
    auto& container = engine::GameObject::create("Level");
    engine::GameObject& floor = TrackPrefabs::floor(nullptr);
    auto& builder = engine::GameObject::create("LevelBuilder").addComponent<LevelBuilder>();
    TrackPrefabs::setUp(builder, container.transform(), floor);
    engine::GameObject::create("ThemeController").addComponent<ThemeController>();
    RaceContext& race = engine::GameObject::create("RaceContext").addComponent<RaceContext>();
    connectRace(race);
    RaceAnalytics::connect(race);
}

void buildServices() {
    auto& database = engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
    database.databaseName = WORDS_DATABASE;

    auto& soundObject = engine::GameObject::create("SoundController");
    // Two sources are kept so that a looping sound and single effects do not share one loop
    // setting. Both have playOnAwake off, so neither starts by itself when the scene loads.
    auto& effects =
        engine::GameObject::create("Effects", &soundObject.transform()).addComponent<engine::AudioSource>();
    effects.playOnAwake = false;
    auto& looped =
        engine::GameObject::create("Looped", &soundObject.transform()).addComponent<engine::AudioSource>();
    looped.playOnAwake = false;
    looped.loop = true;
    auto& sound = soundObject.addComponent<SoundController>();
    sound.soundDatabase = SoundDatabase::shared();
    sound.audioSource = &effects;
    sound.audioSourceAlternative = &looped;

    engine::GameObject::create("VibrationController").addComponent<VibrationController>();
    engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
}

void buildInput() {
    engine::GameObject::create("InputController").addComponent<InputController>();
    // The circle is wired before any GameController exists. This works because its callbacks
    // search for the player's wall only when they are called.
    connectLetterCircle(LetterCirclePrefab::build());
}

// Used for both the results panel and the one-time offer, so the two bars show the same progress.
// Without a game flow both ends read 0, which leaves the bar empty.
void connectSkinProgress(SkinProgressBar& bar) {
    bar.previousProgress = [] { return game() ? game()->getPreviousOneTimeOfferProgress() : 0.0f; };
    bar.currentProgress = [] { return game() ? game()->getOneTimeOfferProgress() : 0.0f; };
}

// The claim and continue buttons both come through here, so they have the same effect on the game
// flow.
void pressContinue(engine::Button& button) {
    button.onClick.addListener([] {
        if (game()) {
            game()->continueButton_pressed();
        }
    });
}

// The results panel around the in-race display's result holders, its buttons, the one-time offer
// and the house advert panel, connected to the game flow.
void buildResults(const Config& config, UiController& ui) {
    // The results root is not handed over by the display; it is found as the parent of the
    // position group. That group must therefore keep a parent, or this dereference fails.
    engine::Transform& results = *ui.playerPositionCanvasGroup->transform().parent();
    GameOverCanvas& gameOver = ResultsPrefab::gameOverCanvas(results, config.looks);
    gameOver.characterDatabase = config.skins;
    gameOver.isLastRound = [] {
        return RoundController::instance && RoundController::instance->isLastRound();
    };
    connectSkinProgress(*gameOver.skinProgressBar);
    ui.gameOverCanvas = &gameOver;
    ui.playerPositionCardTemplate = ResultsPrefab::resultCardTemplate(config.looks);

    // The buttons are placed inside containers that the display has already built, which is why
    // this function runs after GameUiPrefab::build.
    ResultsPrefab::ResultButtons buttons = ResultsPrefab::resultButtons(
        ui, ui.continueCanvasGroup->transform(), ui.eliminatedContainer->transform(), config.looks,
        config.game.playerColors);
    ui.reviveButton = &buttons.reviveButton;
    ui.doubleRewardButton = &buttons.doubleRewardButton;
    pressContinue(buttons.claimButton);
    pressContinue(buttons.continueButton);
    // The shortcuts sit on the results root. Both buttons answer the primary key, while cancel is
    // tied to continue alone, so that it does not press claim.
    auto& keys = results.gameObject().addComponent<ScreenShortcuts>();
    keys.primaryButtons = {engine::Ref<engine::Button>(&buttons.claimButton),
                           engine::Ref<engine::Button>(&buttons.continueButton)};
    keys.cancelButtons = {engine::Ref<engine::Button>(&buttons.continueButton)};
    keys.priority = GameUiPrefab::GAME_UI_SORTING_ORDER;

    OneTimeOfferCanvas& offer = ResultsPrefab::oneTimeOfferCanvas(config.looks);
    connectSkinProgress(*offer.skinProgressBar);
    // The claimed skin is put on the character already in the scene; with no character there is
    // nothing to change and the call is ignored.
    offer.onSkinClaimed = [](const CharacterStub& skin) {
        if (game() && game()->playerCharacter) {
            game()->playerCharacter->setCharacterModel(skin.character);
        }
    };
    ui.oneTimeOfferCanvas = &offer;

    // The display's own way to continue carries two choices, about withholding the diamonds and
    // doubling the reward, which the plain buttons above do not pass.
    ui.onContinue = [](bool skipGiveDiamonds, bool doubleReward) {
        if (game()) {
            game()->continueButtonPressed(skipGiveDiamonds, doubleReward);
        }
    };
    ui.onRevived = [] {
        if (game()) {
            game()->successfullyRevived();
        }
    };
    ResultsPrefab::houseAdPanel();
    ResultsPrefab::ratingPanel();
}

// The room panel and its driver, opened by the start screen's "Play with friends".
void buildFriendsPlay(engine::Button& friendsButton) {
    auto& friends = engine::GameObject::create("FriendsPlay").addComponent<FriendsPlay>();
    friends.lobby = &LobbyPrefab::build();
    // A Ref rather than a raw pointer is captured, so a click after the component is destroyed
    // does nothing.
    engine::Ref<FriendsPlay> target(&friends);
    friendsButton.onClick.addListener([target] {
        if (target) {
            target->openPanel();
        }
    });
}

// The in-race display with the start screen on its own canvas; the start screen's lock panel pays into the
// display's diamond bar and unlocks by the display's kind of video button.
UiController& buildScreens(const Config& config) {
    StartScreenPrefab::Parts startScreen = StartScreenPrefab::build();
    startScreen.startCanvas.leagueInfoList = config.leagues;
    CharacterLockPivot& lock = startScreen.characterLockPivot;
    // The lock panel's video button is made by the display's prefab code but placed in a slot of
    // the start screen, so the start screen has to be built first.
    lock.watchVideoButton =
        &GameUiPrefab::videoButton("WatchVideoButton", startScreen.lockVideoButtonSlot, {0.5f, 0.5f},
                                   {460, 150}, "Unlock", UNLOCK_VIDEO_COLOR, config.looks);

    GameUiPrefab::Parts display = GameUiPrefab::build(config.looks);
    UiController& ui = display.uiController;
    connectScreens(ui, display.skipGateButton);
    connectStartScreen(startScreen.startCanvas, lock, ui, display.diamondBar);
    ui.startCanvas = &startScreen.startCanvas;
    ui.playerNameInputField = &startScreen.playerNameInputField;
    ui.characterLockPivot = &lock;
    // Needs the position, continue and eliminated containers that the display has just provided
    // through ui.
    buildResults(config, ui);
    buildFriendsPlay(startScreen.friendsButton);
    // Comes last on purpose: the league list, the callbacks, the video button and the friends
    // button are all in place before the start screen is activated.
    StartScreenPrefab::activate(startScreen);
    return ui;
}

void buildOnBoarding(const Config& config) {
    auto& onBoarding =
        engine::GameObject::create("OnBoardingController").addComponent<OnBoardingController>();
    // Both lists are handed over as they are; no choice between them is made here.
    onBoarding.onBoardingLevelDatabase1 = config.onBoarding.list1;
    onBoarding.onBoardingLevelDatabase2 = config.onBoarding.list2;
}

// The banner is built against the main camera, and the controller that comes back receives both
// sets of rounds, without choosing one, along with the fade curve and the background colour.
void buildRounds(const Config& config, engine::Camera& mainCamera) {
    RoundController& rounds = RoundBannerPrefab::build(mainCamera, config.tournament.bandColor);
    rounds.rounds = config.tournament.rounds;
    rounds.roundsB = config.tournament.roundsB;
    rounds.cavasFadeInCurve = config.tournament.fadeInCurve;
    rounds.backgroundColor = config.tournament.backgroundColor;
}

// The bonus stage: its controller and course builder from the stage's prefabs, its hint and banner on
// their own canvas; it tells the game flow of its start step and of its end.
void buildEndGame(const Config& config) {
    auto& holder = engine::GameObject::create("EndGameController");
    // The controller and the course builder share one object, and setUp receives both together so
    // that the stage can be prepared as a pair.
    auto& stage = holder.addComponent<EndGameController>();
    auto& course = holder.addComponent<EndGameBuilder>();
    EndGamePrefabs::setUp(stage, course, config.endGame);
    EndGamePrefabs::Screens screens = EndGamePrefabs::buildScreens(config.endGame);
    stage.endGameOnBoarding = &screens.onBoarding;
    stage.bonusTextContainer = &screens.bonusBanner;
    // The step is logged through a static function, so unlike the end of the stage below it needs
    // no GameController.
    stage.onEndFlowStep = [](std::string_view step) { GameController::logEndFlow(step); };
    stage.stageEnded.connect([](const EndGameOutcome& outcome) {
        if (game()) {
            game()->endGameFinished(outcome);
        }
    });
}

void buildGameController(const Config& config) {
    // Inside this function the local variable hides the helper game() of the same name, so the
    // controller is reached through the reference and not through the singleton.
    auto& game = engine::GameObject::create("GameController").addComponent<GameController>();
    GameAnalytics::connect(game.events);
    // The values below are assigned after addComponent has returned, so code that runs while the
    // component is being added cannot count on them.
    game.characterTemplate = CharacterPrefab::characterTemplate();
    game.characterDatabase = config.skins;
    game.aiDatabase = config.opponents;
    game.playerColors = config.game.playerColors;
    game.questionCount = config.game.questionCount;
    game.rewardedAdMultiplier = config.game.rewardedAdMultiplier;
}

// The 4:5 recording picture confines the main camera and draws the overlay canvases through it; a
// camera that sees nothing paints the bars around it. The console's commands come last, when
// every controller they reach is there.
void buildDebugTools(engine::Camera& mainCamera) {
    auto& surroundObject = engine::GameObject::create("Surround Camera");
    auto& surround = surroundObject.addComponent<engine::Camera>();
    surround.clearFlags = engine::CameraClearFlags::SolidColor;
    surround.backgroundColor = engine::Color{0, 0, 0, 1};
    surround.cullingMask = 0;
    // One below the main camera's depth, so this camera paints first and the main picture is drawn
    // over it. With a main depth of 0 it gets -1.
    surround.depth = mainCamera.depth - 1;
    // Starts switched off and is handed to the ResolutionController below, so that ordinary play
    // has no second camera clearing the screen.
    surround.setEnabled(false);

    auto& resolution =
        engine::GameObject::create("ResolutionController").addComponent<ResolutionController>();
    resolution.cameras.emplace_back(&mainCamera);
    resolution.surroundCamera = &surround;
    // Looks only at the root objects themselves and not at their children, so a nested canvas is
    // not collected. A canvas created after this loop is missed too, which is why the screens must
    // be built earlier.
    for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects()) {
        for (engine::Canvas* canvas : root->getComponents<engine::Canvas>()) {
            // Canvases in any other render mode, such as one standing in the world, are left as
            // they are.
            if (canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay) {
                resolution.canvases.emplace_back(canvas);
            }
        }
    }
    engine::GameObject::create("DebugController").addComponent<DebugController>();
}

} // namespace

// Runs the build steps in an order that later steps depend on. A new step belongs after the
// objects it takes by reference, and before the debug tools if it creates an overlay canvas.
void GameSceneBuilder::build(engine::Scene&) {
    // Everything is read before the first object is created, so the steps below share one set of
    // values.
    const Config config;
    engine::Font::defaultFont(); // loaded now, not by the race's first flying letters
    engine::Camera& mainCamera = buildMainCamera();
    buildLight();
    buildTrack();
    buildServices();
    buildOnBoarding(config);
    buildInput();
    UiController& screens = buildScreens(config);
    CountdownController& countdown =
        CountdownPrefab::build(config.game.countdownNumberCurve, config.game.countdownTextCurve);
    // The countdown is built apart from the display, so its canvas group has to be given to the
    // display by hand.
    screens.countdownCanvasGroup = countdown.countdownCanvasGroup;
    buildRounds(config, mainCamera);
    buildEndGame(config);
    // The in-race display starts before the game flow, so the start screen is up when the flow builds its
    // character-select character.
    buildGameController(config);
    buildDebugTools(mainCamera);
}

} // namespace lanes
