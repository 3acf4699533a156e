// The scene a launch opens: the menu by default, a level at once with --mode or --level, and a
// clear refusal of a mode or a level the game does not have.
#include "game/scenes/GameScenes.hpp"

#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelCatalog.hpp"

namespace velmora {
namespace {

class GameScenesTest : public testing::Test {
protected:
    GameScenesTest() {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        RegisterGameScenes(engine.scenes());
    }
    ~GameScenesTest() override { PlayerData::ResetPlayState(); }

    Engine engine;
};

TEST_F(GameScenesTest, APlainLaunchOpensTheMenu) {
    EXPECT_EQ(FirstSceneOf({}), "menu");
    EXPECT_EQ(PlayerData::mode, PlayerData::MODE_GAME::NONE) << "no mode is chosen for the player";
}

TEST_F(GameScenesTest, AModeOrALevelOpensThatLevelAtOnce) {
    PlayerData::level_current_get_gold = 1;
    EXPECT_EQ(FirstSceneOf({"get_gold", 0}), "gameplay_getgold");
    EXPECT_EQ(PlayerData::mode, PlayerData::MODE_GAME::GET_GOLD);
    EXPECT_EQ(PlayerData::level_select_get_gold, 1);

    EXPECT_EQ(FirstSceneOf({"", 2}), "gameplay_savepeople") << "a level without a mode is one of save-the-princess";
    EXPECT_EQ(PlayerData::level_select_save_people, 2);
    EXPECT_EQ(FirstSceneOf({"kill_enemy", 1}), "gameplay_killenemy");
}

TEST_F(GameScenesTest, AnUnknownModeOrAMissingLevelIsRefused) {
    EXPECT_EQ(FirstSceneOf({"fishing", 0}), std::nullopt);
    const int levels = LevelCount(PlayerData::MODE_GAME::SAVE_PEOPLE);
    EXPECT_EQ(FirstSceneOf({"save_people", levels + 1}), std::nullopt);
}

}  // namespace
}  // namespace velmora
