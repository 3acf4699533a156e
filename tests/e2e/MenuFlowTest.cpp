// The whole road of a player, headless, in the shipped program's scenes: the start screen, a
// mode, its campaign map, level 1 played from its recorded solution, the win, the next level,
// the way home and the map again, with the unlocked level kept in the profile.
#include <gtest/gtest.h>

#include "e2e/GameplayFixture.hpp"
#include "game/ui/ButtonBack.hpp"
#include "game/ui/UILeaveLevel.hpp"
#include "game/ui/LevelSelect.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UIStartGame.hpp"

namespace velmora {
namespace {

class MenuFlowTest : public testing::GameplayTest {
protected:
    static constexpr float kUncovered = 1;  // seconds: the fade of a level opened from the map
    // Steps until the scene called `name` is the active one, at most `seconds`.
    bool WaitForScene(const std::string& name, float seconds = 5) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (engine->scenes().GetActiveScene().name() == name) return true;
            engine->Step();
        }
        return engine->scenes().GetActiveScene().name() == name;
    }
    static UIRootGame& Root() { return *UIRootGame::instance; }
    static UIStartGame& Start() { return *Root().star_game->GetComponent<UIStartGame>(); }
    static UICampain& Map() { return *Root().campain->GetComponent<UICampain>(); }
};

TEST_F(MenuFlowTest, StartModeMapLevelOneWinNextAndBackToTheMenu) {
    const ReplayFile replay = Replay("01.solution.json");
    ASSERT_EQ(replay.levelNumber, 1);

    engine->scenes().LoadSceneNow("menu");
    StepSeconds(5);  // the splash, the start screen's entrance
    MaybeSave("flow_start");
    ASSERT_TRUE(Root().star_game->activeInHierarchy());
    Tap(ButtonOf(*Start().rect_selection_list, "SavePeople"));
    StepSeconds(1);
    ASSERT_TRUE(Root().campain->activeInHierarchy());
    EXPECT_EQ(PlayerData::mode, PlayerData::MODE_GAME::SAVE_PEOPLE);
    MaybeSave("flow_map");

    Random::InitState(replay.seed);
    LevelSelect& first = *Map().list_full_level[0];
    ASSERT_FALSE(first.isLock);
    Tap(first);
    ASSERT_TRUE(WaitForScene("gameplay_savepeople"));
    EXPECT_EQ(LevelTitle(), "LEVEL 1");

    // The level opens under the fade, which takes no press while it uncovers; the player's
    // shot comes once the level is in sight (level 1 stands still until the first shot).
    ReplayFile shifted = replay;
    for (ReplayInput& input : shifted.inputs) input.t += kUncovered;
    PlayUntilResultScreen(shifted);
    UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
    ASSERT_TRUE(win.gameObject().activeInHierarchy()) << "level 1 is won by its solution";
    StepSeconds(3);  // the reward counted in
    MaybeSave("flow_win");
    Tap(ButtonOf(win, "Next"));
    for (int frame = 0; frame < 300 && LevelTitle() != "LEVEL 2"; ++frame) engine->Step();
    ASSERT_EQ(LevelTitle(), "LEVEL 2") << "the next level under the fade";
    EXPECT_EQ(Prefs::Instance().GetInt("Level_Save_People", 0), 2) << "level 2 unlocked and saved";

    StepSeconds(1);
    Tap(*Scene::FindObjectOfType<ButtonBack>());
    const UILeaveLevel* card = Scene::FindObjectOfType<UILeaveLevel>();
    ASSERT_NE(card, nullptr) << "leaving a level being played asks first";
    StepSeconds(0.5f);  // the card pops in
    for (Button* button : card->gameObject().GetComponentsInChildren<Button>()) {
        if (button->gameObject().name() == "Leave") Tap(*button);
    }
    ASSERT_TRUE(WaitForScene("menu", 1));
    engine->Step();
    ASSERT_TRUE(Root().campain->activeInHierarchy()) << "home is the mode's map, without the splash";
    EXPECT_FALSE(Root().star_game->activeInHierarchy());
    StepSeconds(1);
    MaybeSave("flow_map_again");
    EXPECT_FALSE(Map().list_full_level[1]->isLock) << "the map shows level 2 open";
    EXPECT_TRUE(Map().list_full_level[2]->isLock);
    EXPECT_EQ(Map().page(), 0);
}

}  // namespace
}  // namespace velmora
