#pragma once
// The sound output of the engine: opens the mixer (44100 Hz, 16-bit stereo), plays the voices
// of the AudioSources, and logs what was played so tests can check what would be heard.
// Without a sound device it says so once and every call goes on silently with the same
// bookkeeping, so the game and its tests behave the same either way.
// A clip still being made (see ClipLibrary) is logged as played when asked for; on the device
// a one-shot of it is skipped, and a main voice starts as soon as the clip is ready, unless it
// was stopped meanwhile.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

struct AudioOptions {
    bool openDevice = true;  // false: silent from the start (tools, tests, a muted run)
    int mixingChannels = 32;  // grows when every channel is busy
};

enum class PlayKind { Main, OneShot, Stop };

// One line of the play log.
struct PlayEvent {
    std::string clip;
    Ref<AudioSource> source;
    std::string objectName;  // of the source's object, readable after it is gone
    PlayKind kind;
    bool loop;
    float volume;  // of the voice, before the master volume
    double time;   // audio clock seconds
};

class AudioSystem : public EngineSystem {
public:
    static constexpr std::size_t kPlayLogCapacity = 4096;  // the oldest lines go first

    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio system of the running engine, or null.
    static AudioSystem* Current();

    bool hasDevice() const;
    void SetMasterVolume(float volume);  // 0..1
    float masterVolume() const { return masterVolume_; }
    // Pauses every voice; the audio clock stands still meanwhile.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Seconds of sound time: the engine's real time less the paused spans. Voices end by it.
    double time() const;

    const std::deque<PlayEvent>& playLog() const { return playLog_; }
    void ClearPlayLog() { playLog_.clear(); }
    int CountPlays(std::string_view clipName, PlayKind kind) const;
    // Mixer channels sounding right now; always 0 without a device.
    int mixerChannelsPlaying() const;

    // Each frame: starts the main voices whose clips have become ready.
    void UpdateTweens() override;
    // For the end of the program: silences every voice and leaves the device open for the
    // process exit to end, so quitting never waits on the device's thread.
    void LeaveDeviceToProcessExit();

private:
    friend class AudioSource;
    struct Device;

    AudioVoiceId StartVoice(const AudioSource& source, const AudioClipPtr& clip, bool loop, float volume, PlayKind kind);
    void StopVoice(AudioVoiceId voice);
    void SetVoiceVolume(AudioVoiceId voice, float volume);
    void LogStop(const AudioSource& source, const AudioClip& clip);
    void Record(const AudioSource& source, const AudioClip& clip, PlayKind kind, bool loop, float volume);

    // A main voice asked for before its clip was ready.
    struct WaitingVoice {
        AudioVoiceId voice;
        AudioClipPtr clip;
        bool loop;
        float volume;
    };

    std::unique_ptr<Device> device_;  // null when silent
    std::vector<WaitingVoice> waiting_;
    float masterVolume_ = 1;
    bool paused_ = false;
    double pausedSince_ = 0;
    double pausedTotal_ = 0;
    AudioVoiceId nextVoice_ = 1;
    std::deque<PlayEvent> playLog_;
};

}  // namespace velmora
