/*
 * Swaps this screen for the start screen, switching that one on before itself off.
 */
#include "game/ui/UIComingSoon.hpp"

#include "engine/core/GameObject.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

void UIComingSoon::OnClickBack() {
    ui_sounds::Click();
    if (start_game) start_game->SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace velmora
