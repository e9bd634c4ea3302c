#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/NorvikUtils.h"
#include "src/services/StaticOnlineParams.h"
#include "src/words/DataService.h"
#include "src/words/DatabaseController.h"
#include "src/words/WordDatabaseBuilder.h"
#include "tests/progression/SceneFixture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace lanes::testing {

// The empty scene with a fresh player record and preferences in a data dir of its own, time at zero
// and a seeded random stream. `runFor` steps 60 frames a second.
class ProgressionFixture : public SceneFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        SceneFixture::SetUp();
        engine::Random::initState(20240611);
        PersistableStateController::Create();
    }

    static void runFor(float seconds) {
        const int count = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    // Runs frames until `done` holds, for at most `timeout` seconds; true when it came to hold.
    template <class Done> static bool runUntil(Done done, float timeout) {
        const int limit = static_cast<int>(std::lround(timeout / FRAME));
        for (int i = 0; i < limit && !done(); ++i) {
            frame();
        }
        return done();
    }
    static PersistableState& record() { return PersistableStateController::Instance()->PersistableState(); }
    // Delivers remote parameters: every default, with `overrides` (a JSON object) on top.
    static void remoteConfig(const std::string& overrides) {
        nlohmann::json values = nlohmann::json::object();
        for (const NorvikOnlineParam& param : StaticOnlineParams::all()) {
            values[param.Key] = param.DefaultValue;
        }
        values.update(nlohmann::json::parse(overrides));
        NorvikUtils::setRemoteConfig(values.dump());
    }

    // A word database built from `sources` (the small test sources by default) and a scene's
    // database controller that answers from it.
    DatabaseController& useWordDatabase(const std::filesystem::path& sources = fixtureWordSources()) {
        const auto file = data.dir() / "test-words.db";
        std::filesystem::create_directories(data.dir());
        {
            engine::LogCapture quiet;
            WordDatabaseBuilder::build(sources, file);
        }
        auto& controller =
            engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
        controller.databaseName = "words.db";
        controller.useDataService(DataService::openFile(file));
        return controller;
    }

    static std::filesystem::path fixtureWordSources() {
        return std::filesystem::path(LANES_SOURCE_DIR) / "tests/words/fixtures/words";
    }
    static std::filesystem::path realWordSources() {
        return std::filesystem::path(LANES_SOURCE_DIR) / "assets/words";
    }
    static std::filesystem::path configFile(const std::string& name) {
        return std::filesystem::path(LANES_SOURCE_DIR) / "assets/config" / name;
    }
};

} // namespace lanes::testing
