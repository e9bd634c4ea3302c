#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A mono sound held in memory: float samples in -1..1 at a sample rate. The game generates its
// clips; mixers read the samples (or their 16-bit form) to play them.
class AudioClip {
public:
    // A clip of float samples (values outside -1..1 are clipped when converted to 16 bits).
    static std::shared_ptr<const AudioClip> create(std::string name, int sampleRate,
                                                   std::vector<float> samples);
    // A clip of signed 16-bit samples.
    static std::shared_ptr<const AudioClip> fromPcm16(std::string name, int sampleRate,
                                                      const std::vector<std::int16_t>& samples);

    const std::string& name() const { return clipName; }
    int frequency() const { return rate; }
    std::size_t sampleCount() const { return data.size(); }
    // Length in seconds at normal pitch.
    float length() const { return static_cast<float>(data.size()) / static_cast<float>(rate); }
    const std::vector<float>& samples() const { return data; }
    std::vector<std::int16_t> toPcm16() const;

private:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    std::string clipName;
    int rate;
    std::vector<float> data;
};

} // namespace engine
