#pragma once

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/text/Utf8.h"
#include "src/app/ConfigFile.h"
#include "src/app/EndGameSceneData.h"
#include "src/app/prefabs/EndGamePrefabs.h"
#include "src/endgame/EndGameBuilder.h"
#include "src/endgame/EndGameController.h"
#include "src/endgame/EndGameCylinder.h"
#include "src/endgame/EndGameLetterBlock.h"
#include "tests/race/CharacterFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace lanes::testing {

// A short track of three lanes without walls, the player's racer on the middle one near the finish,
// and the bonus stage's controller and course builder made from the game's own prefabs and
// endgame.json, with trigger detection running. `startStage` begins a stage as an advancing finish
// would; the stage's hand-over is recorded in `outcome`.
class EndGameFixture : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::EngineLoop::addInputHook([] { engine::Input::beginFrame(); });
        engine::Screen::setSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        for (int lane = 0; lane < 3; ++lane) {
            engine::Transform& root =
                builder->buildPlatform(lane, engine::Color(0.4f, 0.7f, 0.9f), {}, 'B', {});
            if (lane == 1) {
                playerLane = &root;
            }
        }
        player = &racer(playerLane, true);
        data = EndGameSceneData::read(
            ConfigFile::loadPath(std::filesystem::path(LANES_SOURCE_DIR) / "assets/config/endgame.json"));
        engine::GameObject& holder = engine::GameObject::create("EndGame");
        controller = &holder.addComponent<EndGameController>();
        courseBuilder = &holder.addComponent<EndGameBuilder>();
        EndGamePrefabs::setUp(*controller, *courseBuilder, data);
        controller->onEndFlowStep = [this](std::string_view step) { endFlowSteps.emplace_back(step); };
        controller->stageEnded.connect([this](const EndGameOutcome& result) {
            ++stagesEnded;
            outcome = result;
        });
        frame(FRAME);
    }

    // Puts the player's racer `distance` units before the finish line, running straight on.
    void placePlayerBeforeFinish(float distance = 1) {
        player->transform().setLocalPosition({0, 0, builder->levelLength - distance});
        player->transform().setLocalRotation(engine::Rotation::identity());
    }

    void startStage(const std::vector<std::string>& typed) {
        placePlayerBeforeFinish();
        controller->startEndGame(*player, typed);
    }

    bool stageEnded() const { return stagesEnded > 0; }

    // Where the lanes' tiles end and the course begins.
    float courseStart() const {
        return builder->levelLength + builder->step() * static_cast<float>(builder->platformsAfterFinish);
    }

    std::vector<std::string> designEvents() const { return analytics->textsOf("gameanalytics"); }
    int countOf(const std::string& text) const {
        const std::vector<std::string> texts = designEvents();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }

    std::string laidLetters() const {
        std::u32string letters;
        for (const auto& block : controller->laidBlocks()) {
            letters += block->letter;
        }
        return engine::Utf8::encode(letters);
    }

    engine::Transform* playerLane = nullptr;
    Character* player = nullptr;
    EndGameSceneData data;
    EndGameController* controller = nullptr;
    EndGameBuilder* courseBuilder = nullptr;
    std::vector<std::string> endFlowSteps;
    int stagesEnded = 0;
    std::optional<EndGameOutcome> outcome;
};

} // namespace lanes::testing
