#include "game/scenes/KillEnemyScene.hpp"

#include <memory>

#include "engine/core/Core.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/KillEnenmy.hpp"
#include "game/scenes/GameplayStage.hpp"
#include "game/templates/CharacterTemplates.hpp"
#include "game/templates/LevelTemplates.hpp"

namespace velmora {

namespace {

const Prefab* EnemyTemplate() {
    static const std::shared_ptr<const Prefab> prefab = MakeEnemyPrefab();
    return prefab.get();
}

const Prefab* BombTemplate() {
    static const std::shared_ptr<const Prefab> prefab = MakeBombPrefab();
    return prefab.get();
}

}  // namespace

void BuildKillEnemyScene(Scene& scene) {
    const GameplayStage stage = BuildGameplayStage(scene, "KillEnenmy", PlayerData::MODE_GAME::KILL_ENEMY,
                                                   PlayerData::level_select_kill_enemy);

    auto& mode = stage.controllerObject.AddComponent<KillEnenmy>();
    WireLevelController(mode, stage);
    for (const auto& layout : LevelTemplates::LoadMode(PlayerData::MODE_GAME::KILL_ENEMY)) {
        mode.kill_enemy_map.push_back(layout.get());
    }
    mode.enemy = EnemyTemplate();
    mode.bomb = BombTemplate();
}

}  // namespace velmora
