/*
 * Verifies the game's synthesized sound clips and the synthesizer that renders them. The clip
 * tests walk the list returned by clips() and check its order, the loudness and edges of the
 * samples, and that repeated synthesis gives equal results. To show that clips are distinct,
 * spectrum() turns each one into a unit vector of band magnitudes and similarity() compares two
 * such vectors. The remaining tests cover when samples are rendered, how a loud mix is limited and
 * how a requested length is padded.
 */
#include "src/presentation/SoundDatabase.h"

#include "engine/audio/AudioClip.h"
#include "src/presentation/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lanes {
namespace {

// Magnitudes at 40 pitches a fifth of an octave apart (80 Hz to 18 kHz), normalised to length 1:
// a coarse fingerprint of where a sound's energy lies.
std::vector<double> spectrum(const std::vector<float>& samples) {
    std::vector<double> bands;
    for (int band = 0; band < 40; ++band) {
        // Five bands make an octave: band 0 is 80 Hz, band 5 is 160 Hz and band 39 about 17.8 kHz.
        const double frequency = 80 * std::pow(2.0, band / 5.0);
        double re = 0;
        double im = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Correlating with both cosine and sine and taking the length of the pair gives a
            // magnitude that doesn't depend on where in its cycle the tone starts.
            const double phase = 6.283185307179586 * frequency * double(i) / SoundSynthesizer::SAMPLE_RATE;
            re += samples[i] * std::cos(phase);
            im += samples[i] * std::sin(phase);
        }
        bands.push_back(std::hypot(re, im));
    }
    // Scaling to length 1 removes loudness from the comparison, so a quieter copy of a sound still
    // counts as the same. An all-zero clip would give NaN here, which fails the later less-than
    // check.
    double norm = 0;
    for (double magnitude : bands) {
        norm += magnitude * magnitude;
    }
    for (double& magnitude : bands) {
        magnitude /= std::sqrt(norm);
    }
    return bands;
}

// Cosine similarity of two normalised fingerprints. Magnitudes are not negative, so the result
// runs from 0 for no shared bands to 1 for the same shape. Both vectors must have the same length,
// as the loop follows the first.
double similarity(const std::vector<double>& a, const std::vector<double>& b) {
    double dot = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        dot += a[i] * b[i];
    }
    return dot;
}

class SoundDatabaseTest : public ::testing::Test {
protected:
    // The shared database is used by each test of this fixture, so samples rendered in one test
    // may already be there in the next; a check on lazy rendering needs its own database.
    const SoundDatabase* sounds = &SoundDatabase::shared();
};

// The order is part of the check: adding, removing or moving a clip in the database means changing
// this list too.
TEST_F(SoundDatabaseTest, listsEveryClipInFieldOrderUnderItsFieldName) {
    std::vector<std::string> names;
    for (const auto& clip : sounds->clips()) {
        ASSERT_NE(clip, nullptr);
        names.push_back(clip->name());
    }
    EXPECT_THAT(names, ::testing::ElementsAre("click", "spawnOpponent", "countdownCounter", "countdownGo",
                                              "bonus", "correctAnswer", "wrongAnswer", "crossFinishWin",
                                              "crossFinishLose", "diamondsStartFlying", "collectDiamonds",
                                              "jump", "placeLetterBlock", "spawnLetterBlock",
                                              "spawnEndGameCylinder", "activateEndGameCylinder"));
}

TEST_F(SoundDatabaseTest, everyClipIsShortAudibleUnclippedAndFreeOfClicksAtItsEdges) {
    for (const auto& clip : sounds->clips()) {
        SCOPED_TRACE(clip->name());
        const std::vector<float>& samples = clip->samples();
        EXPECT_EQ(clip->frequency(), SoundSynthesizer::SAMPLE_RATE);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 1.5f);
        float peak = 0;
        for (float sample : samples) {
            // Checked for each sample because a NaN would slip through std::max, which keeps the
            // old peak when the comparison is false.
            ASSERT_TRUE(std::isfinite(sample));
            peak = std::max(peak, std::abs(sample));
        }
        EXPECT_LE(peak, SoundSynthesizer::PEAK_LIMIT);
        EXPECT_GT(peak, 0.1f);
        // A sound that starts or stops on a large sample is heard as a click.
        EXPECT_LT(std::abs(samples.front()), 0.01f);
        EXPECT_LT(std::abs(samples.back()), 0.01f);
    }
}

TEST_F(SoundDatabaseTest, noTwoClipsShareALengthOrASpectrum) {
    const auto clips = sounds->clips();
    // Fingerprints are computed once per clip, since each takes 40 passes over the samples and is
    // then compared with those of the other clips.
    std::vector<std::vector<double>> fingerprints;
    for (const auto& clip : clips) {
        fingerprints.push_back(spectrum(clip->samples()));
    }
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Starting at i + 1 visits each pair once and keeps a clip from being compared with
        // itself.
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            SCOPED_TRACE(clips[i]->name() + " / " + clips[j]->name());
            EXPECT_NE(clips[i]->sampleCount(), clips[j]->sampleCount());
            EXPECT_LT(similarity(fingerprints[i], fingerprints[j]), 0.97);
        }
    }
}

TEST_F(SoundDatabaseTest, synthesisGivesTheSameSamplesOnEveryRun) {
    const SoundDatabase again = SoundDatabase::synthesize();
    const auto first = sounds->clips();
    const auto second = again.clips();
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact equality, without tolerance: any noise in the synthesis has to be repeatable from
        // run to run.
        EXPECT_EQ(first[i]->samples(), second[i]->samples()) << first[i]->name();
    }
}

TEST(SoundDatabase, clipsRenderNothingUntilTheirSamplesAreReadAndThenHoldTheLengthTheyAnnounced) {
    // A database of its own is needed because the shared one may have been rendered by earlier
    // tests.
    const SoundDatabase fresh = SoundDatabase::synthesize();
    for (const auto& clip : fresh.clips()) {
        EXPECT_FALSE(clip->samplesReady()) << clip->name();
    }
    const auto& countdownGo = fresh.countdownGo;
    // Taken before samples() is called, since that call triggers the rendering. The announced
    // count has to be right without it.
    const std::size_t announced = countdownGo->sampleCount();
    EXPECT_EQ(countdownGo->samples().size(), announced);
    EXPECT_TRUE(countdownGo->samplesReady());
    // Reading one clip must not render its neighbours.
    EXPECT_FALSE(fresh.click->samplesReady());
}

TEST(SoundSynthesizer, scalesALoudMixDownToThePeakLimitAndKeepsAQuietOneAsItIs) {
    const Envelope held{0.001f, 0.0f, 1.0f, 0.01f};
    std::vector<Voice> loud;
    // Four full-level square waves can add up to about 4, so the mix has to be scaled down.
    for (float pitch : {220.0f, 330.0f, 440.0f, 550.0f}) {
        loud.push_back(Voice{Waveform::Square, 0, 0.2f, pitch, 0, 1.0f, held});
    }
    const std::vector<float> limited = SoundSynthesizer::render(loud);
    // The largest magnitude may belong to a negative sample, so the search compares absolute
    // values and the result is made positive afterwards.
    const float loudPeak = std::abs(*std::max_element(
        limited.begin(), limited.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_FLOAT_EQ(loudPeak, SoundSynthesizer::PEAK_LIMIT);

    const std::vector<float> quiet =
        SoundSynthesizer::render({Voice{Waveform::Sine, 0, 0.2f, 440, 0, 0.25f, held}});
    const float quietPeak = *std::max_element(quiet.begin(), quiet.end());
    EXPECT_NEAR(quietPeak, 0.25f, 0.01f);
}

TEST(SoundSynthesizer, keepsTheRequestedLengthWhenTheVoicesEndSooner) {
    const std::vector<float> looped =
        SoundSynthesizer::render({Voice{Waveform::Triangle, 0, 0.1f, 440, 0, 0.5f, {}}}, 0.3f);
    // Adding 0.5 before truncating rounds the length to the nearest whole sample.
    EXPECT_EQ(looped.size(), std::size_t(0.3 * SoundSynthesizer::SAMPLE_RATE + 0.5));
    // The voice ends after 0.1 seconds, so from that sample on the padding has to be exact silence
    // up to 0.3 seconds.
    EXPECT_TRUE(std::all_of(looped.begin() + SoundSynthesizer::SAMPLE_RATE / 10, looped.end(),
                            [](float sample) { return sample == 0; }));
}

} // namespace
} // namespace lanes
