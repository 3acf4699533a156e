/*
 * Assembles the gold mode's scene: the shared stage is built for the level selected in this mode,
 * a GetGold component joins the stage's controller object, and after the shared wiring it gets its
 * own layouts and chest template.
 */
#include "game/scenes/GetGoldScene.hpp"

#include "engine/core/Core.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/GetGold.hpp"
#include "game/scenes/GameplayStage.hpp"
#include "game/templates/CharacterTemplates.hpp"

namespace velmora {

void BuildGetGoldScene(Scene& scene) {
    const GameplayStage stage = BuildGameplayStage(scene, "GetGold", PlayerData::MODE_GAME::GET_GOLD,
                                                   PlayerData::level_select_get_gold);

    auto& mode = stage.controllerObject.AddComponent<GetGold>();
    WireLevelController(mode, stage);
    mode.get_gold_map = LevelLayoutsOf(PlayerData::MODE_GAME::GET_GOLD);
    mode.gold = HeldTemplate<MakeGoldPrefab>();
}

}  // namespace velmora
