/*
 * Keeps a source's own record of what it plays and leaves the sound itself to the AudioSystem.
 * Play and PlayOneShot note a start or end time on the audio clock and keep the voice id they get
 * back; isPlaying, time and oneShotsPlaying answer from those notes, so they work without a sound
 * device too. Update passes volume changes to the voices by id, and disabling or destroying the
 * source stops them all.
 */
#include "engine/audio/AudioSource.hpp"

#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace velmora {
namespace {

// Voices end by the audio clock, so what a source reports does not hang on the sound card.
double AudioNow(const AudioSystem* system) {
    // The system's clock stands still while audio is paused, which keeps a paused source from
    // running out.
    if (system) return system->time();
    Engine* engine = Engine::Current();
    return engine ? engine->clock().realtime : 0;
}

AudioSystem* SystemOrWarn() {
    AudioSystem* system = AudioSystem::Current();
    static bool warned = false;
    if (!system && !warned) {
        warned = true;
        Log::Warning("audio: the engine has no AudioSystem; sources keep time but make no sound");
    }
    return system;
}

}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: cannot play the disabled source on '", gameObject().name(), "'");
        return;
    }
    StopMainVoice();
    if (!clip) return;
    AudioSystem* system = SystemOrWarn();
    playingClip_ = clip;
    playingLoop_ = loop;
    playing_ = true;
    startedAt_ = AudioNow(system);
    appliedVolume_ = volume;
    if (system) mainVoice_ = system->StartVoice(*this, clip, loop, volume, PlayKind::Main);
}

void AudioSource::Stop() {
    // Logged before StopMainVoice, which drops playingClip_, and only while the clip still sounds,
    // so stopping an ended source leaves no entry.
    if (isPlaying()) {
        if (AudioSystem* system = AudioSystem::Current()) system->LogStop(*this, *playingClip_);
    }
    StopMainVoice();
}

void AudioSource::StopMainVoice() {
    if (mainVoice_ != 0) {
        if (AudioSystem* system = AudioSystem::Current()) system->StopVoice(mainVoice_);
        mainVoice_ = 0;
    }
    playing_ = false;
    playingClip_.reset();
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !playingClip_) return false;
    if (playingLoop_) return !playingClip_->ready() || playingClip_->frameCount() > 0;  // a loop not made yet starts when it is
    return AudioNow(AudioSystem::Current()) - startedAt_ < playingClip_->length();
}

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    const double elapsed = AudioNow(AudioSystem::Current()) - startedAt_;
    if (!playingLoop_) return static_cast<float>(elapsed);
    const auto position = static_cast<float>(std::fmod(elapsed, static_cast<double>(playingClip_->length())));
    // Narrowing to float can round a position up to the full length, which is shown as 0. A loop
    // whose clip is still being made has length 0: fmod then gives NaN, the comparison fails and
    // the result is 0 as well.
    return position < playingClip_->length() ? position : 0.0f;  // just round the loop
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: cannot play '", oneShot->name(), "' on the disabled source on '", gameObject().name(), "'");
        return;
    }
    ForgetEndedOneShots();
    AudioSystem* system = SystemOrWarn();
    const AudioVoiceId voice = system ? system->StartVoice(*this, oneShot, false, volume * volumeScale, PlayKind::OneShot) : 0;
    // Noted even with voice 0, so one-shots are counted when there is no system. The scale is kept
    // apart from the volume so that Update can multiply it by a new one: volume 0.5 with scale 0.8
    // plays at 0.4.
    oneShots_.push_back({voice, AudioNow(system) + oneShot->length(), volumeScale});
}

int AudioSource::oneShotsPlaying() const {
    ForgetEndedOneShots();
    return static_cast<int>(oneShots_.size());
}

// One-shots leave the list only here, when another is played or the count is asked for. The list
// is mutable so that the const count can tidy it.
void AudioSource::ForgetEndedOneShots() const {
    const double now = AudioNow(AudioSystem::Current());
    std::erase_if(oneShots_, [now](const OneShot& shot) { return shot.endsAt <= now; });
}

// May run twice, on disable and again on destroy: the second pass finds no main voice and an empty
// list, and so does nothing.
void AudioSource::StopEverything() {
    Stop();
    AudioSystem* system = AudioSystem::Current();
    for (const OneShot& shot : oneShots_) {
        if (system && shot.voice != 0) system->StopVoice(shot.voice);
    }
    oneShots_.clear();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopEverything(); }

void AudioSource::OnDestroy() { StopEverything(); }

void AudioSource::Update() {
    if (volume == appliedVolume_) return;
    appliedVolume_ = volume;
    AudioSystem* system = AudioSystem::Current();
    if (!system) return;
    if (mainVoice_ != 0) system->SetVoiceVolume(mainVoice_, volume);
    for (const OneShot& shot : oneShots_) system->SetVoiceVolume(shot.voice, volume * shot.volumeScale);
}

}  // namespace velmora
