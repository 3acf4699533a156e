// The settings card over the start screen: its rows (sound, music, the ads and analytics answer)
// with their icons, the click that comes before the change, the music stopped and started again,
// the card showing the rows as they are each time it opens, also after a level; and a choice row
// as the rows other settings will add.
#include "game/ui/UISetting.hpp"

#include <gtest/gtest.h>

#include "engine/audio/Audio.hpp"
#include "engine/render/Render.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/services/QNAD.hpp"
#include "game/ui/MenuFixture.hpp"
#include "tests/engine/render/RenderFixture.hpp"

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
    GameObject& On(const char* row) { return *Panel().RowNamed(row)->on; }
    GameObject& Off(const char* row) { return *Panel().RowNamed(row)->off; }
    UISetting& Panel() { return *Root().setting->GetComponent<UISetting>(); }
    int Clicks() const { return audio->CountPlays("click", PlayKind::OneShot); }
    static bool MusicPlaying() { return SoundAndMusic::instance->sourceSound->isPlaying(); }

    AudioSystem* audio = nullptr;
};

TEST_F(UISettingTest, TheSwitchesTurnTheSettingsAndTheirIcons) {
    OpenMenu();
    UISetting& panel = OpenSettings();
    EXPECT_TRUE(Showing(Root().star_game)) << "the panel opens over the start screen";
    ASSERT_TRUE(MusicPlaying());
    ASSERT_EQ(panel.rows.size(), 7u);
    EXPECT_TRUE(On("Sound").activeSelf());
    EXPECT_TRUE(On("Music").activeSelf());
    EXPECT_TRUE(Off("Privacy").activeSelf()) << "the fixture's player said no thanks";

    int clicks = Clicks();
    TapSwitch("Sound");
    EXPECT_EQ(PlayerData::isSound, 0);
    EXPECT_TRUE(Off("Sound").activeSelf());
    EXPECT_FALSE(On("Sound").activeSelf());
    EXPECT_EQ(Clicks(), clicks + 1) << "switching the effects off still clicks";
    EXPECT_TRUE(MusicPlaying()) << "the effects never touch the music";

    clicks = Clicks();
    TapSwitch("Sound");
    EXPECT_EQ(PlayerData::isSound, 1);
    EXPECT_TRUE(On("Sound").activeSelf());
    EXPECT_EQ(Clicks(), clicks) << "switching them on is silent";

    TapSwitch("Music");
    EXPECT_EQ(PlayerData::isTheme, 0);
    EXPECT_TRUE(Off("Music").activeSelf());
    EXPECT_FALSE(MusicPlaying());
    TapSwitch("Music");
    EXPECT_EQ(PlayerData::isTheme, 1);
    EXPECT_TRUE(On("Music").activeSelf());
    EXPECT_TRUE(MusicPlaying()) << "the theme plays again";

    // The switches that make the game easier to see and gentler to watch, kept in the profile.
    for (const auto& [row, setting] : {std::pair{"AimAssist", &PlayerData::aimAssist}, std::pair{"LessMotion", &PlayerData::lessMotion},
                                       std::pair{"ShowFps", &PlayerData::showFps}}) {
        EXPECT_TRUE(Off(row).activeSelf()) << row << " is off for a new player";
        TapSwitch(row);
        EXPECT_EQ(*setting, 1) << row;
        EXPECT_TRUE(On(row).activeSelf()) << row;
        TapSwitch(row);
        EXPECT_EQ(*setting, 0) << row;
    }

    // The text size, a choice kept in the profile and in force at once.
    const UISetting::Row* textSize = panel.RowNamed("TextSize");
    ASSERT_NE(textSize, nullptr);
    EXPECT_EQ(textSize->value->text, "100 %");
    for (const int percent : {125, 150, 100}) {
        Tap("Switch", Find("TextSize", Root().setting.get()));
        EXPECT_EQ(PlayerData::textSize, percent);
        EXPECT_FLOAT_EQ(Text::scale, static_cast<float>(percent) / 100) << percent;
        EXPECT_EQ(textSize->value->text, std::to_string(percent) + " %");
    }

    Tap("Close", Root().setting.get());
    EXPECT_FALSE(Showing(Root().setting));
    EXPECT_TRUE(Showing(Root().star_game)) << "the start screen as it was";
}

// The frame counter's row switches the renderer's overlay at once, and a profile that keeps it
// on shows it from the next scene on.
TEST_F(UISettingTest, TheShowFpsRowSwitchesTheFrameCounter) {
    auto& render = engine->AddSystem<RenderSystem>(velmora::testing::MakeOffscreenWindow());
    render.SetSkipUnseenFrames(true);
    OpenMenu();
    OpenSettings();
    EXPECT_FALSE(render.frameStatsShown());
    TapSwitch("ShowFps");
    EXPECT_EQ(PlayerData::showFps, 1);
    EXPECT_TRUE(render.frameStatsShown());
    EXPECT_TRUE(On("ShowFps").activeSelf());

    render.ShowFrameStats(false);  // as a fresh start would be
    OpenMenu();
    EXPECT_TRUE(render.frameStatsShown()) << "the profile's choice, applied when a scene starts";
    OpenSettings();
    TapSwitch("ShowFps");
    EXPECT_EQ(PlayerData::showFps, 0);
    EXPECT_FALSE(render.frameStatsShown());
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

    OpenSettings();
    EXPECT_TRUE(Off("Sound").activeSelf());
    EXPECT_FALSE(On("Sound").activeSelf());
    EXPECT_TRUE(Off("Music").activeSelf());
    EXPECT_FALSE(On("Music").activeSelf());
    TapSwitch("Sound");  // one tap turns the effects back on, as the icon says
    EXPECT_EQ(PlayerData::isSound, 1);
}

// The ads and analytics answer changes as easily as it was given: one tap each way, told to the ad
// network at once, and analytics follow it.
TEST_F(UISettingTest, ThePrivacyRowChangesTheAnswerWithOneTap) {
    OpenMenu();
    OpenSettings();
    ASSERT_FALSE(QNAD::ConsentGranted());
    TapSwitch("Privacy");
    EXPECT_TRUE(QNAD::ConsentGranted());
    EXPECT_TRUE(On("Privacy").activeSelf());
    TapSwitch("Privacy");
    EXPECT_TRUE(QNAD::HasConsentAnswer());
    EXPECT_FALSE(QNAD::ConsentGranted());
    EXPECT_TRUE(Off("Privacy").activeSelf());

    // Answered elsewhere (the first start's card) while the card was closed: it opens showing it.
    Tap("Close", Root().setting.get());
    QNAD::SetConsent(true);
    OpenSettings();
    EXPECT_TRUE(On("Privacy").activeSelf());
}

// A choice row, as a later setting would add one: a tap moves on to the next value, round to the
// first, and the card shows the value in force when it opens.
TEST_F(UISettingTest, AChoiceRowMovesOnToTheNextValue) {
    GameObject& object = CreateObject("Settings");
    UISetting& panel = object.AddComponent<UISetting>();
    int size = 0;
    GameObject& valueObject = CreateObject("Value");
    Text& value = valueObject.AddComponent<Text>();
    panel.rows.push_back({SettingsRow{.name = "TextSize",
                                      .label = "Text size",
                                      .choices = {"Normal", "Large", "Larger"},
                                      .chosen = [&size] { return size; },
                                      .choose = [&size](int index) { size = index; }},
                          {}, {}, &value});
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(value.text, "Normal");
    for (const char* expected : {"Large", "Larger", "Normal"}) {
        panel.OnClickRow(0);
        EXPECT_EQ(value.text, expected);
    }
    size = 2;
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(value.text, "Larger");
    panel.OnClickRow(7);  // no such row: nothing happens
    EXPECT_EQ(size, 2);
}

}  // namespace
}  // namespace velmora
