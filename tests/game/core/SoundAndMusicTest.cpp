/*
 * Tests how SoundAndMusic drives an audio system that logs plays, so each request can be checked
 * by clip name and kind. Music is a looping main play on sourceSound, while effects are one-shots
 * on gameSound; PlayerData::isTheme and PlayerData::isSound decide whether they start. The first
 * fixture creates a player whose theme is running before the test body begins. The second builds
 * its player by hand around a clip that gets its sound later.
 */
#include "game/core/SoundAndMusic.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/Audio.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora {
namespace {

class SoundAndMusicTest : public ::testing::Test {
protected:
    SoundAndMusicTest() : audio(engine.AddSystem<AudioSystem>(AudioOptions{false})) {
        Prefs::OpenInMemory();
        // Has to come before MakePlayer: the first player starts the theme as it is created, and
        // that depends on the isTheme flag, which is static and may have been changed by another
        // test.
        PlayerData::ResetPlayState();
        player = &MakePlayer("SoundAndMusic");
    }
    ~SoundAndMusicTest() override { PlayerData::ResetPlayState(); }

    SoundAndMusic& MakePlayer(const char* name) {
        return SoundAndMusic::AddTo(engine.scenes().GetActiveScene().CreateObject(name));
    }
    // Counts from the play log, so the result covers only what was played since the last
    // ClearPlayLog.
    int OneShots(const char* clip) const { return audio.CountPlays(clip, PlayKind::OneShot); }

    // Must stay declared before audio. Members are initialised in declaration order, and audio is
    // obtained by calling AddSystem on the engine.
    Engine engine;
    AudioSystem& audio;
    SoundAndMusic* player = nullptr;
};

TEST_F(SoundAndMusicTest, TheFirstPlayerRegistersAndStartsTheMenuThemeInALoop) {
    EXPECT_EQ(SoundAndMusic::instance.get(), player);
    const AudioSource& music = *player->sourceSound;
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.playingClip()->name(), "menu_theme");
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(audio.CountPlays("menu_theme", PlayKind::Main), 1);

    // The scene that holds the player loaded again: the first stays in charge.
    SoundAndMusic& copy = MakePlayer("SoundAndMusic (2)");
    // The later player neither takes over the instance nor starts a theme: the count stays at 1
    // and its own source stays silent.
    EXPECT_EQ(SoundAndMusic::instance.get(), player);
    EXPECT_EQ(audio.CountPlays("menu_theme", PlayKind::Main), 1) << "the music is not restarted";
    EXPECT_FALSE(copy.sourceSound->isPlaying());
}

TEST_F(SoundAndMusicTest, EachEffectPlaysItsOwnClipOnceAndOnlyWithSoundOn) {
    struct Row {
        // Pointer to a member function, called through std::invoke, so one loop can cover the
        // whole table.
        void (SoundAndMusic::*play)();
        const char* clip;
    };
    const Row rows[] = {
        {&SoundAndMusic::PlayClick, "click"},          {&SoundAndMusic::PlayFire, "bow_draw"},
        {&SoundAndMusic::PlayFireToNail, "arrow_lock"}, {&SoundAndMusic::PlayFireToWood, "arrow_wood"},
        {&SoundAndMusic::PlaySpawn, "spawn"},           {&SoundAndMusic::PlayLavaToWater, "lava_hiss"},
        {&SoundAndMusic::PlayNhanVatChet, "hero_die"},  {&SoundAndMusic::PlayNuChet, "cry"},
        {&SoundAndMusic::PlayNuDuocCuu, "rescue"},      {&SoundAndMusic::PlayQuaiChet, "growl"},
        {&SoundAndMusic::PlayMoHOm, "chest_open"},      {&SoundAndMusic::PlayBuyGold, "coin"},
        {&SoundAndMusic::PlayCollectDiamond, "diamond"}, {&SoundAndMusic::PlayVictory, "victory"},
        {&SoundAndMusic::PlayDefeat, "defeat"},         {&SoundAndMusic::PlayRoiHom, "chest_fall"},
        {&SoundAndMusic::PlayDungNhan, "lava_hiss"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clip);
        // Two rows share the clip "lava_hiss". Without clearing, the last row would already count
        // one play when it expects none.
        audio.ClearPlayLog();
        PlayerData::isSound = 0;
        std::invoke(row.play, *player);
        EXPECT_EQ(OneShots(row.clip), 0);
        PlayerData::isSound = 1;
        std::invoke(row.play, *player);
        EXPECT_EQ(OneShots(row.clip), 1);
        // The entry at the back of the log is the play just made, so this checks which source it
        // used.
        EXPECT_EQ(audio.playLog().back().source.get(), player->gameSound.get()) << "effects go to the effects source";
    }
    EXPECT_TRUE(player->sourceSound->isPlaying()) << "the music went on through all of it";
}

TEST_F(SoundAndMusicTest, TwoEffectsInOneFrameBothSound) {
    // There is no engine step between the calls. Both one-shots share one source, so the second
    // must not cut off the first.
    player->PlayFireToWood();
    player->PlayFireToNail();
    EXPECT_EQ(player->gameSound->oneShotsPlaying(), 2);
}

TEST_F(SoundAndMusicTest, TheMusicSettingGatesOnlyTheMenuTheme) {
    player->StopPlayTheme();
    EXPECT_FALSE(player->sourceSound->isPlaying());
    PlayerData::isTheme = 0;
    // Creating the player already logged one play of the theme, which would make the check for an
    // empty log fail.
    audio.ClearPlayLog();
    player->PlayMenuTheme();
    EXPECT_TRUE(audio.playLog().empty()) << "with the music off the source is not touched";

    // The settings panel switches the music back on through PlayTheme.
    PlayerData::isTheme = 1;
    // The source was stopped above, so playing, the clip and the loop flag all have to be set up
    // again by this call.
    player->PlayTheme();
    EXPECT_TRUE(player->sourceSound->isPlaying());
    EXPECT_EQ(player->sourceSound->playingClip()->name(), "menu_theme");
    EXPECT_TRUE(player->sourceSound->loop);
}

// The theme is still being made when the first scene starts it: the music comes in once the
// clip is ready, unless the player switched the music off meanwhile.
class SoundAndMusicLateThemeTest : public ::testing::TestWithParam<bool> {
protected:
    SoundAndMusicLateThemeTest() : audio(engine.AddSystem<AudioSystem>()) {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
    }
    ~SoundAndMusicLateThemeTest() override { PlayerData::ResetPlayState(); }

    Engine engine;
    AudioSystem& audio;
};

TEST_P(SoundAndMusicLateThemeTest, TheMusicStartsWhenReadyAndNotIfSwitchedOffMeanwhile) {
    const bool switchedOff = GetParam();
    // The test counts mixer channels, which needs a device; without one it ends here.
    ASSERT_TRUE(audio.hasDevice());
    // A finished clip that supplies the sound, while the clip below has the same name but no
    // content yet. Sharing the name lets CountPlays find it.
    const auto made = ClipLibrary().Get("menu_theme");
    const auto theme = std::make_shared<AudioClip>("menu_theme");
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("SoundAndMusic");
    // The player is added between BeginConstruction and EndConstruction so that its theme can be
    // swapped for the empty clip before it starts playing.
    engine.BeginConstruction();
    SoundAndMusic& player = SoundAndMusic::AddTo(object);
    player.theme = {theme};
    engine.EndConstruction(&object);
    engine.Step();
    EXPECT_EQ(audio.mixerChannelsPlaying(), 0) << "nothing to play yet, and nobody waits for it";
    // The request is logged when it is made, even though no channel sounds yet.
    EXPECT_EQ(audio.CountPlays("menu_theme", PlayKind::Main), 1);

    if (switchedOff) {
        PlayerData::isTheme = 0;
        // The play was requested before the switch, so the stop has to cancel one that is still
        // waiting for its clip.
        player.StopPlayTheme();  // what the settings panel does
    }
    // The clip gets its content only now; the step after it gives the audio system the chance to
    // start the waiting play, giving one channel or none.
    theme->Fill(*made);
    engine.Step();
    EXPECT_EQ(audio.mixerChannelsPlaying(), switchedOff ? 0 : 1);
}

// Bool() runs the test with false and true; the lambda turns these into the readable suffixes
// StillOn and SwitchedOff.
INSTANTIATE_TEST_SUITE_P(MusicOnOrOff, SoundAndMusicLateThemeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SwitchedOff" : "StillOn"; });

}  // namespace
}  // namespace velmora
