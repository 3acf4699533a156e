/*
 * Runs the audio system inside a real Engine: tests add an AudioSystem, put AudioSource components
 * on objects of the active scene, then compare the mixer's channel count with the play log. The
 * two differ by design, because the log records what was asked for while the mixer counts what
 * sounds, so a run with no device or with an unfilled clip still leaves log entries. Log::LastLine
 * is read straight after the action that should write it, before later output can replace it. The
 * last tests need no engine and check AudioClip's channel rules and the bytes SaveWav writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/WavFile.hpp"
#include "engine/core/Core.hpp"
#include "TestClips.hpp"

using namespace velmora;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before setenv runs, because the pointer from getenv may no longer
        // hold the old text afterwards.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // An empty old_ means the variable did not exist, which is not the same as existing
            // with an empty value, so it is removed again.
            unsetenv(name_);
        }
    }

private:
    // Holds the pointer alone, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AudioSystemTest, TheDummyDriverOpensTheMixer) {
    Engine engine;
    auto& audio = engine.AddSystem<AudioSystem>();
    // The test picks no driver itself, so it depends on its environment to name one that opens.
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_EQ(AudioSystem::Current(), &audio);
    EXPECT_NE(Log::LastLine().find("mixer open"), std::string::npos);
}

TEST(AudioSystemTest, NoSoundDeviceMeansOneLineAndSilenceNeverACrash) {
    // Declared before the engine so that it is in force when the device is opened, and, by reverse
    // destruction, undone after the engine has gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Engine engine;
    auto& audio = engine.AddSystem<AudioSystem>();
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_NE(Log::LastLine().find("no sound device"), std::string::npos);

    GameObject& object = engine.scenes().GetActiveScene().CreateObject("music");
    auto& source = object.AddComponent<AudioSource>();
    source.clip = testclips::Tone("theme", 1.0);
    source.loop = true;
    source.Play();
    source.PlayOneShot(testclips::Tone("tick", 0.1));
    audio.SetMasterVolume(0.5f);
    audio.SetPaused(true);
    audio.SetPaused(false);
    engine.RunFrames(90);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    EXPECT_EQ(audio.mixerChannelsPlaying(), 0);
    EXPECT_EQ(audio.CountPlays("theme", PlayKind::Main), 1);
    EXPECT_EQ(audio.CountPlays("tick", PlayKind::OneShot), 1);
    // The source is still looping here, so this also covers tearing down a playing source with no
    // device behind it.
    Destroy(&object);
    engine.Step();
}

TEST(AudioSystemTest, ASilentRunCanBeAskedFor) {
    Engine engine;
    auto& audio = engine.AddSystem<AudioSystem>(AudioOptions{.openDevice = false});
    EXPECT_FALSE(audio.hasDevice());
}

TEST(AudioSystemTest, MixingChannelsGrowWhenEveryOneIsBusy) {
    Engine engine;
    auto& audio = engine.AddSystem<AudioSystem>(AudioOptions{.mixingChannels = 2});
    ASSERT_TRUE(audio.hasDevice());
    auto& source = engine.scenes().GetActiveScene().CreateObject("crowd").AddComponent<AudioSource>();
    const AudioClipPtr clip = testclips::Tone("murmur", 5.0);
    // The clip lasts 5 s and no frame is stepped, so all five overlap: two channels have to become
    // at least five.
    for (int i = 0; i < 5; ++i) source.PlayOneShot(clip);
    EXPECT_EQ(audio.mixerChannelsPlaying(), 5);
    EXPECT_EQ(source.oneShotsPlaying(), 5);
}

TEST(AudioSystemTest, MasterVolumeStaysInRange) {
    Engine engine;
    auto& audio = engine.AddSystem<AudioSystem>();
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    // Values outside 0..1 are clamped, not refused: 1.7 becomes 1 and -1 becomes 0. The expected
    // values are exact in binary, so plain equality works.
    audio.SetMasterVolume(1.7f);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    audio.SetMasterVolume(-1);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    audio.SetMasterVolume(0.25f);
    EXPECT_EQ(audio.masterVolume(), 0.25f);
}

TEST(AudioSystemTest, ThePlayLogKeepsTheLatestLines) {
    Engine engine;
    auto& audio = engine.AddSystem<AudioSystem>(AudioOptions{.openDevice = false});
    auto& source = engine.scenes().GetActiveScene().CreateObject("busy").AddComponent<AudioSource>();
    const AudioClipPtr first = testclips::Tone("first", 0.01);
    const AudioClipPtr tick = testclips::Tone("tick", 0.01);
    source.PlayOneShot(first);
    // One more request than the log can hold, counting "first", so the oldest entry drops out and
    // CountPlays no longer finds it.
    for (std::size_t i = 0; i < AudioSystem::kPlayLogCapacity; ++i) source.PlayOneShot(tick);
    EXPECT_EQ(audio.playLog().size(), AudioSystem::kPlayLogCapacity);
    EXPECT_EQ(audio.CountPlays("first", PlayKind::OneShot), 0);
    audio.ClearPlayLog();
    EXPECT_TRUE(audio.playLog().empty());
}

// A clip handed out before its samples were made, as the clip library does at start-up.
TEST(AudioSystemTest, AClipNotReadyYetNeverBlocksOrCrashes) {
    Engine engine;
    auto& audio = engine.AddSystem<AudioSystem>();
    ASSERT_TRUE(audio.hasDevice());
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("speaker");
    auto& music = object.AddComponent<AudioSource>();
    auto& effects = object.AddComponent<AudioSource>();

    const auto late = std::make_shared<AudioClip>("late");
    EXPECT_FALSE(late->ready());
    EXPECT_EQ(late->length(), 0.0f);
    effects.PlayOneShot(late);
    music.clip = late;
    music.loop = true;
    music.Play();
    engine.Step();
    EXPECT_EQ(audio.mixerChannelsPlaying(), 0);
    EXPECT_EQ(audio.CountPlays("late", PlayKind::OneShot), 1) << "the log tells what the game asked for";
    EXPECT_EQ(audio.CountPlays("late", PlayKind::Main), 1);
    EXPECT_TRUE(music.isPlaying()) << "the loop comes in once it is made";

    // Fills the same object that music already holds, so the waiting loop finds its samples at the
    // next step without a second Play.
    late->Fill(*testclips::Tone("late", 1.0));
    engine.Step();
    EXPECT_EQ(audio.mixerChannelsPlaying(), 1) << "the loop starts; the one-shot's moment has passed";
    EXPECT_NEAR(music.playingClip()->length(), 1.0f, 1e-3f);

    const auto stopped = std::make_shared<AudioClip>("stopped");
    music.clip = stopped;
    music.Play();
    // Stop must cancel the waiting request as well as end the "late" loop; a count of 0 after the
    // fill proves both.
    music.Stop();
    stopped->Fill(*testclips::Tone("stopped", 1.0));
    engine.Step();
    EXPECT_EQ(audio.mixerChannelsPlaying(), 0) << "a loop stopped before it was ready never starts";
}

TEST(AudioClipTest, RejectsWhatIsNotMonoOrStereo) {
    EXPECT_THROW(AudioClip("surround", 6, {}), std::invalid_argument);
    // Three samples cannot be split into left and right pairs.
    EXPECT_THROW(AudioClip("odd", 2, {1, 2, 3}), std::invalid_argument);
    const AudioClip stereo("pair", 2, {1, 2, 3, 4});
    EXPECT_EQ(stereo.frameCount(), 2u);
}

TEST(WavFileTest, WritesAPlayableFileAndSaysWhenItCannot) {
    const AudioClipPtr clip = testclips::Tone("beep", 0.1);
    // The process id keeps test processes running side by side from writing the same file.
    const auto file = std::filesystem::temp_directory_path() / ("velmora-beep-" + std::to_string(getpid()) + ".wav");
    ASSERT_TRUE(SaveWav(*clip, file));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // A 44-byte header, then two bytes per 16-bit sample: 4410 mono samples would make 8864 bytes.
    ASSERT_EQ(bytes.size(), 44 + clip->samples().size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // The sample rate is stored low byte first: 44100 is 0xAC44, so 0x44 comes before 0xAC.
    // Without the unsigned casts 0xAC could be sign-extended and spoil the result.
    EXPECT_EQ(static_cast<unsigned char>(bytes[24]) | static_cast<unsigned char>(bytes[25]) << 8, 44100 & 0xFFFF);

    EXPECT_FALSE(SaveWav(*clip, "/no/such/folder/beep.wav"));
    EXPECT_NE(Log::LastLine().find("/no/such/folder/beep.wav"), std::string::npos);
}

}  // namespace
