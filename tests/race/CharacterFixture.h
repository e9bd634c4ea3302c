#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/app/prefabs/CharacterPrefab.h"
#include "src/app/prefabs/SkinModels.h"
#include "src/presentation/PositionIndicator.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/RecordingAnalyticsBackend.h"
#include "tests/race/TestTournament.h"
#include "tests/race/TrackFixture.h"

#include <functional>
#include <memory>
#include <string>

namespace lanes::testing {

// The track fixture with what racers lean on: the player record, a recording analytics back end,
// the main camera with its controller and a tournament in its first round (of two).
class CharacterFixture : public TrackFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;
    static constexpr float TRACK_WIDTH = 800;

    void SetUp() override {
        TrackFixture::SetUp();
        AnalyticsBackends::add(analytics);
        PersistableStateController::Create();

        engine::GameObject& cameraObject = engine::GameObject::create("Main Camera");
        cameraObject.setTag(engine::Camera::MAIN_CAMERA_TAG);
        camera = &cameraObject.addComponent<engine::Camera>();
        cameraController = &cameraObject.addComponent<CameraController>();

        tournament.connect();

        engine::RectTransform& canvas = engine::RectTransform::create("Progress Canvas", nullptr);
        progressTrack = &engine::RectTransform::create("Track", &canvas.transform());
        progressTrack->setSizeDelta({TRACK_WIDTH, 20});
    }

    PersistableState& record() { return PersistableStateController::Instance()->PersistableState(); }

    // A racer wearing `skin`, standing at the root of `lane` (or at the scene's origin), with a
    // marker on the progress track.
    Character& racer(engine::Transform* lane, bool isUser = false, const std::string& skin = "Robo") {
        Character& character = CharacterPrefab::build(lane);
        character.initialize(*SkinModels::model(skin), 0, engine::Color(0.9f, 0.6f, 0.0f), isUser,
                             isUser ? "You" : "Opponent", false);
        engine::RectTransform& marker = engine::RectTransform::create("Marker", &progressTrack->transform());
        auto& indicator = marker.gameObject().addComponent<PositionIndicator>();
        indicator.initialize(engine::Ref<engine::RectTransform>(progressTrack), engine::Color::white());
        character.positionIndicator = engine::Ref<PositionIndicator>(indicator);
        return character;
    }

    // The tournament's player is `player`.
    void useGame(Character& player) { tournament.player = &player; }

    // Runs frames until `done` holds or `seconds` of game time have passed; true when it held.
    static bool runUntil(const std::function<bool()>& done, float seconds) {
        const int limit = static_cast<int>(seconds / FRAME) + 1;
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            frame(FRAME);
        }
        return done();
    }
    static void runFor(float seconds) { frames(static_cast<int>(seconds / FRAME + 0.5f), FRAME); }

    static int triggers(const Character& character, const char* name) {
        return character.characterAnimator ? character.characterAnimator->triggerCount(name) : -1;
    }
    static int idleStyle(const Character& character) {
        return character.characterAnimator->getInteger("IdleStyle");
    }

    std::shared_ptr<RecordingAnalyticsBackend> analytics = std::make_shared<RecordingAnalyticsBackend>();
    engine::Camera* camera = nullptr;
    CameraController* cameraController = nullptr;
    TestTournament tournament;
    engine::RectTransform* progressTrack = nullptr;
};

} // namespace lanes::testing
