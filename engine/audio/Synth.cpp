/*
 * Generates, shapes and mixes buffers of float samples, then packs them into 16-bit clips. Tone
 * picks a wave shape and hands it to Oscillate, which follows pitch and phase sample by sample.
 * Envelopes, gains and filters then rework the buffer in place, so the order in which a caller
 * applies them changes the sound. Mix and Echo place their material through MixInto, which holds
 * the rules for growing or wrapping. Levels may pass -1..1 along the way, because clamping waits
 * until ToPcm.
 */
#include "engine/audio/Synth.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace velmora::synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Sine by table with linear interpolation: the theme alone runs millions of oscillator
// samples, and std::sin would make start-up noticeably slower.
constexpr std::size_t kSineTableSize = 4096;

// Built on the first call and kept from then on. The extra last entry closes the cycle, so SineAt
// can read index + 1 even from the last slot: phase 0.9999 gives position 4095.59 and blends
// entries 4095 and 4096.
const std::array<float, kSineTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> values{};
        for (std::size_t i = 0; i <= kSineTableSize; ++i) values[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
        return values;
    }();
    return table;
}

// The phase must stay below 1, since at exactly 1 the index + 1 lookup would pass the end of the
// table.
float SineAt(double phase) {  // phase in 0..1
    const auto& table = SineTable();
    const double position = phase * kSineTableSize;
    const auto index = static_cast<std::size_t>(position);
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

double Wrap(double phase) { return phase - std::floor(phase); }

// Band-limited step correction, so square and saw waves do not alias into a buzz.
double PolyBlep(double t, double step) {
    if (step <= 0) return 0;
    // Just after the jump the correction climbs from -1 back to 0 within one sample step. A square
    // wave at phase 0 thus gives 1 - 1 = 0 instead of a full leap to 1.
    if (t < step) {
        t /= step;
        return t + t - t * t - 1;
    }
    // Just before the jump it rises from 0 towards 1, the mirror of the branch above, so both
    // sides meet in the middle.
    if (t > 1 - step) {
        t = (t - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// Share of the gap to the input that a one-pole filter closes per sample; 1000 Hz gives about
// 0.133. It stays between 0 and 1 for any positive cutoff, so the filter cannot overshoot.
double OnePoleCoefficient(double cutoffHz) { return 1 - std::exp(-kTwoPi * cutoffHz / kSampleRate); }

// Runs `process` over the signal; for a loop, one pass first to bring the filter into the
// state it has when the sound comes round again.
template <typename Process>
void Filter(Signal& signal, Boundary boundary, Process process) {
    // The warm-up pass throws its output away and leaves the samples untouched; only the state
    // held by `process` moves on.
    if (boundary == Boundary::Loop) {
        for (float sample : signal) process(sample);
    }
    for (float& sample : signal) sample = process(sample);
}

// Topology-preserving state-variable filter: stays stable at any centre frequency.
struct BandPassState {
    double ic1 = 0, ic2 = 0;
    float Process(float x, double centerHz, double q) {
        // The tangent shoots up towards half the sample rate, so the centre is held to 45% of it,
        // 19845 Hz. Working the coefficients out for each sample lets BandPassSweep move the
        // centre while ic1 and ic2 carry on.
        const double g = std::tan(std::numbers::pi * std::min(centerHz, kSampleRate * 0.45) / kSampleRate);
        const double k = 1 / q;
        const double a1 = 1 / (1 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return static_cast<float>(v1 * k);  // unity gain at the centre
    }
};

// Moves by equal ratios: halfway from 200 to 800 is 400. Both ends must be above zero, because of
// the division and the fractional power.
double SweepAt(double from, double to, double progress) { return from * std::pow(to / from, progress); }

}  // namespace

std::int16_t ToPcm(float value) {
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    // Scaling by 32767 keeps both signs symmetrical, so -1 becomes -32767. The clamp has to come
    // first, or a loud sample would not fit in 16 bits.
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

std::size_t SamplesFor(double seconds) { return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

double SecondsOf(const Signal& signal) { return static_cast<double>(signal.size()) / kSampleRate; }

// Note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880. Fractions of a note work
// too.
double MidiToHz(double note) { return 440.0 * std::exp2((note - 69) / 12); }

// The state must never be zero, as these shifts would then yield zero for good; the constructor
// replaces a zero seed. Equal seeds give equal sequences.
float NoiseSource::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 4294967295.0 * 2 - 1);
}

double NoiseSource::Uniform(double low, double high) { return low + (high - low) * (Next() * 0.5 + 0.5); }

Pitch Pitch::WithVibrato(double hz, double semitones) const {
    Pitch pitch = *this;
    pitch.vibratoHz = hz;
    pitch.vibratoSemitones = semitones;
    return pitch;
}

double Pitch::At(double progress, double seconds) const {
    // A glide that touches zero or below has no ratio to follow, so it falls back to a straight
    // line.
    double hz = (exponential && from > 0 && to > 0) ? SweepAt(from, to, progress) : from + (to - from) * progress;
    if (vibratoSemitones != 0) hz *= std::exp2(vibratoSemitones / 12 * std::sin(kTwoPi * vibratoHz * seconds));
    return hz;
}

float Adsr::Level(double seconds, double duration) const {
    const auto shape = [this](double t) {
        // With an attack of zero this test fails from time 0 on, which also avoids dividing by
        // zero.
        if (t < attack) return t / attack;
        if (decay <= 0) return static_cast<double>(sustain);
        return sustain + (1 - sustain) * std::exp(-4.6 * (t - attack) / decay);  // within 1% by `decay`
    };
    // With a release of 0.05 s, a sound of 0.04 s gets a fade of 0.02 s that starts at 0.02 s.
    const double fade = std::min(release, duration / 2);  // a short sound still gets its attack
    const double releaseStart = duration - fade;
    if (seconds < releaseStart) return static_cast<float>(shape(seconds));
    const double x = fade > 0 ? std::clamp((seconds - releaseStart) / fade, 0.0, 1.0) : 1.0;
    // The release scales the level reached at its start, even if that is still mid-attack, so the
    // curve has no step there. Squaring makes it drop quickly and then ease into silence.
    return static_cast<float>(shape(releaseStart) * (1 - x) * (1 - x));
}

namespace {

// 2^x; vibrato only ever bends by a few semitones, where a short series is exact enough.
double Exp2Small(double x) {
    // The limit of 0.2 is 2.4 semitones. Below it the first term left out of the series is under
    // one millionth.
    if (std::abs(x) > 0.2) return std::exp2(x);
    const double y = x * std::numbers::ln2;
    return 1 + y * (1 + y * (0.5 + y * (1.0 / 6 + y / 24)));
}

// Calls floor only when a cycle ends. It wraps upwards only, so the step must not be negative.
double Advance(double phase, double step) {
    phase += step;
    return phase < 1 ? phase : Wrap(phase);
}

// One oscillator loop per wave shape, so the shape is not chosen again for every sample.
template <typename Shape>
Signal Oscillate(std::size_t count, const Pitch& pitch, Shape shape) {
    Signal out(count);
    // The glide runs by a constant step or ratio per sample, as Pitch::At has it, without a
    // pow() for every sample.
    const double steps = count > 1 ? static_cast<double>(count - 1) : 1;
    const bool exponential = pitch.exponential && pitch.from > 0 && pitch.to > 0;
    // Spread over count - 1 steps so that the last sample lands on `to`: three samples from 200 to
    // 800 get a ratio of 2 and run 200, 400, 800.
    const double ratio = exponential ? std::pow(pitch.to / pitch.from, 1 / steps) : 1;
    const double increment = exponential ? 0 : (pitch.to - pitch.from) / steps;
    const bool glides = pitch.from != pitch.to;
    const bool vibrato = pitch.vibratoSemitones != 0;
    const double vibratoStep = pitch.vibratoHz / kSampleRate;
    double hz = pitch.from;
    double phase = 0;
    double vibratoPhase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double step = hz / kSampleRate;
        if (vibrato) {
            // Vibrato bends only this sample's step and leaves `hz` alone, otherwise the wobble
            // would build up in the glide.
            step *= Exp2Small(pitch.vibratoSemitones / 12 * SineAt(vibratoPhase));
            vibratoPhase = Advance(vibratoPhase, vibratoStep);
        }
        out[i] = static_cast<float>(shape(phase, step));
        // Phase is summed rather than computed from time, so the wave stays continuous while the
        // pitch moves.
        phase = Advance(phase, step);
        if (glides) hz = exponential ? hz * ratio : hz + increment;
    }
    return out;
}

}  // namespace

Signal Tone(Wave wave, double seconds, const Pitch& pitch, std::uint32_t seed) {
    const std::size_t count = SamplesFor(seconds);
    switch (wave) {
        case Wave::Sine: return Oscillate(count, pitch, [](double phase, double) { return SineAt(phase); });
        case Wave::Square:
            return Oscillate(count, pitch, [](double phase, double step) {
                // The falling edge sits half a cycle along, so the shifted phase puts it at 0 for
                // the second correction, which is subtracted because that jump goes down.
                const double half = phase < 0.5 ? phase + 0.5 : phase - 0.5;
                return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(half, step);
            });
        case Wave::Triangle:
            return Oscillate(count, pitch, [](double phase, double) {
                const double shifted = phase < 0.75 ? phase + 0.25 : phase - 0.75;  // starts at zero, like the sine
                return 1 - 4 * std::abs(shifted - 0.5);
            });
        case Wave::Saw:
            return Oscillate(count, pitch, [](double phase, double step) {
                const double p = phase < 0.5 ? phase + 0.5 : phase - 0.5;  // starts at zero, like the sine
                return 2 * p - 1 - PolyBlep(p, step);
            });
        case Wave::Noise: {
            NoiseSource noise(seed);
            float held = noise.Next();
            return Oscillate(count, pitch, [&](double phase, double step) {
                // Draws a new value on the sample whose step completes the cycle: at 11025 Hz the
                // step is 0.25, so each value is held for four samples.
                if (step >= 1 || phase + step >= 1) held = noise.Next();
                return static_cast<double>(held);
            });
        }
    }
    return Signal(count);
}

Signal Noise(double seconds, std::uint32_t seed) {
    Signal out(SamplesFor(seconds));
    NoiseSource noise(seed);
    for (float& sample : out) sample = noise.Next();
    return out;
}

Signal Silence(double seconds) { return Signal(SamplesFor(seconds)); }

void ApplyEnvelope(Signal& signal, const Adsr& envelope) {
    // Same curve as Adsr::Level, stepped along the signal: the decay by a constant factor per
    // sample, so long notes cost no exp() per sample.
    const double duration = SecondsOf(signal);
    const std::size_t attackEnd = std::min(signal.size(), SamplesFor(envelope.attack));
    const double fade = std::min(envelope.release, duration / 2);
    const std::size_t releaseStart = std::min(signal.size(), SamplesFor(duration - fade));
    const double sustain = envelope.sustain;
    // Multiplying by this once per sample leaves about 1% of the excess after `decay` seconds.
    // Without a decay the factor is 0 and the excess is gone after one sample.
    const double decayFactor = envelope.decay > 0 ? std::exp(-4.6 / (envelope.decay * kSampleRate)) : 0;
    const double releaseLevel = envelope.Level(static_cast<double>(releaseStart) / kSampleRate - 1e-9, duration);
    double excess = 1 - sustain;  // above the sustain level, dying away
    for (std::size_t i = 0; i < signal.size(); ++i) {
        double level;
        // Tested before the attack, so in a very short sound the release wins even if the attack
        // has not finished.
        if (i >= releaseStart) {
            const double x = fade > 0 ? std::min(1.0, static_cast<double>(i - releaseStart) / (fade * kSampleRate)) : 1.0;
            level = releaseLevel * (1 - x) * (1 - x);
        } else if (i < attackEnd) {
            level = static_cast<double>(i) / (envelope.attack * kSampleRate);
        } else {
            level = sustain + excess;
            excess *= decayFactor;
        }
        signal[i] *= static_cast<float>(level);
    }
}

// Samples of `signal` beyond the end of `by` keep their level; they are not silenced.
void Multiply(Signal& signal, const Signal& by) {
    const std::size_t count = std::min(signal.size(), by.size());
    for (std::size_t i = 0; i < count; ++i) signal[i] *= by[i];
}

void Gain(Signal& signal, float gain) {
    for (float& sample : signal) sample *= gain;
}

void Tremolo(Signal& signal, double hz, float depth) {
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // The gain swings between 1 - depth and 1 and starts midway: a depth of 0.4 runs from 0.6
        // to 1, beginning at 0.8.
        const float wobble = 0.5f + 0.5f * SineAt(Wrap(hz * static_cast<double>(i) / kSampleRate));
        signal[i] *= 1 - depth * wobble;
    }
}

void FadeIn(Signal& signal, double seconds) {
    const std::size_t count = std::min(signal.size(), SamplesFor(seconds));
    for (std::size_t i = 0; i < count; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(count);
}

void FadeOut(Signal& signal, double seconds) {
    const std::size_t count = std::min(signal.size(), SamplesFor(seconds));
    // Counts back from the end, so the very last sample becomes 0.
    for (std::size_t i = 0; i < count; ++i) signal[signal.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
}

void Saturate(Signal& signal, float drive) {
    if (drive <= 0) return;
    // Dividing by tanh(drive) keeps full scale at full scale while quieter samples rise: with a
    // drive of 2, 0.5 becomes about 0.79.
    const float scale = 1 / std::tanh(drive);
    for (float& sample : signal) sample = std::tanh(sample * drive) * scale;
}

float Peak(const Signal& signal) {
    float peak = 0;
    for (float sample : signal) peak = std::max(peak, std::abs(sample));
    return peak;
}

float Rms(const Signal& signal) {
    if (signal.empty()) return 0;
    double sum = 0;
    for (float sample : signal) sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(signal.size())));
}

void Normalize(Signal& signal, float peak) {
    const float current = Peak(signal);
    // A silent signal is left alone, as there is no peak to divide by. Quiet signals are raised as
    // well as loud ones lowered.
    if (current > 0) Gain(signal, peak / current);
}

void LowPass(Signal& signal, double cutoffHz, Boundary boundary) {
    const double a = OnePoleCoefficient(cutoffHz);
    double y = 0;
    Filter(signal, boundary, [&](float x) { return static_cast<float>(y += a * (x - y)); });
}

void HighPass(Signal& signal, double cutoffHz, Boundary boundary) {
    const double a = OnePoleCoefficient(cutoffHz);
    double low = 0;
    Filter(signal, boundary, [&](float x) {
        // Tracks the low part as LowPass does and returns what remains of the input.
        low += a * (x - low);
        return static_cast<float>(x - low);
    });
}

void LowPassSweep(Signal& signal, double fromHz, double toHz) {
    const double last = signal.size() > 1 ? static_cast<double>(signal.size() - 1) : 1;
    double y = 0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        y += OnePoleCoefficient(SweepAt(fromHz, toHz, static_cast<double>(i) / last)) * (signal[i] - y);
        signal[i] = static_cast<float>(y);
    }
}

void BandPass(Signal& signal, double centerHz, double q, Boundary boundary) {
    BandPassState state;
    Filter(signal, boundary, [&](float x) { return state.Process(x, centerHz, q); });
}

void BandPassSweep(Signal& signal, double fromHz, double toHz, double q) {
    const double last = signal.size() > 1 ? static_cast<double>(signal.size() - 1) : 1;
    BandPassState state;
    for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = state.Process(signal[i], SweepAt(fromHz, toHz, static_cast<double>(i) / last), q);
}

void MixInto(Signal& into, const Signal& sound, double atSeconds, float gain, Boundary boundary) {
    const long long start = std::llround(atSeconds * kSampleRate);
    if (boundary == Boundary::Loop) {
        if (into.empty()) return;
        const auto length = static_cast<long long>(into.size());
        // The remainder of a negative start is negative in C++, hence the added length: in a
        // circle of 10, -3 becomes 7.
        auto index = static_cast<std::size_t>(((start % length) + length) % length);
        std::size_t done = 0;
        while (done < sound.size()) {  // in runs up to the end of the circle
            // A sound may go round more than once: 15 samples placed at 7 in a circle of 10 run as
            // 3, 10 and 2.
            const std::size_t run = std::min(sound.size() - done, into.size() - index);
            for (std::size_t i = 0; i < run; ++i) into[index + i] += sound[done + i] * gain;
            done += run;
            index = 0;
        }
        return;
    }
    const long long end = start + static_cast<long long>(sound.size());
    if (end > static_cast<long long>(into.size())) into.resize(static_cast<std::size_t>(end));
    // With a negative start, the samples that fall before time 0 are skipped.
    for (long long i = std::max(0LL, -start); i < static_cast<long long>(sound.size()); ++i) {
        into[static_cast<std::size_t>(start + i)] += sound[static_cast<std::size_t>(i)] * gain;
    }
}

Signal Mix(const std::vector<Signal>& sounds) {
    Signal out;
    // Levels add up without scaling, so the sum can exceed -1..1.
    for (const Signal& sound : sounds) MixInto(out, sound, 0);
    return out;
}

Signal Concat(const std::vector<Signal>& parts) {
    Signal out;
    for (const Signal& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

void Echo(Signal& signal, double delaySeconds, float feedback, float wet, Boundary boundary) {
    const std::size_t delay = SamplesFor(delaySeconds);
    if (delay == 0 || wet <= 0 || signal.empty()) return;
    // The copy keeps each repeat to the original sound; reading from `signal` would echo the
    // echoes already mixed in.
    const Signal dry = signal;
    int repeats = 0;
    // Counts repeats louder than 0.001: wet 0.5 with feedback 0.5 gives 9. The cap of 64 ends the
    // count when feedback is close to 1 or above.
    for (float level = wet; level > 0.001f && repeats < 64; level *= feedback) ++repeats;
    float level = wet;
    for (int repeat = 1; repeat <= repeats; ++repeat, level *= feedback) {
        MixInto(signal, dry, static_cast<double>(delay * static_cast<std::size_t>(repeat)) / kSampleRate, level, boundary);
    }
}

AudioClipPtr ToClip(std::string name, const Signal& mono) {
    std::vector<std::int16_t> samples(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) samples[i] = ToPcm(mono[i]);
    return std::make_shared<const AudioClip>(std::move(name), 1, std::move(samples));
}

AudioClipPtr ToClip(std::string name, const Signal& left, const Signal& right) {
    const std::size_t frames = std::max(left.size(), right.size());
    std::vector<std::int16_t> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        // Left and right alternate within each frame, and the shorter side is filled up with
        // silence.
        samples[2 * i] = ToPcm(i < left.size() ? left[i] : 0.0f);
        samples[2 * i + 1] = ToPcm(i < right.size() ? right[i] : 0.0f);
    }
    return std::make_shared<const AudioClip>(std::move(name), 2, std::move(samples));
}

}  // namespace velmora::synth
