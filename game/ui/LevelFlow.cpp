/*
 * Decides which level is selected, which is unlocked and which scene comes next, all on state held
 * in PlayerData. ProgressOf picks the pair of values for a mode, and an empty result makes the
 * callers do nothing or return a neutral value. A way back, when set, overrides the next-level
 * rule and both exits to the menu. On a win, RecordWin belongs before AdvanceToNextLevel, since it
 * works on the level still selected.
 */
#include "game/ui/LevelFlow.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/level/LevelCatalog.hpp"

namespace velmora {

namespace {

// The selected level, the highest unlocked level and the scene of one mode.
struct ModeProgress {
    // Both members are references, so assigning through a ModeProgress changes PlayerData itself.
    int& selected;
    IntPref& current;
};

std::optional<ModeProgress> ProgressOf(PlayerData::MODE_GAME mode) {
    using MODE = PlayerData::MODE_GAME;
    switch (mode) {
        case MODE::SAVE_PEOPLE: return ModeProgress{PlayerData::level_select_save_people, PlayerData::level_current_save_people};
        case MODE::GET_GOLD: return ModeProgress{PlayerData::level_select_get_gold, PlayerData::level_current_get_gold};
        case MODE::KILL_ENEMY: return ModeProgress{PlayerData::level_select_kill_enemy, PlayerData::level_current_kill_enemy};
        default: return std::nullopt;
    }
}

}  // namespace

std::string_view LevelFlow::GameplaySceneOf(PlayerData::MODE_GAME mode) {
    using MODE = PlayerData::MODE_GAME;
    switch (mode) {
        case MODE::SAVE_PEOPLE: return "gameplay_savepeople";
        case MODE::GET_GOLD: return "gameplay_getgold";
        case MODE::KILL_ENEMY: return "gameplay_killenemy";
        default: return {};
    }
}

namespace {
std::string& WayBack() {
    static std::string scene;
    return scene;
}
}  // namespace

void LevelFlow::SetWayBack(std::string scene) { WayBack() = std::move(scene); }
const std::string& LevelFlow::wayBack() { return WayBack(); }

std::optional<std::string> LevelFlow::AdvanceToNextLevel() {
    // Returns before any progress is touched, so going back this way neither selects nor unlocks a
    // level.
    if (!WayBack().empty()) return WayBack();
    const PlayerData::MODE_GAME mode = PlayerData::mode;
    std::optional<ModeProgress> progress = ProgressOf(mode);
    if (!progress) return std::nullopt;

    if (progress->selected >= LevelCount(mode)) {
        Log::Info("level ", progress->selected, " was the last one of ", LevelFolderName(mode), ": back to the menu");
        return std::string(kMenuScene);
    }
    // With more than 5 levels and both values at 5, this branch makes both 6. If RecordWin has
    // already raised current to 6, the other branch only moves selected from 5 to 6.
    if (progress->selected == progress->current) {
        progress->current = progress->current + 1;
        progress->selected = progress->current;
    } else {
        progress->selected = progress->selected + 1;
    }
    return std::string(GameplaySceneOf(mode));
}

bool LevelFlow::IsLastLevel() {
    const std::optional<ModeProgress> progress = ProgressOf(PlayerData::mode);
    return progress && progress->selected >= LevelCount(PlayerData::mode);
}

// Both tests matter: while LevelCount is below kCampaignLevels, the last level present does not
// complete the campaign.
bool LevelFlow::IsCampaignComplete() { return IsLastLevel() && SelectedLevelOf(PlayerData::mode) >= kCampaignLevels; }

void LevelFlow::UnlockNextLevel() {
    const PlayerData::MODE_GAME mode = PlayerData::mode;
    std::optional<ModeProgress> progress = ProgressOf(mode);
    // A replay of an earlier level unlocks nothing, and a second call for the same win finds
    // current already ahead and stops here.
    if (!progress || progress->selected != progress->current || progress->selected >= LevelCount(mode)) return;
    progress->current = progress->current + 1;
}

void LevelFlow::RecordWin() {
    const PlayerData::MODE_GAME mode = PlayerData::mode;
    if (!ProgressOf(mode)) return;
    PlayerData::SetHintPaid(mode, SelectedLevelOf(mode), false);
    PlayerData::SetTutorialDone(mode);
    UnlockNextLevel();
}

void LevelFlow::SelectLevel(PlayerData::MODE_GAME mode, int level, bool unlock) {
    std::optional<ModeProgress> progress = ProgressOf(mode);
    if (!progress) return;
    progress->selected = level;
    // Assigns rather than raises: unlocking a level below the highest one lowers the saved
    // progress to it.
    if (unlock) progress->current = level;
}

int LevelFlow::SelectedLevelOf(PlayerData::MODE_GAME mode) {
    const std::optional<ModeProgress> progress = ProgressOf(mode);
    return progress ? progress->selected : 0;
}

void LevelFlow::LeaveToMap() {
    if (!WayBack().empty()) return Engine::Instance().scenes().LoadScene(WayBack());
    // Set before the load so the menu can find it; a mode without levels writes false, clearing an
    // earlier request.
    PlayerData::open_campain_on_menu = ProgressOf(PlayerData::mode).has_value();
    Engine::Instance().scenes().LoadScene(kMenuScene);
}

void LevelFlow::LeaveToShopCoins() {
    if (!WayBack().empty()) return Engine::Instance().scenes().LoadScene(WayBack());
    PlayerData::open_shop_on_menu = true;
    Engine::Instance().scenes().LoadScene(kMenuScene);
}

int LevelFlow::CurrentLevelOf(PlayerData::MODE_GAME mode) {
    const std::optional<ModeProgress> progress = ProgressOf(mode);
    return progress ? static_cast<int>(progress->current) : 0;
}

}  // namespace velmora
