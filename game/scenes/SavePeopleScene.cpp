#include "game/scenes/SavePeopleScene.hpp"

#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Core.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/SavePeopleMode.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/scenes/GameplayStage.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/templates/CharacterTemplates.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/ui/UIPopupComplete.hpp"

namespace velmora {

namespace {

const Prefab* PrincessTemplate() {
    static const std::shared_ptr<const Prefab> prefab = MakePrincessPrefab();
    return prefab.get();
}

}  // namespace

void BuildSavePeopleScene(Scene& scene) {
    const GameplayStage stage = BuildGameplayStage(scene, "SavePeopleMode", PlayerData::level_select_save_people);

    auto& mode = stage.controllerObject.AddComponent<SavePeopleMode>();
    WireLevelController(mode, stage);
    mode.controller = &stage.aim;
    for (const auto& layout : LevelTemplates::LoadMode(PlayerData::MODE_GAME::SAVE_PEOPLE)) {
        mode.save_people_map.push_back(layout.get());
    }
    mode.people = PrincessTemplate();
    mode.liquidGenerator = &stage.liquidGenerator;
    mode.dragScreen = stage.aim.dragger;
    mode.ui_popup = &stage.screens.toast;
    mode.line = stage.aim.line ? &stage.aim.line->gameObject() : nullptr;
    mode.sourceLava = &stage.lavaSound;
    mode.lava = stage.lavaClip;
}

}  // namespace velmora
