/*
 * Computes the effects, jingles and lava ambience from layers of simple waves and seeded noise. A
 * recipe shapes its layers with envelopes and filters, mixes them at chosen times and gains, sets
 * the length, and hands the result to Finish for the end fades and the peak level. LavaLoop goes
 * to ToClip directly instead, because fades would break its seam. The recipes take no arguments
 * and share nothing that can change, so several may run on different threads at once. Gains inside
 * a recipe set the balance between layers, as the final level comes from the last normalizing.
 */
#include "engine/audio/SoundRecipes.hpp"

#include <array>
#include <cmath>
#include <string>

#include "engine/audio/Synth.hpp"

namespace velmora::recipes {
namespace {

using namespace synth;

// A struck tone that dies away over `decay`.
Signal Struck(Wave wave, double seconds, const Pitch& pitch, double decay, std::uint32_t seed = 1) {
    Signal sound = Tone(wave, seconds, pitch, seed);
    ApplyEnvelope(sound, Adsr::Pluck(0.001, decay));
    return sound;
}

Signal NoiseBurst(double seconds, double decay, std::uint32_t seed) {
    Signal sound = Noise(seconds, seed);
    ApplyEnvelope(sound, Adsr::Pluck(0.0005, decay));
    return sound;
}

// Glass and metal ring with partials that are not whole multiples, each fading at its own rate.
Signal Bell(double hz, double seconds, double decay) {
    // For 1568 Hz and a decay of 0.12 s the partials lie near 4328 and 8467 Hz and fade over 0.072
    // and 0.042 s, so the strike is bright and the tail close to a pure tone.
    Signal sound = Struck(Wave::Sine, seconds, Pitch::Fixed(hz), decay);
    MixInto(sound, Struck(Wave::Sine, seconds, Pitch::Fixed(hz * 2.76), decay * 0.6), 0, 0.45f);
    MixInto(sound, Struck(Wave::Sine, seconds, Pitch::Fixed(hz * 5.4), decay * 0.35), 0, 0.2f);
    return sound;
}

// Old wood and hinges creak: a low buzz chopped into irregular grains.
Signal Creak(double seconds, const Pitch& pitch, std::uint32_t seed) {
    Signal buzz = Tone(Wave::Saw, seconds, pitch);
    Signal grains = Tone(Wave::Noise, seconds, Pitch::Fixed(38), seed);
    // Squaring makes quiet grains quieter still, and the negative half is kept at a tenth: 0.8
    // becomes 0.64 and -0.8 becomes 0.064. No factor is below zero, so the buzz is scaled but
    // never flipped.
    for (float& grain : grains) grain = grain > 0 ? grain * grain : 0.1f * grain * grain;
    // Rounds off sharp changes in the grains before they multiply the buzz, where they would be
    // heard as clicks.
    LowPass(grains, 200);
    Multiply(buzz, grains);
    BandPass(buzz, 1100, 1.2);
    return buzz;
}

// Wooden impact: a falling low thump with a short knock on top.
Signal Thud(double seconds, double fromHz, double toHz, double decay, std::uint32_t seed) {
    Signal sound = Struck(Wave::Sine, seconds, Pitch::Sweep(fromHz, toHz), decay);
    // The knock fades in a quarter of the thump's time, for example 0.045 s against 0.18 s, so it
    // marks the impact and leaves the tail to the thump.
    Signal knock = NoiseBurst(seconds, decay * 0.25, seed);
    BandPass(knock, 750, 1.5);
    MixInto(sound, knock, 0, 0.8f);
    return sound;
}

// A note of a small chip-organ voice, for the jingles.
Signal JingleNote(double hz, double seconds, const Adsr& envelope, float squareMix) {
    Signal note = Tone(Wave::Triangle, seconds, Pitch::Fixed(hz).WithVibrato(5.5, 0.08));
    // The square has no vibrato, so the triangle wavers slightly against it.
    MixInto(note, Tone(Wave::Square, seconds, Pitch::Fixed(hz)), 0, squareMix);
    ApplyEnvelope(note, envelope);
    return note;
}

Signal Sparkles(double seconds, int count, double from, double until, std::uint32_t seed) {
    static constexpr std::array<double, 5> kNotes{2093.0, 2637.0, 3136.0, 3520.0, 4186.0};  // C7 E7 G7 A7 C8
    NoiseSource random(seed);
    Signal sound = Silence(seconds);
    for (int i = 0; i < count; ++i) {
        // Even steps with a small random nudge: 5 notes from 0.05 to 0.6 s lie 0.1375 s apart,
        // give or take 0.02 s. The max keeps a single note from dividing by zero.
        const double at = from + (until - from) * i / std::max(1, count - 1) + random.Uniform(-0.02, 0.02);
        // The upper bound is 4.999, so cutting off the fraction gives an index of 0 to 4 and never
        // one past the end.
        const double hz = kNotes[static_cast<std::size_t>(random.Uniform(0, kNotes.size() - 0.001))];
        // With `from` at 0 the nudge can make the time negative, hence the max.
        MixInto(sound, Bell(hz, 0.3, 0.22), std::max(0.0, at), static_cast<float>(random.Uniform(0.35, 0.7)));
    }
    // A late bell can ring past the length asked for: one struck at 0.3 s lasts until 0.6 s, while
    // Rescue asks for 0.5 s.
    sound.resize(SamplesFor(seconds));
    return sound;
}

// Every one-shot starts and ends at silence, so it never clicks, and peaks at `peak`.
AudioClipPtr Finish(std::string name, Signal sound, float peak) {
    FadeIn(sound, 0.002);
    FadeOut(sound, 0.012);
    // Comes after the fades, so the peak is measured on the signal that goes into the clip.
    Normalize(sound, peak);
    return ToClip(std::move(name), sound);
}

}  // namespace

AudioClipPtr Click() {
    Signal tick = Struck(Wave::Sine, 0.06, Pitch::Sweep(2400, 1500), 0.025);
    Signal snap = NoiseBurst(0.06, 0.008, 11);
    // Leaves just the hiss above the falling tone, so the snap sharpens the attack without
    // thickening the tick.
    HighPass(snap, 3000);
    MixInto(tick, snap, 0, 0.5f);
    return Finish("click", tick, 0.55f);
}

AudioClipPtr BowDraw() {
    constexpr double kSeconds = 0.65;
    // The attack fills 0.45 of the 0.65 s, so the sound grows as the bow is drawn. With the
    // sustain at 1 the decay stage has nothing to fall to.
    const Adsr swell{0.45, 0.1, 1, 0.15};
    Signal whoosh = Noise(kSeconds, 21);
    BandPassSweep(whoosh, 350, 1800, 2.5);
    ApplyEnvelope(whoosh, swell);
    Signal creak = Creak(kSeconds, Pitch::Sweep(95, 150), 22);
    ApplyEnvelope(creak, {0.3, 0.1, 1, 0.1});
    Signal string = Tone(Wave::Triangle, kSeconds, Pitch::Sweep(180, 320));
    ApplyEnvelope(string, swell);
    Signal sound = whoosh;
    MixInto(sound, creak, 0, 0.5f);
    MixInto(sound, string, 0, 0.12f);
    return Finish("bow_draw", sound, 0.7f);
}

AudioClipPtr ArrowWood() {
    constexpr double kSeconds = 0.4;
    Signal sound = Thud(kSeconds, 170, 65, 0.18, 31);
    // The shaft quivers after it sticks.
    Signal quiver = Tone(Wave::Triangle, kSeconds, Pitch::Fixed(210).WithVibrato(28, 0.6));
    // The sustain of 0 ends the quiver after about 0.305 s, ahead of the clip's 0.4 s.
    ApplyEnvelope(quiver, {0.005, 0.3, 0, 0.05});
    // The same 28 Hz as the vibrato, so pitch and loudness shake at one rate.
    Tremolo(quiver, 28, 0.6f);
    MixInto(sound, quiver, 0, 0.25f);
    LowPass(sound, 3500);
    return Finish("arrow_wood", sound, 0.85f);
}

AudioClipPtr ArrowLock() {
    constexpr double kSeconds = 0.45;
    struct Partial {
        double hz, decay;
        float level;
    };
    // The higher partials are weaker and fade sooner, and their ratios are not whole (3120 / 1900
    // is about 1.64), which makes the ring metallic.
    static constexpr std::array<Partial, 4> kPartials{{{1900, 0.35, 1}, {3120, 0.22, 0.7f}, {4470, 0.16, 0.5f}, {6230, 0.1, 0.35f}}};
    Signal clink = Silence(kSeconds);
    for (const Partial& partial : kPartials) MixInto(clink, Struck(Wave::Sine, kSeconds, Pitch::Fixed(partial.hz), partial.decay), 0, partial.level);
    Signal tap = NoiseBurst(kSeconds, 0.006, 32);
    HighPass(tap, 4000);
    MixInto(clink, tap, 0, 0.6f);
    // A second, softer clink as the arrow bounces off the metal.
    Signal sound = clink;
    // Mixes from the untouched `clink`: adding a signal to itself at an offset could read samples
    // already changed. The bounce would last until 0.54 s, so the length is set again below.
    MixInto(sound, clink, 0.09, 0.35f);
    sound.resize(SamplesFor(kSeconds));
    return Finish("arrow_lock", sound, 0.75f);
}

AudioClipPtr LavaHiss() {
    constexpr double kSeconds = 0.9;
    Signal hiss = Noise(kSeconds, 41);
    HighPass(hiss, 2500);
    Signal steam = Noise(kSeconds, 42);
    BandPass(steam, 5000, 0.7);
    MixInto(hiss, steam, 0, 0.7f);
    ApplyEnvelope(hiss, {0.015, 0.25, 0.45f, 0.45});
    Tremolo(hiss, 17, 0.25f);
    Signal puff = NoiseBurst(kSeconds, 0.15, 43);
    LowPass(puff, 400);
    // The low-pass at 400 Hz takes away much of the noise's strength. Matching the peaks first
    // makes the 0.6 below mean 0.6 of the hiss's peak.
    Normalize(puff, Peak(hiss));
    MixInto(hiss, puff, 0, 0.6f);
    NoiseSource random(44);
    for (int i = 0; i < 25; ++i) {
        // A seed for each crackle, 45 to 69, apart from those of the longer layers, so the grains
        // differ from one another.
        Signal crackle = NoiseBurst(0.006, 0.002, 45 + static_cast<std::uint32_t>(i));
        HighPass(crackle, 3000);
        MixInto(hiss, crackle, random.Uniform(0.02, 0.7), static_cast<float>(random.Uniform(0.2, 0.5)));
    }
    hiss.resize(SamplesFor(kSeconds));
    return Finish("lava_hiss", hiss, 0.7f);
}

AudioClipPtr Splash() {
    constexpr double kSeconds = 0.7;
    Signal body = NoiseBurst(kSeconds, 0.35, 51);
    // The falling cutoff starts the splash bright and lets it dull as the water settles.
    LowPassSweep(body, 5000, 500);
    Signal slap = NoiseBurst(kSeconds, 0.06, 52);
    BandPass(slap, 700, 1);
    Signal sound = body;
    MixInto(sound, slap, 0, 0.8f);
    NoiseSource random(53);
    for (int i = 0; i < 6; ++i) {
        const double from = random.Uniform(500, 900);
        // Droplets rise in pitch, ending somewhere between 800 Hz (500 * 1.6) and 2160 Hz (900 *
        // 2.4).
        Signal droplet = Struck(Wave::Sine, 0.05, Pitch::Sweep(from, from * random.Uniform(1.6, 2.4)), 0.04);
        MixInto(sound, droplet, random.Uniform(0.05, 0.45), static_cast<float>(random.Uniform(0.15, 0.3)));
    }
    sound.resize(SamplesFor(kSeconds));
    return Finish("splash", sound, 0.75f);
}

AudioClipPtr Victory() {
    constexpr double kSeconds = 1.6;
    Signal sound = Silence(kSeconds);
    // Up the C major arpeggio, then the chord rings out.
    static constexpr std::array<double, 4> kRun{67, 72, 76, 79};  // G4 C5 E5 G5
    for (std::size_t i = 0; i < kRun.size(); ++i) {
        // Notes of 0.2 s start 0.09 s apart, so they overlap. The last starts at 0.27 s and is
        // still sounding when the chord enters at 0.38 s.
        MixInto(sound, JingleNote(MidiToHz(kRun[i]), 0.2, {0.005, 0.08, 0.6f, 0.06}, 0.3f), 0.09 * static_cast<double>(i), 0.6f);
    }
    for (double note : {72.0, 76.0, 79.0, 84.0}) {
        // The chord ends at 1.58 s, just inside the clip. Its top note is the loudest, so it is
        // heard as the end of the tune.
        MixInto(sound, JingleNote(MidiToHz(note), 1.2, {0.01, 0.3, 0.5f, 0.6}, 0.25f), 0.38, note == 84 ? 0.6f : 0.35f);
    }
    MixInto(sound, Sparkles(1.2, 5, 0.05, 0.6, 61), 0.38, 0.25f);
    LowPass(sound, 6000);
    // The first echo has a level of 0.22 and the next 0.066. Those that would pass 1.6 s are cut
    // by the resize, and Finish fades the edge.
    Echo(sound, 0.13, 0.3f, 0.22f);
    sound.resize(SamplesFor(kSeconds));
    return Finish("victory", sound, 0.8f);
}

AudioClipPtr Defeat() {
    constexpr double kSeconds = 1.8;
    Signal sound = Silence(kSeconds);
    // Down the C minor arpeggio; the last note sags and wavers.
    static constexpr std::array<double, 3> kSteps{72, 67, 63};  // C5 G4 Eb4
    const auto voice = [](const Pitch& pitch, double seconds, const Adsr& envelope) {
        Signal note = Tone(Wave::Saw, seconds, pitch);
        // Filters the saw before the triangle joins it, so the triangle keeps its full tone until
        // the low-pass over the whole mix.
        LowPass(note, 1400);
        MixInto(note, Tone(Wave::Triangle, seconds, pitch), 0, 0.8f);
        ApplyEnvelope(note, envelope);
        return note;
    };
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        // Each note lasts 0.26 s and the next comes 0.24 s after its start, leaving no gap. The
        // third ends at 0.74 s, just after the sagging note begins at 0.72 s.
        MixInto(sound, voice(Pitch::Fixed(MidiToHz(kSteps[i])), 0.26, {0.01, 0.1, 0.7f, 0.06}), 0.24 * static_cast<double>(i));
    }
    // Slides down one semitone, from about 262 to 247 Hz.
    const Pitch sag = Pitch::Sweep(MidiToHz(60), MidiToHz(59)).WithVibrato(5, 0.25);
    MixInto(sound, voice(sag, 1.05, {0.02, 0.3, 0.7f, 0.5}), 0.72);
    LowPass(sound, 2500);  // muffled: nothing bright about losing
    Echo(sound, 0.18, 0.25f, 0.18f);
    sound.resize(SamplesFor(kSeconds));
    return Finish("defeat", sound, 0.75f);
}

AudioClipPtr ChestOpen() {
    constexpr double kSeconds = 1.1;
    Signal sound = Creak(0.45, Pitch::Sweep(110, 180), 71);
    ApplyEnvelope(sound, {0.05, 0.1, 1, 0.08});
    // Makes room for the lid's thud at 0.42 s and the sparkle at 0.45 s, which both reach past the
    // 0.45 s creak.
    sound.resize(SamplesFor(kSeconds));
    MixInto(sound, Thud(0.2, 220, 120, 0.06, 72), 0.42, 0.5f);
    Signal sparkle = Sparkles(0.65, 7, 0.0, 0.35, 73);
    // Echoes the sparkle alone, before mixing, so the creak and the thud stay dry.
    Echo(sparkle, 0.09, 0.35f, 0.3f);
    MixInto(sound, sparkle, 0.45, 0.6f);
    sound.resize(SamplesFor(kSeconds));
    return Finish("chest_open", sound, 0.75f);
}

AudioClipPtr Coin() {
    constexpr double kSeconds = 0.55;
    const auto chime = [](double hz, double seconds, double decay) {
        Signal note = Struck(Wave::Sine, seconds, Pitch::Fixed(hz), decay);
        // The square part fades twice as fast as the sine, so the coin is bright when struck and
        // then rings softly.
        Signal edge = Struck(Wave::Square, seconds, Pitch::Fixed(hz), decay * 0.5);
        LowPass(edge, 6000);
        MixInto(note, edge, 0, 0.25f);
        return note;
    };
    Signal sound = chime(MidiToHz(83), 0.09, 0.08);  // B5, then E6 rings
    // Starts 0.01 s before the first note ends, and its length of 0.47 s brings the end to 0.55 s,
    // so no resize is needed.
    MixInto(sound, chime(MidiToHz(88), kSeconds - 0.08, 0.4), 0.08);
    return Finish("coin", sound, 0.7f);
}

AudioClipPtr Diamond() {
    constexpr double kSeconds = 0.9;
    Signal sound = Silence(kSeconds);
    static constexpr std::array<double, 4> kRise{2093, 2637, 3136, 4186};
    // The bells start 0.07 s apart and the last ends at 0.81 s, within the clip.
    for (std::size_t i = 0; i < kRise.size(); ++i) MixInto(sound, Bell(kRise[i], 0.6, 0.5), 0.07 * static_cast<double>(i), 0.5f);
    Signal shimmer = Noise(kSeconds, 81);
    HighPass(shimmer, 8000);
    ApplyEnvelope(shimmer, {0.05, 0.3, 0, 0.1});
    Tremolo(shimmer, 23, 0.8f);
    MixInto(sound, shimmer, 0, 0.08f);
    Echo(sound, 0.09, 0.35f, 0.3f);
    sound.resize(SamplesFor(kSeconds));
    return Finish("diamond", sound, 0.7f);
}

AudioClipPtr Spawn() {
    constexpr double kSeconds = 0.55;
    Signal whoosh = Noise(0.36, 91);
    BandPassSweep(whoosh, 300, 3000, 2);
    // The long attack makes the whoosh swell towards the pop at 0.33 s, which comes in while the
    // whoosh is being released.
    ApplyEnvelope(whoosh, {0.25, 0.05, 1, 0.08});
    Signal sound = whoosh;
    sound.resize(SamplesFor(kSeconds));
    MixInto(sound, Struck(Wave::Sine, 0.14, Pitch::Sweep(350, 1000), 0.08), 0.33, 0.9f);
    MixInto(sound, Bell(1568, 0.18, 0.12), 0.36, 0.3f);
    sound.resize(SamplesFor(kSeconds));
    return Finish("spawn", sound, 0.75f);
}

AudioClipPtr Cry() {
    constexpr double kSeconds = 0.75;
    const Signal source = Tone(Wave::Saw, kSeconds, Pitch::Sweep(640, 330).WithVibrato(6.5, 0.35));
    // Three formants make the buzz sound like an "ah".
    struct Formant {
        double hz, q;
        float level;
    };
    static constexpr std::array<Formant, 3> kFormants{{{850, 4, 1}, {1250, 5, 0.6f}, {2600, 6, 0.3f}}};
    Signal voice = Silence(kSeconds);
    for (const Formant& formant : kFormants) {
        // Each formant filters a fresh copy of the source. Filtering one signal in turn would
        // leave the later bands almost nothing to pass.
        Signal band = source;
        BandPass(band, formant.hz, formant.q);
        MixInto(voice, band, 0, formant.level);
    }
    Signal breath = Noise(kSeconds, 101);
    BandPass(breath, 1500, 1);
    MixInto(voice, breath, 0, 0.05f);
    ApplyEnvelope(voice, {0.04, 0.2, 0.8f, 0.25});
    return Finish("cry", voice, 0.75f);
}

AudioClipPtr Growl() {
    constexpr double kSeconds = 1.0;
    const Pitch low = Pitch::Sweep(78, 58).WithVibrato(9, 0.8);
    Signal sound = Tone(Wave::Saw, kSeconds, low);
    // Runs 3 Hz above the saw at the start and 2 Hz at the end, apart from the vibrato, so the two
    // beat slowly against each other.
    MixInto(sound, Tone(Wave::Square, kSeconds, Pitch::Sweep(81, 60)), 0, 0.6f);
    Signal roughness = Tone(Wave::Noise, kSeconds, Pitch::Fixed(45), 111);
    // Moves noise from -1..1 to 0.4..1.0, so the growl gets rougher without dropping out or
    // changing sign.
    for (float& r : roughness) r = 0.7f + 0.3f * r;
    LowPass(roughness, 120);
    Multiply(sound, roughness);
    Saturate(sound, 2.5f);
    // Must follow Saturate, which adds the harsh overtones that this trims.
    LowPass(sound, 900);
    // Joins after the saturation and the filter, so it stays a pure low tone under the rough one.
    MixInto(sound, Tone(Wave::Sine, kSeconds, Pitch::Fixed(55)), 0, 0.3f);
    ApplyEnvelope(sound, {0.08, 0.3, 0.7f, 0.35});
    return Finish("growl", sound, 0.85f);
}

AudioClipPtr Boom() {
    constexpr double kSeconds = 1.3;
    // A deep falling thump under a burst of noise that rumbles away.
    Signal sound = Thud(1.1, 120, 30, 0.45, 141);
    Signal blast = NoiseBurst(1.2, 0.35, 142);
    LowPass(blast, 900);
    MixInto(sound, blast, 0, 0.9f);
    // Passes up to 4000 Hz where the blast stops near 900, giving the first moment its edge before
    // the rumble takes over.
    Signal crack = NoiseBurst(0.12, 0.03, 143);
    LowPass(crack, 4000);
    MixInto(sound, crack, 0, 0.5f);
    sound.resize(SamplesFor(kSeconds));
    return Finish("boom", sound, 0.9f);
}

AudioClipPtr HeroDie() {
    constexpr double kSeconds = 0.95;
    Signal fall = Tone(Wave::Square, 0.55, Pitch::Sweep(700, 140));
    LowPass(fall, 2500);
    ApplyEnvelope(fall, {0.005, 0.1, 0.8f, 0.1});
    Signal sound = fall;
    // Turns the fall down before the thud is mixed in at full gain, so the landing outweighs it.
    // Finish raises both together and keeps that balance.
    Gain(sound, 0.35f);
    // Lands as the falling tone ends at 0.55 s, and its 0.4 s bring the end to 0.95 s.
    MixInto(sound, Thud(0.4, 130, 40, 0.3, 121), 0.55);
    sound.resize(SamplesFor(kSeconds));
    return Finish("hero_die", sound, 0.85f);
}

AudioClipPtr ChestFall() {
    constexpr double kSeconds = 0.75;
    Signal crash = NoiseBurst(0.3, 0.1, 131);
    LowPass(crash, 1800);
    Signal impact = Thud(0.35, 100, 45, 0.25, 132);
    MixInto(impact, crash, 0, 0.7f);
    Signal sound = impact;
    // `sound` is a copy of `impact`, so the bounce repeats the first hit unchanged, at 0.4 of its
    // level.
    MixInto(sound, impact, 0.22, 0.4f);  // it bounces once
    NoiseSource random(133);
    for (int i = 0; i < 4; ++i) {  // and what is inside rattles
        MixInto(sound, Bell(random.Uniform(2800, 4000), 0.12, 0.05), 0.25 + 0.06 * i, 0.15f);
    }
    sound.resize(SamplesFor(kSeconds));
    return Finish("chest_fall", sound, 0.85f);
}

AudioClipPtr Rescue() {
    constexpr double kSeconds = 0.9;
    Signal sound = JingleNote(MidiToHz(79), 0.14, {0.005, 0.05, 0.8f, 0.03}, 0.3f);  // G5, then C6 rings
    sound.resize(SamplesFor(kSeconds));
    // Enters 0.01 s before the first note ends, so the two join without a gap.
    MixInto(sound, JingleNote(MidiToHz(84), 0.6, {0.005, 0.2, 0.6f, 0.3}, 0.3f), 0.13);
    MixInto(sound, Sparkles(0.5, 4, 0.05, 0.3, 141), 0.2, 0.3f);
    sound.resize(SamplesFor(kSeconds));
    return Finish("rescue", sound, 0.75f);
}

AudioClipPtr LavaLoop() {
    // Six seconds that repeat: every part is built on the loop's circle, and the steady tones
    // fit a whole number of cycles into it.
    constexpr double kSeconds = 6.0;
    // Passed to the filters and mixes that work on the whole loop, so the end leads into the
    // start. The bubbles and pops are short sounds of their own and do without it until they are
    // placed.
    constexpr Boundary kLoop = Boundary::Loop;
    Signal rumble = Noise(kSeconds, 151);
    LowPass(rumble, 110, kLoop);
    LowPass(rumble, 110, kLoop);
    // Two low-passes leave the noise weak, so its peak is brought to 1 first and the gains below
    // are measured against that.
    Normalize(rumble, 1);
    Signal throb = Tone(Wave::Sine, kSeconds, Pitch::Fixed(45));  // 270 cycles
    Tremolo(throb, 0.5, 0.6f);                                     // 3 swells
    MixInto(rumble, throb, 0, 0.35f, kLoop);

    NoiseSource random(152);
    for (int i = 0; i < 16; ++i) {
        const double from = random.Uniform(80, 140);
        const double seconds = random.Uniform(0.05, 0.12);
        Signal bubble = Struck(Wave::Sine, seconds, Pitch::Sweep(from, from * random.Uniform(1.8, 2.6)), seconds * 0.8);
        Signal pop = NoiseBurst(0.01, 0.003, 153 + static_cast<std::uint32_t>(i));
        HighPass(pop, 1500);
        // The pop comes near the bubble's end: a bubble of 0.1 s bursts at 0.085 s.
        MixInto(bubble, pop, seconds * 0.85, 0.3f);
        // May start anywhere on the circle: a bubble of 0.1 s placed at 5.95 s sounds its second
        // half at the start of the loop.
        MixInto(rumble, bubble, random.Uniform(0, kSeconds), static_cast<float>(random.Uniform(0.4, 0.8)), kLoop);
    }
    for (int i = 0; i < 40; ++i) {  // the crust crackles now and then
        Signal crackle = NoiseBurst(0.008, 0.002, 200 + static_cast<std::uint32_t>(i));
        HighPass(crackle, 2500);
        MixInto(rumble, crackle, random.Uniform(0, kSeconds), static_cast<float>(random.Uniform(0.05, 0.15)), kLoop);
    }
    // Sets the level without Finish, whose fades would be heard as a dip each time the loop comes
    // round.
    Normalize(rumble, 0.6f);
    return ToClip("lava_loop", rumble);
}

}  // namespace velmora::recipes
