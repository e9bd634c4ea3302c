#pragma once

#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/MainLoop.h"
#include "engine/storage/Paths.h"
#include "src/app/Boot.h"
#include "src/endgame/EndGameBuilder.h"
#include "src/endgame/EndGameController.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/NVRewardAd.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/RecordingAnalyticsBackend.h"
#include "src/services/ReviewView.h"
#include "src/services/ScriptedAdNetwork.h"
#include "src/services/ServicesConfig.h"
#include "tests/game/GameTestFixture.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lanes::testing {

// The real game scene on the real word database, run by the headless platform, with scripted
// adverts and analytics recorded in memory. The package (scene data and word database) is made once for all
// tests of the process.
class GameSceneFixture : public GameTestFixture {
protected:
    static void SetUpTestSuite() {
        if (!packageDir().empty()) {
            return;
        }
        // Removed when the test process ends.
        static const TempDir made("lanes-game-package");
        const std::filesystem::path& root = made.path();
        std::filesystem::create_directories(root / "assets");
        std::filesystem::copy(std::filesystem::path(LANES_SOURCE_DIR) / "assets/config",
                              root / "assets/config", std::filesystem::copy_options::recursive);
        engine::LogCapture quiet;
        WordDatabaseBuilder::build(realWordSources(), root / "assets/words.db");
        packageDir() = root;
    }

    void SetUp() override {
        GameTestFixture::SetUp();
        // Input, trigger detection and rendering as the game's own loop has them.
        engine::MainLoop::attach(platform);
        engine::Paths::setPackageDir(packageDir());
        ServicesConfig::setCurrent(ServicesConfig{});
        AnalyticsBackends::add(recorder);
        NorvikAdManager::Instance().setNetwork(adverts);
        Boot::registerScenes();
    }

    void TearDown() override { GameTestFixture::TearDown(); }

    // Loads the game scene and runs its first frame: the start screen is up.
    void bootGameScene() {
        engine::SceneManager::loadSceneImmediately(Boot::GAME_SCENE_INDEX);
        frame();
    }

    // Ends the bonus stage that an advancing finish started, on the course's last cylinder.
    static void endBonusStage() {
        EndGameController& stage = *EndGameController::instance;
        ASSERT_TRUE(stage.isStageInProgress());
        stage.startRunning();
        stage.SetFarthestReachedCylinder(*EndGameBuilder::instance->getLastCylinder());
    }

    static GameController& game() { return *GameController::instance; }
    static RoundController& rounds() { return *RoundController::instance; }

    // The custom events (round, wall and flow steps) sent so far, in order.
    std::vector<std::string> customEvents() const {
        return recorder->textsOf(AnalyticsBackends::GAME_ANALYTICS);
    }
    bool sent(const std::string& text) const {
        const auto texts = customEvents();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    static std::filesystem::path& packageDir() {
        static std::filesystem::path dir;
        return dir;
    }

    engine::HeadlessPlatform platform{FRAME, false};
    std::shared_ptr<RecordingAnalyticsBackend> recorder = std::make_shared<RecordingAnalyticsBackend>();
    std::shared_ptr<ScriptedAdNetwork> adverts = std::make_shared<ScriptedAdNetwork>();
};

} // namespace lanes::testing
