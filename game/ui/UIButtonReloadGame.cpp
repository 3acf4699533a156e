/*
 * Runs the reload as a sequence, so the tap returns at once and the scene load and panel hiding
 * wait their half second.
 */
#include "game/ui/UIButtonReloadGame.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace velmora {

void UIButtonReloadGame::ReloadGameRecent() { StartSequence(Reload()); }

Sequence UIButtonReloadGame::Reload() {
    co_await Wait(0.5f);
    SceneManager& scenes = Engine::Instance().scenes();
    scenes.LoadScene(scenes.GetActiveScene().buildIndex());
    if (win) win->SetActive(false);
    if (lose) lose->SetActive(false);
}

}  // namespace velmora
