/*
 * Checks sound sources, clips and the listener's pause against a mixer that makes no sound but
 * keeps a list of playing voices, their settings and a history of plays. The source tests start
 * sounds, run simulated frames and then ask the source or the mixer what is still playing. The
 * clips are short, 0.1 and 0.5 seconds, and the waits are chosen to fall clearly before or after
 * their ends.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentMixer.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/EngineFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::shared_ptr<const AudioClip> clipOf(const std::string& name, float seconds) {
    // At 1000 samples a second each sample is a millisecond, so a clip of 0.1 seconds holds 100
    // samples.
    constexpr int RATE = 1000;
    return AudioClip::create(name, RATE, std::vector<float>(static_cast<std::size_t>(seconds * RATE), 0.25f));
}

class AudioSourceTest : public engine::testing::EngineFixture {
protected:
    // The silent mixer is installed while the fixture is being constructed, so it is in place
    // before a test makes its first source.
    SilentMixer& mixer = SilentMixer::install();
    std::shared_ptr<const AudioClip> click = clipOf("click", 0.1f);
    std::shared_ptr<const AudioClip> loopClip = clipOf("spawnOpponent", 0.5f);

    AudioSource& makeSource(bool playOnAwake = false) {
        GameObject& object = GameObject::create("Sound");
        // The object is inactive while the source is set up. Otherwise the source would be enabled
        // before its clip and its playOnAwake flag had been given.
        object.setActive(false);
        AudioSource& source = object.addComponent<AudioSource>();
        source.playOnAwake = playOnAwake;
        source.clip = loopClip;
        object.setActive(true);
        return source;
    }

    // Runs frames for `seconds` of unscaled time.
    void runFor(float seconds) { tick(static_cast<int>(seconds / FRAME + 0.5f)); }
};

} // namespace

TEST_F(AudioSourceTest, OneShotsOverlapAndEndAfterTheirClipLength) {
    AudioSource& source = makeSource();
    source.playOneShot(click, 0.5f);
    source.playOneShot(click);
    EXPECT_THAT(mixer.playingClips(), ElementsAre("click", "click"));
    // The history is in order of play, so entry 0 is the first click, with the volume given for
    // that shot alone.
    EXPECT_EQ(mixer.history()[0].settings.volume, 0.5f);
    EXPECT_TRUE(source.isPlaying());

    runFor(0.2f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(mixer.playingClips(), IsEmpty());
    EXPECT_EQ(mixer.playCount("click"), 2);
}

TEST_F(AudioSourceTest, PlayRestartsTheOwnClipAndALoopRunsUntilStopped) {
    AudioSource& source = makeSource();
    source.loop = true;
    source.play();
    // Playing again replaces the source's own voice, so one clip is listed, unlike two one-shots,
    // which overlap.
    source.play();
    EXPECT_THAT(mixer.playingClips(), ElementsAre("spawnOpponent"));
    EXPECT_TRUE(mixer.history().back().settings.loop);

    // Two seconds are four lengths of the 0.5 second clip, so only looping can keep it going.
    runFor(2);
    EXPECT_TRUE(source.isPlaying());
    source.playOneShot(click);
    // Stop ends the one-shot along with the source's own loop.
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(mixer.playingClips(), IsEmpty());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheVoiceThatIsPlaying) {
    AudioSource& source = makeSource();
    source.loop = true;
    // A volume of 0 still starts a voice, and the same voice becomes audible once the volume is
    // raised.
    source.setVolume(0);
    source.play();
    VoiceId voice = mixer.history().back().voice;
    source.setVolume(0.6f);
    ASSERT_NE(mixer.settingsOf(voice), nullptr);
    EXPECT_FLOAT_EQ(mixer.settingsOf(voice)->volume, 0.6f);
    // Muting sets the voice's volume to 0 but does not end it, so the source still counts as
    // playing.
    source.setMute(true);
    EXPECT_FLOAT_EQ(mixer.settingsOf(voice)->volume, 0);
    EXPECT_TRUE(source.isPlaying());
    // Volumes above 1 are clamped, so 3 reads back as 1.
    source.setVolume(3);
    EXPECT_FLOAT_EQ(source.volume(), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStopsEverything) {
    // The source starts as soon as makeSource activates its object, with no call to play.
    AudioSource& source = makeSource(true);
    EXPECT_THAT(mixer.playingClips(), ElementsAre("spawnOpponent"));
    source.playOneShot(click);

    source.gameObject().setActive(false);
    EXPECT_THAT(mixer.playingClips(), IsEmpty());
    // Activating the object again starts the clip a second time, which brings its count to 2.
    source.gameObject().setActive(true);
    EXPECT_EQ(mixer.playCount("spawnOpponent"), 2);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEveryVoiceWhereItWasUntilResumed) {
    AudioSource& source = makeSource();
    source.playOneShot(click);
    // The click of 0.1 seconds has played for 0.05 when the pause comes. The paused second does
    // not count; 0.02 more makes 0.07, still playing, and another 0.05 makes 0.12, past its end.
    runFor(0.05f);
    AudioListener::setPause(true);
    EXPECT_TRUE(AudioListener::pause());
    runFor(1);
    EXPECT_TRUE(source.isPlaying());

    AudioListener::setPause(false);
    runFor(0.02f);
    EXPECT_TRUE(source.isPlaying());
    runFor(0.05f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PitchShortensTheTimeAClipPlays) {
    AudioSource& source = makeSource();
    // At pitch 2 the click lasts 0.1 / 2 = 0.05 seconds, so it is over after 0.07, when at normal
    // pitch it would still play.
    source.setPitch(2);
    source.clip = click;
    source.play();
    runFor(0.07f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ADeferredClipIsTimedByItsLengthAndRendersItsSamplesOnceOnTheirFirstRead) {
    int renders = 0;
    // The length comes from the declared figures, 100 samples at 1000 a second, so the clip can be
    // timed without calling the function. The counter is captured by reference and must outlive
    // any render.
    auto deferred = AudioClip::createDeferred("later", 1000, 100, [&renders] {
        ++renders;
        return std::vector<float>(100, 0.5f);
    });
    EXPECT_FLOAT_EQ(deferred->length(), 0.1f);
    AudioSource& source = makeSource();
    source.clip = deferred;
    source.play();
    runFor(0.05f);
    EXPECT_TRUE(source.isPlaying());
    runFor(0.1f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(renders, 0) << "the silent mixer needs no samples";
    EXPECT_FALSE(deferred->samplesReady());

    // The first read renders the samples: 0.5 * 32768 = 16384. The read of the float samples after
    // it reuses them, which is why the counter stops at 1.
    EXPECT_EQ(deferred->toPcm16(), std::vector<std::int16_t>(100, 16384));
    EXPECT_EQ(deferred->samples(), std::vector<float>(100, 0.5f));
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(deferred->samplesReady());
}

TEST(AudioClip, ConvertsBetweenFloatAnd16BitSamples) {
    // The values include both ends of the 16-bit range. Dividing by 32768 turns 16384 into 0.5 and
    // -32768 into -1, and converting back has to give the same integers.
    std::vector<std::int16_t> pcm{0, 16384, -32768, 32767, -5};
    auto clip = AudioClip::fromPcm16("tone", 22050, pcm);
    EXPECT_FLOAT_EQ(clip->samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples()[2], -1);
    EXPECT_FLOAT_EQ(clip->length(), 5.0f / 22050);
    EXPECT_EQ(clip->toPcm16(), pcm);
    // Samples outside -1 to 1 are clamped instead of wrapping, and the top is 32767 because the
    // range reaches one further below zero than above.
    EXPECT_EQ(AudioClip::create("loud", 100, {2.0f, -2.0f})->toPcm16(),
              (std::vector<std::int16_t>{32767, -32768}));
}

// A long headless session plays thousands of sounds: the mixer keeps its memory flat.
TEST_F(AudioSourceTest, TheSilentMixerForgetsFinishedVoicesAndKeepsOnlyTheLatestPlays) {
    // Three times the history's length makes sure that old entries had to be dropped.
    const std::size_t plays = 3 * SilentMixer::HISTORY_LENGTH;
    VoiceId first = 0;
    for (std::size_t i = 0; i < plays; ++i) {
        const VoiceId voice = mixer.play(click, VoiceSettings{});
        first = first == 0 ? voice : first;
        runFor(0.2f); // longer than the click
    }
    EXPECT_EQ(mixer.history().size(), SilentMixer::HISTORY_LENGTH);
    EXPECT_EQ(mixer.history().back().clipName, "click");
    // The play count does not come from the shortened history, so it still includes the plays that
    // were forgotten.
    EXPECT_EQ(mixer.playCount("click"), static_cast<int>(plays)) << "counts stay exact";
    EXPECT_EQ(mixer.settingsOf(first), nullptr) << "a finished voice is gone";
    EXPECT_THAT(mixer.playingClips(), IsEmpty());

    // The loop runs for four of its lengths, and then a new sound starts; neither the time passed
    // nor the new play may drop its voice.
    const VoiceId looping = mixer.play(loopClip, VoiceSettings{.loop = true});
    runFor(2.0f);
    mixer.play(click, VoiceSettings{});
    EXPECT_TRUE(mixer.isPlaying(looping)) << "a looping voice is never pruned";
}
