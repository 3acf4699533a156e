#include "game/scenes/GetGoldScene.hpp"

#include <memory>

#include "engine/core/Core.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/GetGold.hpp"
#include "game/scenes/GameplayStage.hpp"
#include "game/templates/CharacterTemplates.hpp"
#include "game/templates/LevelTemplates.hpp"

namespace velmora {

namespace {

const Prefab* GoldTemplate() {
    static const std::shared_ptr<const Prefab> prefab = MakeGoldPrefab();
    return prefab.get();
}

}  // namespace

void BuildGetGoldScene(Scene& scene) {
    const GameplayStage stage = BuildGameplayStage(scene, "GetGold", PlayerData::MODE_GAME::GET_GOLD,
                                                   PlayerData::level_select_get_gold);

    auto& mode = stage.controllerObject.AddComponent<GetGold>();
    WireLevelController(mode, stage);
    for (const auto& layout : LevelTemplates::LoadMode(PlayerData::MODE_GAME::GET_GOLD)) {
        mode.get_gold_map.push_back(layout.get());
    }
    mode.gold = GoldTemplate();
}

}  // namespace velmora
