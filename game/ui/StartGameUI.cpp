/*
 * Loads a mode's gameplay scene directly, with the scene name taken from LevelFlow so that the
 * names are kept in one place.
 */
#include "game/ui/StartGameUI.hpp"

#include "engine/core/Engine.hpp"
#include "game/core/PlayerData.hpp"
#include "game/ui/LevelFlow.hpp"

namespace velmora {

namespace {

void Load(PlayerData::MODE_GAME mode) {
    Engine::Instance().scenes().LoadScene(LevelFlow::GameplaySceneOf(mode));
}

}  // namespace

void StartGameUI::OnClickSavePeople() { Load(PlayerData::MODE_GAME::SAVE_PEOPLE); }
void StartGameUI::OnClickGetGold() { Load(PlayerData::MODE_GAME::GET_GOLD); }
void StartGameUI::OnClickKillEnemy() { Load(PlayerData::MODE_GAME::KILL_ENEMY); }

// The selection is written before the load is requested. The level is taken as given, without a
// look at the highest unlocked one or the level count.
void StartGameUI::SelectLevelSavePeople(int level) {
    PlayerData::level_select_save_people = level;
    OnClickSavePeople();
}

void StartGameUI::SelectLevelGetGold(int level) {
    PlayerData::level_select_get_gold = level;
    OnClickGetGold();
}

void StartGameUI::SelectLevelKillEnemy(int level) {
    PlayerData::level_select_kill_enemy = level;
    OnClickKillEnemy();
}

}  // namespace velmora
