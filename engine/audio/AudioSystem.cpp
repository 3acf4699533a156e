/*
 * Turns voice requests into SDL_mixer channels, and keeps an audio clock and a play log that work
 * with or without a sound device. StartVoice gives out an id and logs the play, then starts the
 * voice on the Device or, for a main voice whose clip is not ready, puts it in waiting_, from
 * where UpdateTweens starts it later. StopVoice and SetVoiceVolume look for the id in both places.
 * device_ is null when sound is off or could not be opened, so it is checked before each use.
 */
#include "engine/audio/AudioSystem.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace velmora {
namespace {

constexpr int kMaxChannels = 256;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency

double EngineRealtime() {
    Engine* engine = Engine::Current();
    return engine ? engine->clock().realtime : 0;
}

// Out-of-range volumes are clamped before scaling to the mixer's 0..128: 0.3 gives 38.4 and so 38,
// and 1.7 gives 128.
int ToMixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// The open mixer. Every voice gets a chunk of its own (a small header over the clip's shared
// samples), so a voice is known by its chunk: a channel that has moved on to another sound
// is never stopped or turned down by mistake, and freeing the chunk stops it under the
// mixer's lock.
struct AudioSystem::Device {
    struct FreeChunk {
        // Frees the header only: chunks made by Mix_QuickLoad_RAW do not own their samples, which
        // stay with the Pcm entry.
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;

    // A clip's samples as the mixer wants them: interleaved stereo.
    struct Pcm {
        AudioClipPtr clip;  // keeps the samples alive while any voice reads them
        std::vector<std::int16_t> widened;  // mono clips, doubled into stereo
        const std::int16_t* data = nullptr;
        std::size_t bytes = 0;
    };
    struct Voice {
        int channel;
        ChunkPtr chunk;
    };

    int channels = 0;
    bool reportedFull = false;
    bool leaveOpen = false;  // the process is ending: closing would wait on the device thread
    // Entries stay until the device closes. Each holds its clip, so the address used as key cannot
    // be taken by a new clip while the entry exists.
    std::unordered_map<const AudioClip*, Pcm> pcm;
    std::unordered_map<AudioVoiceId, Voice> voices;

    static std::unique_ptr<Device> Open(int channels) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("audio: no sound device (", SDL_GetError(), "); the game goes on without sound");
            return nullptr;
        }
        // No format changes allowed: SDL converts for the hardware, so our samples always fit.
        if (Mix_OpenAudioDevice(AudioClip::kFrequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
            Log::Warning("audio: no sound device (", Mix_GetError(), "); the game goes on without sound");
            // Gives back the SDL_InitSubSystem above, since no Device will exist to do it in its
            // destructor.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        auto device = std::make_unique<Device>();
        device->channels = Mix_AllocateChannels(std::clamp(channels, 1, kMaxChannels));
        Mix_Volume(-1, MIX_MAX_VOLUME);
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::Info("audio: mixer open on '", driver ? driver : "?", "' (44100 Hz, 16-bit stereo, ", device->channels, " channels)");
        return device;
    }

    ~Device() {
        Mix_HaltChannel(-1);  // under the mixer's lock: no voice reads a clip after this
        // Chunks point into the samples held by pcm, so they go first, and both go before the
        // mixer closes.
        voices.clear();
        pcm.clear();
        if (leaveOpen) return;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Both tests are needed: the channel may be playing another voice's chunk by now, or still
    // name this chunk after it has ended. A paused channel counts as playing, so pausing does not
    // lose voices.
    static bool Sounding(const Voice& voice) { return Mix_Playing(voice.channel) != 0 && Mix_GetChunk(voice.channel) == voice.chunk.get(); }

    const Pcm& PcmFor(const AudioClipPtr& clip) {
        auto [entry, added] = pcm.try_emplace(clip.get());
        Pcm& samples = entry->second;
        if (!added) return samples;
        samples.clip = clip;
        if (clip->channels() == 2) {
            samples.data = clip->samples().data();
        } else {
            samples.widened.reserve(clip->samples().size() * 2);
            for (std::int16_t sample : clip->samples()) samples.widened.insert(samples.widened.end(), {sample, sample});
            samples.data = samples.widened.data();
        }
        // Always two channels, as mono was widened: 44100 frames make 176400 bytes for either kind
        // of clip.
        samples.bytes = clip->frameCount() * 2 * sizeof(std::int16_t);
        return samples;
    }

    void ForgetFinished() {
        std::erase_if(voices, [](const auto& entry) { return !Sounding(entry.second); });
    }

    void Start(AudioVoiceId id, const AudioClipPtr& clip, bool loop, float volume, bool paused) {
        // Nothing reports the end of a voice, so finished ones are cleared out at each start to
        // keep the map from growing.
        ForgetFinished();
        const Pcm& samples = PcmFor(clip);
        // An empty clip gets no voice; later calls with its id find nothing and do nothing.
        if (samples.bytes == 0) return;
        // The mixer only reads the samples; the cast is what its C interface asks for.
        ChunkPtr chunk(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data)), static_cast<Uint32>(samples.bytes)));
        if (!chunk) {
            Log::Error("audio: cannot hand '", clip->name(), "' to the mixer: ", Mix_GetError());
            return;
        }
        // Set on the chunk, not the channel, because the channel will be reused by other sounds,
        // and before playing so that the first mixed block is already at the right level.
        Mix_VolumeChunk(chunk.get(), ToMixerVolume(volume));
        int channel = Mix_PlayChannel(-1, chunk.get(), loop ? -1 : 0);
        // A negative channel means none was free. The count doubles up to the cap, so 100 channels
        // become 200 and then 256, and the play is tried again after each step.
        while (channel < 0 && channels < kMaxChannels) {
            channels = Mix_AllocateChannels(std::min(channels * 2, kMaxChannels));
            channel = Mix_PlayChannel(-1, chunk.get(), loop ? -1 : 0);
        }
        if (channel < 0) {
            if (!reportedFull) Log::Warning("audio: all ", channels, " mixing channels are busy; '", clip->name(), "' and others like it go unheard");
            reportedFull = true;
            return;
        }
        // Pausing all channels reaches only those playing at that moment, so a voice started
        // during a pause has to be paused by itself.
        if (paused) Mix_Pause(channel);
        // Moving the pointer leaves the chunk at the same address, which Sounding compares with
        // the channel's.
        voices.insert_or_assign(id, Voice{channel, std::move(chunk)});
    }

    void Stop(AudioVoiceId id) { voices.erase(id); }

    void SetVolume(AudioVoiceId id, float volume) {
        if (const auto found = voices.find(id); found != voices.end()) Mix_VolumeChunk(found->second.chunk.get(), ToMixerVolume(volume));
    }
};

AudioSystem::AudioSystem(AudioOptions options) {
    if (options.openDevice) {
        device_ = Device::Open(options.mixingChannels);
    } else {
        Log::Info("audio: sound is off for this run");
    }
}

// Defined here because deleting the Device needs its full type, which only this file has.
AudioSystem::~AudioSystem() = default;

// Still halts the channels and frees the voices, but skips closing the mixer. device_ is null
// afterwards, so later plays are only logged.
void AudioSystem::LeaveDeviceToProcessExit() {
    if (!device_) return;
    device_->leaveOpen = true;
    device_.reset();
}

AudioSystem* AudioSystem::Current() {
    const Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

bool AudioSystem::hasDevice() const { return device_ != nullptr; }

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_) Mix_MasterVolume(ToMixerVolume(masterVolume_));
}

void AudioSystem::SetPaused(bool paused) {
    // A second pause in a row must not move pausedSince_, or the time already spent paused would
    // be lost from the total.
    if (paused == paused_) return;
    if (paused) {
        pausedSince_ = EngineRealtime();
        if (device_) Mix_Pause(-1);
    } else {
        pausedTotal_ += EngineRealtime() - pausedSince_;
        if (device_) Mix_Resume(-1);
    }
    paused_ = paused;
}

// Realtime without the pauses. Paused at 10 s and resumed at 14 s, it reads 10 throughout the
// pause; pausedTotal_ is then 4, so realtime 15 reads 11.
double AudioSystem::time() const { return (paused_ ? pausedSince_ : EngineRealtime()) - pausedTotal_; }

// Counts only what the log still holds: older plays drop out once it is full, and stop entries
// take up room too.
int AudioSystem::CountPlays(std::string_view clipName, PlayKind kind) const {
    return static_cast<int>(std::count_if(playLog_.begin(), playLog_.end(), [&](const PlayEvent& e) { return e.kind == kind && e.clip == clipName; }));
}

int AudioSystem::mixerChannelsPlaying() const { return device_ ? Mix_Playing(-1) : 0; }

AudioVoiceId AudioSystem::StartVoice(const AudioSource& source, const AudioClipPtr& clip, bool loop, float volume, PlayKind kind) {
    const AudioVoiceId voice = nextVoice_++;
    Record(source, *clip, kind, loop, volume);
    if (!device_) return voice;
    if (clip->ready()) {
        device_->Start(voice, clip, loop, volume, paused_);
    } else if (kind == PlayKind::Main) {
        waiting_.push_back({voice, clip, loop, volume});
    }  // a one-shot that is not ready yet is skipped: by the time it is, the moment has passed
    return voice;
}

void AudioSystem::UpdateTweens() {
    if (waiting_.empty()) return;
    // The test also starts the voice. erase_if applies it once to each entry, so a voice starts
    // once and leaves the queue in the same step, with the volume last set while it waited.
    std::erase_if(waiting_, [this](const WaitingVoice& waiting) {
        if (!waiting.clip->ready()) return false;
        if (device_) device_->Start(waiting.voice, waiting.clip, waiting.loop, waiting.volume, paused_);
        return true;
    });
}

void AudioSystem::StopVoice(AudioVoiceId voice) {
    // Without this, a voice stopped while its clip was being made would start sounding once the
    // clip was ready.
    std::erase_if(waiting_, [voice](const WaitingVoice& waiting) { return waiting.voice == voice; });
    if (device_) device_->Stop(voice);
}

void AudioSystem::SetVoiceVolume(AudioVoiceId voice, float volume) {
    for (WaitingVoice& waiting : waiting_) {
        if (waiting.voice == voice) waiting.volume = volume;
    }
    if (device_) device_->SetVolume(voice, volume);
}

void AudioSystem::LogStop(const AudioSource& source, const AudioClip& clip) { Record(source, clip, PlayKind::Stop, false, 0); }

void AudioSystem::Record(const AudioSource& source, const AudioClip& clip, PlayKind kind, bool loop, float volume) {
    if (playLog_.size() == kPlayLogCapacity) playLog_.pop_front();
    playLog_.push_back({clip.name(), Ref<AudioSource>(const_cast<AudioSource*>(&source)), source.gameObject().name(), kind, loop, volume, time()});
}

}  // namespace velmora
