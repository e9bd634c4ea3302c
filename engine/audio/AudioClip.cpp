/*
 * Builds mono clips, either from samples at hand or from a function that makes them later, and
 * converts between float and 16-bit samples. The factories lead into two private constructors, one
 * for each kind. toPcm16 reads through samples() like outside callers do, so that method is the
 * single place where a deferred clip becomes a filled one.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// The count is read before the samples are moved away. This relies on count being declared before
// data, as members are initialised in declaration order.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : clipName(std::move(name)), rate(sampleRate), count(samples.size()), data(std::move(samples)) {
    assert(sampleRate > 0 && "an audio clip needs a positive sample rate");
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t sampleCount,
                     std::function<std::vector<float>()> render)
    : clipName(std::move(name)), rate(sampleRate), count(sampleCount), pendingRender(std::move(render)) {
    assert(sampleRate > 0 && "an audio clip needs a positive sample rate");
    assert(pendingRender && "a deferred audio clip needs a way to render its samples");
}

std::shared_ptr<const AudioClip> AudioClip::create(std::string name, int sampleRate,
                                                   std::vector<float> samples) {
    // make_shared could not reach the private constructor, hence the plain new.
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::fromPcm16(std::string name, int sampleRate,
                                                      const std::vector<std::int16_t>& samples) {
    std::vector<float> converted(samples.size());
    // Maps -32768 to -1.0, 16384 to 0.5 and 32767 to just below 1.0.
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
    return create(std::move(name), sampleRate, std::move(converted));
}

std::shared_ptr<const AudioClip> AudioClip::createDeferred(std::string name, int sampleRate,
                                                           std::size_t sampleCount,
                                                           std::function<std::vector<float>()> render) {
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, sampleCount, std::move(render)));
}

const std::vector<float>& AudioClip::samples() const {
    // A set pendingRender marks samples still to be made. Clearing it after the render makes later
    // calls return the stored data and frees whatever the function captured.
    if (pendingRender) {
        data = pendingRender();
        pendingRender = nullptr;
        assert(data.size() == count && "a deferred audio clip rendered another length than it announced");
        data.resize(count); // the announced length is what the clip has already been timed by
    }
    return data;
}

std::vector<std::int16_t> AudioClip::toPcm16() const {
    const std::vector<float>& source = samples();
    std::vector<std::int16_t> converted(source.size());
    std::transform(source.begin(), source.end(), converted.begin(), [](float sample) {
        // The same scale as fromPcm16, so 16-bit samples survive a round trip exactly.
        long scaled = std::lround(sample * 32768.0f);
        // A sample of 1.0 scales to 32768, one more than 16 bits hold, so it becomes 32767 instead
        // of wrapping to a negative value.
        return static_cast<std::int16_t>(std::clamp(scaled, -32768L, 32767L));
    });
    return converted;
}

} // namespace engine
