// The menu theme: eight bars in C major at 100 beats a minute (19.2 s) that repeat without
// a seam. Every note is placed on the loop's circle, so the tails of the last bar ring on
// into the first, and the echoes wrap the same way.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>
#include <vector>

#include "engine/audio/SoundRecipes.hpp"
#include "engine/audio/Synth.hpp"

namespace velmora::recipes {
namespace {

using namespace synth;

constexpr double kBeat = 0.6;  // seconds; a whole number of samples (26460)
constexpr int kBars = 8;
constexpr double kBar = 4 * kBeat;
constexpr double kLength = kBars * kBar;

struct Note {
    double beat;   // from the start of the bar
    double beats;  // how long
    double midi;
};

struct Bar {
    std::array<double, 3> chord;  // close voicing around middle C
    double root;                  // the bass note
    std::vector<Note> melody;
};

// C G Am F | C G F G. The tune rises and settles over four bars, then climbs higher and
// leads back in to the start. Made afresh for each theme, not kept in a static: the theme
// may still be in the making on a worker thread while the program's statics are destroyed.
std::array<Bar, kBars> Score() {
    return {{
        {{60, 64, 67}, 48, {{0, 1, 67}, {1, 1, 72}, {2, 1, 76}, {3, 0.5, 74}, {3.5, 0.5, 72}}},
        {{59, 62, 67}, 43, {{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 2, 67}}},
        {{60, 64, 69}, 45, {{0, 1, 69}, {1, 1, 72}, {2, 1, 76}, {3, 1, 79}}},
        {{60, 65, 69}, 41, {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 2, 72}}},
        {{60, 64, 67}, 48, {{0, 1, 76}, {1, 1, 79}, {2, 1.5, 84}, {3.5, 0.5, 83}}},
        {{59, 62, 67}, 43, {{0, 1, 81}, {1, 1, 79}, {2, 2, 74}}},
        {{60, 65, 69}, 41, {{0, 1, 77}, {1, 1, 76}, {2, 1, 74}, {3, 1, 72}}},
        {{59, 62, 67}, 43, {{0, 1.5, 74}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 71}}},
    }};
}

double Seconds(double beats) { return beats * kBeat; }

// A soft flute-like lead: triangle with a little square, gently vibrato'd.
Signal Lead(double midi, double beats) {
    const double seconds = Seconds(beats) * 0.92 + 0.12;
    const Pitch pitch = Pitch::Fixed(MidiToHz(midi)).WithVibrato(5, 0.1);
    Signal note = Tone(Wave::Triangle, seconds, pitch);
    MixInto(note, Tone(Wave::Square, seconds, pitch), 0, 0.18f);
    LowPass(note, 3200);
    ApplyEnvelope(note, {0.015, 0.2, 0.65f, 0.12});
    return note;
}

Signal Pad(double midi, double detuneCents) {
    const double seconds = kBar + 0.5;  // overlaps the next chord a little
    const double hz = MidiToHz(midi + detuneCents / 100);
    Signal note = Tone(Wave::Sine, seconds, Pitch::Fixed(hz));
    MixInto(note, Tone(Wave::Triangle, seconds, Pitch::Fixed(hz * 2)), 0, 0.15f);
    ApplyEnvelope(note, {0.35, 0.6, 0.7f, 0.6});
    return note;
}

Signal Bass(double midi, double beats) {
    const double seconds = Seconds(beats) * 0.9;
    const Pitch pitch = Pitch::Fixed(MidiToHz(midi));
    Signal note = Tone(Wave::Triangle, seconds, pitch);
    Signal edge = Tone(Wave::Saw, seconds, pitch);
    LowPass(edge, 500);
    MixInto(note, edge, 0, 0.5f);
    ApplyEnvelope(note, {0.005, 0.25, 0.55f, 0.06});
    return note;
}

Signal Pluck(double midi) {
    Signal note = Tone(Wave::Square, Seconds(0.5), Pitch::Fixed(MidiToHz(midi)));
    LowPass(note, 1800);
    ApplyEnvelope(note, Adsr::Pluck(0.002, 0.18));
    return note;
}

Signal Kick() {
    Signal kick = Tone(Wave::Sine, 0.25, Pitch::Sweep(120, 45));
    ApplyEnvelope(kick, Adsr::Pluck(0.002, 0.2));
    return kick;
}

Signal Hat(std::uint32_t seed) {
    Signal hat = Noise(0.05, seed);
    HighPass(hat, 7000);
    ApplyEnvelope(hat, Adsr::Pluck(0.001, 0.035));
    return hat;
}

Signal Snap(std::uint32_t seed) {
    Signal snap = Noise(0.15, seed);
    BandPass(snap, 1800, 1.2);
    MixInto(snap, Tone(Wave::Triangle, 0.15, Pitch::Sweep(200, 150)), 0, 0.4f);
    ApplyEnvelope(snap, Adsr::Pluck(0.001, 0.09));
    return snap;
}

// Chords and phrases come back bar after bar: each distinct note is made once.
class NoteCache {
public:
    enum class Voice { Lead, Pad, Bass, Pluck };

    // `shape` is the length in beats, or the pad's detuning in cents.
    const Signal& Get(Voice voice, double midi, double shape) {
        auto [entry, added] = notes_.try_emplace({voice, midi, shape});
        if (added) {
            switch (voice) {
                case Voice::Lead: entry->second = Lead(midi, shape); break;
                case Voice::Pad: entry->second = Pad(midi, shape); break;
                case Voice::Bass: entry->second = Bass(midi, shape); break;
                case Voice::Pluck: entry->second = Pluck(midi); break;
            }
        }
        return entry->second;
    }

private:
    std::map<std::tuple<Voice, double, double>, Signal> notes_;
};

// One sound placed on the loop's circle, with its gain in each speaker.
struct Placed {
    const Signal* sound;
    std::size_t start;  // sample on the circle
    float left, right;
};

// The theme as a list of placed notes, mixed a chunk at a time straight into the clip's own
// buffer: no full-length track is ever held, whatever the number of voices.
class Arrangement {
public:
    void Place(const Signal& sound, double atSeconds, float left, float right) {
        const auto length = static_cast<long long>(SamplesFor(kLength));
        const long long at = std::llround(atSeconds * kSampleRate) % length;
        placed_.push_back({&sound, static_cast<std::size_t>(at), left, right});
    }

    // An echo as Echo() makes it: repeats every `delaySeconds`, each `feedback` times the last.
    void PlaceWithEcho(const Signal& sound, double atSeconds, float gain, double delaySeconds, float feedback, float wet, bool left) {
        const double delay = static_cast<double>(SamplesFor(delaySeconds)) / kSampleRate;
        int repeat = 1;
        for (float level = wet; level > 0.001f && repeat <= 64; level *= feedback, ++repeat) {
            const float echo = gain * level;
            Place(sound, atSeconds + delay * repeat, left ? echo : 0, left ? 0 : echo);
        }
    }

    // Mixes frames [from, from + left.size()) of the circle.
    void MixChunk(std::size_t from, Signal& left, Signal& right) const {
        const std::size_t length = SamplesFor(kLength);
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        const std::size_t to = from + left.size();
        for (const Placed& note : placed_) {
            // A note near the end rings on into the start: it is met once more a circle later.
            for (const std::size_t lap : {std::size_t{0}, length}) {
                const std::size_t begin = std::max(from + lap, note.start);
                const std::size_t end = std::min(to + lap, note.start + note.sound->size());
                for (std::size_t i = begin; i < end; ++i) {
                    const float sample = (*note.sound)[i - note.start];
                    left[i - from - lap] += sample * note.left;
                    right[i - from - lap] += sample * note.right;
                }
            }
        }
    }

    // Two passes over the chunks: the first finds the loudest sample, the second writes the
    // clip at 0.8 of full scale.
    AudioClipPtr Render(std::string name) const {
        constexpr std::size_t kChunk = 4096;
        const std::size_t length = SamplesFor(kLength);
        Signal left(kChunk), right(kChunk);
        const auto eachChunk = [&](auto use) {
            for (std::size_t from = 0; from < length; from += kChunk) {
                const std::size_t count = std::min(kChunk, length - from);
                left.resize(count);
                right.resize(count);
                MixChunk(from, left, right);
                use(from);
            }
        };
        float peak = 0;
        eachChunk([&](std::size_t) { peak = std::max({peak, Peak(left), Peak(right)}); });
        const float gain = peak > 0 ? 0.8f / peak : 1.0f;
        std::vector<std::int16_t> samples(length * 2);
        eachChunk([&](std::size_t from) {
            for (std::size_t i = 0; i < left.size(); ++i) {
                samples[2 * (from + i)] = ToPcm(left[i] * gain);
                samples[2 * (from + i) + 1] = ToPcm(right[i] * gain);
            }
        });
        return std::make_shared<const AudioClip>(std::move(name), 2, std::move(samples));
    }

private:
    std::vector<Placed> placed_;
};

}  // namespace

AudioClipPtr MenuTheme() {
    using Voice = NoteCache::Voice;
    NoteCache notes;
    Arrangement theme;
    const auto both = [&](const Signal& sound, double atBeat, float leftGain, float rightGain) {
        theme.Place(sound, Seconds(atBeat), leftGain, rightGain);
    };

    const std::array<Bar, kBars> score = Score();
    const Signal kick = Kick();
    const Signal snap = Snap(301);
    std::deque<Signal> hats;  // each with its own noise; a deque keeps them where they are
    for (int index = 0; index < kBars; ++index) {
        const Bar& bar = score[static_cast<std::size_t>(index)];
        const double start = index * 4;
        // The lead, with an echo that bounces between the speakers: a dotted eighth on the
        // left, a quarter on the right.
        for (const Note& note : bar.melody) {
            const Signal& lead = notes.Get(Voice::Lead, note.midi, note.beats);
            const double at = Seconds(start + note.beat);
            theme.Place(lead, at, 0.55f, 0.55f);
            theme.PlaceWithEcho(lead, at, 0.55f, Seconds(0.75), 0.3f, 0.25f, true);
            theme.PlaceWithEcho(lead, at, 0.55f, Seconds(1), 0.3f, 0.2f, false);
        }
        for (double tone : bar.chord) {  // each speaker gets its own slightly detuned pad
            theme.Place(notes.Get(Voice::Pad, tone, -4), Seconds(start), 0.11f, 0);
            theme.Place(notes.Get(Voice::Pad, tone, +4), Seconds(start), 0, 0.11f);
        }
        both(notes.Get(Voice::Bass, bar.root, 1.5), start, 0.32f, 0.32f);
        both(notes.Get(Voice::Bass, bar.root, 0.5), start + 1.5, 0.28f, 0.28f);
        both(notes.Get(Voice::Bass, bar.root + 7, 1), start + 2, 0.3f, 0.3f);
        both(notes.Get(Voice::Bass, bar.root + 12, 1), start + 3, 0.26f, 0.26f);
        // A broken chord in eighths, up an octave, leaning right.
        static constexpr std::array<std::size_t, 8> kArpeggio{0, 1, 2, 1, 0, 1, 2, 1};
        for (std::size_t eighth = 0; eighth < kArpeggio.size(); ++eighth) {
            both(notes.Get(Voice::Pluck, bar.chord[kArpeggio[eighth]] + 12, 0), start + 0.5 * static_cast<double>(eighth), 0.05f, 0.08f);
        }
        both(kick, start, 0.3f, 0.3f);
        both(kick, start + 2, 0.25f, 0.25f);
        both(snap, start + 1, 0.07f, 0.07f);
        both(snap, start + 3, 0.07f, 0.07f);
        for (int eighth = 1; eighth < 8; eighth += 2) {
            both(hats.emplace_back(Hat(static_cast<std::uint32_t>(400 + index * 8 + eighth))), start + eighth * 0.5, 0.06f, 0.04f);
        }
    }
    return theme.Render("menu_theme");
}

}  // namespace velmora::recipes
