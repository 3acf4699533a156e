/*
 * Checks what an AudioSource plays, for how long and at what volume, by stepping the engine and
 * reading the source's state and the audio system's play log. A source has one main voice, started
 * by Play and ended by Stop, and any number of one-shots beside it. The parameterised tests run
 * with and without a mixer device, and the last test has no audio system at all. Times are counted
 * in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Core.hpp"
#include "TestClips.hpp"

using namespace velmora;

namespace {

// Every behaviour holds the same with the mixer open (the dummy driver) and without a device.
class AudioSourceTest : public ::testing::TestWithParam<bool> {
protected:
    bool withDevice() const { return GetParam(); }

    // The engine must come first: members initialise in declared order, and the references below
    // point to things it owns.
    Engine engine;
    AudioSystem& audio = engine.AddSystem<AudioSystem>(AudioOptions{.openDevice = GetParam()});
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
    AudioClipPtr shortClip = testclips::Tone("short", 0.5);
    AudioClipPtr longClip = testclips::Tone("long", 5.0, 330);
    AudioClipPtr otherLongClip = testclips::Tone("other", 5.0, 550);

    // With a device, what the mixer is really playing must match what the sources say.
    void ExpectMixerChannels(int channels) {
        // Checked in both runs, so a device that failed to open shows up as a failure here.
        EXPECT_EQ(audio.hasDevice(), withDevice());
        if (withDevice()) {
            EXPECT_EQ(audio.mixerChannelsPlaying(), channels);
        }
    }
};

TEST_P(AudioSourceTest, ALoopingSourceKeepsPlayingAcrossFramesUntilStopped) {
    source.clip = shortClip;
    source.loop = true;
    source.Play();
    engine.RunFrames(120);  // two seconds: four times round
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GE(source.time(), 0.0f);
    // The position wraps at the clip's end, so it stays below 0.5 even after two seconds.
    EXPECT_LT(source.time(), shortClip->length());
    ExpectMixerChannels(1);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    ExpectMixerChannels(0);
    // Going round again is not a new play: four rounds leave just the first Play and the Stop in
    // the log.
    ASSERT_EQ(audio.playLog().size(), 2u);
    EXPECT_EQ(audio.playLog()[0].kind, PlayKind::Main);
    EXPECT_TRUE(audio.playLog()[0].loop);
    EXPECT_EQ(audio.playLog()[1].kind, PlayKind::Stop);
    EXPECT_EQ(audio.playLog()[1].source, &source);
}

TEST_P(AudioSourceTest, AClipThatDoesNotLoopEndsWithItsLength) {
    source.clip = shortClip;
    source.Play();
    engine.RunFrames(24);  // 0.4 s
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.4f, 0.01f);
    // 24 + 12 = 36 frames make 0.6 s, past the clip's 0.5 s, so it has ended by itself.
    engine.RunFrames(12);  // 0.6 s
    EXPECT_FALSE(source.isPlaying());
    source.Stop();  // nothing left to stop: not logged
    EXPECT_EQ(audio.CountPlays("short", PlayKind::Stop), 0);
}

TEST_P(AudioSourceTest, TwoOneShotsInTheSameFrameBothPlay) {
    source.PlayOneShot(longClip);
    source.PlayOneShot(otherLongClip, 0.5f);
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    EXPECT_FALSE(source.isPlaying()) << "one-shots are not the main voice";
    ExpectMixerChannels(2);
    EXPECT_EQ(audio.CountPlays("long", PlayKind::OneShot), 1);
    EXPECT_EQ(audio.CountPlays("other", PlayKind::OneShot), 1);
    // The source's volume is left at its default of 1, so the logged volume equals the one-shot's
    // scale.
    EXPECT_FLOAT_EQ(audio.playLog().back().volume, 0.5f);
    engine.RunFrames(60);
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    // 60 + 250 = 310 frames are about 5.17 s, just past the end of both clips.
    engine.RunFrames(250);  // past their five seconds
    EXPECT_EQ(source.oneShotsPlaying(), 0);
}

// Play and Stop act on the main voice alone. The two one-shots use the same clip, so they must be
// held as separate voices and not looked up by clip.
TEST_P(AudioSourceTest, OneShotsOutlastLaterOneShotsAndThePlayAndStopOfTheMainVoice) {
    source.clip = otherLongClip;
    source.loop = true;
    source.Play();
    source.PlayOneShot(longClip);
    source.Play();  // restarting the main voice
    source.PlayOneShot(longClip);
    source.Stop();
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    ExpectMixerChannels(2);
}

TEST_P(AudioSourceTest, PlayAfterStopRestartsWithTheSameClipAndLooping) {
    source.clip = shortClip;
    source.loop = true;
    source.Play();
    engine.RunFrames(40);
    source.Stop();
    engine.RunFrames(10);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // Stop keeps the clip and the loop setting, so a later Play needs no new setup; only the
    // position goes back to 0.
    EXPECT_EQ(source.playingClip(), shortClip);
    EXPECT_TRUE(source.loop);
    EXPECT_EQ(source.time(), 0.0f);
    engine.RunFrames(120);
    EXPECT_TRUE(source.isPlaying()) << "still looping";
    ExpectMixerChannels(1);
    ASSERT_EQ(audio.CountPlays("short", PlayKind::Main), 2);
    EXPECT_TRUE(audio.playLog().back().loop);
}

TEST_P(AudioSourceTest, PlayRestartsFromTheStartOnOneVoice) {
    source.clip = longClip;
    source.Play();
    engine.RunFrames(30);
    EXPECT_NEAR(source.time(), 0.5f, 0.01f);
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    // The second Play replaces the first voice; a count of 2 would mean that the old one is still
    // sounding underneath.
    ExpectMixerChannels(1);
    EXPECT_EQ(audio.CountPlays("long", PlayKind::Stop), 0) << "a restart is a play, not a stop";
}

TEST_P(AudioSourceTest, DestroyingTheObjectSilencesEverythingOnIt) {
    source.clip = longClip;
    source.loop = true;
    source.Play();
    source.PlayOneShot(otherLongClip);
    Ref<AudioSource> ref(&source);
    Destroy(&object);
    // Destroy takes effect during the step, so the reference and the mixer are checked only after
    // it.
    engine.Step();
    EXPECT_FALSE(ref);
    ExpectMixerChannels(0);
    // Destroying a playing source logs a stop, as a call to Stop would.
    EXPECT_EQ(audio.CountPlays("long", PlayKind::Stop), 1);
    // The object is gone by now, so the log entry has to carry its own copy of the name.
    EXPECT_EQ(audio.playLog().back().objectName, "speaker");
}

TEST_P(AudioSourceTest, ADisabledSourceIsSilentAndRefusesToPlay) {
    source.clip = longClip;
    source.Play();
    source.PlayOneShot(otherLongClip);
    // Deactivating the object ends the main voice and the one-shots at once; no step is run before
    // the checks.
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    ExpectMixerChannels(0);
    // Counted after the voices were silenced, so the comparison covers only the two refused calls.
    const std::size_t logged = audio.playLog().size();
    source.Play();
    source.PlayOneShot(shortClip);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.playLog().size(), logged);
    EXPECT_NE(Log::LastLine().find("disabled"), std::string::npos);
}

TEST_P(AudioSourceTest, AnEmptyClipSlotPlaysNothing) {
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    // Neither call may reach the log when there is no clip.
    EXPECT_TRUE(audio.playLog().empty());
    // Emptying the slot and playing again stops what was playing.
    source.clip = longClip;
    source.Play();
    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    ExpectMixerChannels(0);
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsTheClipWhenEnabled) {
    GameObject& other = engine.scenes().GetActiveScene().CreateObject("ambience");
    // The object is made inactive before the component is added, so the clip, loop and playOnAwake
    // are set before the source is first enabled. Activating the object then starts the clip at
    // once.
    other.SetActive(false);
    auto& ambience = other.AddComponent<AudioSource>();
    ambience.clip = shortClip;
    ambience.loop = true;
    ambience.playOnAwake = true;
    EXPECT_FALSE(ambience.isPlaying());
    other.SetActive(true);
    EXPECT_TRUE(ambience.isPlaying());
    EXPECT_EQ(audio.playLog().back().objectName, "ambience");
}

TEST_P(AudioSourceTest, VolumeIsTheSourcesTimesTheOneShotScale) {
    source.volume = 0.8f;
    source.clip = shortClip;
    source.Play();
    source.PlayOneShot(longClip, 0.5f);
    EXPECT_FLOAT_EQ(audio.playLog()[0].volume, 0.8f);
    // The one-shot's 0.5 scales the source's 0.8, giving 0.4, while the main voice plays at the
    // plain 0.8.
    EXPECT_FLOAT_EQ(audio.playLog()[1].volume, 0.4f);
    source.volume = 0.2f;
    engine.Step();  // applied to the playing voices; nothing new is played
    EXPECT_EQ(audio.playLog().size(), 2u);
    ExpectMixerChannels(2);
}

TEST_P(AudioSourceTest, PausingHoldsTheClockSoNothingEndsMeanwhile) {
    source.clip = shortClip;
    source.Play();
    engine.RunFrames(12);  // 0.2 s in
    audio.SetPaused(true);
    engine.RunFrames(120);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 0.01f);
    audio.SetPaused(false);
    engine.RunFrames(12);
    EXPECT_TRUE(source.isPlaying());
    engine.RunFrames(12);  // 0.6 s of sound time
    EXPECT_FALSE(source.isPlaying());
}

// Gives each test two runs, named by whether the mixer is open, so a failure shows which mode
// broke.
INSTANTIATE_TEST_SUITE_P(DeviceOrNot, AudioSourceTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mixer" : "NoDevice"; });

// With no AudioSystem added the source still has to run its own clock, so game code that waits on
// isPlaying does not hang. Both voices of the 0.5 s clip end within 36 frames, or 0.6 s.
TEST(AudioSourceWithoutSystemTest, KeepsTimeWithoutMakingSound) {
    Engine engine;
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("speaker");
    auto& source = object.AddComponent<AudioSource>();
    source.clip = testclips::Tone("short", 0.5);
    source.Play();
    source.PlayOneShot(source.clip);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    engine.RunFrames(36);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
}

}  // namespace
