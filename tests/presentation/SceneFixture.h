#pragma once

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/storage/TempDataDir.h"

#include <gtest/gtest.h>

namespace lanes::testing {

// An empty scene of its own, fresh preferences and time at zero for each test; `frame` runs one
// engine frame of the given length.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineLoop::clearHooks();
        engine::SceneManager::reset();
        engine::Time::reset();
        engine::SceneManager::registerScene(0, "Test", [](engine::Scene&) {});
        engine::SceneManager::loadSceneImmediately(0);
    }
    void TearDown() override {
        engine::EngineLoop::clearHooks();
        engine::SceneManager::reset();
        engine::Time::reset();
    }

    static void frame(float seconds = 1.0f / 60) { engine::EngineLoop::tick(seconds); }
    static void frames(int count, float seconds = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            frame(seconds);
        }
    }

    engine::testing::TempDataDir data;
};

} // namespace lanes::testing
