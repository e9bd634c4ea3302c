/*
 * Checks that the sound and vibration switches of the settings menu show the right icon, store
 * their state in the player preferences, and that the vibration switch is hidden where haptics are
 * missing. The build helper chooses the haptics device, creates the controllers, wires the toggles
 * and runs the first frame, in that order.
 */
#include "src/presentation/DropDownMenuToggles.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/presentation/Haptics.h"
#include "src/presentation/NoHaptics.h"
#include "src/presentation/SoundController.h"
#include "src/presentation/VibrationController.h"
#include "tests/progression/SceneFixture.h"

#include <gtest/gtest.h>

namespace lanes {
namespace {

// Haptics that are there but do nothing, for a device that has them.
class PresentHaptics : public NoHaptics {
public:
    // Reporting support is the only difference from NoHaptics, so the vibration switch appears
    // while the inherited calls still do nothing.
    bool isSupported() const override { return true; }
};

class DropDownMenuTogglesTest : public testing::SceneFixture {
protected:
    void TearDown() override {
        SceneFixture::TearDown();
        // The device is shared by the whole process and outlives the scene. Left in place, it
        // would make a later build(false) look like a device with haptics, since that path never
        // clears it.
        Haptics::setDevice(nullptr);
    }

    // The settings scene as the game builds it on a device with or without haptics; the toggles
    // start with the first frame.
    DropDownMenuToggles& build(bool deviceHasHaptics) {
        // Installed before the controllers and toggles exist, so whichever of them asks first
        // already finds it.
        if (deviceHasHaptics) {
            Haptics::setDevice(std::make_unique<PresentHaptics>());
        }
        engine::GameObject& controllers = engine::GameObject::create("Controllers");
        controllers.addComponent<SoundController>();
        controllers.addComponent<VibrationController>();
        engine::Transform& menu = engine::RectTransform::create("Menu", nullptr);
        DropDownMenuToggles& toggles = menu.gameObject().addComponent<DropDownMenuToggles>();
        toggles.soundIcon =
            engine::RectTransform::create("Sound", &menu).gameObject().addComponent<engine::Image>();
        toggles.vibrationIcon =
            engine::RectTransform::create("Vibration", &menu).gameObject().addComponent<engine::Image>();
        toggles.soundOnSprite = "sound-on";
        toggles.soundOffSprite = "sound-off";
        toggles.vibrationOnSprite = "vibration-on";
        toggles.vibrationOffSprite = "vibration-off";
        // The icons and sprite names must be set by now, because this frame is where the toggles
        // pick their first sprites.
        frame();
        return toggles;
    }
};

TEST_F(DropDownMenuTogglesTest, aDesktopWithoutHapticsHidesTheVibrationSwitchAndShowsSoundOn) {
    DropDownMenuToggles& toggles = build(false);
    EXPECT_EQ(toggles.soundIcon->sprite, "sound-on");
    EXPECT_FALSE(toggles.vibrationIcon->gameObject().activeSelf());
}

TEST_F(DropDownMenuTogglesTest, eachSwitchShowsAndStoresItsNewStateWhenToggled) {
    DropDownMenuToggles& toggles = build(true);
    EXPECT_TRUE(toggles.vibrationIcon->gameObject().activeSelf());
    EXPECT_EQ(toggles.vibrationIcon->sprite, "vibration-on");

    toggles.ToggleSounds();
    EXPECT_EQ(toggles.soundIcon->sprite, "sound-off");
    // The fallback of -1 tells a stored 0 from a missing key, so this proves that the toggle wrote
    // the setting.
    EXPECT_EQ(engine::PlayerPrefs::getInt("SoundEnabled", -1), 0);
    toggles.ToggleVibrations();
    EXPECT_EQ(toggles.vibrationIcon->sprite, "vibration-off");
    EXPECT_EQ(engine::PlayerPrefs::getInt("VibrationsEnabled", -1), 0);

    // A second toggle must lead back to the starting icons, which shows that the switches flip
    // rather than only turn off.
    toggles.ToggleSounds();
    toggles.ToggleVibrations();
    EXPECT_EQ(toggles.soundIcon->sprite, "sound-on");
    EXPECT_EQ(toggles.vibrationIcon->sprite, "vibration-on");
}

} // namespace
} // namespace lanes
