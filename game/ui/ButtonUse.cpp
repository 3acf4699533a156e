/*
 * Equips its outfit by storing the id as the selected one, hides itself, then tells the shop which
 * outfit is now worn.
 */
#include "game/ui/ButtonUse.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/Wardrobe.hpp"
#include "game/ui/UISounds.hpp"
#include "game/ui/UIShop.hpp"

namespace velmora {

void ButtonUse::Start() {
    // An id outside this range keeps the flag it was given.
    if (id >= Wardrobe::kStarterOutfit && id <= Wardrobe::kLastMissionOutfit) isCanUse = Wardrobe::IsOwned(id);
}

void ButtonUse::OnClickUseButton() {
    ui_sounds::Click();
    PlayerData::stick_man_select = id;
    gameObject().SetActive(false);
    if (ui_shop) ui_shop->ActiveListButtonUse(id);
}

}  // namespace velmora
