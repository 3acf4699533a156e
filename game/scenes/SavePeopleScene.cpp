/*
 * Assembles the rescue mode's scene: the shared stage is built for this mode's selected level, and
 * a SavePeopleMode component on its controller object gets the common references, then its own
 * layouts and the princess template.
 */
#include "game/scenes/SavePeopleScene.hpp"

#include "engine/core/Core.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/SavePeopleMode.hpp"
#include "game/scenes/GameplayStage.hpp"
#include "game/templates/CharacterTemplates.hpp"

namespace velmora {

void BuildSavePeopleScene(Scene& scene) {
    const GameplayStage stage = BuildGameplayStage(scene, "SavePeopleMode", PlayerData::MODE_GAME::SAVE_PEOPLE,
                                                   PlayerData::level_select_save_people);

    auto& mode = stage.controllerObject.AddComponent<SavePeopleMode>();
    WireLevelController(mode, stage);
    mode.save_people_map = LevelLayoutsOf(PlayerData::MODE_GAME::SAVE_PEOPLE);
    mode.people = HeldTemplate<MakePrincessPrefab>();
}

}  // namespace velmora
