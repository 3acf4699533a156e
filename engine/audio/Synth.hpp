#pragma once
// A small synthesis toolkit for making the game's sounds in code: oscillators, envelopes,
// pitch sweeps, one-pole and band-pass filters, mixing, echoes. Signals are mono float
// buffers at 44100 Hz in -1..1; ToClip turns them into 16-bit clips.
//
// Loop-aware operations take a Boundary: with Boundary::Loop the signal is treated as a
// circle (what spills past the end comes back in at the start, filters start in their
// steady state), so a clip built only from such steps repeats without a seam.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace velmora::synth {

inline constexpr int kSampleRate = AudioClip::kFrequency;

using Signal = std::vector<float>;

enum class Boundary { Open, Loop };
enum class Wave { Sine, Square, Triangle, Saw, Noise };

std::size_t SamplesFor(double seconds);
double SecondsOf(const Signal& signal);
double MidiToHz(double note);

// A reproducible noise source, independent of the game's random numbers.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed = 1) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next();                          // uniform in -1..1
    double Uniform(double low, double high);

private:
    std::uint32_t state_;
};

// The frequency of a tone over its length: a glide from `from` to `to` (exponential glides
// sound even to the ear), with optional vibrato.
struct Pitch {
    double from = 440;
    double to = 440;
    bool exponential = true;
    double vibratoHz = 0;
    double vibratoSemitones = 0;

    static Pitch Fixed(double hz) { return {hz, hz}; }
    static Pitch Sweep(double from, double to, bool exponential = true) { return {from, to, exponential}; }
    Pitch WithVibrato(double hz, double semitones) const;
    // `progress` runs 0..1 over the tone, `seconds` is the time into it (for the vibrato).
    double At(double progress, double seconds) const;
};

// Attack, decay to the sustain level, and a release that reaches silence exactly at the end
// (a sound shorter than twice its release fades over its second half).
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    float sustain = 1;
    double release = 0.05;

    // A struck sound: quick attack, then it dies away over `decay`.
    static Adsr Pluck(double attack, double decay) { return {attack, decay, 0, std::min(0.02, decay)}; }
    float Level(double seconds, double duration) const;
};

// Oscillators. Noise with a pitch is sample-and-hold noise at that rate (lower = rougher);
// a pitch at or above the sample rate gives white noise.
Signal Tone(Wave wave, double seconds, const Pitch& pitch, std::uint32_t seed = 1);
Signal Noise(double seconds, std::uint32_t seed = 1);
Signal Silence(double seconds);

// Envelopes and amplitude.
void ApplyEnvelope(Signal& signal, const Adsr& envelope);
void Multiply(Signal& signal, const Signal& by);  // sample by sample, over the shorter length
void Gain(Signal& signal, float gain);
void Tremolo(Signal& signal, double hz, float depth);  // depth 0..1
void FadeIn(Signal& signal, double seconds);
void FadeOut(Signal& signal, double seconds);
void Saturate(Signal& signal, float drive);  // soft clipping, for rough sounds
float Peak(const Signal& signal);
float Rms(const Signal& signal);
void Normalize(Signal& signal, float peak);

// Filters: one-pole low and high pass, a two-pole band pass, and swept versions for whooshes.
void LowPass(Signal& signal, double cutoffHz, Boundary boundary = Boundary::Open);
void HighPass(Signal& signal, double cutoffHz, Boundary boundary = Boundary::Open);
void LowPassSweep(Signal& signal, double fromHz, double toHz);
void BandPass(Signal& signal, double centerHz, double q, Boundary boundary = Boundary::Open);
void BandPassSweep(Signal& signal, double fromHz, double toHz, double q);

// Mixing. Open: `into` grows to hold `sound`; Loop: what passes the end wraps to the start.
void MixInto(Signal& into, const Signal& sound, double atSeconds, float gain = 1, Boundary boundary = Boundary::Open);
Signal Mix(const std::vector<Signal>& sounds);
Signal Concat(const std::vector<Signal>& parts);

// Echoes: repeats every `delaySeconds`, each `feedback` times the last, added at `wet`.
// Open: the signal grows by the tail of the echoes; Loop: the echoes wrap around.
void Echo(Signal& signal, double delaySeconds, float feedback, float wet, Boundary boundary = Boundary::Open);

// To 16-bit samples and clips; values beyond -1..1 are clamped.
std::int16_t ToPcm(float value);
AudioClipPtr ToClip(std::string name, const Signal& mono);
AudioClipPtr ToClip(std::string name, const Signal& left, const Signal& right);

}  // namespace velmora::synth
