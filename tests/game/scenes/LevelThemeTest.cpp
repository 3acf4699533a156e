// The setting a level is drawn in: its page's on the campaign, its own "theme" when the file
// names one, the first for a level played from any other file; and the gameplay scene the
// player meets paints its sky in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelTheme.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/services/QNAD.hpp"
#include "game/templates/LevelTemplates.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(VELMORA_TEST_DATA_DIR) / "levels" / "sp_one_gate.json";

// A copy of the one-gate fixture with `theme` set (or none), in the test's own folder.
fs::path ThemedCopy(const std::string& theme) {
    std::ifstream in(kFixture);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!theme.empty()) text.replace(text.find('{'), 1, "{\"theme\": \"" + theme + "\",");
    const fs::path copy = fs::temp_directory_path() / ("velmora_theme_" + std::to_string(::getpid()) + "_" + theme + ".json");
    std::ofstream(copy) << text;
    return copy;
}

TEST(LevelThemeTest, EachPageHasItsOwnSettingAndAFileMayNameOne) {
    LevelTemplates::ForgetLoaded();
    struct Case {
        fs::path file;
        std::string_view expected;
    };
    const Case cases[] = {
        {LevelTemplates::FileOf(PlayerData::MODE_GAME::SAVE_PEOPLE, 1), "meadow"},
        {LevelTemplates::FileOf(PlayerData::MODE_GAME::SAVE_PEOPLE, 8), "meadow"},
        {LevelTemplates::FileOf(PlayerData::MODE_GAME::SAVE_PEOPLE, 9), "dusk"},
        {LevelTemplates::FileOf(PlayerData::MODE_GAME::KILL_ENEMY, 12), "dusk"},
        {ThemedCopy(""), "meadow"},     // a file of one's own has no page
        {ThemedCopy("snow"), "snow"},
        {ThemedCopy("cave"), "cave"},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelTemplates::ThemeOf(c.file).id, c.expected) << c.file;
    EXPECT_EQ(LevelThemeOfLevel(17).id, "desert");
    EXPECT_EQ(LevelThemeOfLevel(25).id, "snow");
    EXPECT_EQ(LevelThemeOfLevel(40).id, "cave");
    LevelTemplates::ForgetLoaded();
}

TEST(LevelThemeTest, TheGameplaySceneIsDrawnInItsLevelsSetting) {
    for (const auto& [level, theme] : {std::pair{1, "meadow"}, std::pair{10, "dusk"}}) {
        Engine engine;
        PlatformOptions platform;
        platform.headless = true;
        platform.skipUnseenFrames = true;
        ASSERT_TRUE(InstallPlatform(engine, platform));
        RegisterGameScenes(engine.scenes());
        Prefs::OpenInMemory();
        QNAD::SetConsent(false);
        PlayerData::ResetPlayState();
        PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
        PlayerData::level_select_save_people = level;
        engine.scenes().LoadSceneNow("gameplay_savepeople");
        engine.Step();
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->backgroundColor, FindLevelTheme(theme)->skyTop) << "level " << level;
        PlayerData::ResetPlayState();
    }
}

}  // namespace
}  // namespace velmora
