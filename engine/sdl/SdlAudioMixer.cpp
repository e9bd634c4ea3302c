/*
 * Converts each clip once per pitch into samples of the device's format, caches the result and
 * plays it on SDL_mixer channels. A call to play takes a chunk from chunkFor, gives the voice an
 * id, and start puts it on a channel and notes the id in channelOwners. SDL_mixer hands a finished
 * channel to a later sound, so the other calls ask isPlaying whether the voice still owns its
 * channel before touching it. While the mixer is paused new voices wait with channel -1, and
 * setPaused starts them on resume.
 */
#include "engine/sdl/SdlAudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace engine {

// Keeps the converted bytes together with the Mix_Chunk that points into them. Mix_QuickLoad_RAW
// does not copy, so `samples` must neither be resized nor freed while the chunk exists; the
// destructor frees the chunk first, as members go only after its body.
struct SdlAudioMixer::Chunk {
    std::vector<std::uint8_t> samples;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
};

namespace {

constexpr int DEVICE_FREQUENCY = 44100;
constexpr int DEVICE_BUFFER = 1024;

// ALSA's library writes its failed probes (a machine without a sound card) straight to standard
// error. SDL reports the outcome to us anyway, so that chatter is kept out of the game's output
// while the device opens.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        // Without a saved copy standard error could not be put back, so it is then left alone.
        if (saved >= 0 && nowhere >= 0) {
            dup2(nowhere, STDERR_FILENO);
        }
        // Descriptor 2 keeps its own reference to /dev/null after dup2, so this one can go.
        if (nowhere >= 0) {
            close(nowhere);
        }
    }
    ~QuietStandardError() {
        // Anything still buffered must go to /dev/null before the real standard error returns.
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};

bool isStandIn(std::string_view driver) {
    // SDL's silent drivers play to nowhere (or to a file): no device as far as the player hears.
    return driver == "dummy" || driver == "disk";
}

} // namespace

// Each failure after SDL_InitSubSystem gives the subsystem back before returning, and the reason
// is copied out before that call can change it. On success the mixer owns the subsystem and its
// destructor gives it back.
std::unique_ptr<SdlAudioMixer> SdlAudioMixer::open(std::string& whyNot) {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    // A silent driver counts as a device only when asked for by name (tests hear nothing with it).
    if (driver == nullptr || (isStandIn(driver) && (asked == nullptr || std::string_view(asked) != driver))) {
        whyNot =
            driver ? std::string("only the ") + driver + " audio driver is available" : "no audio driver";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(DEVICE_FREQUENCY, MIX_DEFAULT_FORMAT, 2, DEVICE_BUFFER) != 0) {
        whyNot = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with other values than those asked for; chunkFor converts to what
    // it really uses.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(CHANNELS);
    return std::unique_ptr<SdlAudioMixer>(new SdlAudioMixer(frequency, format, channels));
}

SdlAudioMixer::SdlAudioMixer(int frequency, unsigned short format, int channels)
    : deviceFrequency(frequency), deviceFormat(format), deviceChannels(channels), channelOwners(CHANNELS, 0) {
}

// The order matters: channels stop before their samples go, and chunks are freed while SDL_mixer
// is still open.
SdlAudioMixer::~SdlAudioMixer() {
    Mix_HaltChannel(-1);
    voices.clear();
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Gives the clip resampled for the pitch, from the cache when possible, or null when conversion
// fails or yields no samples. Pitch is rounded to hundredths, so 1.004 shares the chunk of 1.0,
// and zero or negative pitches become 0.01.
std::shared_ptr<SdlAudioMixer::Chunk> SdlAudioMixer::chunkFor(const std::shared_ptr<const AudioClip>& clip,
                                                              float pitch) {
    const int hundredths = std::max(1, static_cast<int>(std::lround(pitch * 100)));
    const auto key = std::make_pair(clip.get(), hundredths);
    // The key is a bare address, which a new clip may reuse after the old one is gone; the expired
    // weak pointer tells the two apart.
    if (auto found = chunks.find(key); found != chunks.end() && !found->second.clip.expired()) {
        return found->second.chunk;
    }
    // A higher pitch is the same samples taken as if recorded at a higher rate.
    const int sourceRate = std::max(1, clip->frequency() * hundredths / 100);
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, sourceRate, deviceFormat,
                                                 static_cast<Uint8>(deviceChannels), deviceFrequency);
    if (stream == nullptr) {
        return nullptr;
    }
    std::vector<float> samples = clip->samples();
    for (float& sample : samples) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    auto chunk = std::make_shared<Chunk>();
    if (!samples.empty()) {
        SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float)));
    }
    // The stream holds back some input for resampling; without the flush the clip's end would be
    // missing.
    SDL_AudioStreamFlush(stream);
    chunk->samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = chunk->samples.empty() ? 0
                                           : SDL_AudioStreamGet(stream, chunk->samples.data(),
                                                                static_cast<int>(chunk->samples.size()));
    SDL_FreeAudioStream(stream);
    // A failed read gives -1, which becomes an empty chunk and so a null result.
    chunk->samples.resize(static_cast<std::size_t>(std::max(got, 0)));
    if (chunk->samples.empty()) {
        return nullptr;
    }
    chunk->chunk = Mix_QuickLoad_RAW(chunk->samples.data(), static_cast<Uint32>(chunk->samples.size()));
    if (chunk->chunk == nullptr) {
        return nullptr;
    }
    // Dropping entries of dead clips here keeps the cache from growing; a voice still playing such
    // a chunk shares its ownership.
    std::erase_if(chunks, [](const auto& entry) { return entry.second.clip.expired(); });
    chunks[key] = CachedChunk{clip, chunk};
    return chunk;
}

// Waiting voices count as playing, so a pause does not lose them.
void SdlAudioMixer::forgetFinishedVoices() {
    std::erase_if(voices, [this](const auto& entry) { return !isPlaying(entry.first); });
}

bool SdlAudioMixer::start(VoiceId id, Voice& voice) {
    // SDL_mixer picks the first free channel for -1; a loop count of -1 repeats endlessly and 0
    // plays once.
    const int channel = Mix_PlayChannel(-1, voice.chunk->chunk, voice.settings.loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS) {
        return false;
    }
    voice.channel = channel;
    channelOwners[static_cast<std::size_t>(channel)] = id;
    // A channel keeps the volume of its previous sound, so it is set anew for each voice.
    applyVolume(voice);
    return true;
}

// Returns 0 when nothing will sound; real ids start at 1 and count up, so 0 in channelOwners
// matches no voice.
VoiceId SdlAudioMixer::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) {
        return 0;
    }
    forgetFinishedVoices();
    std::shared_ptr<Chunk> chunk = chunkFor(clip, settings.pitch);
    if (!chunk) {
        return 0;
    }
    const VoiceId id = nextVoice++;
    Voice voice{-1, std::move(chunk), settings};
    // While paused a voice only waits: started now, the device could play part of it before a
    // pause reached its channel.
    if (!paused && !start(id, voice)) {
        // Every channel is busy: the sound is dropped, as a full mixer does.
        return 0;
    }
    voices.emplace(id, std::move(voice));
    return id;
}

// Voice volume 0.5 under master 0.8 gives 0.4, which is 51 of SDL_mixer's 128 steps. The voice
// must already have a channel.
void SdlAudioMixer::applyVolume(const Voice& voice) const {
    const float level = std::clamp(voice.settings.volume * master, 0.0f, 1.0f);
    Mix_Volume(voice.channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void SdlAudioMixer::stop(VoiceId voice) {
    // A finished voice's channel may now carry another sound, which must not be halted.
    if (isPlaying(voice) && voices.at(voice).channel >= 0) {
        Mix_HaltChannel(voices.at(voice).channel);
    }
    voices.erase(voice);
}

void SdlAudioMixer::setVolume(VoiceId voice, float volume) {
    if (auto found = voices.find(voice); found != voices.end() && isPlaying(voice)) {
        // A waiting voice only stores the volume; start applies it on resume.
        found->second.settings.volume = volume;
        if (found->second.channel >= 0) {
            applyVolume(found->second);
        }
    }
}

void SdlAudioMixer::setPitch(VoiceId voice, float pitch) {
    if (auto found = voices.find(voice); found != voices.end()) {
        found->second.settings.pitch = pitch;
    }
}

bool SdlAudioMixer::isPlaying(VoiceId voice) const {
    auto found = voices.find(voice);
    if (found == voices.end()) {
        return false;
    }
    const int channel = found->second.channel;
    if (channel < 0) {
        return true; // waiting for the resume
    }
    // A paused channel still counts as playing; a reused one belongs to another voice.
    return channelOwners[static_cast<std::size_t>(channel)] == voice && Mix_Playing(channel) != 0;
}

void SdlAudioMixer::setPaused(bool pause) {
    if (pause == paused) {
        return;
    }
    paused = pause;
    if (pause) {
        Mix_Pause(-1);
        return;
    }
    Mix_Resume(-1);
    // Voices that find no free channel are collected first, as erasing inside the loop would
    // invalidate its iterator.
    std::vector<VoiceId> dropped;
    for (auto& [id, voice] : voices) {
        if (voice.channel < 0 && !start(id, voice)) {
            dropped.push_back(id);
        }
    }
    for (VoiceId id : dropped) {
        voices.erase(id);
    }
}

void SdlAudioMixer::setMasterVolume(float volume) {
    master = volume;
    for (const auto& [id, voice] : voices) {
        // Waiting voices are skipped because start reads the new master volume when they get a
        // channel.
        if (voice.channel >= 0 && isPlaying(id)) {
            applyVolume(voice);
        }
    }
}

} // namespace engine
