#pragma once
// Plain tones for the audio tests, long or short as a test needs.
#include <string>

#include "engine/audio/Synth.hpp"

namespace velmora::testclips {

inline AudioClipPtr Tone(std::string name, double seconds, double hz = 440) {
    synth::Signal tone = synth::Tone(synth::Wave::Sine, seconds, synth::Pitch::Fixed(hz));
    synth::Gain(tone, 0.3f);
    return synth::ToClip(std::move(name), tone);
}

}  // namespace velmora::testclips
