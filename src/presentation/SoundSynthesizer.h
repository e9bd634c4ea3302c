#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lanes {

// The shape of one voice's oscillator.
enum class Waveform {
    Sine,
    Square,   // odd harmonics up to the ninth: the hollow tone of a square without its harshness
    Triangle, // odd harmonics falling with their square: soft and flute-like
    Noise,    // white noise through a one-pole low-pass at the voice's frequency
};

// Attack, decay to a sustain level, and release at the voice's end, in seconds. The curve is
// exponential in decay and release so that notes ring out the way struck and plucked sounds do.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f; // level held after the decay, 0..1
    float release = 0.02f;
};

// One note or noise burst of a sound: it starts at `start` seconds, lasts `duration` seconds, and
// glides from `frequency` to `endFrequency` (Hz, exponentially; 0 keeps the pitch).
struct Voice {
    Waveform waveform = Waveform::Sine;
    float start = 0;
    float duration = 0.1f;
    float frequency = 440;
    float endFrequency = 0;
    float amplitude = 0.5f;
    Envelope envelope{};
    std::uint32_t noiseSeed = 1;
};

// Renders sounds from voices: additive oscillators shaped by envelopes, mixed into one mono buffer.
// Pure and deterministic: the same voices give the same samples on every machine and run.
class SoundSynthesizer {
public:
    static constexpr int SAMPLE_RATE = 44100;
    // The loudest sample a rendered sound may hold (-1 dB), leaving room for overlapping effects.
    static constexpr float PEAK_LIMIT = 0.89f;

    // Mixes `voices` into samples at SAMPLE_RATE, as long as the latest voice's end or `length`
    // seconds, whichever is longer (a looped sound keeps its pause), scaled down as a whole when the
    // mix would rise above PEAK_LIMIT.
    static std::vector<float> render(const std::vector<Voice>& voices, float length = 0);
    // How many samples `render` gives for the same arguments, without rendering them.
    static std::size_t sampleCount(const std::vector<Voice>& voices, float length = 0);

    // The envelope level of a voice of `duration` seconds at `time` seconds into it (0 outside).
    static float envelopeLevel(const Envelope& envelope, float duration, float time);
};

} // namespace lanes
