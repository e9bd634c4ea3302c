/*
 * Checks how SoundController switches, overlaps, loops and fades sounds, by reading back what a
 * silent mixer recorded. Each test gets an empty scene and a newly installed mixer, then calls
 * wake() to build the controller with one source for one-shots and one for the loop. Time moves
 * only when a test runs frames, so fade volumes can be computed exactly from the frame lengths.
 * The on/off state lives in PlayerPrefs, which outlasts a scene reload within a test.
 */
#include "src/presentation/SoundController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentMixer.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/progression/SceneFixture.h"

#include <gtest/gtest.h>

namespace lanes {
namespace {

using engine::PlayerPrefs;
using engine::SilentMixer;

SoundDatabase::Clip beep(const char* name, float seconds = 0.5f) {
    return engine::AudioClip::create(name, 1000, std::vector<float>(std::size_t(seconds * 1000), 0.1f));
}

class SoundControllerTest : public testing::SceneFixture {
protected:
    // The mixer must be in place before wake() creates sources, because the checks read voices
    // from this mixer alone.
    void SetUp() override {
        SceneFixture::SetUp();
        mixer = &SilentMixer::install();
    }

    // Builds the scene's sound object the way the game scene wires it.
    SoundController& wake() {
        engine::GameObject& object = engine::GameObject::create("Sound");
        auto& oneShots = object.addComponent<engine::AudioSource>();
        auto& looped = object.addComponent<engine::AudioSource>();
        // Neither source may start by itself, or the mixer's play counts would include sounds no
        // test asked for.
        oneShots.playOnAwake = looped.playOnAwake = false;
        SoundController& controller = object.addComponent<SoundController>();
        controller.audioSource = oneShots;
        controller.audioSourceAlternative = looped;
        controller.soundDatabase.click = beep("click");
        return controller;
    }

    // The volume the loop voice has now (it is the last voice played).
    float loopVolume() const {
        // Valid only while the loop is the newest voice: a one-shot played after it would be
        // measured instead. A voice without settings gives -1, which no expected volume matches.
        const auto* settings = mixer->settingsOf(mixer->history().back().voice);
        return settings ? settings->volume : -1;
    }

    SilentMixer* mixer = nullptr;
};

TEST_F(SoundControllerTest, aFirstStartHasSoundOnWithoutStoringAnything) {
    SoundController& controller = wake();
    EXPECT_EQ(SoundController::instance.get(), &controller);
    EXPECT_TRUE(SoundController::soundEnabled());
    EXPECT_FALSE(PlayerPrefs::hasKey("SoundEnabled"));
}

TEST_F(SoundControllerTest, togglingStoresEachNewStateAndTheNextWakeReadsIt) {
    wake();
    SoundController::toggleSound();
    EXPECT_FALSE(SoundController::soundEnabled());
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(PlayerPrefs::getInt("SoundEnabled", -1), 0);
    SoundController::toggleSound();
    EXPECT_TRUE(SoundController::soundEnabled());
    EXPECT_EQ(PlayerPrefs::getInt("SoundEnabled", -1), 1);

    SoundController::toggleSound();
    // The reload gives the second wake() a new scene, so its state can come only from the stored
    // preference, which the third toggle left at 0.
    engine::SceneManager::loadSceneImmediately(0);
    wake();
    EXPECT_FALSE(SoundController::soundEnabled());
}

TEST_F(SoundControllerTest, oneShotsOverlapWhileSoundIsOnAndNothingPlaysWhenItIsOff) {
    SoundController& controller = wake();
    controller.playClickSound();
    controller.PlaySound(beep("correctAnswer"));
    // A null clip is ignored, so the count below stays at the two real clips.
    controller.PlaySound(nullptr);
    EXPECT_EQ(mixer->playingClips().size(), 2u);

    SoundController::toggleSound();
    controller.PlaySound(beep("wrongAnswer"));
    EXPECT_EQ(mixer->playCount("wrongAnswer"), 0);
    // Turning sound off leaves what already plays alone.
    EXPECT_EQ(mixer->playingClips().size(), 2u);
}

TEST_F(SoundControllerTest, aRepeatingSoundLoopsFadingInAndOutOverAFifthOfASecond) {
    SoundController& controller = wake();
    frame(0.05f);
    // The call itself makes the first fade step, using the last frame's length: 0.05 of 0.2
    // seconds gives 0.25. Two more frames give 0.75, and the three after them stop at 1.
    controller.PlayRepeatingSound(beep("spawnOpponent", 0.3f));
    ASSERT_TRUE(mixer->history().back().settings.loop);
    EXPECT_NEAR(loopVolume(), 0.25f, 1e-4);
    frames(2, 0.05f);
    EXPECT_NEAR(loopVolume(), 0.75f, 1e-4);
    frames(3, 0.05f);
    EXPECT_FLOAT_EQ(loopVolume(), 1);

    controller.StopRepeatingSound();
    EXPECT_NEAR(loopVolume(), 0.75f, 1e-4);
    // Three steps take the volume from 0.75 to about zero, yet the source still plays; it stops
    // within the next two frames.
    frames(3, 0.05f);
    EXPECT_TRUE(controller.audioSourceAlternative->isPlaying());
    frames(2, 0.05f);
    EXPECT_FALSE(controller.audioSourceAlternative->isPlaying());
}

TEST_F(SoundControllerTest, restartingTheLoopDropsTheFadeOutThatWasRunning) {
    SoundController& controller = wake();
    frame(0.05f);
    controller.PlayRepeatingSound(beep("spawnOpponent", 0.3f));
    frames(5, 0.05f);
    controller.StopRepeatingSound();
    controller.PlayRepeatingSound(beep("spawnOpponent", 0.3f));
    // Half a second is well past the 0.2 second fade, so a fade-out left running would have
    // silenced the new loop by now.
    frames(10, 0.05f);
    EXPECT_TRUE(controller.audioSourceAlternative->isPlaying());
    EXPECT_FLOAT_EQ(loopVolume(), 1);
    EXPECT_EQ(mixer->playCount("spawnOpponent"), 2);
}

TEST_F(SoundControllerTest, aLoopStartedBeforeSoundWentOffStillStopsWhenAsked) {
    SoundController& controller = wake();
    controller.PlayRepeatingSound(beep("spawnOpponent", 0.3f));
    SoundController::toggleSound();
    controller.PlayRepeatingSound(beep("other", 0.3f));
    EXPECT_EQ(mixer->playCount("other"), 0);
    // No frame runs before the check, so with sound off the stop has to take effect inside the
    // call, without a fade.
    controller.StopRepeatingSound();
    EXPECT_FALSE(controller.audioSourceAlternative->isPlaying());
}

} // namespace
} // namespace lanes
