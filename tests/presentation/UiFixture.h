#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentMixer.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiAutomation.h"
#include "src/app/prefabs/GameUiPrefab.h"
#include "src/presentation/SoundController.h"
#include "src/presentation/SoundDatabase.h"
#include "src/presentation/UiController.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/HeadlessMessagePanel.h"
#include "src/services/NVRewardAd.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/RecordingAnalyticsBackend.h"
#include "src/services/ScriptedAdNetwork.h"
#include "tests/progression/SceneFixture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace lanes::testing {

// The in-race canvas from the game's prefab with its controller started, on a scene with an event
// system, a sound controller on a silent mixer, a fresh player record, scripted adverts and a
// recording analytics back end.
class UiFixture : public SceneFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        SceneFixture::SetUp();
        engine::EngineLoop::addInputHook([] { engine::Input::beginFrame(); });
        AnalyticsBackends::add(recorder);
        NorvikAdManager::Instance().setNetwork(network);
        NVRewardAd::Instance().setMessagePanel(panel);
        PersistableStateController::Create();
        mixer = &engine::SilentMixer::install();

        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        buildSound();
        parts.emplace(GameUiPrefab::build(GameUiPrefab::defaultLooks()));
        frame(FRAME); // the controller starts
    }

    void TearDown() override {
        parts.reset();
        SceneFixture::TearDown();
    }

    static void runFor(float seconds) {
        for (float t = 0; t < seconds; t += FRAME) {
            frame(FRAME);
        }
    }

    // Runs frames until `done` holds, for at most `seconds`; true when it held.
    template <class Predicate> static bool runUntil(Predicate done, float seconds = 5) {
        for (float t = 0; t < seconds; t += FRAME) {
            if (done()) {
                return true;
            }
            frame(FRAME);
        }
        return done();
    }

    // Taps a button by name or path through the event system, as a person would.
    static void click(const std::string& path) {
        ASSERT_EQ(engine::UiAutomation::clickButton(path), engine::ClickOutcome::Queued) << path;
        frames(3, FRAME);
    }

    UiController& ui() const { return parts->uiController; }
    PersistableState& record() const { return PersistableStateController::Instance()->PersistableState(); }
    // The game analytics design events received so far.
    std::vector<std::string> designEvents() const { return recorder->textsOf("gameanalytics"); }
    bool sent(const std::string& text) const {
        const std::vector<std::string> texts = designEvents();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::optional<GameUiPrefab::Parts> parts;
    std::shared_ptr<RecordingAnalyticsBackend> recorder = std::make_shared<RecordingAnalyticsBackend>();
    std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
    std::shared_ptr<HeadlessMessagePanel> panel = std::make_shared<HeadlessMessagePanel>();
    engine::SilentMixer* mixer = nullptr;

private:
    static void buildSound() {
        engine::GameObject& object = engine::GameObject::create("SoundController");
        auto& effects =
            engine::GameObject::create("Effects", &object.transform()).addComponent<engine::AudioSource>();
        effects.playOnAwake = false;
        auto& looped =
            engine::GameObject::create("Looped", &object.transform()).addComponent<engine::AudioSource>();
        looped.playOnAwake = false;
        auto& sound = object.addComponent<SoundController>();
        sound.soundDatabase = SoundDatabase::shared();
        sound.audioSource = &effects;
        sound.audioSourceAlternative = &looped;
    }
};

} // namespace lanes::testing
