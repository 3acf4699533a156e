/*
 * Counts the retry at once, then half a second later reloads the active scene by its build index
 * and hides whichever result screens are set.
 */
#include "game/ui/UIButtonReloadGame.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "game/level/LevelFunnel.hpp"

namespace velmora {

void UIButtonReloadGame::ReloadGameRecent() {
    LevelFunnel::Retried();
    StartSequence(Reload());
}

Sequence UIButtonReloadGame::Reload() {
    co_await Wait(0.5f);
    SceneManager& scenes = Engine::Instance().scenes();
    scenes.LoadScene(scenes.GetActiveScene().buildIndex());
    if (win) win->SetActive(false);
    if (lose) lose->SetActive(false);
}

}  // namespace velmora
