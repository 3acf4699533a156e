#include "game/ui/UIQuitGame.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

void UIQuitGame::OnClickQuit() {
    ui_sounds::Click();
    // Every earning is already in the store (each write commits), so leaving loses nothing.
    Log::Info("the player left the game from the start screen");
    Engine::Instance().Quit();
}

void UIQuitGame::OnClickStay() {
    ui_sounds::Click();
    gameObject().SetActive(false);
}

}  // namespace velmora
