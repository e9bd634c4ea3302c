/*
 * Checks the object that starts the services with the first scene and drives them every frame.
 * Loading scene 0 creates a NorvikManager, which sets up analytics, counts the launch and then
 * lives on while scenes change. The advert tests rely on it to pass each engine tick on to the
 * advert manager, which works on a scripted network.
 */
#include "src/services/NorvikManager.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/SecurePrefs.h"
#include "src/services/Impression.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/ScriptedAdNetwork.h"
#include "tests/services/ServicesFixture.h"

#include <gmock/gmock.h>

using namespace lanes;
using ::testing::ElementsAre;

namespace {

// Scene 0 creates a new bootstrap on every load and scene 1 creates nothing, so a test chooses by
// scene index whether the services are started.
class ServicesBootstrap : public lanes::testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::SceneManager::registerScene(0, "StartScene", [](engine::Scene&) {
            engine::GameObject::create("NorvikManager").addComponent<NorvikManager>();
        });
        engine::SceneManager::registerScene(1, "GameScene", [](engine::Scene&) {});
        network->setInterstitialReady(true);
        // The network is handed over before a scene is loaded, so the bootstrap already finds it
        // in place.
        NorvikAdManager::Instance().setNetwork(network);
    }

    // Shared with the advert manager, so a test can read the load counters while the manager uses
    // the same network.
    std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
};

TEST_F(ServicesBootstrap, InitialisesTheServicesOnceAndReportsThePreStart) {
    engine::SceneManager::loadSceneImmediately(0);

    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "norvik manager init"));
    EXPECT_TRUE(NorvikAnalyticsManager::Instance().initialized());
    EXPECT_EQ(engine::SecurePrefs::getInt("Norvik_LAUNCH_COUNT"), 1);
    EXPECT_THAT(recorder->textsOf("gameanalytics"), ElementsAre("Basic:pre_start:pre_start"));
    EXPECT_TRUE(std::filesystem::exists(analyticsDir() / "gameanalytics.jsonl"));

    // Loading the first scene again brings a second bootstrap, which steps aside.
    engine::SceneManager::loadSceneImmediately(0);
    // One frame is run so that the removal of the second bootstrap is complete before the scene is
    // searched.
    engine::EngineLoop::tick(1.0f / 60.0f);
    // Neither bootstrap is in the active scene: the second is gone and the first lives outside it,
    // which is why instance is still set. The launch count and the single event show that nothing
    // was initialised twice.
    EXPECT_EQ(engine::SceneManager::activeScene().find("NorvikManager"), nullptr);
    EXPECT_TRUE(NorvikManager::instance);
    EXPECT_EQ(engine::SecurePrefs::getInt("Norvik_LAUNCH_COUNT"), 1);
    EXPECT_EQ(recorder->textsOf("gameanalytics").size(), 1u);
}

TEST_F(ServicesBootstrap, SurvivesSceneLoadsAndAdvancesAdvertsWhileGameTimeIsStopped) {
    engine::SceneManager::loadSceneImmediately(0);
    engine::SceneManager::loadSceneImmediately(1);
    ASSERT_TRUE(NorvikManager::instance);

    // At time scale 0 a timer on game time would never run out.
    engine::Time::setTimeScale(0.0f);
    std::vector<NorvikIntersitialStatus> results;
    NorvikAdManager::Instance().ShowInterstitial(
        [&results](NorvikIntersitialStatus s) { results.push_back(s); }, "GliderIV");
    // 150 frames of 1/60 s are 2.5 s of unscaled time, enough for the advert to close and the
    // delayed video load to start.
    for (int frame = 0; frame < 150; ++frame) {
        engine::EngineLoop::tick(1.0f / 60.0f);
    }
    EXPECT_THAT(results, ElementsAre(NorvikIntersitialStatus::CLOSE));
    EXPECT_EQ(network->videoLoads(), 1) << "the delayed video load runs on unscaled time";
}

TEST_F(ServicesBootstrap, AnImpressionIsReportedEachTimeItsObjectIsEnabled) {
    // Scene 1 is used because the bootstrap of scene 0 would add its own pre_start event to the
    // recorder.
    engine::SceneManager::loadSceneImmediately(1);
    auto& button = engine::GameObject::create("ReviveButton");
    auto& impression = button.addComponent<Impression>("Ad", "Revive");
    impression.setEnabled(false);
    impression.setEnabled(true);
    button.setActive(false);
    button.setActive(true);

    // The three reports come from adding the component, enabling it again and activating its
    // object again. Disabling and deactivating report nothing.
    EXPECT_THAT(recorder->textsOf("gameanalytics"),
                ElementsAre("Ad:impression:Revive", "Ad:impression:Revive", "Ad:impression:Revive"));
}

} // namespace
