/*
 * Pins down the synthesiser by measuring what it produces: cycles counted, peaks, RMS levels and
 * single samples, with tolerances where sampling makes exact values impossible. Signals are floats
 * at 44100 samples per second; generators return new ones, while filters, envelopes and effects
 * change the one they are given. Boundary::Loop makes filters, mixing and echo treat a signal as a
 * circle whose end runs into its start. ToClip is the last step, where floats become clamped
 * 16-bit samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Synth.hpp"

using namespace velmora;
using namespace velmora::synth;

namespace {

// Upward zero crossings: one per cycle of a periodic wave.
int Cycles(const Signal& signal) {
    int cycles = 0;
    for (std::size_t i = 1; i < signal.size(); ++i) {
        // The uneven comparison counts a sample that lands exactly on zero once: -1, 0, 1 is one
        // crossing, at the step from 0 to 1. It also counts the first cycle of a wave that starts
        // at zero.
        if (signal[i - 1] <= 0 && signal[i] > 0) ++cycles;
    }
    return cycles;
}

Signal Sine(double hz, double seconds = 1) { return Tone(Wave::Sine, seconds, Pitch::Fixed(hz)); }

struct WaveCase {
    Wave wave;
    const char* name;
};

class OscillatorTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(OscillatorTest, RunsAtItsPitchWithFullSwingFromSilence) {
    const Signal tone = Tone(GetParam().wave, 1.0, Pitch::Fixed(1000));
    ASSERT_EQ(tone.size(), 44100u);
    // Allows one cycle of error because the first or last crossing may fall just outside the
    // samples.
    EXPECT_NEAR(Cycles(tone), 1000, 1);
    EXPECT_NEAR(Peak(tone), 1.0f, 0.1f);
    EXPECT_LT(std::abs(tone.front()), 0.05f) << "starts at zero, so envelopes need not hide a click";
}

INSTANTIATE_TEST_SUITE_P(Waves, OscillatorTest,
                         ::testing::Values(WaveCase{Wave::Sine, "sine"}, WaveCase{Wave::Square, "square"},
                                           WaveCase{Wave::Triangle, "triangle"}, WaveCase{Wave::Saw, "saw"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SynthTest, ExponentialSweepPassesTheGeometricMeanHalfway) {
    // At takes progress from 0 to 1, then time in seconds. Half way, the default sweep gives 200 *
    // (800 / 200)^0.5 = 400, while the linear one below gives 200 + 600 / 2 = 500.
    const Pitch sweep = Pitch::Sweep(200, 800);
    EXPECT_NEAR(sweep.At(0.5, 0), 400, 1e-9);
    // Cycles over the second: the integral of 200 * 4^t, i.e. 600 / ln 4.
    EXPECT_NEAR(Cycles(Tone(Wave::Sine, 1.0, sweep)), 600 / std::log(4.0), 1.5);
    const Pitch linear = Pitch::Sweep(200, 800, false);
    EXPECT_NEAR(linear.At(0.5, 0), 500, 1e-9);
    EXPECT_NEAR(Cycles(Tone(Wave::Sine, 1.0, linear)), 500, 1.5);
}

TEST(SynthTest, VibratoWobblesAroundThePitch) {
    // Five wobbles a second, one semitone deep: at the crest 1000 Hz becomes about 1059.5 Hz.
    const Pitch pitch = Pitch::Fixed(1000).WithVibrato(5, 1);
    EXPECT_NEAR(pitch.At(0, 0.05), 1000 * std::exp2(1.0 / 12), 1e-6);  // a quarter of a 5 Hz wobble
    // Equal semitones up and down are not equal in hertz, so the mean lies slightly above 1000,
    // well inside the tolerance.
    EXPECT_NEAR(Cycles(Tone(Wave::Sine, 1.0, pitch)), 1000, 3);
}

TEST(SynthTest, NoiseIsReproducibleAndInRange) {
    const Signal a = Noise(0.5, 7);
    EXPECT_EQ(a, Noise(0.5, 7));
    EXPECT_NE(a, Noise(0.5, 8));
    EXPECT_LE(Peak(a), 1.0f);
    EXPECT_NEAR(Rms(a), 1 / std::sqrt(3.0f), 0.02f);  // uniform in -1..1
    // Pitched noise holds each value for a while: far fewer changes than white noise.
    const Signal held = Tone(Wave::Noise, 1.0, Pitch::Fixed(100), 7);
    int changes = 0;
    // Each comparison adds 0 or 1. At 100 Hz a value is held for 441 samples, so one second has
    // about 100 changes, where white noise would change at nearly each sample.
    for (std::size_t i = 1; i < held.size(); ++i) changes += held[i] != held[i - 1];
    EXPECT_NEAR(changes, 100, 3);
}

TEST(SynthTest, EnvelopeFollowsAttackDecaySustainAndEndsInSilence) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.3 s. The release fits inside the
    // sound, so over one second the level holds from 0.3 s to 0.7 s.
    const Adsr envelope{0.1, 0.2, 0.5f, 0.3};
    // With an input of all ones, the output is the envelope itself.
    Signal ones(SamplesFor(1.0), 1.0f);
    ApplyEnvelope(ones, envelope);
    EXPECT_EQ(ones.front(), 0.0f);
    EXPECT_NEAR(ones[SamplesFor(0.05)], 0.5f, 0.01f);  // half way up the attack
    EXPECT_NEAR(ones[SamplesFor(0.1)], 1.0f, 0.01f);
    EXPECT_NEAR(ones[SamplesFor(0.5)], 0.5f, 0.01f);   // sustaining
    EXPECT_LT(ones.back(), 1e-4f);
    for (double t : {0.05, 0.15, 0.4, 0.8, 0.95}) {
        EXPECT_NEAR(ones[SamplesFor(t)], envelope.Level(t, 1.0), 1e-3) << "stepped and formula agree at " << t;
    }
    // A sound shorter than its release still rises and falls.
    Signal blip(SamplesFor(0.02), 1.0f);
    ApplyEnvelope(blip, Adsr::Pluck(0.001, 0.1));
    EXPECT_GT(Peak(blip), 0.9f);
    EXPECT_LT(blip.back(), 0.01f);
}

TEST(SynthTest, FiltersKeepTheirBandAndCutTheRest) {
    // Gives the fraction of the level that survives a filter: near 1 for a tone let through, near
    // 0 for one cut. The signal is taken by value because the filter works in place.
    const auto through = [](Signal signal, auto filter) {
        const float before = Rms(signal);
        filter(signal);
        return Rms(signal) / before;
    };
    // The test tones lie well away from each cutoff, so the bounds hold without depending on the
    // exact slope near it.
    const auto low = [](Signal& s) { LowPass(s, 500); };
    const auto high = [](Signal& s) { HighPass(s, 1000); };
    const auto band = [](Signal& s) { BandPass(s, 1000, 2); };
    EXPECT_GT(through(Sine(100), low), 0.95f);
    EXPECT_LT(through(Sine(10000), low), 0.1f);
    EXPECT_GT(through(Sine(10000), high), 0.9f);
    EXPECT_LT(through(Sine(50), high), 0.1f);
    EXPECT_NEAR(through(Sine(1000), band), 1.0f, 0.05f);
    EXPECT_LT(through(Sine(100), band), 0.1f);
    EXPECT_LT(through(Sine(10000), band), 0.1f);
}

TEST(SynthTest, SweptFiltersMoveFromOneBandToTheOther) {
    // A low pass sweeping down: high notes get through at the start but not at the end.
    Signal tone = Sine(3000, 1.0);
    LowPassSweep(tone, 20000, 200);
    // 4410 samples are a tenth of a second, short enough for the cutoff to be well above 3000 Hz
    // in the first slice and well below it in the last.
    const Signal start(tone.begin(), tone.begin() + 4410);
    const Signal end(tone.end() - 4410, tone.end());
    EXPECT_GT(Rms(start), 5 * Rms(end));
    Signal rising = Sine(3000, 1.0);
    BandPassSweep(rising, 300, 3000, 3);
    // The opposite direction: the band reaches the tone's 3000 Hz only at the end, so here the
    // last slice is the louder.
    EXPECT_GT(Rms(Signal(rising.end() - 4410, rising.end())), 5 * Rms(Signal(rising.begin(), rising.begin() + 4410)));
}

TEST(SynthTest, LoopFiltersStartInTheStateTheLoopEndsIn) {
    // Filtering a loop must give what the filter gives once it has run round many times.
    const Signal loop = Noise(0.2, 3);
    // The first copy lets the filter settle from rest, so the second copy is the steady result
    // that the loop version must match from its first sample.
    Signal twice = loop;
    twice.insert(twice.end(), loop.begin(), loop.end());
    LowPass(twice, 300);
    Signal looped = loop;
    LowPass(looped, 300, Boundary::Loop);
    // The stride spreads the comparisons over the whole loop instead of testing each sample.
    for (std::size_t i = 0; i < loop.size(); i += 97) EXPECT_NEAR(looped[i], twice[loop.size() + i], 1e-4f);
}

TEST(SynthTest, MixingGrowsOpenSignalsAndWrapsLoops) {
    const Signal blip(10, 1.0f);
    Signal open(20);
    // The blip starts at sample 15 and is 10 long, so it ends at 25 and the 20-sample signal has
    // to grow. In the loop below, the same five extra samples land on indexes 0 to 4.
    MixInto(open, blip, 15.0 / kSampleRate, 0.5f);
    EXPECT_EQ(open.size(), 25u);
    EXPECT_EQ(open[14], 0.0f);
    EXPECT_EQ(open[24], 0.5f);

    Signal loop(20);
    MixInto(loop, blip, 15.0 / kSampleRate, 0.5f, Boundary::Loop);
    EXPECT_EQ(loop.size(), 20u);
    EXPECT_EQ(loop[19], 0.5f);
    EXPECT_EQ(loop[0], 0.5f);  // the spill comes back in at the start
    EXPECT_EQ(loop[4], 0.5f);
    EXPECT_EQ(loop[5], 0.0f);

    EXPECT_EQ(Concat({blip, blip}).size(), 20u);
    // Both parts start together and are summed, and the longer one sets the length: 1 + 1 where
    // they overlap, then 1 alone.
    const Signal mixed = Mix({blip, Signal(30, 1.0f)});
    EXPECT_EQ(mixed.size(), 30u);
    EXPECT_EQ(mixed[0], 2.0f);
    EXPECT_EQ(mixed[29], 1.0f);
}

TEST(SynthTest, EchoRepeatsFainterEachTime) {
    Signal impulse(100);
    impulse[0] = 1;
    // The first repeat has level 0.4 and each later one is half the one before: 0.4, 0.2, 0.1. The
    // signal has to grow beyond its 100 samples to hold them.
    Echo(impulse, 100.0 / kSampleRate, 0.5f, 0.4f);
    ASSERT_GT(impulse.size(), 400u);
    EXPECT_FLOAT_EQ(impulse[100], 0.4f);
    EXPECT_FLOAT_EQ(impulse[200], 0.2f);
    EXPECT_FLOAT_EQ(impulse[300], 0.1f);

    Signal circle(100);
    circle[50] = 1;
    Echo(circle, 30.0 / kSampleRate, 0.5f, 0.4f, Boundary::Loop);
    EXPECT_EQ(circle.size(), 100u);
    EXPECT_FLOAT_EQ(circle[80], 0.4f);
    EXPECT_FLOAT_EQ(circle[10], 0.2f);  // 50 + 60, round the circle
}

TEST(SynthTest, ClipsClampAndInterleave) {
    const AudioClipPtr mono = ToClip("mono", {0.0f, 0.5f, 2.0f, -3.0f});
    EXPECT_EQ(mono->name(), "mono");
    EXPECT_EQ(mono->channels(), 1);
    // 0.5 * 32767 is 16383.5, which rounds up to 16384. Values outside -1..1 are clamped to the
    // same size on both sides, so -3 gives -32767, not -32768.
    EXPECT_EQ(mono->samples()[1], 16384);
    EXPECT_EQ(mono->samples()[2], 32767);
    EXPECT_EQ(mono->samples()[3], -32767);

    const AudioClipPtr stereo = ToClip("stereo", Signal{0.5f, 0.5f}, Signal{-0.5f});
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frameCount(), 2u);
    EXPECT_NEAR(stereo->Sample(0, 1), -0.5f, 1e-4f);
    EXPECT_EQ(stereo->Sample(1, 1), 0.0f);  // the shorter side is padded with silence
    EXPECT_NEAR(ToClip("second", Signal(44100))->length(), 1.0f, 1e-6f);
}

TEST(SynthTest, ShapingHelpers) {
    // Two fades of 0.05 s exactly fill the 0.1 s signal, so the full level is reached just at the
    // middle, where they meet.
    Signal ramp(SamplesFor(0.1), 1.0f);
    FadeIn(ramp, 0.05);
    FadeOut(ramp, 0.05);
    EXPECT_EQ(ramp.front(), 0.0f);
    EXPECT_EQ(ramp.back(), 0.0f);
    EXPECT_NEAR(ramp[SamplesFor(0.05)], 1.0f, 0.01f);

    Signal loud = Sine(100);
    Normalize(loud, 0.5f);
    EXPECT_NEAR(Peak(loud), 0.5f, 1e-6f);
    Saturate(loud, 3);
    EXPECT_LE(Peak(loud), 1.0f);

    Signal steady(SamplesFor(1.0), 1.0f);
    // Depth 0.5 dips the level to 1 - 0.5 and back to 1; tremolo takes away and never boosts.
    Tremolo(steady, 2, 0.5f);
    EXPECT_NEAR(*std::min_element(steady.begin(), steady.end()), 0.5f, 0.01f);
    EXPECT_NEAR(Peak(steady), 1.0f, 0.01f);
}

}  // namespace
