#pragma once

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "src/services/AdEventJson.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/NVRewardAd.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/RecordingAnalyticsBackend.h"
#include "src/services/ReviewView.h"
#include "src/services/ServicesConfig.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace lanes::testing {

// A fresh data dir, fresh service singletons, an empty configuration and a recording back end
// for each test; the log is captured.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanes-services-XXXXXX").string();
        root = mkdtemp(pattern.data());
        engine::Paths::setDataDir(dataDir());
        resetServices();
        ServicesConfig::setCurrent(ServicesConfig{});
        AnalyticsBackends::add(recorder);
    }

    void TearDown() override {
        resetServices();
        ServicesConfig::reset();
        engine::Paths::setDataDir(root / "after-test");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static void resetServices() {
        AnalyticsBackends::clear();
        NorvikAnalyticsManager::resetForTests();
        NorvikAdManager::resetForTests();
        NVRewardAd::resetForTests();
        AdEventJson::resetForTests();
        ReviewView::resetForTests();
        NorvikUtils::roundSuccess = false;
    }

    std::filesystem::path dataDir() const { return root / "data"; }
    std::filesystem::path analyticsDir() const { return dataDir() / "analytics"; }

    std::filesystem::path root;
    std::shared_ptr<RecordingAnalyticsBackend> recorder = std::make_shared<RecordingAnalyticsBackend>();
    engine::LogCapture log;
};

} // namespace lanes::testing
