/*
 * Turns lists of voices into one buffer of mono samples. The buffer is sized first from the latest
 * voice end, then addVoice adds each voice on top of what is already there, and the finished mix
 * is scaled down once if its peak is too high. Oscillator, glide, noise and envelope are computed
 * per sample from the voice alone, so voices do not affect each other until the final scaling.
 */
#include "src/presentation/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>

namespace lanes {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// Sum of odd harmonics k with amplitude 1/k^power, kept below the Nyquist frequency so that high
// notes do not fold back into noise.
double oddHarmonics(double phase, double frequency, int highestHarmonic, int power) {
    double sum = 0;
    for (int k = 1; k <= highestHarmonic; k += 2) {
        // At 3600 Hz the fifth harmonic (18000) still fits under 22050, but the seventh (25200)
        // ends the sum.
        if (frequency * k >= SoundSynthesizer::SAMPLE_RATE / 2.0) {
            break;
        }
        const double weight = power == 1 ? 1.0 / k : 1.0 / (double(k) * k);
        // A triangle needs alternating signs: k = 1, 5, 9 add and k = 3, 7 subtract. A square
        // keeps them all positive.
        const double sign = (power == 2 && (k / 2) % 2 == 1) ? -1.0 : 1.0;
        sum += sign * weight * std::sin(phase * k);
    }
    return sum;
}

// A small xorshift stream: noise must not depend on the game's random state or differ between runs.
struct NoiseStream {
    // Must not be zero, since shifts and xors of zero give zero forever; addVoice replaces a zero
    // seed with 1.
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f;
    }
};

void addVoice(const Voice& voice, std::vector<float>& mix) {
    const auto first = static_cast<std::size_t>(std::lround(voice.start * SoundSynthesizer::SAMPLE_RATE));
    const auto count = static_cast<std::size_t>(std::lround(voice.duration * SoundSynthesizer::SAMPLE_RATE));
    const double endFrequency = voice.endFrequency > 0 ? voice.endFrequency : voice.frequency;
    const double glide = std::log(endFrequency / voice.frequency);
    NoiseStream noise{voice.noiseSeed == 0 ? 1u : voice.noiseSeed};
    double phase = 0;
    float filtered = 0;
    // Start and duration are rounded separately, so their sum can pass the buffer's end by a
    // sample; the size test stops that write.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double time = double(i) / SoundSynthesizer::SAMPLE_RATE;
        // The pitch moves by equal ratios in equal times: a glide from 280 to 720 Hz over 0.2 s is
        // at about 449 Hz halfway, not 500. Phase is accumulated step by step so that the changing
        // pitch causes no jumps in the wave.
        const double frequency = voice.frequency * std::exp(glide * time / voice.duration);
        phase += TWO_PI * frequency / SoundSynthesizer::SAMPLE_RATE;
        double sample = 0;
        switch (voice.waveform) {
        case Waveform::Sine:
            sample = std::sin(phase);
            break;
        case Waveform::Square:
            sample = oddHarmonics(phase, frequency, 9, 1) * (4.0 / (TWO_PI / 2));
            break;
        case Waveform::Triangle:
            sample = oddHarmonics(phase, frequency, 9, 2) * (8.0 / ((TWO_PI / 2) * (TWO_PI / 2)));
            break;
        case Waveform::Noise: {
            // The filter's step towards each new noise value grows with frequency: about 0.35 at
            // 3000 Hz.
            const float smoothing =
                1.0f - std::exp(float(-TWO_PI * frequency / SoundSynthesizer::SAMPLE_RATE));
            filtered += smoothing * (noise.next() - filtered);
            sample = filtered;
            break;
        }
        }
        const float level = SoundSynthesizer::envelopeLevel(voice.envelope, voice.duration, float(time));
        mix[first + i] += static_cast<float>(sample) * level * voice.amplitude;
    }
}

} // namespace

float SoundSynthesizer::envelopeLevel(const Envelope& envelope, float duration, float time) {
    if (time < 0 || time >= duration) {
        return 0;
    }
    float level = envelope.sustain;
    if (time < envelope.attack) {
        // Reached only with a positive attack, so this never divides by zero; an attack of 0 goes
        // straight to the decay.
        level = time / envelope.attack;
    } else if (envelope.decay > 0) {
        // The decay falls to within 1 % of the sustain level over its time and keeps settling after.
        const float fall = std::exp(-4.6f * (time - envelope.attack) / envelope.decay);
        level = envelope.sustain + (1.0f - envelope.sustain) * fall;
    }
    const float untilEnd = duration - time;
    if (envelope.release > 0 && untilEnd < envelope.release) {
        // The release scales whatever level was reached: with a release of 0.03 s, a voice 0.015 s
        // from its end is at half that level.
        level *= untilEnd / envelope.release;
    }
    return level;
}

std::size_t SoundSynthesizer::sampleCount(const std::vector<Voice>& voices, float length) {
    float end = length;
    for (const Voice& voice : voices) {
        // Voices ending at 0.23 s with a length of 0.3 s give 13230 samples, the last 0.07 s
        // silent.
        end = std::max(end, voice.start + voice.duration);
    }
    return static_cast<std::size_t>(std::lround(end * SAMPLE_RATE));
}

std::vector<float> SoundSynthesizer::render(const std::vector<Voice>& voices, float length) {
    std::vector<float> mix(sampleCount(voices, length), 0.0f);
    for (const Voice& voice : voices) {
        addVoice(voice, mix);
    }
    float peak = 0;
    for (float sample : mix) {
        peak = std::max(peak, std::abs(sample));
    }
    if (peak > PEAK_LIMIT) {
        // One gain for the whole buffer keeps the balance between voices: a peak of 1.2 gives a
        // gain of about 0.74. Quieter mixes are not raised.
        const float gain = PEAK_LIMIT / peak;
        for (float& sample : mix) {
            sample *= gain;
        }
    }
    return mix;
}

} // namespace lanes
