#include "game/ui/ButtonBack.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/UILoseGame.hpp"
#include "game/ui/UIWinGame.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

void ButtonBack::LoadStartScene() {
    ui_sounds::Click();
    // Once the level has ended (its result screen up, or on its way) there is nothing to lose.
    const LevelReport* level = LevelReport::Find();
    const bool resultUp = Scene::FindObjectOfType<UIWinGame>() || Scene::FindObjectOfType<UILoseGame>();
    const bool playing = level && !level->levelOutcome().ended() && !resultUp;
    if (confirm && playing) {
        confirm->SetActive(true);  // the card pauses the level under it
        return;
    }
    LevelFlow::LeaveToMap();
}

}  // namespace velmora
