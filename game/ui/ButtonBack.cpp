/*
 * Plays the click sound, then has the engine's scenes load the menu scene.
 */
#include "game/ui/ButtonBack.hpp"

#include "engine/core/Engine.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

void ButtonBack::LoadStartScene() {
    ui_sounds::Click();
    Engine::Instance().scenes().LoadScene(LevelFlow::kMenuScene);
}

}  // namespace velmora
