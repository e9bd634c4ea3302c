#include "src/presentation/SoundDatabase.h"

#include "engine/audio/AudioClip.h"
#include "src/presentation/SoundSynthesizer.h"

#include <string>
#include <vector>

namespace lanes {

namespace {

// Note pitches (Hz).
constexpr float F3 = 174.61f, A3 = 220.00f, C4 = 261.63f, EB4 = 311.13f, G4 = 392.00f;
constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, A5 = 880.00f, C6 = 1046.50f, E6 = 1318.51f,
                G6 = 1567.98f, C7 = 2093.00f;

Voice tone(Waveform waveform, float start, float duration, float frequency, float amplitude,
           Envelope envelope, float endFrequency = 0, std::uint32_t noiseSeed = 1) {
    return Voice{waveform, start, duration, frequency, endFrequency, amplitude, envelope, noiseSeed};
}

// Notes that start `spacing` seconds apart and all ring on until `end`.
std::vector<Voice> arpeggio(Waveform waveform, const std::vector<float>& pitches, float start, float spacing,
                            float end, float amplitude, Envelope envelope) {
    std::vector<Voice> notes;
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        const float noteStart = start + spacing * static_cast<float>(i);
        notes.push_back(tone(waveform, noteStart, end - noteStart, pitches[i], amplitude, envelope));
    }
    return notes;
}

std::vector<Voice> joined(std::vector<Voice> first, const std::vector<Voice>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A key tap: a short falling blip over a breath of noise, soft enough to hear on every press.
std::vector<Voice> clickSound() {
    return {tone(Waveform::Sine, 0, 0.04f, 1400, 0.45f, {0.001f, 0.02f, 0, 0.005f}, 700),
            tone(Waveform::Noise, 0, 0.012f, 3000, 0.2f, {0.0005f, 0.006f, 0, 0.002f}, 0, 11)};
}

// Two rising blips; rendered with a pause after them so that the loop breathes.
std::vector<Voice> spawnOpponentSound() {
    const Envelope blip{0.003f, 0.05f, 0.2f, 0.02f};
    return {tone(Waveform::Triangle, 0, 0.08f, 740, 0.45f, blip, A5),
            tone(Waveform::Triangle, 0.15f, 0.08f, A5, 0.35f, blip, C6)};
}
constexpr float SPAWN_OPPONENT_LOOP_SECONDS = 0.3f;

// A clean beep with its octave for each number of the countdown.
std::vector<Voice> countdownCounterSound() {
    const Envelope beep{0.003f, 0.15f, 0, 0.03f};
    return {tone(Waveform::Sine, 0, 0.22f, E5, 0.5f, beep),
            tone(Waveform::Sine, 0, 0.22f, E5 * 2, 0.15f, beep)};
}

// "GO": a bright open fifth, higher than the numbers and held a little.
std::vector<Voice> countdownGoSound() {
    const Envelope held{0.005f, 0.3f, 0.3f, 0.15f};
    return {tone(Waveform::Square, 0, 0.6f, A5, 0.22f, held),
            tone(Waveform::Sine, 0, 0.6f, A5 * 1.5f, 0.25f, held),
            tone(Waveform::Sine, 0, 0.6f, A5 / 2, 0.3f, held)};
}

// A rising shimmer.
std::vector<Voice> bonusSound() {
    const Envelope swell{0.01f, 0.35f, 0.2f, 0.1f};
    return {tone(Waveform::Sine, 0, 0.45f, 600, 0.4f, swell, 1800),
            tone(Waveform::Triangle, 0, 0.45f, 1200, 0.12f, swell, 3600)};
}

// Success: a quickly spread major chord.
std::vector<Voice> correctAnswerSound() {
    const Envelope ring{0.005f, 0.25f, 0.25f, 0.12f};
    return joined(arpeggio(Waveform::Sine, {C5, E5, G5}, 0, 0.05f, 0.5f, 0.3f, ring),
                  arpeggio(Waveform::Triangle, {C5, E5, G5}, 0, 0.05f, 0.5f, 0.1f, ring));
}

// A rejected answer: two low, slightly beating square notes stepping down.
std::vector<Voice> wrongAnswerSound() {
    const Envelope buzz{0.005f, 0.1f, 0.5f, 0.03f};
    return {tone(Waveform::Square, 0, 0.16f, A3, 0.3f, buzz),
            tone(Waveform::Square, 0, 0.16f, A3 * 1.01f, 0.15f, buzz),
            tone(Waveform::Square, 0.17f, 0.21f, F3, 0.3f, buzz),
            tone(Waveform::Square, 0.17f, 0.21f, F3 * 1.01f, 0.15f, buzz)};
}

// A fanfare: the major arpeggio climbing into the full chord with its octave.
std::vector<Voice> crossFinishWinSound() {
    const Envelope pluck{0.004f, 0.1f, 0, 0.02f};
    const Envelope chord{0.01f, 0.5f, 0.3f, 0.2f};
    return joined({tone(Waveform::Triangle, 0, 0.12f, C5, 0.35f, pluck),
                   tone(Waveform::Triangle, 0.1f, 0.12f, E5, 0.35f, pluck),
                   tone(Waveform::Triangle, 0.2f, 0.12f, G5, 0.35f, pluck),
                   tone(Waveform::Square, 0.32f, 0.68f, C6, 0.08f, chord)},
                  arpeggio(Waveform::Sine, {C5, E5, G5, C6}, 0.32f, 0, 1.0f, 0.22f, chord));
}

// Elimination: a falling minor line that droops at its end.
std::vector<Voice> crossFinishLoseSound() {
    const Envelope note{0.01f, 0.18f, 0.4f, 0.05f};
    return {tone(Waveform::Triangle, 0, 0.22f, G4, 0.45f, note),
            tone(Waveform::Triangle, 0.22f, 0.22f, EB4, 0.45f, note),
            tone(Waveform::Triangle, 0.44f, 0.41f, C4, 0.45f, {0.01f, 0.3f, 0.3f, 0.15f}, C4 * 0.94f)};
}

// A diamond setting off: a whoosh of noise opening up, with a rising whistle.
std::vector<Voice> diamondsStartFlyingSound() {
    const Envelope whoosh{0.06f, 0.15f, 0.3f, 0.05f};
    return {tone(Waveform::Noise, 0, 0.24f, 1500, 0.6f, whoosh, 6000, 23),
            tone(Waveform::Sine, 0, 0.24f, 500, 0.2f, whoosh, 1400)};
}

// A diamond arriving: a small bell (its upper partial is no whole multiple, as a bell's are not).
std::vector<Voice> collectDiamondsSound() {
    return {tone(Waveform::Sine, 0, 0.32f, G6, 0.35f, {0.001f, 0.25f, 0, 0.03f}),
            tone(Waveform::Sine, 0, 0.32f, G6 * 2.76f, 0.1f, {0.001f, 0.12f, 0, 0.03f}),
            tone(Waveform::Sine, 0.04f, 0.28f, C7, 0.2f, {0.001f, 0.2f, 0, 0.03f})};
}

// A springy upward glide.
std::vector<Voice> jumpSound() {
    const Envelope spring{0.01f, 0.15f, 0.2f, 0.04f};
    return {tone(Waveform::Sine, 0, 0.2f, 280, 0.45f, spring, 720),
            tone(Waveform::Triangle, 0, 0.2f, 140, 0.15f, spring, 360)};
}

// A block set down: a low falling thump with a knock of noise.
std::vector<Voice> placeLetterBlockSound() {
    return {tone(Waveform::Sine, 0, 0.13f, 190, 0.6f, {0.001f, 0.08f, 0, 0.02f}, 110),
            tone(Waveform::Noise, 0, 0.04f, 900, 0.3f, {0.001f, 0.02f, 0, 0.01f}, 0, 37)};
}

// A block popping into the stack.
std::vector<Voice> spawnLetterBlockSound() {
    return {tone(Waveform::Sine, 0, 0.09f, 520, 0.45f, {0.002f, 0.05f, 0, 0.01f}, 980)};
}

// A cylinder rising: a swelling square sweep over rushing noise.
std::vector<Voice> spawnEndGameCylinderSound() {
    const Envelope rise{0.05f, 0.5f, 0.5f, 0.1f};
    return {tone(Waveform::Square, 0, 0.65f, 180, 0.2f, rise, 540),
            tone(Waveform::Noise, 0, 0.65f, 800, 0.25f, rise, 3000, 41)};
}

// A reward: a quick rising arpeggio over two octaves.
std::vector<Voice> activateEndGameCylinderSound() {
    return arpeggio(Waveform::Triangle, {C5, E5, G5, C6, E6}, 0, 0.07f, 0.56f, 0.3f,
                    {0.003f, 0.2f, 0.1f, 0.05f});
}

// Deferred: headless runs play through a mixer that never reads samples, and rendering all the
// clips costs tens of milliseconds.
SoundDatabase::Clip render(std::string name, std::vector<Voice> voices, float length = 0) {
    const std::size_t count = SoundSynthesizer::sampleCount(voices, length);
    return engine::AudioClip::createDeferred(
        std::move(name), SoundSynthesizer::SAMPLE_RATE, count,
        [voices = std::move(voices), length] { return SoundSynthesizer::render(voices, length); });
}

} // namespace

std::array<SoundDatabase::Clip, SoundDatabase::CLIP_COUNT> SoundDatabase::clips() const {
    return {click,
            spawnOpponent,
            countdownCounter,
            countdownGo,
            bonus,
            correctAnswer,
            wrongAnswer,
            crossFinishWin,
            crossFinishLose,
            diamondsStartFlying,
            collectDiamonds,
            jump,
            placeLetterBlock,
            spawnLetterBlock,
            spawnEndGameCylinder,
            activateEndGameCylinder};
}

SoundDatabase SoundDatabase::synthesize() {
    SoundDatabase sounds;
    sounds.click = render("click", clickSound());
    sounds.spawnOpponent = render("spawnOpponent", spawnOpponentSound(), SPAWN_OPPONENT_LOOP_SECONDS);
    sounds.countdownCounter = render("countdownCounter", countdownCounterSound());
    sounds.countdownGo = render("countdownGo", countdownGoSound());
    sounds.bonus = render("bonus", bonusSound());
    sounds.correctAnswer = render("correctAnswer", correctAnswerSound());
    sounds.wrongAnswer = render("wrongAnswer", wrongAnswerSound());
    sounds.crossFinishWin = render("crossFinishWin", crossFinishWinSound());
    sounds.crossFinishLose = render("crossFinishLose", crossFinishLoseSound());
    sounds.diamondsStartFlying = render("diamondsStartFlying", diamondsStartFlyingSound());
    sounds.collectDiamonds = render("collectDiamonds", collectDiamondsSound());
    sounds.jump = render("jump", jumpSound());
    sounds.placeLetterBlock = render("placeLetterBlock", placeLetterBlockSound());
    sounds.spawnLetterBlock = render("spawnLetterBlock", spawnLetterBlockSound());
    sounds.spawnEndGameCylinder = render("spawnEndGameCylinder", spawnEndGameCylinderSound());
    sounds.activateEndGameCylinder = render("activateEndGameCylinder", activateEndGameCylinderSound());
    return sounds;
}

const SoundDatabase& SoundDatabase::shared() {
    static const SoundDatabase sounds = synthesize();
    return sounds;
}

} // namespace lanes
