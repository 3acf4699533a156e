#include "game/scenes/SavePeopleScene.hpp"

#include <memory>

#include "engine/core/Core.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/SavePeopleMode.hpp"
#include "game/scenes/GameplayStage.hpp"
#include "game/templates/CharacterTemplates.hpp"
#include "game/templates/LevelTemplates.hpp"

namespace velmora {

namespace {

const Prefab* PrincessTemplate() {
    static const std::shared_ptr<const Prefab> prefab = MakePrincessPrefab();
    return prefab.get();
}

}  // namespace

void BuildSavePeopleScene(Scene& scene) {
    const GameplayStage stage = BuildGameplayStage(scene, "SavePeopleMode", PlayerData::MODE_GAME::SAVE_PEOPLE,
                                                   PlayerData::level_select_save_people);

    auto& mode = stage.controllerObject.AddComponent<SavePeopleMode>();
    WireLevelController(mode, stage);
    for (const auto& layout : LevelTemplates::LoadMode(PlayerData::MODE_GAME::SAVE_PEOPLE)) {
        mode.save_people_map.push_back(layout.get());
    }
    mode.people = PrincessTemplate();
}

}  // namespace velmora
