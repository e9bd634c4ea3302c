/*
 * Runs the start screen: it puts the player's saved skin on a tile, lets them browse skins and set
 * a name, and carries the press of start through to the first round. changeCharacter dereferences
 * the stub that setStartCharacterInCharacterSelect picks, so a stub has to be chosen before
 * browsing. After the press, the player count, the crowd and the camera move run side by side as
 * coroutines, and the end of the crowd routine begins the round.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "src/game/GameController.h"
#include "src/game/GameControllerShared.h"
#include "src/game/RoundController.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/CharacterLockPivot.h"
#include "src/progression/CharacterStub.h"
#include "src/progression/StartCanvas.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/ThemeController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <numeric>

namespace lanes {

using game_controller::levelText;
using game_controller::record;
using game_controller::saveRecord;

namespace {

const engine::Vec3 CHARACTER_SELECT_POSITION{0, -0.75f, 0};
// Start-screen tiles face the camera.
constexpr float START_TILE_TURN_DEGREES = 180;
constexpr float CAMERA_PULL_BACK = 5;
constexpr float CAMERA_PULL_BACK_SECONDS = 4;
// Half the spread around zero, used for x and, where heights vary, for y as well.
constexpr float CROWD_HALF_WIDTH = 20;
constexpr float CROWD_NEAREST_Z = 5;
constexpr float CROWD_FARTHEST_Z = 70;

} // namespace

// ---------------------------------------------------------------------------------------------
// The start screen.

void GameController::setStartCharacterInCharacterSelect() {
    // Keeps a pointer to the stub, not a copy, so the stub has to stay in place while it is on
    // display.
    characterSelectCharacterStub = &characterDatabase->getPersistedChosenCharacter();
    const int index = characterDatabase->getCharacterIndex(*characterSelectCharacterStub);
    // The palette wraps around: with 4 colours, player index 5 gets colour 1.
    createCharacterPlatform(CHARACTER_SELECT_POSITION, index,
                            playerColors[static_cast<std::size_t>(userPlayerIndex) % playerColors.size()],
                            true);
    // Direction 0 keeps the same skin and refreshes the lock pivot and the model. It comes after
    // the platform is built, because that call sets playerCharacter.
    changeCharacter(0);
}

// Builds one themed tile, places and turns it, then creates a character under it.
// characterModelIndex must be a valid index into characterStubs, as it is not checked here.
void GameController::createCharacterPlatform(engine::Vec3 platformPosition, int characterModelIndex,
                                             engine::Color color, bool isUser) {
    LevelBuilder& builder = *LevelBuilder::instance;
    builder.setupTheme();
    engine::Transform& tileRoot = builder.buildSingleTile(color);
    tileRoot.setLocalPosition(platformPosition);
    tileRoot.setLocalRotation(engine::Rotation::fromEuler(engine::Vec3(0, START_TILE_TURN_DEGREES, 0)));

    Character& character = engine::Instantiate(characterTemplate, &tileRoot);
    // The crowd passes false, so playerCharacter stays on the one character that skin changes
    // apply to.
    if (isUser) {
        playerCharacter = &character;
    }
    const auto& stub = characterDatabase->characterStubs[static_cast<std::size_t>(characterModelIndex)];
    character.initialize(stub.character, 0, color, false, "", false);
    // Start-screen characters are scenery: they must never set off a trigger.
    character.capsuleCollider->setEnabled(false);
}

// Steps from the skin on display in the given direction, or shows it again for 0. The model
// changes for locked and unlocked skins alike; only an unlocked one is saved.
void GameController::changeCharacter(int direction) {
    const CharacterStub& shown =
        direction == 0 ? *characterSelectCharacterStub
                       : characterDatabase->getNextVisible(*characterSelectCharacterStub, direction);
    CharacterLockPivot* lockPivot =
        UiController::instance ? UiController::instance->characterLockPivot.get() : nullptr;
    // Hidden before every change, so the pivot of a locked skin does not stay up when the next
    // skin is unlocked.
    if (lockPivot) {
        lockPivot->hideLockPivot();
    }
    characterSelectCharacterStub = &shown;
    if (!shown.isUnlocked()) {
        // A locked skin is only previewed; the record keeps the last unlocked choice.
        if (lockPivot) {
            lockPivot->showLockPivot(shown);
        }
    } else {
        record().currentCharacter = shown.key();
        saveRecord();
    }
    if (playerCharacter) {
        playerCharacter->setCharacterModel(shown.character);
    }
}

// The cleaned name goes into both the field and the record, so the running game and the save hold
// the same text.
void GameController::setPlayerName(std::string name) {
    playerName = sanitizePlayerName(name);
    record().playerName = playerName;
    saveRecord();
}

// Flying platforms give the crowd random heights; in other themes each crowd tile sits at y = 0.
bool GameController::shouldSpawnOnSamePlane() const {
    return ThemeController::instance->currentTheme != LevelTheme::FlyingPlatforms;
}

void GameController::startButtonPressed() {
    // Listeners hear of the press before the record, the canvas or the round changes.
    events.startPressed.emit();
    if (isOnHighestUnlockedLeague()) {
        record().hasNotificationOnStart = false;
        saveRecord();
    }
    // A locked skin left on display is not carried into the race.
    if (playerCharacter) {
        playerCharacter->setCharacterModel(characterDatabase->getPersistedChosenCharacter().character);
    }
    UiController& ui = *UiController::instance;
    ui.showCanvas(ui.startCanvas->canvasGroup, false, false);
    // Draws the first round's player count and marks that round as prepared, so startNextRound
    // keeps this number instead of drawing another.
    RoundController::instance->getPlayersForUpcomingRound(2.5f, 0);
    startCoroutine(spawnCharacterPlatformsRandomly(CROWD_PLATFORM_COUNT, CROWD_ANIMATION_TIME,
                                                   CROWD_DELAY_TIME, shouldSpawnOnSamePlane()));

    engine::Ref<engine::Transform> camera(&CameraController::instance->mainCamera->transform());
    // The end point is fixed from where the camera stands now: starting at z = -10, it finishes at
    // z = -15.
    const engine::Vec3 from = camera->position();
    startCoroutine(AnimationHelper::AnimateGlobalPosition(CAMERA_PULL_BACK_SECONDS, camera, from,
                                                          from + engine::Vec3(0, 0, -CAMERA_PULL_BACK),
                                                          engine::AnimationCurve::easeInOut()));
}

engine::Routine GameController::spawnCharacterPlatformsRandomly(int platformCount, float animationTime,
                                                                float delayTime, bool spawnOnSamePlane) {
    // Shares the time evenly: 50 platforms in 2 seconds leave 0.04 s each, which takes three
    // frames at 60 frames per second.
    const float waitPerPlatform = animationTime / static_cast<float>(platformCount);
    const int skinCount = static_cast<int>(characterDatabase->characterStubs.size());
    for (int platform = 0; platform < platformCount; ++platform) {
        const float x = engine::Random::range(-CROWD_HALF_WIDTH, CROWD_HALF_WIDTH);
        const float y = spawnOnSamePlane ? 0.0f : engine::Random::range(-CROWD_HALF_WIDTH, CROWD_HALF_WIDTH);
        const float z = engine::Random::range(CROWD_NEAREST_Z, CROWD_FARTHEST_Z);
        // The integer range leaves out its upper end, so 12 skins give an index from 0 to 11.
        const int skin = engine::Random::range(0, skinCount);
        const float red = engine::Random::range(0.0f, 1.0f);
        const float green = engine::Random::range(0.0f, 1.0f);
        const float blue = engine::Random::range(0.0f, 1.0f);
        createCharacterPlatform(engine::Vec3(x, y, z), skin, engine::Color(red, green, blue, 1), false);

        // At least one frame per platform, so the crowd grows visibly even on a slow frame.
        float waited = 0;
        // The wait restarts from zero for each platform and any overshoot is dropped, so the whole
        // crowd can take longer than animationTime.
        do {
            co_await engine::nextFrame();
            waited += engine::Time::deltaTime();
        } while (waited < waitPerPlatform);
    }
    co_await engine::waitForSeconds(delayTime);
    // Reached only after the last platform and the extra delay, so the banner does not cut the
    // crowd short.
    RoundController::instance->startNextRound();
}

} // namespace lanes
