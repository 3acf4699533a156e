#pragma once
// A sound emitter on an object: one main voice (clip, loop, Play/Stop) and any number of
// one-shots mixed over it. One-shots overlap freely: a later one-shot, Play or Stop never
// cuts them off; they end by themselves, or when the source is disabled or destroyed.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace velmora {

using AudioVoiceId = std::uint64_t;  // 0 = no voice

class AudioSource : public Component {
public:
    AudioClipPtr clip;         // what Play plays
    bool loop = false;         // read by Play: a looping main voice plays until stopped
    float volume = 1;          // 0..1; changes apply to what is playing from the next frame
    bool playOnAwake = false;  // plays `clip` each time the source is enabled

    // Restarts `clip` from its start on the main voice. Without a clip the main voice just
    // stops; a disabled source logs a warning and plays nothing.
    void Play();
    // Stops the main voice only; one-shots play on.
    void Stop();
    // The main voice is sounding: a looping clip until stopped, any other until its end.
    bool isPlaying() const;
    // Seconds into the main voice's clip (wrapping for a loop); 0 when not playing.
    float time() const;
    // The clip the main voice is playing, which may differ from `clip` if that changed since.
    const AudioClipPtr& playingClip() const { return playingClip_; }

    // Plays a clip once over whatever the source is playing; null plays nothing.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    // One-shots of this source still sounding.
    int oneShotsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct OneShot {
        AudioVoiceId voice;
        double endsAt;
        float volumeScale;
    };

    void StopMainVoice();
    void StopEverything();
    void ForgetEndedOneShots() const;

    AudioClipPtr playingClip_;
    bool playingLoop_ = false;
    bool playing_ = false;
    double startedAt_ = 0;
    AudioVoiceId mainVoice_ = 0;
    mutable std::vector<OneShot> oneShots_;
    float appliedVolume_ = 1;
};

}  // namespace velmora
