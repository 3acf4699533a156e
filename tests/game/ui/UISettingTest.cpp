// The settings panel over the start screen: the two switches with their icons, the click that
// comes before the change, the music stopped and started again, and the panel showing the
// switches as they are each time it opens, also after a level.
#include "game/ui/UISetting.hpp"

#include <gtest/gtest.h>

#include "engine/audio/Audio.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/ui/MenuFixture.hpp"

namespace velmora {
namespace {

class UISettingTest : public testing_ui::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        audio = &engine->AddSystem<AudioSystem>(AudioOptions{false});
    }

    UISetting& OpenSettings() {
        Tap("Setting", Root().star_game);
        StepSeconds(0.5f);
        return *Root().setting->GetComponent<UISetting>();
    }
    void TapSwitch(const char* row) { Tap("Switch", Find(row, Root().setting.get())); }
    int Clicks() const { return audio->CountPlays("click", PlayKind::OneShot); }
    static bool MusicPlaying() { return SoundAndMusic::instance->sourceSound->isPlaying(); }

    AudioSystem* audio = nullptr;
};

TEST_F(UISettingTest, TheSwitchesTurnTheSettingsAndTheirIcons) {
    OpenMenu();
    UISetting& panel = OpenSettings();
    EXPECT_TRUE(Showing(Root().star_game)) << "the panel opens over the start screen";
    ASSERT_TRUE(MusicPlaying());
    EXPECT_TRUE(panel.sound_on->activeSelf());
    EXPECT_TRUE(panel.music_on->activeSelf());

    int clicks = Clicks();
    TapSwitch("Sound");
    EXPECT_EQ(PlayerData::isSound, 0);
    EXPECT_TRUE(panel.sound_off->activeSelf());
    EXPECT_FALSE(panel.sound_on->activeSelf());
    EXPECT_EQ(Clicks(), clicks + 1) << "switching the effects off still clicks";
    EXPECT_TRUE(MusicPlaying()) << "the effects never touch the music";

    clicks = Clicks();
    TapSwitch("Sound");
    EXPECT_EQ(PlayerData::isSound, 1);
    EXPECT_TRUE(panel.sound_on->activeSelf());
    EXPECT_EQ(Clicks(), clicks) << "switching them on is silent";

    TapSwitch("Music");
    EXPECT_EQ(PlayerData::isTheme, 0);
    EXPECT_TRUE(panel.music_off->activeSelf());
    EXPECT_FALSE(MusicPlaying());
    TapSwitch("Music");
    EXPECT_EQ(PlayerData::isTheme, 1);
    EXPECT_TRUE(panel.music_on->activeSelf());
    EXPECT_TRUE(MusicPlaying()) << "the theme plays again";

    Tap("Close", Root().setting.get());
    EXPECT_FALSE(Showing(Root().setting));
    EXPECT_TRUE(Showing(Root().star_game)) << "the start screen as it was";
}

// The menu is built afresh after a level, its panel with both switches on; it shows the
// settings the player left, not the ones it was built with.
TEST_F(UISettingTest, ThePanelShowsTheCurrentSwitchesAfterALevel) {
    OpenMenu();
    OpenSettings();
    TapSwitch("Sound");
    TapSwitch("Music");
    engine->scenes().LoadSceneNow("gameplay_savepeople");
    StepSeconds(1);
    Tap("Home");
    StepSeconds(0.5f);  // the "Leave the level?" card pops in
    Tap("Leave");
    StepSeconds(0.5f);
    ASSERT_EQ(ActiveScene(), "menu");
    PressBack();  // from the mode's map to the start screen
    StepSeconds(0.5f);

    UISetting& panel = OpenSettings();
    EXPECT_TRUE(panel.sound_off->activeSelf());
    EXPECT_FALSE(panel.sound_on->activeSelf());
    EXPECT_TRUE(panel.music_off->activeSelf());
    EXPECT_FALSE(panel.music_on->activeSelf());
    TapSwitch("Sound");  // one tap turns the effects back on, as the icon says
    EXPECT_EQ(PlayerData::isSound, 1);
}

}  // namespace
}  // namespace velmora
