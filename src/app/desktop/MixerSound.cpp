/*
 * Plays the game's synthesised sounds on SDL2_mixer channels. Play matches a request to a sound
 * kind, whose samples are rendered and converted on first use and then kept, and gives it a
 * channel that m_voices ties to the request's serial id. Ends are found by polling: Reap, run from
 * Play and from the frame's Update, reports them to SoundSystem. Volumes come from a cached copy
 * of each group's mute and level, so they can be worked out again without the group object.
 */
#include "app/desktop/MixerSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/SoundSynth.h"
#include "platform/Log.h"

namespace idletree {
namespace {

constexpr int kVoices = 16;
// Sizes the chunk cache, which is indexed by the numeric value of SynthSound: a value of 5 or more
// would land past its end.
constexpr std::size_t kSoundKinds = 5;

// A channel the game is using: which request plays there and how loud it wants to be.
struct Voice {
    int serialId = 0;
    std::string group;
    float volumeInGroup = 1.0f;
    int priority = 0;
};

class MixerSoundBackend final : public SoundBackend {
public:
    MixerSoundBackend(int freq, Uint16 format, int channels)
        : m_freq(freq), m_format(format), m_channels(channels) {}

    // Playback stops first because the mixer may still be reading the sample buffers. The chunks
    // are freed while the mixer is open, and the buffers they point into go last, with the
    // members.
    ~MixerSoundBackend() override {
        Mix_HaltChannel(-1);
        for (auto& c : m_chunks) {
            if (c.chunk != nullptr) Mix_FreeChunk(c.chunk);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Play(const SoundRequest& request, const SoundGroup& group) override {
        Reap();
        SynthSound kind{};
        if (!SoundSynth::ForAsset(request.assetName, kind)) {
            Log::Warning("No sound for asset '{}'.", request.assetName);
            return false;
        }
        Mix_Chunk* chunk = Chunk(kind);
        if (chunk == nullptr) return false;
        int channel = FreeChannel(request.params.priority);
        if (channel < 0) return false;  // every voice busy with something more important
        Voice& v = m_voices[channel];
        v = Voice{request.serialId, group.Name(), request.params.volumeInSoundGroup,
                  request.params.priority};
        // Stored before the volume is set, because Loudness looks the group up here and treats an
        // unknown one as silent.
        m_groups[group.Name()] = {group.Mute(), group.Volume()};
        // The volume is set before the start: a fade-in ramps up to the channel's volume.
        Mix_Volume(channel, Loudness(v));
        const int loops = request.params.loop ? -1 : 0;
        // Truncated to whole milliseconds: 0.25 s gives 250, while 0.0005 s gives 0 and starts the
        // sound without a fade.
        const int fadeMs = static_cast<int>(request.params.fadeInSeconds * 1000.0f);
        const int got = fadeMs > 0 ? Mix_FadeInChannel(channel, chunk, loops, fadeMs)
                                   : Mix_PlayChannel(channel, chunk, loops);
        if (got < 0) {
            Log::Warning("Could not play sound '{}': {}", request.assetName, Mix_GetError());
            m_voices.erase(channel);
            return false;
        }
        return true;
    }

    // A serial id with no voice, such as one already reaped, changes nothing. During a fade-out
    // the channel still plays but has no voice, so FreeChannel neither hands it out nor takes it
    // over until the tail ends.
    void Stop(int serialId, float fadeOutSeconds) override {
        for (auto it = m_voices.begin(); it != m_voices.end(); ++it) {
            if (it->second.serialId != serialId) continue;
            const int ms = static_cast<int>(fadeOutSeconds * 1000.0f);
            if (ms > 0) {
                Mix_FadeOutChannel(it->first, ms);
            } else {
                Mix_HaltChannel(it->first);
            }
            // The game has already let it go; a fading tail is not reported again.
            m_voices.erase(it);
            // The erase has invalidated the iterator, so the loop must end here.
            return;
        }
    }

    void GroupChanged(const SoundGroup& group) override {
        m_groups[group.Name()] = {group.Mute(), group.Volume()};
        for (const auto& [channel, voice] : m_voices) {
            if (voice.group == group.Name()) Mix_Volume(channel, Loudness(voice));
        }
    }

    void Update() {
        Reap();
        // A fade-in drives the channel volume itself; once it is over, the group's state holds
        // again (a mute or slider move made during the fade).
        for (const auto& [channel, voice] : m_voices) {
            if (Mix_FadingChannel(channel) == MIX_NO_FADING) Mix_Volume(channel, Loudness(voice));
        }
    }

private:
    struct GroupState {
        bool mute = false;
        float volume = 1.0f;
    };
    struct Loaded {
        std::vector<Uint8> pcm;  // must outlive the chunk that points into it
        Mix_Chunk* chunk = nullptr;
        bool failed = false;
    };

    // The product of both levels is clamped to 0..1 and rounded onto the mixer's 0..128 scale:
    // group 0.5 and sound 0.8 give 0.4, then 51.2 + 0.5, cut to 51.
    int Loudness(const Voice& v) const {
        const auto g = m_groups.find(v.group);
        if (g == m_groups.end() || g->second.mute) return 0;
        const float level = std::clamp(g->second.volume * v.volumeInGroup, 0.0f, 1.0f);
        return static_cast<int>(level * static_cast<float>(MIX_MAX_VOLUME) + 0.5f);
    }

    // Sounds that ended by themselves are reported on the main thread, here.
    void Reap() {
        // The ids are gathered first and reported after the loop, so a handler that plays or stops
        // a sound cannot change m_voices under the iterator.
        std::vector<int> ended;
        for (auto it = m_voices.begin(); it != m_voices.end();) {
            if (Mix_Playing(it->first) == 0) {
                ended.push_back(it->second.serialId);
                it = m_voices.erase(it);
            } else {
                ++it;
            }
        }
        for (const int id : ended) SoundSystem::SoundFinished(id);
    }

    // A free channel, else the one playing the least important sound if it matters less than
    // the new one (which then ends), else -1.
    int FreeChannel(int priority) {
        for (int c = 0; c < kVoices; ++c) {
            // A channel can fall silent just after Reap has run. While its voice is still listed
            // it is passed over here, so its end still gets reported.
            if (Mix_Playing(c) == 0 && m_voices.find(c) == m_voices.end()) return c;
        }
        int victim = -1;
        for (const auto& [channel, voice] : m_voices) {
            // Equal priority does not displace a playing sound, and among equals the lowest
            // channel is taken. With priorities 3, 1, 1 on channels 0, 1, 2 and a new sound of 2,
            // channel 1 is the victim.
            if (voice.priority < priority && (victim < 0 || voice.priority < m_voices[victim].priority))
                victim = channel;
        }
        if (victim < 0) return -1;
        const int id = m_voices[victim].serialId;
        Mix_HaltChannel(victim);
        m_voices.erase(victim);
        SoundSystem::SoundFinished(id);
        return victim;
    }

    // The synthesised samples in the device's own format (Mix_QuickLoad_RAW does not convert).
    Mix_Chunk* Chunk(SynthSound kind) {
        Loaded& l = m_chunks[static_cast<std::size_t>(kind)];
        // A failure is remembered too, so a kind that cannot be converted is neither rendered nor
        // logged again on later requests.
        if (l.chunk != nullptr || l.failed) return l.chunk;
        const std::vector<std::int16_t> samples = SoundSynth::Render(kind);
        const auto bytes = static_cast<int>(samples.size() * sizeof(std::int16_t));
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, SoundSynth::kChannels, SoundSynth::kSampleRate,
                              m_format, static_cast<Uint8>(m_channels), m_freq) < 0) {
            Log::Warning("Cannot convert sounds to the audio device's format: {}", SDL_GetError());
            l.failed = true;
            return nullptr;
        }
        cvt.len = bytes;
        // SDL converts in place, so the buffer needs room for the largest intermediate size: 2000
        // bytes with a len_mult of 2 take 4000. The samples fill only the front.
        l.pcm.assign(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)), 0);
        std::memcpy(l.pcm.data(), samples.data(), static_cast<std::size_t>(bytes));
        int len = bytes;
        if (cvt.needed != 0) {
            cvt.buf = l.pcm.data();
            if (SDL_ConvertAudio(&cvt) < 0) {
                Log::Warning("Cannot convert sounds to the audio device's format: {}", SDL_GetError());
                l.failed = true;
                return nullptr;
            }
            len = cvt.len_cvt;
        }
        // The chunk borrows this buffer without copying it, so pcm must not be resized or
        // reassigned from here on.
        l.chunk = Mix_QuickLoad_RAW(l.pcm.data(), static_cast<Uint32>(len));
        if (l.chunk == nullptr) {
            Log::Warning("Cannot load a synthesised sound: {}", Mix_GetError());
            l.failed = true;
        }
        return l.chunk;
    }

    int m_freq;
    Uint16 m_format;
    int m_channels;
    std::map<int, Voice> m_voices;  // by channel
    std::map<std::string, GroupState, std::less<>> m_groups;
    std::array<Loaded, kSoundKinds> m_chunks{};
};

}  // namespace

std::unique_ptr<SoundBackend> MakeMixerSoundBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No audio, the game runs silent: {}", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(SoundSynth::kSampleRate, AUDIO_S16SYS, SoundSynth::kChannels, 1024) != 0) {
        Log::Warning("No audio device, the game runs silent: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with another rate or channel count than requested; Chunk converts
    // to what is reported here. Mix_QuerySpec returns 0 on failure, unlike the calls above.
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) {
        Log::Warning("Audio device unusable, the game runs silent: {}", Mix_GetError());
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kVoices);
    return std::make_unique<MixerSoundBackend>(freq, format, channels);
}

void UpdateMixerSound() {
    // The cast gives null for any other backend, which makes this a no-op when the game runs
    // silent.
    if (auto* mixer = dynamic_cast<MixerSoundBackend*>(&SoundSystem::Backend())) mixer->Update();
}

}  // namespace idletree
