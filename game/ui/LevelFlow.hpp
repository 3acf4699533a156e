#pragma once
// Where a finished level leads: the next-level rule that the win and the lose screens share, and
// the gameplay scene of each play mode.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/PlayerData.hpp"

namespace velmora {

class LevelFlow {
public:
    LevelFlow() = delete;

    static constexpr std::string_view kMenuScene = "menu";
    // Where the player makes levels of their own (registered by the program when it has one).
    static constexpr std::string_view kEditorScene = "editor";
    // The player's own levels (registered with the editor).
    static constexpr std::string_view kMyLevelsScene = "my_levels";

    // "gameplay_savepeople", "gameplay_getgold" or "gameplay_killenemy"; empty for any other mode.
    static std::string_view GameplaySceneOf(PlayerData::MODE_GAME mode);

    // Moves the play-state mode on to its next level and names the scene to load:
    //  - at the mode's highest unlocked level, that level goes up by one (saved) and is selected;
    //  - on a replay of an earlier level, only the selection moves on;
    //  - after the mode's last level nothing changes and the way leads back to the menu.
    // Nothing for a mode that has no levels.
    static std::optional<std::string> AdvanceToNextLevel();

    // The selected level is the last one of its mode: its Next leads back rather than on.
    static bool IsLastLevel();
    // The selected level is the last of the mode's whole campaign: the mode is complete.
    static bool IsCampaignComplete();

    // A won level unlocks the next one at once, whatever the player presses next: at the mode's
    // highest unlocked level that level goes up by one (saved), unless it was the mode's last
    // one. The selection stays, so AdvanceToNextLevel then takes its replay branch and selects
    // the unlocked level without adding it twice.
    static void UnlockNextLevel();
    // Everything a win settles besides the coins: the next level unlocked, the mode's tutorial
    // done with, and the level's hint to be paid for again.
    static void RecordWin();

    // Selects `level` of `mode` in the play state; with `unlock` it also becomes the mode's
    // highest unlocked level (saved). Nothing for a mode that has no levels.
    static void SelectLevel(PlayerData::MODE_GAME mode, int level, bool unlock = false);
    // The mode's highest unlocked level; 0 for a mode that has no levels.
    static int CurrentLevelOf(PlayerData::MODE_GAME mode);
    // The mode's selected level; 0 for a mode that has no levels.
    static int SelectedLevelOf(PlayerData::MODE_GAME mode);

    // Leaves the level for the menu, which opens on the mode's campaign map (at the page of the
    // level just played) rather than on the start screen.
    static void LeaveToMap();
    // Leaves the level for the menu's shop, on its coin page (a player short of coins asked).
    static void LeaveToShopCoins();

    // While set, every way out of a level (home, the map, the shop, the next level) leads to this
    // scene instead: a level tried out from the editor goes back to it. Empty: the usual ways.
    static void SetWayBack(std::string scene);
    static const std::string& wayBack();
};

}  // namespace velmora
