#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A mono sound held in memory: float samples in -1..1 at a sample rate. The game generates its
// clips; mixers read the samples (or their 16-bit form) to play them. A deferred clip makes its
// samples the first time they are read, so a run that never reads them (a silent mixer's) never
// pays for them; its name, rate and length are known from the start.
class AudioClip {
public:
    // A clip of float samples (values outside -1..1 are clipped when converted to 16 bits).
    static std::shared_ptr<const AudioClip> create(std::string name, int sampleRate,
                                                   std::vector<float> samples);
    // A clip of signed 16-bit samples.
    static std::shared_ptr<const AudioClip> fromPcm16(std::string name, int sampleRate,
                                                      const std::vector<std::int16_t>& samples);
    // A clip of `sampleCount` float samples that `render` makes on the first read of the samples
    // (main thread only); `render` must return exactly that many.
    static std::shared_ptr<const AudioClip> createDeferred(std::string name, int sampleRate,
                                                           std::size_t sampleCount,
                                                           std::function<std::vector<float>()> render);

    const std::string& name() const { return clipName; }
    int frequency() const { return rate; }
    std::size_t sampleCount() const { return count; }
    // Length in seconds at normal pitch.
    float length() const { return static_cast<float>(count) / static_cast<float>(rate); }
    // The samples; a deferred clip renders them here on the first call.
    const std::vector<float>& samples() const;
    // False while a deferred clip has not rendered its samples yet.
    bool samplesReady() const { return !pendingRender; }
    std::vector<std::int16_t> toPcm16() const;

private:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    AudioClip(std::string name, int sampleRate, std::size_t sampleCount,
              std::function<std::vector<float>()> render);

    std::string clipName;
    int rate;
    std::size_t count;
    mutable std::vector<float> data;
    mutable std::function<std::vector<float>()> pendingRender;
};

} // namespace engine
