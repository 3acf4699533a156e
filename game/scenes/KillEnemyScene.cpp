/*
 * Assembles the monster mode's scene: the shared stage is built for this mode's selected level,
 * and a KillEnenmy component on its controller object gets the common references, then the layouts
 * and two templates held for the whole run.
 */
#include "game/scenes/KillEnemyScene.hpp"

#include "engine/core/Core.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/KillEnenmy.hpp"
#include "game/scenes/GameplayStage.hpp"
#include "game/templates/CharacterTemplates.hpp"

namespace velmora {

void BuildKillEnemyScene(Scene& scene) {
    const GameplayStage stage = BuildGameplayStage(scene, "KillEnenmy", PlayerData::MODE_GAME::KILL_ENEMY,
                                                   PlayerData::level_select_kill_enemy);

    auto& mode = stage.controllerObject.AddComponent<KillEnenmy>();
    WireLevelController(mode, stage);
    mode.kill_enemy_map = LevelLayoutsOf(PlayerData::MODE_GAME::KILL_ENEMY);
    mode.enemy = HeldTemplate<MakeEnemyPrefab>();
    mode.bomb = HeldTemplate<MakeBombPrefab>();
}

}  // namespace velmora
