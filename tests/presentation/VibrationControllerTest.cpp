/*
 * Drives a VibrationController against a recording Haptics device and checks what reaches that
 * device. Each test calls wake, which installs the recorder and then adds the component to a new
 * object, so the component finds the device in place when it starts. The on/off setting lives in
 * PlayerPrefs under "VibrationsEnabled", and the static calls read or flip it without needing the
 * controller object. The recorder writes into a log owned by the fixture, which the tests read
 * after ownership of the recorder has passed to Haptics.
 */
#include "src/presentation/VibrationController.h"

#include "engine/storage/PlayerPrefs.h"
#include "src/presentation/Haptics.h"
#include "tests/progression/SceneFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace lanes {
namespace {

using engine::PlayerPrefs;

// Haptics that record what the game asked of them.
class RecordingHaptics : public Haptics {
public:
    struct Log {
        std::vector<HapticKind> played;
        int initialized = 0;
        int released = 0;
    };
    // The log is held by reference because the recorder itself is handed over to
    // Haptics::setDevice; the fixture keeps the log, so it must outlive the device.
    RecordingHaptics(bool hasHaptics, Log& journal) : supported(hasHaptics), log(journal) {}
    bool isSupported() const override { return supported; }
    void initialize() override { ++log.initialized; }
    void release() override { ++log.released; }
    void play(HapticKind kind) override { log.played.push_back(kind); }

private:
    bool supported;
    Log& log;
};

class VibrationControllerTest : public testing::SceneFixture {
protected:
    // The installed recorder refers to this fixture's log, so the device is taken out before the
    // fixture and its log are destroyed.
    void TearDown() override {
        SceneFixture::TearDown();
        Haptics::setDevice(nullptr);
    }
    VibrationController& wake(bool deviceHasHaptics) {
        Haptics::setDevice(std::make_unique<RecordingHaptics>(deviceHasHaptics, haptics));
        object = &engine::GameObject::create("Vibration");
        return object->addComponent<VibrationController>();
    }

    RecordingHaptics::Log haptics;
    engine::GameObject* object = nullptr;
};

TEST_F(VibrationControllerTest, aDeviceWithoutHapticsReadsVibrationAsOffAndNeverPlaysOne) {
    VibrationController& controller = wake(false);
    EXPECT_FALSE(VibrationController::supportsVibrations());
    EXPECT_FALSE(VibrationController::vibrationsEnabled());
    // Reading the setting must leave the store untouched: a missing key stands for "never chosen".
    EXPECT_FALSE(PlayerPrefs::hasKey("VibrationsEnabled"));
    controller.playVibration(HapticKind::LightImpact);
    VibrationController::toggleVibrations(); // even a stored "on" cannot make it play
    controller.playVibration(HapticKind::MediumImpact);
    EXPECT_TRUE(haptics.played.empty());
    EXPECT_EQ(haptics.initialized, 0);
}

TEST_F(VibrationControllerTest, aDeviceWithHapticsStartsWithVibrationOnAndPlaysTheAskedKinds) {
    VibrationController& controller = wake(true);
    EXPECT_EQ(VibrationController::instance.get(), &controller);
    EXPECT_TRUE(VibrationController::vibrationsEnabled());
    EXPECT_FALSE(PlayerPrefs::hasKey("VibrationsEnabled"));
    controller.playVibration(HapticKind::LightImpact);
    controller.playVibration(HapticKind::MediumImpact);
    EXPECT_EQ(haptics.played, (std::vector{HapticKind::LightImpact, HapticKind::MediumImpact}));
}

TEST_F(VibrationControllerTest, togglingStoresEachNewStateAndSilencesTheHaptics) {
    VibrationController& controller = wake(true);
    VibrationController::toggleVibrations();
    // The fallback -1 tells a missing key apart from a stored 0, so this passes only if the toggle
    // really wrote "off".
    EXPECT_EQ(PlayerPrefs::getInt("VibrationsEnabled", -1), 0);
    controller.playVibration(HapticKind::LightImpact);
    EXPECT_TRUE(haptics.played.empty());
    VibrationController::toggleVibrations();
    EXPECT_EQ(PlayerPrefs::getInt("VibrationsEnabled", -1), 1);
}

TEST_F(VibrationControllerTest, aStoredOffOutlivesTheScene) {
    wake(true);
    VibrationController::toggleVibrations();
    // Loading the scene again stands in for leaving it. The second wake installs a new recorder
    // and a new controller, so the "off" has to come from the stored setting.
    engine::SceneManager::loadSceneImmediately(0);
    wake(true);
    EXPECT_FALSE(VibrationController::vibrationsEnabled());
}

TEST_F(VibrationControllerTest, theHapticsAreTakenWhileTheControllerIsEnabledAndGivenBackAfter) {
    VibrationController& controller = wake(true);
    // Adding the component already enables it, hence one initialize before the test has done
    // anything else.
    EXPECT_EQ(haptics.initialized, 1);
    controller.setEnabled(false);
    EXPECT_EQ(haptics.released, 1);
}

} // namespace
} // namespace lanes
