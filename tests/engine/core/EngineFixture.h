#pragma once

#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::testing {

// A clean engine for every test: no scenes, no hooks, time at zero.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    // In the constructor, so that members of derived fixtures are made in the clean engine.
    EngineFixture() { resetEngine(); }
    void TearDown() override { resetEngine(); }

    static void tick(int frames = 1, float seconds = FRAME) {
        for (int i = 0; i < frames; ++i) {
            EngineLoop::tick(seconds);
        }
    }

private:
    static void resetEngine() {
        SceneManager::reset();
        EngineLoop::clearHooks();
        Time::reset();
    }
};

// Writes "<object>:<callback>" into a shared journal for every callback it receives (fixedUpdate
// only when asked, since the number of fixed steps per frame varies).
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& log, bool alsoFixedUpdate = false)
        : journal(log), recordFixedUpdate(alsoFixedUpdate) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override {
        if (recordFixedUpdate) {
            note("fixedUpdate");
        }
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void note(const std::string& event) { journal.push_back(name() + ":" + event); }

private:
    std::vector<std::string>& journal;
    bool recordFixedUpdate;
};

} // namespace engine::testing
