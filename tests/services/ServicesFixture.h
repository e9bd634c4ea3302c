#pragma once

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/RecordingAnalyticsBackend.h"
#include "src/services/ServicesConfig.h"
#include "tests/support/ServicesState.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace lanes::testing {

// A fresh data dir, the engine's and the services' process-wide state reset, an empty configuration
// and a recording back end for each test; the log is captured.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::setDataDir(dataDir());
        ServicesState::reset();
        ServicesConfig::setCurrent(ServicesConfig{});
        AnalyticsBackends::add(recorder);
    }

    void TearDown() override {
        ServicesState::reset();
        // Nothing writes into the directory while it is removed.
        engine::Paths::setDataDir(root / "after-test");
    }

    std::filesystem::path dataDir() const { return root / "data"; }
    std::filesystem::path analyticsDir() const { return dataDir() / "analytics"; }

    TempDir temp{"lanes-services"};
    const std::filesystem::path root = temp.path();
    std::shared_ptr<RecordingAnalyticsBackend> recorder = std::make_shared<RecordingAnalyticsBackend>();
    engine::LogCapture log;
};

} // namespace lanes::testing
