/*
 * Checks what the win and lose screens do to a player's progress: which level becomes the highest
 * open one, which is selected, and which scene comes next. Each test opens a level, puts the mode
 * and level numbers into PlayerData, shows a screen and calls its button handlers. Those numbers
 * must be set after OpenLevel, which writes the mode and the save-people selection itself. Later
 * checks read the numbers back, from PlayerData and from Prefs.
 */
#include "game/ui/LevelFlow.hpp"

#include "ResultScreensFixture.hpp"

namespace velmora {
namespace {
using testing_ui::ResultScreensFixture;
using MODE = PlayerData::MODE_GAME;

enum class Screen { Win, Lose };

// One starting state and what Next must make of it. With level 3 open and level 1 just played (3,
// 1), Next selects level 2 and leaves 3 open, giving (3, 2).
struct NextCase {
    const char* name;
    MODE mode;
    int current, selected;                  // before; the test data has 3 levels per mode
    int currentAfter, selectedAfter;
    const char* scene;
};

// Returned by reference so that a test can set the level, read it and ask for its Prefs key. A
// mode other than the first two falls through to save-people.
IntPref& CurrentLevel(MODE mode) {
    return mode == MODE::GET_GOLD     ? PlayerData::level_current_get_gold
           : mode == MODE::KILL_ENEMY ? PlayerData::level_current_kill_enemy
                                      : PlayerData::level_current_save_people;
}
int& SelectedLevel(MODE mode) {
    return mode == MODE::GET_GOLD     ? PlayerData::level_select_get_gold
           : mode == MODE::KILL_ENEMY ? PlayerData::level_select_kill_enemy
                                      : PlayerData::level_select_save_people;
}

class LevelFlowNextLevelTest : public ResultScreensFixture,
                               public testing::WithParamInterface<std::tuple<Screen, NextCase>> {};

TEST_P(LevelFlowNextLevelTest, NextLevelMovesOnAndLoadsTheModesSceneUnderTheFade) {
    const auto& [screen, c] = GetParam();
    OpenLevel();
    PlayerData::mode = c.mode;
    CurrentLevel(c.mode) = c.current;
    SelectedLevel(c.mode) = c.selected;

    if (screen == Screen::Win) {
        // Showing the win screen already unlocks the next level, so NextLevel must not unlock
        // another: from (2, 2) the result is 3, not 4. The lose screen has to end at the same
        // numbers.
        Win().gameObject().SetActive(true);
        Win().NextLevel();
    } else {
        Lose().gameObject().SetActive(true);
        Lose().NextLevel();
    }
    EXPECT_EQ(CurrentLevel(c.mode), c.currentAfter);
    EXPECT_EQ(SelectedLevel(c.mode), c.selectedAfter);
    // Half a second at 60 frames a second, too early for the switch.
    engine->RunFrames(30);
    EXPECT_EQ(ActiveScene(), "gameplay_savepeople") << "still fading";
    // The wait compares scene objects, not names, so going from gameplay_savepeople to a fresh
    // gameplay_savepeople still counts as a change.
    ASSERT_TRUE(StepUntilSceneChanges());
    EXPECT_EQ(ActiveScene(), c.scene);
    // The fallback of 1 differs from each expected value in the table, so a level that was never
    // saved fails here.
    EXPECT_EQ(Prefs::Instance().GetInt(CurrentLevel(c.mode).key(), 1), c.currentAfter) << "saved";
}

// Two screens times five cases give ten tests. In the last case level 3 is also the mode's last,
// so neither number moves and the menu is loaded.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelFlowNextLevelTest,
    testing::Combine(testing::Values(Screen::Win, Screen::Lose),
                     testing::Values(NextCase{"ReplayOfAnEarlierLevel", MODE::SAVE_PEOPLE, 3, 1, 3, 2, "gameplay_savepeople"},
                                     NextCase{"AtTheFrontier", MODE::SAVE_PEOPLE, 2, 2, 3, 3, "gameplay_savepeople"},
                                     NextCase{"GetGoldFrontier", MODE::GET_GOLD, 1, 1, 2, 2, "gameplay_getgold"},
                                     NextCase{"KillEnemyReplay", MODE::KILL_ENEMY, 3, 2, 3, 3, "gameplay_killenemy"},
                                     NextCase{"AfterTheLastLevel", MODE::SAVE_PEOPLE, 3, 3, 3, 3, "menu"})),
    [](const testing::TestParamInfo<std::tuple<Screen, NextCase>>& info) {
        // Gives names such as WinAtTheFrontier. GoogleTest doesn't accept spaces in them, so the
        // case names are written as one word.
        return std::string(std::get<0>(info.param) == Screen::Win ? "Win" : "Lose") + std::get<1>(info.param).name;
    });

class LevelFlowTest : public ResultScreensFixture {};

// The win screen unlocks the next level as it shows (saved), so Menu keeps the win as well as
// Next does; a replay of an earlier level and the mode's last level unlock nothing.
TEST_F(LevelFlowTest, AWinUnlocksTheNextLevelAsTheScreenShowsSoMenuKeepsIt) {
    struct Case {
        const char* name;
        int current, selected, currentAfter;
    };
    for (const Case& c : {Case{"at the frontier", 2, 2, 3}, Case{"a replay", 3, 1, 3}, Case{"the last level", 3, 3, 3}}) {
        // The round before ended in the menu, so each case needs the level and its win screen
        // built again.
        OpenLevel();
        PlayerData::mode = MODE::SAVE_PEOPLE;
        PlayerData::level_current_save_people = c.current;
        PlayerData::level_select_save_people = c.selected;
        Win().gameObject().SetActive(true);
        // Read before any button is used, so the unlock can only come from showing the screen.
        EXPECT_EQ(PlayerData::level_current_save_people, c.currentAfter) << c.name;
        EXPECT_EQ(Prefs::Instance().GetInt(PlayerData::level_current_save_people.key(), 1), c.currentAfter) << c.name;
        EXPECT_EQ(PlayerData::level_select_save_people, c.selected) << c.name << ": the selection stays";
        Win().OnClickBack();
        ASSERT_TRUE(StepUntilSceneChanges()) << c.name;
        EXPECT_EQ(ActiveScene(), "menu");
        EXPECT_EQ(PlayerData::level_current_save_people, c.currentAfter) << c.name;
    }
}

TEST_F(LevelFlowTest, OutsideThePlayModesTheNextButtonOnlyClicks) {
    OpenLevel();
    // Set after OpenLevel, which would put the mode back to save-people.
    PlayerData::mode = MODE::NONE;
    Win().gameObject().SetActive(true);
    Win().NextLevel();
    // 120 frames are two seconds, well beyond the usual cover and hold, so a load that had started
    // would show.
    EXPECT_FALSE(StepUntilSceneChanges(120));
    EXPECT_EQ(PlayerData::level_current_save_people, 1);
    EXPECT_EQ(PlayerData::level_select_save_people, 1);
}

TEST_F(LevelFlowTest, ASecondTapOnNextWhileTheLevelLoadsSkipsNothing) {
    OpenLevel();
    Win().gameObject().SetActive(true);
    Win().NextLevel();
    // A frame passes between the taps, so the second one meets a load already under way. Counting
    // it would take the levels from 2 to 3.
    engine->Step();
    Win().NextLevel();
    EXPECT_EQ(PlayerData::level_current_save_people, 2);
    EXPECT_EQ(PlayerData::level_select_save_people, 2);
}

TEST_F(LevelFlowTest, LevelCountFollowsTheLayoutsPresentUpToTheFirstGap) {
    EXPECT_EQ(LevelCount(MODE::SAVE_PEOPLE), kLevels);
    EXPECT_EQ(LevelCount(MODE::NONE), 0);
    // SetUp wrote layouts 01 to 03 here. Adding 05 leaves the gap at 04, so the count stays 3.
    const std::filesystem::path levels = folder / "data" / "levels" / "get_gold";
    std::ofstream(levels / "05.json") << "{}";           // 04 is missing: 05 cannot be reached
    std::ofstream(levels / "01.solution.json") << "{}";  // not a layout
    // Counts are remembered once taken, so they have to be dropped after each change to the
    // folders for the next LevelCount to look again.
    ForgetLevelCounts();
    EXPECT_EQ(LevelCount(MODE::GET_GOLD), kLevels);
    // A mode whose folder is gone counts as having no levels, not as an error.
    std::filesystem::remove_all(folder / "data" / "levels" / "kill_enemy");
    ForgetLevelCounts();
    EXPECT_EQ(LevelCount(MODE::KILL_ENEMY), 0);
}

}  // namespace
}  // namespace velmora
