/*
 * Plays short generated tones and follows each voice by the id that play returns, where 0 means
 * that nothing was started. Playback runs in real time beside the test, so the end of a voice is
 * polled for with a deadline instead of being expected at a fixed moment.
 */
#include "engine/sdl/SdlAudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

// The real mixer on SDL's dummy driver: it plays at the device's pace but nobody hears it.
class SdlAudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the mixer opens, because SDL picks its audio driver when audio
        // starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string whyNot;
        mixer = SdlAudioMixer::open(whyNot);
        ASSERT_NE(mixer, nullptr) << whyNot;
    }

    static std::shared_ptr<const AudioClip> tone(float seconds) {
        constexpr int RATE = 22050;
        // The fraction is cut off: 0.05 seconds at 22050 gives 1102 samples.
        std::vector<float> samples(static_cast<std::size_t>(seconds * RATE));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.1f);
        }
        return AudioClip::create("tone", RATE, std::move(samples));
    }

    // Waits (at most two seconds) until `done` holds.
    static bool eventually(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::unique_ptr<SdlAudioMixer> mixer;
};

} // namespace

TEST_F(SdlAudioMixerTest, AVoicePlaysItsClipToTheEndAndALoopedOneUntilStopped) {
    // The looped clip is six times shorter than this one, so it can only outlast it by going
    // round.
    const VoiceId once = mixer->play(tone(0.3f), {});
    const VoiceId looped = mixer->play(tone(0.05f), {1, 1, true});
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, 0u);
    EXPECT_NE(once, looped);
    EXPECT_TRUE(mixer->isPlaying(once));
    EXPECT_TRUE(eventually([&] { return !mixer->isPlaying(once); }));
    EXPECT_TRUE(mixer->isPlaying(looped)) << "a looped voice goes round";
    mixer->stop(looped);
    EXPECT_FALSE(mixer->isPlaying(looped));
    EXPECT_EQ(mixer->play(nullptr, {}), 0u);
}

TEST_F(SdlAudioMixerTest, PausingHoldsEveryVoiceAndResumingLetsThemFinish) {
    mixer->setPaused(true);
    const VoiceId voice = mixer->play(tone(0.05f), {});
    ASSERT_NE(voice, 0u);
    // Four times the clip's 50 milliseconds: a voice that ignored the pause would have ended by
    // now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(mixer->isPlaying(voice)) << "a voice started while paused waits for the resume";
    mixer->setPaused(false);
    EXPECT_FALSE(mixer->isPaused());
    EXPECT_TRUE(eventually([&] { return !mixer->isPlaying(voice); }));
}

TEST_F(SdlAudioMixerTest, WhenEveryChannelIsBusyANewSoundIsDropped) {
    const auto clip = tone(0.05f);
    for (int i = 0; i < SdlAudioMixer::CHANNELS; ++i) {
        // Looped voices never finish by themselves, so no channel comes free before the last play
        // below.
        ASSERT_NE(mixer->play(clip, {1, 1, true}), 0u) << "voice " << i;
    }
    EXPECT_EQ(mixer->play(clip, {}), 0u);
}
