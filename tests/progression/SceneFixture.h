#pragma once

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/storage/TempDataDir.h"
#include "tests/support/ProcessState.h"

#include <gtest/gtest.h>

namespace lanes::testing {

// An empty scene of its own, fresh preferences and the process-wide state reset (time at zero, no
// record, no services) for each test; `frame` runs one engine frame of the given length.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::reset();
        engine::SceneManager::registerScene(0, "Test", [](engine::Scene&) {});
        engine::SceneManager::loadSceneImmediately(0);
    }
    void TearDown() override { ProcessState::reset(); }

    static void frame(float seconds = 1.0f / 60) { engine::EngineLoop::tick(seconds); }
    static void frames(int count, float seconds = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            frame(seconds);
        }
    }

    engine::testing::TempDataDir data;
};

} // namespace lanes::testing
